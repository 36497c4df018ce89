/*
 * Free functions over the registered connection: the wait for a reply and the busy query, plus the
 * reply slot and flags.
 */
#include "connection/EstadoResposta.h"

#include "connection/ConexaoServidor.h"
#include "protocol/ErroAplicacao.h"

QString respostaServidor;
bool timeOutOcorreu = false;
bool falhaConexaoOcorreu = false;

int AguardaResposta(QTimer* timer)
{
    ConexaoServidor* conexao = conexaoServidor();
    // With no connection registered the wait throws instead of returning 0.
    if (!conexao)
        throw ErroAplicacao(QStringLiteral("AguardaResposta"), QStringLiteral("Não há conexão com o servidor"));
    return conexao->aguarda(timer);
}

bool requisicaoEmAndamento()
{
    const ConexaoServidor* conexao = conexaoServidor();
    return conexao && conexao->requisicaoEmAndamento();
}
