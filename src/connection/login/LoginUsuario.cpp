/*
 * Logs a user in. It sends the user name and password through Requisita with the caller's time-out
 * timer. On LoginAceito it stores the decoded user in usuarioLogado and hands the connection's
 * host and port to GuardaEnderecoServidor. Any other outcome ends with usuarioLogado reset and
 * Recusado returned.
 */
#include "LoginUsuario.h"

#include "CaixaMensagem.h"
#include "ConexaoServidor.h"
#include "EnderecoServidor.h"
#include "Requisicao.h"
#include "Sessao.h"
#include "clsUsuario.h"
#include "modCommands.h"
#include "modGlobais.h"

namespace LoginUsuario {

Resultado EfetuaLogin(const QString& usuario, const QString& senha, QTimer* timerTimeOut)
{
    // Blank fields are refused before anything is sent, with a result of their own that differs
    // from a refusal by the server.
    if (senha.isEmpty() || usuario.isEmpty()) {
        Caixa::mostra(QStringLiteral("Formulário Inválido"), QStringLiteral("Usuario e Senha são obrigatórios"),
                      Caixa::Icone::Exclamacao);
        return Resultado::CamposVazios;
    }

    try {
        clsUsuario pedido;
        pedido.usuario = usuario;
        pedido.senha = senha;
        const ResultadoRequisicao r =
            Requisita(pedido.toPipeStringWithCommand(Codigo::Login), timerTimeOut, {Codigo::LoginAceito, Codigo::LoginNegado});
        // Both codes are expected, but only LoginAceito logs in. An expected LoginNegado gets the
        // box below; an unexpected reply gets no box from this function.
        if (r.esperado() && r.codigo == Codigo::LoginAceito) {
            clsUsuario aceito;
            aceito.fromPipeStringWithCommand(r.resposta);
            usuarioLogado = aceito;
            const ConexaoServidor* conexao = conexaoServidor();
            // With no connection object, two empty strings are passed on.
            GuardaEnderecoServidor(conexao ? conexao->host() : QString(), conexao ? conexao->porta() : QString());
            return Resultado::Aceito;
        }
        if (r.esperado())
            Caixa::mostra(QStringLiteral("Login Negado"), QStringLiteral("Dados de login inválidos"),
                          Caixa::Icone::Exclamacao);
    } catch (const ErroAplicacao& erro) {
        MostraErroAplicacao(erro);
    }
    // Reached on a refusal, an unexpected reply or an ErroAplicacao, so no earlier login survives
    // a failed attempt.
    usuarioLogado.reset();
    return Resultado::Recusado;
}

} // namespace LoginUsuario
