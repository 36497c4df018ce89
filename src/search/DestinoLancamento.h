#pragma once

#include "clsAgenda.h"

#include <QPointer>
#include <QTimer>

#include <functional>

// The entry editor as the search dialogs see it: the sector to search, the
// time-out timer to wait with, and where the chosen entry goes. Built from
// functions so that the opener decides what "the editor" is (the shown
// editor, or one loaded hidden when the renewal window opens the dialog).
struct DestinoLancamento
{
    // The department id of the editor's current record (the user's sector).
    std::function<qint32()> idDepartamento;
    // The editor's time-out timer.
    std::function<QTimer*()> timerTimeOut;
    // Makes the entry the editor's current record and shows it.
    std::function<void(const clsAgenda&)> carrega;
    // The editor's account lookup on the account now in its box; run after
    // a double-click. May be empty.
    std::function<void()> consultaConta;

    // For a window with caixasetores(), setCaixasetores(), AtualizaGUI() and
    // timerTimeOut(), such as the entry editor.
    template <class Janela>
    static DestinoLancamento daJanela(Janela* janela, std::function<void()> consultaConta = {})
    {
        const QPointer<Janela> alvo(janela);
        DestinoLancamento destino;
        destino.idDepartamento = [alvo]() -> qint32 { return alvo ? alvo->caixasetores().departamento.idDepartamento : 0; };
        destino.timerTimeOut = [alvo]() -> QTimer* { return alvo ? alvo->timerTimeOut() : nullptr; };
        destino.carrega = [alvo](const clsAgenda& registro) {
            if (!alvo)
                return;
            alvo->setCaixasetores(registro);
            alvo->AtualizaGUI();
        };
        destino.consultaConta = std::move(consultaConta);
        return destino;
    }
};
