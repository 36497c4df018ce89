/*
 * Turns the texts typed in the search dialogs into a search filter and holds the helpers that both
 * search dialogs share: the name check against what the filter can carry, the result line format
 * and the reason a number was refused. ValidaFiltro looks only at the dates. MontaFiltro runs it,
 * adds the number check, and builds the filter only when no error label is set.
 */
#include "search/FiltroLocalizar.h"

#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "protocol/PipeText.h"
#include "protocol/clsFiltroBusca.h"
#include "shell/core/CaixaMensagem.h"

#include <algorithm>

namespace FiltroLocalizar
{

std::optional<QDate> LeData(const QString& texto)
{
    return BrFormat::readBoxDate(texto);
}

ErrosFiltro ValidaFiltro(const TextosFiltro& textos)
{
    ErrosFiltro erros;
    const bool temInicial = !textos.dataInicial.isEmpty();
    const bool temFinal = !textos.dataFinal.isEmpty();
    // An empty box is not parsed: emptiness is no error here, only a text that LeData rejects is.
    const std::optional<QDate> inicial = temInicial ? LeData(textos.dataInicial) : std::nullopt;
    const std::optional<QDate> final_ = temFinal ? LeData(textos.dataFinal) : std::nullopt;
    if (temInicial && !inicial)
        erros.dataInicial = dataInvalida;
    if (temFinal && !final_)
        erros.dataFinal = dataInvalida;
    // A rejected date skips the range check, so its label keeps the date message instead of being
    // overwritten by "Intervalo Inválido".
    if (!erros.vazio())
        return erros;
    // Example: an initial date with an empty final box marks both boxes; equal dates pass, because
    // only an initial later than the final fails.
    if (temInicial != temFinal || (inicial && final_ && *inicial > *final_)) {
        erros.dataInicial = intervaloInvalido;
        erros.dataFinal = intervaloInvalido;
    }
    return erros;
}

std::optional<clsFiltroBusca> MontaFiltro(const TextosFiltro& textos, qint32 idDepartamento, ErrosFiltro* erros)
{
    *erros = ValidaFiltro(textos);
    clsFiltroBusca filtro;
    if (!textos.numeroFicha.isEmpty()) {
        const std::optional<qint32> numero = BrFormat::parseInt32(textos.numeroFicha);
        if (numero)
            filtro.numeroFicha = *numero;
        else
            erros->numeroFicha = MotivoNumeroInvalido(textos.numeroFicha);
    }
    // Any label discards the filter, so a caller never gets a filter together with errors.
    if (!erros->vazio())
        return std::nullopt;
    filtro.nome = textos.nome;
    filtro.departamento.idDepartamento = idDepartamento;
    // The dereference relies on ValidaFiltro having already failed on any non-empty date that
    // LeData cannot read; an empty box leaves the filter's own date.
    if (!textos.dataInicial.isEmpty())
        filtro.dataInicial = *LeData(textos.dataInicial);
    if (!textos.dataFinal.isEmpty())
        filtro.dataFinal = *LeData(textos.dataFinal);
    return filtro;
}

bool SoNumero(const clsFiltroBusca& filtro)
{
    // An entry number of zero or less counts as no number at all.
    return filtro.numeroFicha > 0 && filtro.nome.isEmpty() && BrFormat::isZeroDate(filtro.dataInicial) &&
           BrFormat::isZeroDate(filtro.dataFinal);
}

bool RecusaNome(const QString& nome, const QString& rotulo)
{
    // checkText throws on refusal, and the thrown description becomes the box text.
    try {
        PipeText::checkText(nome, rotulo, QString::fromLatin1(clsFiltroBusca::sourceName));
        return false;
    } catch (const ErroAplicacao& erro) {
        Caixa::mostra(QStringLiteral("Texto inválido"), erro.description(), Caixa::Icone::Exclamacao);
        return true;
    }
}

QString FormataLinhaResultado(const clsAgenda& registro)
{
    return QString::number(registro.numeroFicha) + u'\t' + BrFormat::formatDate(registro.Data) + u'\t' + registro.nome;
}

QString MotivoNumeroInvalido(const QString& texto)
{
    const QString t = texto.trimmed();
    // Example: "12a" or "-5" gives numeroInvalido; an all-digit text such as "99999999999" can
    // only have failed for its size and gives numeroGrandeDemais. Surrounding spaces are trimmed
    // first.
    const bool algarismos =
        !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return algarismos ? numeroGrandeDemais : numeroInvalido;
}

} // namespace FiltroLocalizar
