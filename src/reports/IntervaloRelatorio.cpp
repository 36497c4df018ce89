/*
 * Checks the two date boxes of the totals report and fills each box's error label. The dates are
 * returned only when both are read and in order.
 */
#include "reports/IntervaloRelatorio.h"

#include "search/FiltroLocalizar.h"

#include <optional>

namespace
{

std::optional<QDate> confere(const QString& texto, QString* erro)
{
    // Only the empty string counts as missing. A box of blanks goes to the date reader.
    if (texto.isEmpty()) {
        *erro = QStringLiteral("Campo obrigatório");
        return std::nullopt;
    }
    const std::optional<QDate> data = FiltroLocalizar::LeData(texto);
    *erro = data ? QString() : FiltroLocalizar::dataInvalida;
    return data;
}

} // namespace

IntervaloRelatorio ValidaIntervalo(const QString& dataInicial, const QString& dataFinal)
{
    IntervaloRelatorio intervalo;
    const std::optional<QDate> inicial = confere(dataInicial, &intervalo.erroDataInicial);
    // Both boxes are checked before returning, so each label shows its own error.
    const std::optional<QDate> final_ = confere(dataFinal, &intervalo.erroDataFinal);
    if (!inicial || !final_)
        return intervalo;
    if (*inicial > *final_) {
        intervalo.erroDataInicial = FiltroLocalizar::intervaloInvalido;
        intervalo.erroDataFinal = FiltroLocalizar::intervaloInvalido;
        return intervalo;
    }
    intervalo.valido = true;
    intervalo.dataInicial = *inicial;
    intervalo.dataFinal = *final_;
    return intervalo;
}
