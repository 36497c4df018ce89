#pragma once

#include <QStringList>

// The store's tables, by version. A store records its version in the table
// `esquema`; at start the server brings it to `versaoAtual` in one
// transaction. Version 1 is the first layout, which had no version table.
namespace EsquemaArmazem
{

constexpr int versaoAtual = 2;

// The statements that take a store from `versao` to `versao + 1`
// (0 = empty database).
QStringList passo(int versao, bool postgres);

} // namespace EsquemaArmazem
