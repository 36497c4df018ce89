#pragma once

#include "localdb/RegistrosReferencia.h"

#include <QList>
#include <QString>

class ConsultasReferencia;

// The four listings of the chart-of-accounts browser.
namespace ListagemPlanoContas
{

enum class Ordem {
    Conta,     // "Ordem Conta": codes beginning with "0", by code
    Descricao, // "Ordem de Descrição": every account, by description
    Familia,   // "Ordem de  Família": every account, by family
    Pesquisa,  // "Pesquisar Agora": description contains the keyword (any
               // letter case; empty: every account), by code
};

// Throws ErroAplicacao when the database fails.
QList<ContaPlano> lista(const ConsultasReferencia& consultas, Ordem ordem, const QString& palavra = QString());

} // namespace ListagemPlanoContas
