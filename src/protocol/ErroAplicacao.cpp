/*
 * Builds the two record-reader errors with Portuguese descriptions. tipoIncompativel shows at most
 * the first 40 characters of the rejected value, so a value of 50 characters appears as 40
 * followed by "...".
 */
#include "protocol/ErroAplicacao.h"

ErroAplicacao ErroAplicacao::subscrito(const QString& source, const QString& campo)
{
    return {source,
            QStringLiteral("Subscrito fora do intervalo: falta o campo \"%1\" no registro recebido.").arg(campo)};
}

ErroAplicacao ErroAplicacao::tipoIncompativel(const QString& source, const QString& campo, const QString& valor)
{
    constexpr qsizetype maxShown = 40;
    const QString shown = valor.size() > maxShown ? valor.left(maxShown) + QStringLiteral("...") : valor;
    return {source, QStringLiteral("Tipo incompatível: o campo \"%1\" não pode receber \"%2\".").arg(campo, shown)};
}
