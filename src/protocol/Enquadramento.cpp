/*
 * Finds the shape of each protocol code in one static table and uses it to tell where a reply ends
 * in a byte stream. forma looks a code up, and camposDaRequisicao gives a field count only for
 * codes that await an answer. tamanhoDaPrimeiraResposta reads the leading code, counts pipes up to
 * the known last field of a record, and repeats across "@@@" for a collection.
 */
#include "protocol/Enquadramento.h"

#include "protocol/clsAgenda.h"
#include "protocol/clsFiltroBusca.h"
#include "protocol/clsUsuario.h"
#include "protocol/modCommands.h"

#include <algorithm>
#include <array>

namespace Enquadramento
{

namespace
{

// Every row that carries a record uses this one count, so a change to the record's wire fields
// reaches all of them together.
constexpr int agenda = clsAgenda::wireFieldCount;

const std::array<Forma, 15>& tabela()
{
    // Built once, on the first call. forma searches it by code, so row order does not matter. Only
    // a row that lists replies is a request, and only such rows give camposDaRequisicao a count.
    static const std::array<Forma, 15> formas{{
        {Codigo::Falha, 0, false, {}},
        {Codigo::KeepAlive, 0, false, {}},
        {Codigo::Saudacao, 0, false, {}},
        {Codigo::Login, clsUsuario::wireFieldCount, false, {Codigo::LoginAceito, Codigo::LoginNegado}},
        {Codigo::LoginAceito, clsUsuario::wireFieldCount, false, {}},
        {Codigo::LoginNegado, 0, false, {}},
        {Codigo::Salvar, agenda, false, {Codigo::Salvo}},
        {Codigo::Salvo, agenda, false, {}},
        {Codigo::SalvarComNumero, agenda, false, {Codigo::SalvoComNumero}},
        {Codigo::SalvoComNumero, agenda, false, {}},
        {Codigo::Excluir, agenda, false, {Codigo::Excluido}},
        {Codigo::Excluido, 0, false, {}},
        {Codigo::Buscar, clsFiltroBusca::wireFieldCount, false, {Codigo::Encontrados, Codigo::NadaEncontrado}},
        {Codigo::Encontrados, agenda, true, {}},
        {Codigo::NadaEncontrado, 0, false, {}},
    }};
    return formas;
}

qsizetype digitosNoInicio(QByteArrayView bytes)
{
    qsizetype n = 0;
    // Only ASCII digits count, so a leading sign or blank gives 0, which the caller takes as
    // incomplete.
    while (n < bytes.size() && bytes[n] >= '0' && bytes[n] <= '9')
        ++n;
    return n;
}

// The position just past the `n`-th '|' from `pos`, or -1 when the bytes
// end first. A plain loop: most fields of a record are empty or short, and
// a search for each separator costs more than reading the bytes.
qsizetype aposSeparadores(QByteArrayView bytes, qsizetype pos, int n)
{
    const char* p = bytes.data() + pos;
    const char* const fim = bytes.data() + bytes.size();
    // With n of 0 or less the loop does not run and pos itself comes back.
    while (n > 0) {
        if (p == fim)
            return -1;
        n -= *p++ == '|';
    }
    return p - bytes.data();
}

} // namespace

const Forma* forma(qint32 codigo)
{
    const auto& formas = tabela();
    const auto it = std::find_if(formas.begin(), formas.end(), [codigo](const Forma& f) { return f.codigo == codigo; });
    // Unknown codes give nullptr, and every caller here checks for it.
    return it == formas.end() ? nullptr : &*it;
}

int camposDaRequisicao(qint32 codigo)
{
    const Forma* f = forma(codigo);
    return f && !f->respostas.isEmpty() ? f->campos : -1;
}

qsizetype tamanhoDaPrimeiraResposta(QByteArrayView bytes, QByteArrayView fimDoRegistro)
{
    const qsizetype n = digitosNoInicio(bytes);
    // No code at all, or more than nine digits, never makes a whole reply. Nine digits always fit
    // in a qint32 for toInt.
    if (n == 0 || n > 9)
        return 0;
    const Forma* f = forma(bytes.first(n).toInt());
    if (n == bytes.size())
        return f && f->nua() ? n : 0;
    if (bytes[n] != '|' || !f || f->nua())
        return 0;
    qsizetype pos = n + 1;
    for (;;) {
        // Skipping campos-1 pipes lands on the last field, which must begin with fimDoRegistro.
        // For a code of 3 fields and fimDoRegistro "X", "7|a|b|X" starts at 2, reaches 6, and
        // returns 7.
        pos = aposSeparadores(bytes, pos, f->campos - 1);
        if (pos < 0)
            return 0;
        if (!bytes.sliced(pos).startsWith(fimDoRegistro))
            return 0;
        pos += fimDoRegistro.size();
        // A collection goes on while "@@@" follows. The next record starts at its first field, so
        // the same pipe count reaches its last field again. "13|a|b|X@@@c|d|X" ends at 16.
        if (!f->colecao || !bytes.sliced(pos).startsWith("@@@"))
            return pos;
        pos += 3;
    }
}

} // namespace Enquadramento
