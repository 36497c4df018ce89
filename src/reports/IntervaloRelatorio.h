#pragma once

#include <QDate>
#include <QString>

// The date range of the totals report as the user typed it.
struct IntervaloRelatorio {
    bool valido = false;
    QDate dataInicial;
    QDate dataFinal;
    // The error labels under the two boxes (empty: no error).
    QString erroDataInicial;
    QString erroDataFinal;
};

// Both dates are required ("Campo obrigatório"), each must pass the date
// validator ("Valor de data inválido"), and the initial may not come after
// the final ("Intervalo Inválido" under both). Equal dates pass.
IntervaloRelatorio ValidaIntervalo(const QString& dataInicial, const QString& dataFinal);
