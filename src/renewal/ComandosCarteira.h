#pragma once

#include "connection/CanalRequisicao.h"
#include "protocol/clsAgenda.h"
#include "renewal/CamposCarteira.h"

#include <QString>

#include <optional>

// The renewal window's commands and member requests, without a window. Each
// card has its own record: `caixasetores()` is the left card's member, the
// one the carried boxes show and the only one saved or deleted; the right
// card's member is kept apart and never captured, so a save always stores
// the left card's member under its own number. The window copies its
// widgets into `campos()` / `cartaoDireito()` before a command and shows
// them afterwards. Boxes go through Caixa; the server is reached through the
// CanalRequisicao given.
class ComandosCarteira
{
public:
    explicit ComandosCarteira(CanalRequisicao* canal);

    CamposCarteira& campos() { return m_campos; }
    CartaoDireito& cartaoDireito() { return m_direito; }

    // The left card's record; a fresh one is created when none is set.
    clsAgenda& caixasetores();
    void setCaixasetores(const clsAgenda& registro) { m_registro = registro; }
    // The right card's record; a fresh one when none was loaded.
    clsAgenda& registroDireito();
    void setRegistroDireito(const clsAgenda& registro) { m_registroDireito = registro; }

    // The left card and the carried boxes / the right card (false, after
    // the error box, when no user is logged in).
    bool AtualizaGUI();
    bool AtualizaGUI2();

    // When the window loads: the binding, the user line and the moment.
    void Carrega();

    // "limpar Cadastro" and "Limpar Formulario": a fresh left record.
    void LimpaCadastro();
    // "Incluir Cadastro", "Alterar Cadastro", "Excluir Cadastro".
    void IncluiMembro();
    void AlteraMembro();
    void ConfirmaExclusaoMembro();

    bool ValidaCamposMembro();
    // Command 6 / command 10 with the left card's record; true when the
    // expected reply came.
    bool SalvaMembro();
    bool ExcluiMembro();

    // The box that should get the focus after the last command (its object
    // name), emptied by the call.
    QString tomaFoco() { return std::exchange(m_foco, QString()); }

private:
    // A member on screen that an add must not store a second time: a shown
    // member number, or a number the server gave.
    bool temMembro();

    CanalRequisicao* m_canal;
    CamposCarteira m_campos;
    CartaoDireito m_direito;
    std::optional<clsAgenda> m_registro;
    std::optional<clsAgenda> m_registroDireito;
    QString m_foco;
};
