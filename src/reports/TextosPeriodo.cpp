/*
 * Turns the reports window's date boxes into dates, its period into heading texts, and a record
 * number into a worker code. leData checks the text's shape before parsing, so partial typing
 * gives nothing, and textos builds every heading from the end date's month name.
 */
#include "reports/TextosPeriodo.h"

#include "localdb/RotuloMes.h"
#include "protocol/BrFormat.h"

#include <QRegularExpression>

namespace TextosPeriodo
{

std::optional<QDate> leData(const QString& texto)
{
    static const QRegularExpression diaMesAno(QStringLiteral("^\\s*\\d{1,2}/\\d{1,2}/(\\d{2}|\\d{4})\\s*$"));
    // Only a whole date goes on to parsing: "1/3/21" or "01/03/2021" passes, while "01/03" or
    // "01/03/202" gives nothing.
    if (!diaMesAno.match(texto).hasMatch())
        return std::nullopt;
    return BrFormat::parseDate(texto);
}

Textos textos(const std::optional<QDate>& de, const std::optional<QDate>& ate)
{
    auto dia = [](const std::optional<QDate>& d) {
        return d ? QStringLiteral("%1").arg(d->day(), 2, 10, QLatin1Char('0')) : QString();
    };
    const QString ano = ate ? QString::number(ate->year()) : QString();
    Textos t;
    t.mes01 = ate ? RotuloMes::nomeMes(ate->month()) : QString();
    t.mes01Mai = t.mes01.toUpper();
    // Only the first letter is raised ("março" gives "Março"); an empty month stays empty rather
    // than becoming a lone capital.
    t.mes02Mai = t.mes01.isEmpty() ? QString() : t.mes01.left(1).toUpper() + t.mes01.mid(1);
    t.periodo = QStringLiteral("Periodo de ") + dia(de) + QStringLiteral(" à ") + dia(ate) + QStringLiteral(" de ") +
                t.mes02Mai + QStringLiteral(" de ") + ano;
    t.mes = QStringLiteral("RELATÓRIO FINANCEIRO ") + t.mes01Mai + u' ' + ano;
    return t;
}

QString codigoObreiro(const QString& ficha)
{
    static const QRegularExpression digitos(QStringLiteral("^\\d{1,8}$"));
    const QString t = ficha.trimmed();
    if (!digitos.match(t).hasMatch())
        return ficha;
    // "45" gives "11" followed by "00000045". Nine or more digits fail the pattern and come back
    // unchanged.
    return QStringLiteral("11") + QStringLiteral("%1").arg(t.toLongLong(), 8, 10, QLatin1Char('0'));
}

} // namespace TextosPeriodo
