#pragma once

#include "connection/CanalRequisicao.h"
#include "editor/CamposLancamento.h"
#include "editor/CapturaLancamento.h"
#include "editor/CopiaLocalConfirmada.h"
#include "editor/PedidosFicha.h"
#include "editor/PendenciasGuardadas.h"
#include "protocol/clsAgenda.h"
#include "protocol/clsFiltroBusca.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The entry editor's commands and requests, without a window. The window
// copies its widgets into `campos()` before a command and shows `campos()`
// and the control named by `tomaFoco()` afterwards. Boxes go through
// Caixa; the server is reached through the CanalRequisicao given.
class ComandosLancamento
{
public:
    explicit ComandosLancamento(CanalRequisicao* canal);

    CamposLancamento& campos() { return m_campos; }

    // The current record; a fresh one is created when none is set.
    clsAgenda& caixasetores();
    void setCaixasetores(const clsAgenda& registro) { m_registro = registro; }
    void novoRegistro() { m_registro = clsAgenda(); }

    // Bindings of the current record (false when no user is logged in).
    bool AtualizaGUI();
    bool AtualizaGUI2();
    bool AtualizaGUI3();

    // Toolbar and buttons.
    void LimpaCadastro();    // "limpar Cadastro", "Limpar Formulario"
    void NovoLancamento();   // "NOVO LANÇAMENTO": keeps the header
    void IncluiLancamento(); // "Incluir Novo"
    void AlteraCadastro();   // "Alterar Cadastro": lookup, zeroing, update
    void AlteraLancamento();
    void IncluiCadastro();   // "Incluir Cadastro"
    void ConfirmaExclusao(); // "Excluir Cadastro"
    void VerificaNumero();   // the number availability check

    // Requests. The first three return true when the expected reply came.
    // SalvaLancamento takes the number the server gave; its box waits for
    // anunciaSalvamento(), so the local copy is on disk before the user is
    // told the entry is saved.
    bool SalvaLancamento();
    bool SalvaComNumero();
    bool ExcluiLancamento();
    std::optional<QList<clsAgenda>> ConsultaNumeroFicha(const clsFiltroBusca& filtro);

    // A new entry whose save got no reply may be stored or not. It is kept
    // and its same save repeated at the next request: the server recognises
    // the repeat (same user, capture stamp and fields) and gives the number
    // it stored, or stores it now. "Incluir Novo" settles it first, so the
    // entry is never stored twice, then saves what is on screen if that is
    // another entry.
    bool temSalvamentoPendente() const { return m_pendente.has_value(); }
    bool temAlteracaoPendente() const { return m_alteracaoPendente.has_value(); }
    bool temExclusaoPendente() const { return m_exclusaoIncerta > 0; }
    // Before the editor goes (Sair, Logoff, closing): a save left
    // unconfirmed is settled now; when it cannot be, the user is asked
    // whether to leave anyway, knowing it may not be stored. True: leave.
    bool PodeSair();
    // Settles what a save, an update or a delete left unconfirmed, before a
    // request of another window (a search) that should find it.
    void ConferePendencias();
    // The server found no entry of this number, opened from a row of the
    // recent-entries list: when that row is of the user's own sector (the
    // entry was deleted on another computer, or here by a run that ended
    // before its local copy went), the user may remove the local copy,
    // which the cash-book reports would otherwise go on counting. Another
    // sector's row is left alone: this user's search cannot find it,
    // although it is there.
    void OfereceRetirarCopia(qint32 numero);
    // Takes up what this user left unconfirmed in an earlier run that ended
    // before settling it (kept through defineGuardadas). True when there is
    // something to settle.
    bool RetomaPendencias();

    // The control that should get the focus after the last command (its
    // object name), emptied by the call; empty when none.
    QString tomaFoco() { return std::exchange(m_foco, QString()); }

