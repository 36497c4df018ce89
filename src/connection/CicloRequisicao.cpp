/*
 * Runs one request from connect to a classified reply, and shows the box for each outcome that is
 * not an expected code. The busy guard is taken before connecting and held until the function
 * returns or throws, so it covers the whole cycle, including the event pump of the wait. A second
 * request made meanwhile is refused as Ocupado before anything is sent. An ErroAplicacao from
 * connecting, sending or reading the reply code is shown here and ends as Erro.
 */
#include "connection/CicloRequisicao.h"

#include "connection/ConexaoServidor.h"
#include "connection/EstadoResposta.h"
#include "protocol/modCommands.h"
#include "shell/core/CaixaErro.h"
#include "shell/core/CaixaMensagem.h"

#include <algorithm>

ResultadoRequisicao Requisita(const QString& mensagem, QTimer* timerTimeOut, const QList<qint32>& codigosEsperados)
{
    using Desfecho = ResultadoRequisicao::Desfecho;
    ResultadoRequisicao resultado;

    ConexaoServidor* conexao = conexaoServidor();
    // With no connection object, the result keeps its default NaoConectado: nothing is sent and no
    // box is shown.
    if (!conexao)
        return resultado;
    if (conexao->requisicaoEmAndamento()) {
        resultado.desfecho = Desfecho::Ocupado;
        return resultado;
    }
    // Held for the rest of the cycle, so the connect, the send and the nested wait all count as
    // one request under way.
    ConexaoServidor::Ocupacao ocupacao(conexao);

    try {
        conexao->conecta();
        // conecta shows its own boxes; a socket still closed afterwards, or a send refused, just
        // leaves NaoConectado.
        if (conexao->State() != ConexaoServidor::Conectado || !conexao->envia(mensagem))
            return resultado;
        resultado.enviado = true;

        qint32 codigo = 0;
        try {
            codigo = conexao->aguarda(timerTimeOut);
        } catch (const ErroAplicacao&) {
            // An unreadable reply code leaves the stream out of step: the
            // next request starts over on a new connection.
            conexao->EncerraConexaoNoServidor();
            // The reply text is kept even on this path; the rethrow reaches the outer catch, which
            // shows the error and sets Erro.
            resultado.resposta = respostaServidor;
            throw;
        }
        resultado.resposta = respostaServidor;
        // A time-out is checked before any code; aguarda has already closed the connection for it.
        if (timeOutOcorreu) {
            resultado.desfecho = Desfecho::TempoEsgotado;
            Caixa::mostra(QStringLiteral("Sem Resposta"),
                          QStringLiteral("O servidor não respondeu a requisição, tente novamente"),
                          Caixa::Icone::Critico);
            return resultado;
        }
        // Socket errors, oversize replies and interrupted waits have shown their own box, or none,
        // inside aguarda.
        if (falhaConexaoOcorreu) {
            resultado.desfecho = Desfecho::Erro;
            return resultado;
        }
        resultado.codigo = codigo;
        // Expected codes are checked first, so a caller that lists code 0 gets the failure reply
        // back with no box.
        if (std::find(codigosEsperados.begin(), codigosEsperados.end(), codigo) != codigosEsperados.end()) {
            resultado.desfecho = Desfecho::Esperado;
        } else if (codigo == Codigo::Falha) {
            resultado.desfecho = Desfecho::Falha;
            Caixa::mostra(QStringLiteral("Falha no Comando"),
                          QStringLiteral("Ocorreu uma falha no servidor ao efetuar a ação, tente novamente"),
                          Caixa::Icone::Critico);
        } else {
            resultado.desfecho = Desfecho::Desconhecido;
            Caixa::mostra(QStringLiteral("Comando Desconhecido"),
                          QStringLiteral("O servidor retornou um comando desconhecido"), Caixa::Icone::Critico);
        }
    } catch (const ErroAplicacao& erro) {
        resultado.desfecho = Desfecho::Erro;
        MostraErroAplicacao(erro);
    }
    return resultado;
}
