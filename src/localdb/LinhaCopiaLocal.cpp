/*
 * Fills the editor's default text into a LinhaCopiaLocal: each listed text field left blank gets
 * "." or, for the two codes, "0".
 */
#include "localdb/LinhaCopiaLocal.h"

namespace
{

void padrao(QString& campo, const QString& valor)
{
    // Text made only of spaces counts as blank and is replaced; any other text is kept exactly as
    // typed, including its surrounding spaces.
    if (campo.trimmed().isEmpty())
        campo = valor;
}

} // namespace

void LinhaCopiaLocal::aplicaPadroes()
{
    const QString ponto = QStringLiteral(".");
    const QString zero = QStringLiteral("0");
    padrao(conta, ponto);
    padrao(descricaoConta, ponto);
    padrao(historico, ponto);
    padrao(congregacao, ponto);
    padrao(nomeSetor, ponto);
    padrao(codigoCongregacao, zero);
    padrao(codigoSetor, zero);
}
