#include "BuscaLancamentos.h"

#include "CaixaMensagem.h"
#include "Requisicao.h"
#include "modCommands.h"
#include "modGlobais.h"

std::optional<QList<clsAgenda>> BuscaRegistros(const clsFiltroBusca& filtro, QTimer* timerTimeOut)
{
    try {
        const ResultadoRequisicao resultado = Requisita(filtro.toPipeStringWithCommand(Codigo::Buscar), timerTimeOut,
                                                        {Codigo::Encontrados, Codigo::NadaEncontrado});
        if (!resultado.esperado())
            return std::nullopt;
        if (resultado.codigo == Codigo::NadaEncontrado) {
            Caixa::mostra(QStringLiteral("Nenhum Registro"),
                          QStringLiteral("Nenhum registro foi encontrado atendendo o critério informado"),
                          Caixa::Icone::Informacao);
            return QList<clsAgenda>();
        }
        return clsAgenda::collectionFromPipeStringWithCommand(resultado.resposta);
    } catch (const ErroAplicacao& erro) {
        // A filter text that cannot travel, or a reply that cannot be read.
        MostraErroAplicacao(erro);
        return std::nullopt;
    }
}
