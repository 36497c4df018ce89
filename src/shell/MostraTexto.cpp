#include "shell/MostraTexto.h"

#include <QLineEdit>
#include <QVariant>

#include <algorithm>

namespace
{
// The box's own limit, kept aside while a longer bound text is shown.
constexpr char limiteDaCaixa[] = "tesouraria_limiteDaCaixa";
} // namespace

void MostraTexto(QLineEdit* caixa, const QString& texto)
{
    // A box's length limits typing; a stored text longer than that is shown
    // and sent back whole, never cut (setText would cut it).
    QVariant limite = caixa->property(limiteDaCaixa);
    if (!limite.isValid()) {
        limite = caixa->maxLength();
        caixa->setProperty(limiteDaCaixa, limite);
    }
    const int maximo = std::max(limite.toInt(), int(texto.size()));
    if (caixa->maxLength() != maximo)
        caixa->setMaxLength(maximo);
    if (caixa->text() != texto)
        caixa->setText(texto);
    if (!caixa->hasFocus())
        caixa->setCursorPosition(0);
}
