/*
 * Helpers that wrap record serialization: a conversion failure shows the error box and yields
 * nullopt instead of letting the exception escape. After a save, RegistraNumero decides whether
 * the record is new, and AnunciaSalvamento shows the matching box.
 */
#include "editor/PedidosFicha.h"

#include "protocol/ErroAplicacao.h"
#include "shell/core/CaixaErro.h"
#include "shell/core/CaixaMensagem.h"

namespace PedidosFicha
{

std::optional<QString> Envia(CanalRequisicao& canal, const clsAgenda& registro, qint32 comando, qint32 esperado)
{
    QString pedido;
    try {
        // Conversion happens before anything is sent, so a record that fails to serialize never
        // reaches the channel.
        pedido = registro.toPipeStringWithCommand(comando);
    } catch (const ErroAplicacao& erro) {
        MostraErroAplicacao(erro);
        return std::nullopt;
    }
    // Passes on the channel's result as it is, asking only for the reply code esperado.
    return canal.requisita(pedido, {esperado});
}

std::optional<clsAgenda> LeResposta(const QString& resposta)
{
    try {
        clsAgenda lido;
        lido.fromPipeStringWithCommand(resposta);
        return lido;
    } catch (const ErroAplicacao& erro) {
        MostraErroAplicacao(erro);
        return std::nullopt;
    }
}

bool RegistraNumero(clsAgenda& registro, qint32 numeroSalvo)
{
    // For example, an unsaved record numbered 0 saved as 57 gives true and takes 57. A record
    // already numbered 57 gives false, which leads to "ALTERADO".
    const bool novo = numeroSalvo != registro.numeroFicha;
    registro.numeroFicha = numeroSalvo;
    return novo;
}

void AnunciaSalvamento(bool novo)
{
    if (novo)
        Caixa::mostra(QStringLiteral("SALVOU"), QStringLiteral("Registro SALVO com sucesso"), Caixa::Icone::Informacao);
    else
        Caixa::mostra(QStringLiteral("ALTERADO"), QStringLiteral("Registro ALTERADO com sucesso"),
                      Caixa::Icone::Informacao);
}

void AnunciaSalvamento(clsAgenda& registro, qint32 numeroSalvo)
{
    AnunciaSalvamento(RegistraNumero(registro, numeroSalvo));
}

void AvisaOpcaoInvalida(const QString& texto)
{
    Caixa::mostra(QStringLiteral("Opção Inválida"), texto, Caixa::Icone::Exclamacao);
}

bool ConfirmaExclusao(qint32 numero, const QString& pergunta)
{
    // The zero check comes before the question, so no delete is ever confirmed without a loaded
    // record.
    if (numero == 0) {
        AvisaOpcaoInvalida(QStringLiteral("Primeiro localize um cadastro"));
        return false;
    }
    return Caixa::pergunta(QStringLiteral("Confirmar Exclusão..."),
                           pergunta + QString::number(numero) + QStringLiteral(" ?")) == Caixa::Resposta::Sim;
}

} // namespace PedidosFicha
