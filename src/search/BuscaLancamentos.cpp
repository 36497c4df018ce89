/*
 * Sends an entry search through the given channel and turns the reply into a result that tells
 * three outcomes apart: the found entries, an empty list after the "Nenhum Registro" box, or no
 * value after a failure.
 */
#include "search/BuscaLancamentos.h"

#include "connection/CanalRequisicao.h"
#include "protocol/modCommands.h"
#include "shell/core/CaixaErro.h"
#include "shell/core/CaixaMensagem.h"

std::optional<QList<clsAgenda>> BuscaRegistros(const clsFiltroBusca& filtro, CanalRequisicao* canal)
{
    // Without a channel no request is sent and no box is shown; the caller only sees no value.
    if (!canal)
        return std::nullopt;
    try {
        const std::optional<QString> resposta = canal->requisita(filtro.toPipeStringWithCommand(Codigo::Buscar),
                                                                 {Codigo::Encontrados, Codigo::NadaEncontrado});
        // An absent reply also ends as no value, unlike the empty list that "nothing found" gives.
        if (!resposta)
            return std::nullopt;
        // Only the two reply codes passed to requisita are expected, so any reply that is not
        // "nothing found" is read as found entries.
        if (ObtemCodigoResposta(*resposta) == Codigo::NadaEncontrado) {
            Caixa::mostra(QStringLiteral("Nenhum Registro"),
                          QStringLiteral("Nenhum registro foi encontrado atendendo o critério informado"),
                          Caixa::Icone::Informacao);
            return QList<clsAgenda>();
        }
        return clsAgenda::collectionFromPipeStringWithCommand(*resposta);
    } catch (const ErroAplicacao& erro) {
        // A filter text that cannot travel, or a reply that cannot be read.
        MostraErroAplicacao(erro);
        return std::nullopt;
    }
}