    // What the window plugs in: the local copy of saved entries (none
    // without the local database) and the account lookup run by "Alterar
    // Cadastro" before the update.
    void defineCopiaLocal(CopiaLocalConfirmada* copia) { m_copiaLocal = copia; }
    void defineConsultaConta(std::function<void()> consulta) { m_consultaConta = std::move(consulta); }
    // Where what is left unconfirmed is kept until it is settled.
    void defineGuardadas(const PendenciasGuardadas* guardadas) { m_guardadas = guardadas; }
    // Reserves the logged-in user's notes in `guardadas` and keeps them
    // there; false, and nothing kept on disk, when another running copy of
    // the program for the same user holds them (AvisaOutraCopia says so).
    bool AssumeGuardadas(PendenciasGuardadas& guardadas);
    void AvisaOutraCopia() const;

private:
    struct SalvamentoPendente {
        clsAgenda registro;
        CamposLancamento campos;
        clsAgenda antes; // an update's entry as it was loaded
    };

    // Repeats the pending save; true when it is settled (or there was none)
    // and then the stored entry is the returned one. A screen still showing
    // that entry shows it under its number, so it is not saved twice.
    bool conferePendente(clsAgenda* salvo = nullptr);
    // Settles the update that got no reply by what the server holds now:
    // the change itself (kept in the local copy), the entry as it was
    // loaded (the change is sent again), or anything else (changed or
    // deleted elsewhere since: not sent again, which would undo that, and
    // the user is told). True when settled.
    bool confereAlteracaoPendente();
    // Settles the delete that got no reply by whether the server still has
    // the entry: gone, its local copy goes too; there, the user is told it
    // was not deleted. True when settled.
    bool confereExclusaoPendente();
    // The search request and its reply (13 or 14); nothing when it was not
    // sent or not answered, the user told why.
    std::optional<QString> pedeBusca(const clsFiltroBusca& filtro);
    // The entries of a reply 13; nothing, with the error box, when unreadable.
    static std::optional<QList<clsAgenda>> leEncontrados(const QString& resposta);
    // The entries the filter finds (an empty list for none); nothing when
    // the server did not answer.
    std::optional<QList<clsAgenda>> busca(const clsFiltroBusca& filtro);
    // The entry as the server holds it now (an empty list when it has
    // none); nothing when it did not answer.
    std::optional<QList<clsAgenda>> buscaNoServidor(qint32 numero);
    // The number under which the server holds this very entry; 0 when it
    // holds none, nothing when it did not answer.
    std::optional<qint32> procuraNoServidor(const clsAgenda& registro);
    // Whether the server still has the entry; nothing when it did not answer.
    std::optional<bool> existeNoServidor(qint32 numero);
    std::optional<QString> requisita(const clsAgenda& registro, qint32 comando, qint32 esperado);
    // The box of the last SalvaLancamento that succeeded.
    void anunciaSalvamento() { PedidosFicha::AnunciaSalvamento(m_salvamentoNovo); }
    CapturaLancamento::Contexto contexto() const;
    // Writes what is pending now, before the user is told about it.
    void guardaPendencias();
    // Runs `pedido` with `emAndamento` kept on disk while it is under way.
    bool guardadoDurante(Pendencias emAndamento, const std::function<bool()>& pedido);
    // The editor's fields of a kept record, as showing it would fill them.
    static CamposLancamento camposDe(const clsAgenda& registro);
    bool recusaEntrada();

    CanalRequisicao* m_canal;
    CopiaLocalConfirmada* m_copiaLocal = nullptr;
    const PendenciasGuardadas* m_guardadas = nullptr;
    std::function<void()> m_consultaConta;
    CamposLancamento m_campos;
    std::optional<clsAgenda> m_registro;
    std::optional<SalvamentoPendente> m_pendente;
    std::optional<SalvamentoPendente> m_alteracaoPendente;
    // The entry whose delete got no reply: it may be gone already, and its
    // local copy must then go too.
    qint32 m_exclusaoIncerta = 0;
    // The save, update or delete whose request is under way.
    Pendencias m_emAndamento;
    bool m_pendenciasNoDisco = false; // the last write of them reached the disk
    bool m_salvamentoNovo = false;
    QString m_foco;
};
