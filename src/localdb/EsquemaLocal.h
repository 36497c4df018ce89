#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The tables and views of the local database, and how a file is recognised
// as ours: PRAGMA application_id, PRAGMA user_version and the marker table
// `tesouraria_esquema`.
namespace EsquemaLocal
{

// 'TSRA': marks the file as a Tesouraria local database.
inline constexpr qint32 idAplicacao = 0x54535241;
// Raised by every change of the tables; a file with a higher number was
// made by a newer program and is refused.
inline constexpr int versaoAtual = 1;

// The statements that create version `versaoAtual` from an empty file.
QStringList comandosCriacao();

// Creates the whole schema in one transaction on an empty database.
// Throws ErroAplicacao.
void cria(QSqlDatabase& db);

// What a file holds, read without changing it.
struct Identificacao {
    qint32 idAplicacao = 0;
    int versao = 0;
    bool temMarcador = false;
    int objetos = 0; // tables, views, indexes and triggers of any kind
};
Identificacao identifica(QSqlDatabase& db);

} // namespace EsquemaLocal
