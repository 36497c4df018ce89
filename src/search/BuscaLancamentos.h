#pragma once

#include "protocol/clsAgenda.h"
#include "protocol/clsFiltroBusca.h"

#include <QList>

#include <optional>

class CanalRequisicao;

// The entry search request (command 12) shared by the search dialog and the
// totals report: the found entries in the server's order (reply 13), an empty
// list after "Nenhum Registro" (reply 14), or nothing after any failure,
// whose box has been shown (nothing is shown when there is no connection or
// no channel).
std::optional<QList<clsAgenda>> BuscaRegistros(const clsFiltroBusca& filtro, CanalRequisicao* canal);
