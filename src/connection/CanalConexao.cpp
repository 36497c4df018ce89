/*
 * Runs each channel request through the shared request cycle and records whether its outcome is
 * left unknown.
 */
#include "connection/CanalConexao.h"

#include "connection/CicloRequisicao.h"

std::optional<QString> CanalConexao::requisita(const QString& pedido, const QList<qint32>& esperados)
{
    ResultadoRequisicao resultado = Requisita(pedido, m_timer, esperados);
    using Desfecho = ResultadoRequisicao::Desfecho;
    // Unknown means the message left but the reply never came or broke: a time-out or an error
    // after sending.
    m_desconhecido =
        resultado.enviado && (resultado.desfecho == Desfecho::TempoEsgotado || resultado.desfecho == Desfecho::Erro);
    if (!resultado.esperado())
        return std::nullopt;
    return std::move(resultado.resposta);
}
