#pragma once

#include "shell/core/CaixaMensagem.h"

// Shows each box as a modal QMessageBox over the active window, with the
// program's Portuguese button texts.
class ApresentadorQMessageBox : public Caixa::Apresentador
{
public:
    Caixa::Resposta apresenta(const Caixa::Mensagem& mensagem) override;
};
