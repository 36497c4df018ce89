#pragma once

#include <QString>

class QLineEdit;

// Puts a bound text into its box. A text longer than the box shows its
// start, as it is read ("SETOR 1 - CENTRO", not "ETOR 1 - CENTRO"), unless
// the user is typing in that box. A text longer than the box's length limit
// is kept whole: the limit holds for typing, not for stored texts.
void MostraTexto(QLineEdit* caixa, const QString& texto);
