#pragma once

#include <QString>
#include <QTimer>

#include <QList>

// What became of a request; the boxes have been shown already.
struct ResultadoRequisicao {
    enum class Desfecho {
        NaoConectado,  // the connect step failed (its box was shown) or there is no connection
        Ocupado,       // another request was under way: nothing was sent, no box
        TempoEsgotado, // "Sem Resposta" shown; the connection was closed
        Esperado,      // one of the expected codes: codigo and resposta hold the reply
        Falha,         // code 0: "Falha no Comando" shown
        Desconhecido,  // another code: "Comando Desconhecido" shown
        Erro,          // socket error, oversize or unreadable reply: its box was shown
    };

    Desfecho desfecho = Desfecho::NaoConectado;
    qint32 codigo = 0;    // the reply code (when one was read)
    QString resposta;     // the whole reply text, code included, for the with-command readers
    bool enviado = false; // the message left: without a reply its outcome is unknown

    bool esperado() const { return desfecho == Desfecho::Esperado; }
};

// The shape every request follows: connect (reusing the open connection or
// reconnecting with a new greeting), stop silently when not connected, send
// the message, wait with the caller's time-out timer, and show the box of
// each outcome that is not an expected code. Reading the payload is left to
// the caller, who traps the reader's ErroAplicacao and shows it with
// MostraErroAplicacao. A reply whose code is not a number is shown here in
// the application error box and the connection is closed (the stream can no
// longer be trusted). A message Windows-1252 cannot carry is refused the same
// way, before anything is sent. Refused (Ocupado) while another request runs.
// Windows and logic classes do not call it: they are handed a
// CanalRequisicao, which CanalConexao implements with it.
ResultadoRequisicao Requisita(const QString& mensagem, QTimer* timerTimeOut, const QList<qint32>& codigosEsperados);
