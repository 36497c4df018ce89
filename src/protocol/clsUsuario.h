#pragma once

#include "PipeText.h"
#include "clsDepartamento.h"

// The user who logs in; the accepted login reply carries the department.
class clsUsuario : public PipeRecord<clsUsuario>
{
public:
    static constexpr const char* sourceName = "clsUsuario";

    QString usuario;
    QString senha;
    clsDepartamento departamento;

    QString toPipeString() const;
    void fromPipeString(QStringView text);

    friend bool operator==(const clsUsuario&, const clsUsuario&) = default;
};
