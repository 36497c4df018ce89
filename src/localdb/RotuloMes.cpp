/*
 * Produces lower-case Portuguese month labels, both in C++ and as an SQLite CASE expression built
 * from the same name table, so both give the same spelling.
 */
#include "localdb/RotuloMes.h"

#include <QStringList>

#include <array>

namespace RotuloMes
{

namespace
{

constexpr std::array<const char16_t*, 12> nomes = {
    u"janeiro", u"fevereiro", u"março",    u"abril",   u"maio",     u"junho",
    u"julho",   u"agosto",    u"setembro", u"outubro", u"novembro", u"dezembro",
};

} // namespace

QString nomeMes(int mes)
{
    if (mes < 1 || mes > 12)
        return {};
    return QString::fromUtf16(nomes[static_cast<size_t>(mes - 1)]);
}

QString rotulo(const QDate& data)
{
    if (!data.isValid())
        return {};
    return nomeMes(data.month()) + u' ' + QString::number(data.year());
}

QString expressaoSql(const QString& coluna)
{
    QStringList casos;
    for (int mes = 1; mes <= 12; ++mes)
        casos << QStringLiteral("WHEN '%1' THEN '%2'").arg(mes, 2, 10, QLatin1Char('0')).arg(nomeMes(mes));
    // For '2021-03-15', this gives "março 2021", the same as rotulo(QDate(2021, 3, 15)).
    return QStringLiteral("(CASE strftime('%m', %1) %2 END || ' ' || strftime('%Y', %1))")
        .arg(coluna, casos.join(u' '));
}

} // namespace RotuloMes
