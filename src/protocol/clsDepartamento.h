#pragma once

#include "protocol/PipeText.h"

// The user's department, which is the sector; nested in users, entries and
// filters as their last two fields.
class clsDepartamento : public PipeRecord<clsDepartamento>
{
public:
    static constexpr const char* sourceName = "clsDepartamento";
    static constexpr int wireFieldCount = 2;

    qint32 idDepartamento = 0;
    QString dsDepartamento;

    QString toPipeString() const;
    // Pieces after the second are ignored.
    void fromPipeString(QStringView text);

    friend bool operator==(const clsDepartamento&, const clsDepartamento&) = default;
};
