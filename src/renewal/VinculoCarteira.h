#pragma once

#include "protocol/clsAgenda.h"
#include "protocol/clsUsuario.h"
#include "renewal/CamposCarteira.h"

#include <QDate>

#include <optional>

// Record-to-boxes binding of the renewal window, without a window.
namespace VinculoCarteira
{

// The left card and every carried box from `registro`, which takes the
// user's department first. With no user the error box is shown, nothing is
// filled and false is returned.
bool AtualizaGUI(clsAgenda& registro, CamposCarteira& campos, const std::optional<clsUsuario>& usuario,
                 const QDate& hoje);

// The right card's five boxes from `registro` (which takes the user's
// department); the left card and the carried boxes are not touched. The
// status panel and the error labels are, as on the window.
bool AtualizaGUI2(clsAgenda& registro, CartaoDireito& cartao, CamposCarteira& campos,
                  const std::optional<clsUsuario>& usuario);

} // namespace VinculoCarteira
