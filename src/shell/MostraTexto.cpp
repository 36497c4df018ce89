#include "shell/MostraTexto.h"

#include <QLineEdit>

void MostraTexto(QLineEdit* caixa, const QString& texto)
{
    if (caixa->text() != texto)
        caixa->setText(texto);
    if (!caixa->hasFocus())
        caixa->setCursorPosition(0);
}
