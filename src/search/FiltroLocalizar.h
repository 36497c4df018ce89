#pragma once

#include "protocol/clsAgenda.h"
#include "protocol/clsFiltroBusca.h"

#include <QString>

#include <optional>

// What the user typed in the entry search dialog.
struct TextosFiltro {
    QString numeroFicha;
    QString nome;
    QString dataInicial;
    QString dataFinal;
};

// The error labels of the dialog after a check (empty: no error).
struct ErrosFiltro {
    QString numeroFicha;
    QString dataInicial;
    QString dataFinal;

    bool vazio() const { return numeroFicha.isEmpty() && dataInicial.isEmpty() && dataFinal.isEmpty(); }
};

namespace FiltroLocalizar
{

// The date checks: a rejected date ("Valor de data inválido" under it), one
// date without the other or the initial after the final ("Intervalo
// Inválido" under both). Both empty, or a valid range, pass.
ErrosFiltro ValidaFiltro(const TextosFiltro& textos);

// ValidaFiltro, and the number: it must be a whole number in the 32-bit
// range, or the box empty. Returns the filter when everything passes.
std::optional<clsFiltroBusca> MontaFiltro(const TextosFiltro& textos, qint32 idDepartamento, ErrosFiltro* erros);

// Whether the filter asks for one entry number and nothing else: only then
// does "nothing found" mean that the entry is not on the server (with a
// text or dates too, it may be there and merely not match).
bool SoNumero(const clsFiltroBusca& filtro);

// A name the filter cannot carry ("|", "@@@", a character outside
// Windows-1252) gets a "Texto inválido" box naming the field `rotulo`, and
// nothing is sent; true when refused.
bool RecusaNome(const QString& nome, const QString& rotulo);

// A date box's date by the validator's positions (day, month, year);
// nothing when the validator rejects it or the date does not exist.
std::optional<QDate> LeData(const QString& texto);

// The list line of one entry: number, tab, date, tab, history.
QString FormataLinhaResultado(const clsAgenda& registro);

inline const QString dataInvalida = QStringLiteral("Valor de data inválido");
inline const QString intervaloInvalido = QStringLiteral("Intervalo Inválido");
inline const QString numeroInvalido = QStringLiteral("Número inválido: use só algarismos");
inline const QString numeroGrandeDemais = QStringLiteral("Número grande demais: o maior é 2.147.483.647");

// Why a text that parseInt32 refused is no record number: other characters
// than digits, or too large a number.
QString MotivoNumeroInvalido(const QString& texto);

} // namespace FiltroLocalizar
