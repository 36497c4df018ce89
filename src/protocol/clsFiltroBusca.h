#pragma once

#include "protocol/BrFormat.h"
#include "protocol/PipeText.h"
#include "protocol/clsDepartamento.h"

#include <QDate>

// The filter of every search request: number (0 = any), text (empty = any),
// date range (zero dates = no limit) and the sector searched.
class clsFiltroBusca : public PipeRecord<clsFiltroBusca>
{
public:
    static constexpr const char* sourceName = "clsFiltroBusca";
    // numeroFicha, nome, the two dates and the department.
    static constexpr int wireFieldCount = 4 + clsDepartamento::wireFieldCount;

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
