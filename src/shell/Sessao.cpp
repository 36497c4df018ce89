/*
 * Defines the global holding the logged-in user, empty until set.
 */
#include "Sessao.h"

std::optional<clsUsuario> usuarioLogado;
