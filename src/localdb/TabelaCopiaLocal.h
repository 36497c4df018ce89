#pragma once

#include "localdb/LinhaCopiaLocal.h"

#include <optional>

class BancoLocal;

// The editor's three writes to the local entry table `caixasetores`, in its
// positional layout (see ColunasCaixaSetores.h), and the sector of a row. Rows are found by their
// entry number (`nr_ficha`), never by a grid's current row.
//
// Texts are stored as given, dates as ISO dates (an invalid one as no date).
// Amounts are stored twice, rounded to cents: as a number (positions 14, 16)
// and written "1.234,50" (69, 70). A row without an entry number is refused.
// Every failure throws ErroAplicacao and writes nothing.
class TabelaCopiaLocal
{
public:
    explicit TabelaCopiaLocal(BancoLocal& banco) : m_banco(banco) {}

    // Appends a new row; the positions not written keep their defaults.
    void insere(const LinhaCopiaLocal& copia);
    // Overwrites the written positions of the rows with that entry number,
    // keeping the others. Returns how many rows it changed (0: none there;
    // the caller may then insert).
    int sobrescreve(const LinhaCopiaLocal& copia);
    // The entry's row written whatever is there: overwritten when its number
    // has a row, appended otherwise (true then). Writing the same entry
    // twice, as when a save is settled again after a crash, leaves one row.
    bool grava(const LinhaCopiaLocal& copia);
    // Deletes the rows of that entry number in one transaction. Returns how
    // many it deleted.
    int exclui(qint32 numeroFicha);
    // The sector name written into the row of that entry number; nothing
    // when there is no such row.
    std::optional<QString> nomeSetor(qint32 numeroFicha);

private:
    BancoLocal& m_banco;
};
