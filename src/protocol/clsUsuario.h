#pragma once

#include "protocol/PipeText.h"
#include "protocol/clsDepartamento.h"

// The user who logs in; the accepted login reply carries the department.
class clsUsuario : public PipeRecord<clsUsuario>
{
public:
    static constexpr const char* sourceName = "clsUsuario";
    // usuario, senha and the department.
    static constexpr int wireFieldCount = 2 + clsDepartamento::wireFieldCount;

    QString usuario;
    QString senha;
    clsDepartamento departamento;

    QString toPipeString() const;
    void fromPipeString(QStringView text);

    friend bool operator==(const clsUsuario&, const clsUsuario&) = default;
};
