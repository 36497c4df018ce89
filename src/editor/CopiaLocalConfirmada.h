#pragma once

#include "editor/CamposLancamento.h"
#include "protocol/clsAgenda.h"

#include <optional>

// The local copy of the entries saved on this workstation. The editor calls
// it after the server confirmed a save, an update or a deletion; the local
// database code implements it. The fields may be changed (the local copy
// fills its own defaults into the window).
class CopiaLocalConfirmada
{
public:
    virtual ~CopiaLocalConfirmada() = default;

    // A new entry got its number.
    virtual void GravaCopiaLocal(CamposLancamento& campos, const clsAgenda& registro) = 0;
    // The server confirmed an update of `registro`.
    virtual void AtualizaCopiaLocal(CamposLancamento& campos, const clsAgenda& registro) = 0;
    // The server confirmed the deletion of entry `numeroFicha`.
    virtual void ExcluiCopiaLocal(qint32 numeroFicha) = 0;
    // The sector name kept in the local copy of the entry; nothing when
    // there is none or it cannot be read.
    virtual std::optional<QString> SetorDaCopia(qint32 numeroFicha) = 0;
};
