#pragma once

#include <QString>

class QTimer;

// The reply slot and the flags of the one request that may be outstanding.
// Each wait clears them when it starts.

// The text of the last reply (the whole reply, gathered over its receives).
extern QString respostaServidor;
// Set when the wait ended because its time-out timer fired.
extern bool timeOutOcorreu;
// Set when the wait ended because the connection failed (socket error,
// peer closed without replying, oversize reply, connection closed meanwhile);
// the box has been shown and the socket is closed.
extern bool falhaConexaoOcorreu;

// Waits for the reply to what was just sent on conexaoServidor(), pumping
// window events meanwhile, with `timer` as the time-out (its interval is set
// from timeOutSegundos(); the wait handles its tick itself, a null timer means
// the connection's own). Returns the reply code, or 0 when the time-out fired
// or the connection failed (timeOutOcorreu / falhaConexaoOcorreu tell which).
// After a time-out the connection is closed, so a late reply cannot be taken
// for the next request's. A reply code that is not a number throws
// ErroAplicacao. Throws ErroAplicacao when a wait is already running or there
// is no connection. Requisita() (CicloRequisicao.h) wraps the whole request.
int AguardaResposta(QTimer* timer);

// True while a connect or a request is under way (see ConexaoServidor).
bool requisicaoEmAndamento();
