/*
 * Decides a main window's close event: refused while waiting, accepted at once, or accepted only
 * after the user confirms, which then also ends the program; the server session is ended before
 * each accept.
 */
#include "editor/FechamentoJanela.h"

#include "connection/ConexaoServidor.h"
#include "shell/modGlobais.h"

#include <QCloseEvent>

namespace FechamentoJanela
{

void EncerraConexao()
{
    if (ConexaoServidor* conexao = conexaoServidor())
        conexao->EncerraConexaoNoServidor();
}

bool Fecha(QCloseEvent* evento, bool aguardando, bool semPergunta)
{
    // The order matters: once the program is ending, even a waiting window closes, and it closes
    // without asking.
    if (aguardando && !AplicacaoEncerrando()) {
        evento->ignore();
        return false;
    }
    if (semPergunta || AplicacaoEncerrando()) {
        EncerraConexao();
        evento->accept();
        return true;
    }
    if (!ConfirmaEncerramento()) {
        evento->ignore();
        return false;
    }
    EncerraConexao();
    evento->accept();
    EncerraAplicacao();
    return true;
}

} // namespace FechamentoJanela
