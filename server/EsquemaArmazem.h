#pragma once

#include <QStringList>

// The store's tables, by version. A store records its version in the table
// `esquema`; at start the server brings it to `versaoAtual` in one
// transaction. Version 1 is the first layout, which had no version table.
namespace EsquemaArmazem
{

constexpr int versaoAtual = 3;
// The version whose step adds the audit chain: the rows already there are
// linked by the store itself while the step runs.
constexpr int versaoComElo = 3;

// The statements that take a store from `versao` to `versao + 1`
// (0 = empty database).
QStringList passo(int versao, bool postgres);

// Lifting and restoring the trigger that refuses changes to audit rows,
// for linking the rows of an older store.
QStringList liberaAlteracaoDaAuditoria(bool postgres);
QStringList travaAlteracaoDaAuditoria(bool postgres);

} // namespace EsquemaArmazem
