#pragma once

#include "connection/CicloRequisicao.h"
#include "protocol/clsUsuario.h"
#include "server/Administracao.h"
#include "server/ArmazemSql.h"
#include "server/ServidorTesouraria.h"

#include <QString>

#include <memory>
#include <optional>

// The real treasury server in the test's process, for the client's tests
// against it (link tesouraria_server_core): a new SQLite store with one
// sector (1, "SETOR CENTRAL") and its user "ana", served on 127.0.0.1 at a
// port of its own, with the logins cheap to check.
namespace ServidorReal
{

inline const QString usuario = QStringLiteral("ana");
inline const QString senha = QStringLiteral("senha-ana");

// Creates the store in the file `banco` and starts `servidor` over it.
// Empty when it serves; otherwise what failed.
inline QString inicia(const QString& banco, std::unique_ptr<ServidorTesouraria>& servidor)
{
    if (!Senhas::inicializa())
        return QStringLiteral("the password library did not start");
    {
        ArmazemSql armazem(QStringLiteral("QSQLITE"), banco);
        armazem.criaEsquema();
        QString erro = Administracao::incluiDepartamento(armazem, 1, QStringLiteral("SETOR CENTRAL"));
        erro += Administracao::incluiUsuario(armazem, usuario, 1, senha, Senhas::Custo::Minimo);
        if (!erro.isEmpty())
            return erro;
    }
    ConfiguracaoServidor config;
    config.porta = 0;
    config.banco = banco;
    config.custoSenha = QStringLiteral("minimo");
    config.registrarRequisicoes = false;
    servidor = std::make_unique<ServidorTesouraria>(config);
    return servidor->inicia();
}

// Logs "ana" in through the program's connection (already pointed at the
// server); the user the server accepted, nothing when it refused.
inline std::optional<clsUsuario> entra()
{
    clsUsuario login;
    login.usuario = usuario;
    login.senha = senha;
    const ResultadoRequisicao entrada = Requisita(login.toPipeStringWithCommand(3), nullptr, {4});
    if (!entrada.esperado())
        return std::nullopt;
    clsUsuario aceito;
    aceito.fromPipeStringWithCommand(entrada.resposta);
    return aceito;
}

} // namespace ServidorReal
