/*
 * Defines the single global logged-in user, empty at start.
 */
#include "shell/core/Sessao.h"

std::optional<clsUsuario> usuarioLogado;
