#pragma once

#include "protocol/ErroAplicacao.h"

#include <exception>

// The error box every trapping handler uses: caption "Erro no Aplicativo",
// the error's source and description on two lines, critical icon. With
// `encerra` the program ends afterwards, through the orderly end the window
// layer registered (without one, the event loop is simply left).
void MostraErroAplicacao(const ErroAplicacao& erro, bool encerra = false);
void MostraErroAplicacao(const std::exception& erro, bool encerra = false);

// The orderly end that MostraErroAplicacao(..., true) runs; nullptr clears it.
void defineEncerramento(void (*encerra)());
