/*
 * Translates each listing order into a single pesquisaContas call: the field to filter, the match
 * mode, the pattern and the sort field.
 */
#include "editor/ListagemPlanoContas.h"

#include "localdb/ConsultasReferencia.h"

namespace ListagemPlanoContas
{

QList<ContaPlano> lista(const ConsultasReferencia& consultas, Ordem ordem, const QString& palavra)
{
    using Campo = ConsultasReferencia::Campo;
    using Modo = ConsultasReferencia::Modo;
    switch (ordem) {
    case Ordem::Conta:
        return consultas.pesquisaContas(Campo::Codigo, Modo::ComecaCom, QStringLiteral("0"), Campo::Codigo);
    case Ordem::Descricao:
        return consultas.pesquisaContas(Campo::Descricao, Modo::Contem, QString(), Campo::Descricao);
    case Ordem::Familia:
        return consultas.pesquisaContas(Campo::Familia, Modo::Contem, QString(), Campo::Familia);
    case Ordem::Pesquisa:
        return consultas.pesquisaContas(Campo::Descricao, Modo::Contem, palavra, Campo::Codigo);
    }
    // Reached only when ordem holds a value outside the four cases, which gives an empty list.
    return {};
}

} // namespace ListagemPlanoContas
