#pragma once

#include "BrFormat.h"
#include "PipeText.h"
#include "clsDepartamento.h"

#include <QDate>

// The filter of every search request: number (0 = any), text (empty = any),
// date range (zero dates = no limit) and the sector searched.
class clsFiltroBusca : public PipeRecord<clsFiltroBusca>
{
public:
    static constexpr const char* sourceName = "clsFiltroBusca";

    qint32 numeroFicha = 0;
    QString nome;
    QDate dataInicial = BrFormat::zeroDate();
    QDate dataFinal = BrFormat::zeroDate();
    clsDepartamento departamento;

    QString toPipeString() const;
    void fromPipeString(QStringView text);

    friend bool operator==(const clsFiltroBusca&, const clsFiltroBusca&) = default;
};

// The congregation filter: the same fields and pipe form.
class clsFiltroBuscacong : public clsFiltroBusca
{
};
