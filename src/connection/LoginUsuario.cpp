/*
 * Sends the login request over the given channel and turns its outcome into usuarioLogado and a
 * Resultado, showing the empty-field, refusal and application-error boxes itself.
 */
#include "connection/LoginUsuario.h"

#include "connection/CanalRequisicao.h"
#include "protocol/clsUsuario.h"
#include "protocol/modCommands.h"
#include "shell/core/CaixaErro.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Sessao.h"

namespace LoginUsuario
{

Resultado EfetuaLogin(const QString& usuario, const QString& senha, CanalRequisicao& canal)
{
    // The empty-field check comes first, so nothing is sent and usuarioLogado keeps its value on
    // this path.
    if (senha.isEmpty() || usuario.isEmpty()) {
        Caixa::mostra(QStringLiteral("Formulário Inválido"), QStringLiteral("Usuario e Senha são obrigatórios"),
                      Caixa::Icone::Exclamacao);
        return Resultado::CamposVazios;
    }

    try {
        clsUsuario pedido;
        pedido.usuario = usuario;
        pedido.senha = senha;
        const std::optional<QString> resposta =
            canal.requisita(pedido.toPipeStringWithCommand(Codigo::Login), {Codigo::LoginAceito, Codigo::LoginNegado});
        if (resposta && ObtemCodigoResposta(*resposta) == Codigo::LoginAceito) {
            clsUsuario aceito;
            // The user is parsed from the reply, so usuarioLogado holds the server's copy rather
            // than the typed credentials.
            aceito.fromPipeStringWithCommand(*resposta);
            usuarioLogado = aceito;
            return Resultado::Aceito;
        }
        if (resposta)
            Caixa::mostra(QStringLiteral("Login Negado"), QStringLiteral("Dados de login inválidos"),
                          Caixa::Icone::Exclamacao);
    } catch (const ErroAplicacao& erro) {
        MostraErroAplicacao(erro);
    }
    // Reached on refusal, empty reply and a caught ErroAplicacao alike, so a failed login never
    // leaves an earlier user logged in.
    usuarioLogado.reset();
    return Resultado::Recusado;
}

} // namespace LoginUsuario
