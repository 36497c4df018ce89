#pragma once

#include "shell/core/CaixaErro.h"

#include <QSize>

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
// The question a main window asks when the user closes it: "Deseja
// realmente encerrar o programa ?". True on Yes.
bool ConfirmaEncerramento();

// Centres a window on the window of its parent, or on its screen when it
// has none.
void CentraJanela(QWidget* janela);

// The size a window opens at: `preferido` where its screen allows it, else
// as much as the screen's available area leaves once the frame and title
// bar have room (1024×768 included); never under the window's minimum size.
QSize TamanhoNaTela(const QWidget* janela, QSize preferido);
// The same rule with the sizes given.
QSize TamanhoDentro(QSize preferido, QSize disponivel, QSize minimo);

// Empties every label of the window whose "Tag" property is "labelDeErro".
void LimpaLabelsDeErro(QWidget* janela);
// Marks a label as an error label of its window.
void MarcaLabelDeErro(QWidget* label);
