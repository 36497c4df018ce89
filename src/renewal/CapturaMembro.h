#pragma once

#include "protocol/clsAgenda.h"
#include "renewal/CamposCarteira.h"

#include <QString>

// Boxes-to-record side of the renewal window, without a window: the
// defaults of a new member, the date and value check, the refusal of typed
// text that cannot travel, and the capture.
namespace CapturaMembro
{

// "Incluir Cadastro": every listed box that is empty gets its default.
void AplicaPadroes(CamposCarteira& campos);

// Writes both error labels every time; true when txtData and TXTVALOR pass.
bool ValidaCamposMembro(CamposCarteira& campos);

// A card box whose typed text the record cannot carry ("|", "@@@", a
// character outside Windows-1252), then a validity or admission date that
// names no day of the calendar, is refused with a box naming it; returns
// the box's name, empty when all is well.
QString VerificaEntrada(const CamposCarteira& campos);

// Copies the boxes into `registro`; `comSistema` (add only) takes the
// member number too. ValidaCamposMembro must have passed.
void Captura(const CamposCarteira& campos, clsAgenda& registro, bool comSistema);

} // namespace CapturaMembro
