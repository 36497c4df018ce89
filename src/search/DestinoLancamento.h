#pragma once

#include "connection/CanalRequisicao.h"
#include "protocol/clsAgenda.h"

#include <QPointer>

#include <functional>

// The entry editor as the search dialogs see it: the sector to search, the
// request channel to search through, and where the chosen entry goes. Built from
// functions so that the opener decides what "the editor" is (the shown
// editor, or one loaded hidden when the renewal window opens the dialog).
struct DestinoLancamento {
    // The department id of the editor's current record (the user's sector).
    std::function<qint32()> idDepartamento;
    // The editor's request channel (it waits with the editor's time-out).
    std::function<CanalRequisicao*()> canal;
    // Makes the entry the editor's current record and shows it.
    std::function<void(const clsAgenda&)> carrega;
    // The editor's account lookup on the account now in its box; run after
    // a double-click. May be empty.
    std::function<void()> consultaConta;
    // A search by this entry number found nothing (after its box). May be
    // empty.
    std::function<void(qint32 numero)> naoEncontrado;

    // For a window with caixasetores(), setCaixasetores(), AtualizaGUI() and
    // canal(), such as the entry editor.
    template <class Janela> static DestinoLancamento daJanela(Janela* janela, std::function<void()> consultaConta = {})
    {
        const QPointer<Janela> alvo(janela);
        DestinoLancamento destino;
        destino.idDepartamento = [alvo]() -> qint32 {
            return alvo ? alvo->caixasetores().departamento.idDepartamento : 0;
        };
        destino.canal = [alvo]() -> CanalRequisicao* { return alvo ? alvo->canal() : nullptr; };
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
