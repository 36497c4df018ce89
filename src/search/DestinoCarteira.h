#pragma once

#include "connection/CanalRequisicao.h"
#include "protocol/clsAgenda.h"

#include <functional>

// The renewal window as the member search dialog sees it: the sector to
// search, the request channel to search through, the two cards a chosen member
// goes to, and the entry editor to unload before the upper search.
struct DestinoCarteira {
    // The department id of the left card's record (the user's sector).
    std::function<qint32()> idDepartamento;
    // The renewal window's request channel (it waits with the window's
    // time-out).
    std::function<CanalRequisicao*()> canal;
    // The member becomes the left card's record; the left card and the
    // carried boxes show it.
    std::function<void(const clsAgenda&)> carregaEsquerda;
    // The member becomes the right card's record and shows there only.
    std::function<void(const clsAgenda&)> carregaDireita;
    // Unloads the entry editor when it is loaded. May be empty.
    std::function<void()> descarregaEditor;
};
