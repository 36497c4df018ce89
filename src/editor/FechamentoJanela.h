#pragma once

class QCloseEvent;

// How the program's main windows (the entry editor and the renewal window)
// close.
namespace FechamentoJanela
{

// Ends the session on the server; every close of a main window does.
void EncerraConexao();

// Refused while a command waits for the server's reply, which still needs
// the window, unless the program is ending. Otherwise closes, ending the
// session on the server: at once when `semPergunta` (a command of the
// program closes it) or when the program is ending; else after asking
// ConfirmaEncerramento, and then ends the program too. True when it closes.
bool Fecha(QCloseEvent* evento, bool aguardando, bool semPergunta);

} // namespace FechamentoJanela
