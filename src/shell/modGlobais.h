#pragma once

#include "shell/core/CaixaErro.h"

class QWidget;

// Windows register themselves when they load, so the orderly end can close
// them in load order. A window leaves the list when it is destroyed.
void RegistraJanela(QWidget* janela);

// Closes every registered window in load order (each one's own close
// handling runs, without questions) and ends the program.
void EncerraAplicacao();
// True from the moment the program started to end: windows then close
// without asking.
bool AplicacaoEncerrando();

// Empties every label of the window whose "Tag" property is "labelDeErro".
void LimpaLabelsDeErro(QWidget* janela);
// Marks a label as an error label of its window.
void MarcaLabelDeErro(QWidget* label);
