#pragma once

#include "protocol/clsUsuario.h"

#include <optional>

// The logged-in user as the server returned it: set by an accepted login,
// cleared at logoff.
extern std::optional<clsUsuario> usuarioLogado;
