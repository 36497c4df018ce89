/*
 * Owns the TCP link to the treasury server and turns each request into a blocking wait. The wait
 * pumps the event loop until the reply is complete, times out, fails or is interrupted. conecta
 * reuses an open socket or greets the server anew, may fall back to the alternative address, and
 * logs in again when a session is stored. aguarda resets the per-request state, arms the time-out
 * timer and loops on processEvents. The socket, timer and settle callbacks only record how the
 * wait ended, through terminaEspera, whose first call wins. The caller then reads the shared flags
 * timeOutOcorreu, falhaConexaoOcorreu and respostaServidor.
 */
#include "connection/ConexaoServidor.h"

#include "connection/EstadoResposta.h"
#include "connection/RespostaCompleta.h"
#include "protocol/ErroAplicacao.h"
#include "protocol/Windows1252.h"
#include "protocol/clsUsuario.h"
#include "protocol/modCommands.h"
#include "shell/core/CaixaErro.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Configuracao.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <utility>

namespace
{

Q_LOGGING_CATEGORY(logConexao, "tesouraria.conexao")

ConexaoServidor* g_conexao = nullptr;

const QString origemSocket = QStringLiteral("wskClient");

// Maps the common socket errors to the Portuguese texts of the error box.
QString descricaoErro(QAbstractSocket::SocketError erro)
{
    switch (erro) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("A conexão foi recusada pelo servidor");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("O servidor encerrou a conexão");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("Servidor não encontrado");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("Tempo esgotado na conexão");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("Erro na rede");
    default:
        // The user reads Portuguese; Qt's own text goes to the log only.
        return QStringLiteral("Erro na comunicação com o servidor");
    }
}

// The code in front of a request, so the wait knows what reply to expect.
qint32 comandoDe(const QString& texto)
{
    // Example: "12|abc" gives 12 and "12" gives 12, while "ab|c" or "|x" give -1, since the text
    // before the bar is not a number.
    const qsizetype barra = texto.indexOf(u'|');
    bool ok = false;
    const qint32 codigo = QStringView(texto).left(barra < 0 ? texto.size() : barra).toInt(&ok);
    return ok ? codigo : -1;
}

} // namespace

ConexaoServidor* conexaoServidor()
{
    return g_conexao;
}

void defineConexaoServidor(ConexaoServidor* conexao)
{
    g_conexao = conexao;
}

ConexaoServidor::ConexaoServidor(QObject* parent)
    : QObject(parent), m_socket(new QTcpSocket(this)), m_timerKeepAlive(this), m_timerProprio(this),
      m_timerAcomodacao(this)
{
    // The first connection built becomes the global one that Requisita reaches; later ones leave
    // it unchanged.
    if (!g_conexao)
        g_conexao = this;

    // This 10-second interval is replaced by the configured time-out each time aguarda uses this
    // timer.
    m_timerProprio.setInterval(10000);
    m_timerAcomodacao.setSingleShot(true);
    // A setting of zero gives a zero interval, and saudacao then never starts the keep-alive.
    m_timerKeepAlive.setInterval(Configuracao::keepAliveSegundos() * 1000);

    // The time from connectToHost to connected is kept as the round trip that acomodacaoMs builds
    // on.
    connect(m_socket, &QTcpSocket::connected, this, [this] { m_idaEVoltaMs = m_desdeConectar.elapsed(); });
    connect(m_socket, &QTcpSocket::readyRead, this, &ConexaoServidor::aoReceber);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &ConexaoServidor::aoErroSocket);
    connect(&m_timerAcomodacao, &QTimer::timeout, this, &ConexaoServidor::aoAcomodar);
    connect(&m_timerKeepAlive, &QTimer::timeout, this, &ConexaoServidor::aoKeepAlive);
}

ConexaoServidor::~ConexaoServidor()
{
    // Torn down by a handler run from the pump: the wait ends with it.
    if (m_aguardando)
        emit aguardandoResposta(false);
    if (g_conexao == this)
        g_conexao = nullptr;
    // Slots are cut before the abort, so the abort's signals reach none of this object's handlers.
    m_socket->disconnect(this);
    m_socket->abort();
}

void ConexaoServidor::defineEndereco(const QString& host, const QString& porta)
{
    m_host = host;
    m_porta = porta;
}

void ConexaoServidor::defineEnderecoAlternativo(const QString& host, const QString& porta)
{
    m_hostAlternativo = host;
    m_portaAlternativa = porta;
}

void ConexaoServidor::defineSessao(const QString& usuario, const QString& senha, qint32 departamento)
{
    esqueceSessao();
    m_usuarioSessao = usuario;
    m_senhaSessao = senha;
    m_departamentoSessao = departamento;
}

void ConexaoServidor::esqueceSessao()
{
    m_senhaSessao.clear();
    m_usuarioSessao.clear();
}

void ConexaoServidor::defineTimerTimeOut(QTimer* timer)
{
    m_timerTimeOut = timer;
}

QTimer* ConexaoServidor::timerTimeOut()
{
    // The connection's own timer serves whenever no caller timer is set.
    return m_timerTimeOut ? m_timerTimeOut.data() : &m_timerProprio;
}

int ConexaoServidor::acomodacaoMs() const
{
    // Twice the larger of the round trip and the longest gap between pieces. Example: a 30 ms
    // round trip and a 120 ms gap give 240 ms, which is then held between acomodacaoPadraoMs and
    // acomodacaoMaximaMs.
    const qint64 linha = 2 * std::max(m_idaEVoltaMs, m_maiorPausaMs);
    return static_cast<int>(std::clamp<qint64>(linha, acomodacaoPadraoMs, acomodacaoMaximaMs));
}

int ConexaoServidor::State() const
{
    // Qt socket states are folded into the program's own state codes; BoundState counts as
    // connecting.
    switch (m_socket->state()) {
    case QAbstractSocket::UnconnectedState:
        return Fechado;
    case QAbstractSocket::HostLookupState:
        return ResolvendoEndereco;
    case QAbstractSocket::ConnectingState:
    case QAbstractSocket::BoundState:
        return Conectando;
    case QAbstractSocket::ConnectedState:
        return Conectado;
    case QAbstractSocket::ListeningState:
        return Ouvindo;
    case QAbstractSocket::ClosingState:
        return Fechando;
    }
    // Any value outside the listed states reads as closed.
    return Fechado;
}

void ConexaoServidor::ConectaNoServidor()
{
    // The public entry does nothing while connected or while a request runs, so it never breaks
    // into a wait.
    if (State() == Conectado || requisicaoEmAndamento())
        return;
    // Marks the connection busy through the greeting and the login, which keeps keep-alives and
    // other requests out.
    Ocupacao ocupacao(this);
    conecta();
}

void ConexaoServidor::conecta()
{
    if (State() == Conectado) {
        // A server that went away while the line was idle has left its close
        // in the socket: notice it now, not as an error of the request.
        // (A look that finds nothing ends as a time-out, which is no error.)
        m_olhandoLinha = true;
        m_socket->waitForReadyRead(0);
        m_olhandoLinha = false;
        if (State() == Conectado)
            return;
    }
    // The fallback needs a session to restore, a non-blank alternative host and an address that
    // actually differs. In that case the first greeting is silent, so an unreachable main server
    // shows no box.
    const bool temAlternativo = temSessao() && !m_hostAlternativo.trimmed().isEmpty() &&
                                (m_hostAlternativo != m_host || m_portaAlternativa != m_porta);
    Saudacao resultado = saudacao(temAlternativo);
    if (resultado == Saudacao::Inalcancavel && temAlternativo) {
        // The server of the session is gone: go on with the other one.
        qCInfo(logConexao).noquote() << "Servidor" << m_host << m_porta << "inalcançável; tentando" << m_hostAlternativo
                                     << m_portaAlternativa;
        // After the swap, the alternative is the main address from now on, and the old one becomes
        // the next fallback.
        std::swap(m_host, m_hostAlternativo);
        std::swap(m_porta, m_portaAlternativa);
        resultado = saudacao(false);
    }
    // Only with stored credentials; a connect before any login stops at the greeting.
    if (resultado == Saudacao::Aceita && temSessao())
        entraNaSessao();
}

ConexaoServidor::Saudacao ConexaoServidor::saudacao(bool silenciosa)
{
    try {
        // Always starts from a closed socket, which also ends any wait still pending.
        EncerraConexaoNoServidor();
        const QString host = m_host.trimmed();
        if (host.isEmpty())
            throw ErroAplicacao(QStringLiteral("ConectaNoServidor"),
                                QStringLiteral("O endereço do servidor está vazio"));
        bool ok = false;
        const uint porta = m_porta.trimmed().toUInt(&ok);
        // Example: "0", "70000" or "abc" are refused here, before any attempt to connect.
        if (!ok || porta == 0 || porta > 65535)
            throw ErroAplicacao(QStringLiteral("ConectaNoServidor"),
                                QStringLiteral("Porta do servidor inválida: \"%1\"").arg(m_porta));

        // No command has been sent yet, so the greeting is judged as a reply to command -1.
        m_comandoEnviado = -1;
        m_idaEVoltaMs = 0;
        m_desdeConectar.start();
        m_socket->connectToHost(host, static_cast<quint16>(porta));
        // Set only for this wait: when silent, a socket error during the greeting ends with no
        // box.
        m_silenciaErroSocket = silenciosa;
        const int codigo = aguarda(timerTimeOut());
        m_silenciaErroSocket = false;
        if (timeOutOcorreu) {
            if (!silenciosa)
                Caixa::mostra(QStringLiteral("Sem Resposta"),
                              QStringLiteral("O servidor não respondeu a requisição, tente novamente"),
                              Caixa::Icone::Critico);
            EncerraConexaoNoServidor();
            return Saudacao::Inalcancavel;
        }
        if (falhaConexaoOcorreu) {
            EncerraConexaoNoServidor();
            // Only a socket error makes the host unreachable; an oversize or interrupted greeting
            // is a plain failure and never triggers the fallback.
            return m_fim == FimEspera::ErroSocket ? Saudacao::Inalcancavel : Saudacao::Falhou;
        }
        if (codigo == Codigo::Saudacao) {
            // The keep-alive starts only once a greeting has been accepted.
            if (m_timerKeepAlive.interval() > 0)
                m_timerKeepAlive.start();
            return Saudacao::Aceita;
        }
        // Any other greeting code is shown and the link is closed.
        Caixa::mostra(QStringLiteral("Comando Desconhecido"),
                      QStringLiteral("O servidor retornou um comando desconhecido"), Caixa::Icone::Critico);
        EncerraConexaoNoServidor();
    } catch (const ErroAplicacao& erro) {
        m_silenciaErroSocket = false;
        MostraErroAplicacao(erro);
        EncerraConexaoNoServidor();
    }
    return Saudacao::Falhou;
}

void ConexaoServidor::entraNaSessao()
{
    // Replays the stored login on the fresh connection; if the send is refused, the link is closed
    // with no box.
    clsUsuario pedido;
    pedido.usuario = m_usuarioSessao;
    pedido.senha = m_senhaSessao;
    if (!envia(pedido.toPipeStringWithCommand(Codigo::Login))) {
        EncerraConexaoNoServidor();
        return;
    }
    const int codigo = aguarda(timerTimeOut());
    if (timeOutOcorreu) {
        Caixa::mostra(QStringLiteral("Sem Resposta"),
                      QStringLiteral("O servidor não respondeu a requisição, tente novamente"), Caixa::Icone::Critico);
        EncerraConexaoNoServidor();
        return;
    }
    // aguarda has already closed the socket and shown any box due.
    if (falhaConexaoOcorreu)
        return;
    if (codigo == Codigo::LoginAceito) {
        clsUsuario aceito;
        try {
            aceito.fromPipeStringWithCommand(respostaServidor);
        } catch (const ErroAplicacao& erro) {
            EncerraConexaoNoServidor();
            MostraErroAplicacao(erro);
            return;
        }
        // Accepted in the same department: the session goes on silently.
        if (aceito.departamento.idDepartamento == m_departamentoSessao)
            return;
        // A department change ends the session: the credentials are dropped, and the box is
        // followed by sessaoRecusada.
        EncerraConexaoNoServidor();
        terminaSessao(QStringLiteral("Setor Alterado"),
                      QStringLiteral("A sua conta passou para outro setor no servidor. Faça o login novamente."));
        return;
    }
    // Every reply other than acceptance closes the link, so the next request greets anew and
    // retries the login while the session stands.
    EncerraConexaoNoServidor();
    if (codigo == Codigo::LoginNegado) {
        terminaSessao(QStringLiteral("Login Negado"),
                      QStringLiteral("O servidor não aceitou mais o login desta sessão. Faça o login novamente."));
        return;
    }
    // A busy server answers 0: the session stands, the next request tries again.
    if (codigo == Codigo::Falha) {
        Caixa::mostra(QStringLiteral("Falha no Comando"),
                      QStringLiteral("Ocorreu uma falha no servidor ao efetuar a ação, tente novamente"),
                      Caixa::Icone::Critico);
        return;
    }
    Caixa::mostra(QStringLiteral("Comando Desconhecido"), QStringLiteral("O servidor retornou um comando desconhecido"),
                  Caixa::Icone::Critico);
}

void ConexaoServidor::terminaSessao(const QString& titulo, const QString& texto)
{
    // The credentials go first, then the box, and the signal comes last.
    esqueceSessao();
    Caixa::mostra(titulo, texto, Caixa::Icone::Exclamacao);
    emit sessaoRecusada();
}

void ConexaoServidor::EncerraConexaoNoServidor()
{
    // Ending the wait first lets the loop in aguarda leave; the socket is then closed here, and by
    // aguarda too.
    if (m_aguardando)
        terminaEspera(FimEspera::Interrompida);
    if (State() == Fechado)
        return;
    fecha();
}

void ConexaoServidor::fecha()
{
    m_timerKeepAlive.stop();
    m_socket->abort();
}

bool ConexaoServidor::SendData(const QString& texto)
{
    // The public send is refused while a request is under way, so it cannot slip between a request
    // and its reply.
    if (requisicaoEmAndamento())
        return false;
    return envia(texto);
}

bool ConexaoServidor::envia(const QString& texto)
{
    // Never sends during a wait or on a line that is not connected; it returns false, with no box.
    if (m_aguardando || State() != Conectado)
        return false;
    // A character that Windows-1252 cannot carry throws before any byte is written.
    const QChar invalido = Windows1252::firstUnencodable(texto);
    if (!invalido.isNull())
        throw ErroAplicacao(
            QStringLiteral("SendData"),
            QStringLiteral("O texto contém o caractere \"%1\", que não pode ser enviado ao servidor").arg(invalido));

    // Whatever arrived unasked (a stray or late reply) must not be glued to
    // the reply of this request.
    m_socket->readAll();

    // A request right after a keep-alive is held back until intervaloMinimoAposKeepAliveMs have
    // passed. For example, a minimum of 200 ms with 50 ms elapsed sleeps 150 ms, blocking the
    // thread.
    if (m_desdeKeepAlive.isValid() && m_desdeKeepAlive.elapsed() < intervaloMinimoAposKeepAliveMs) {
        m_socket->flush();
        QThread::msleep(static_cast<unsigned long>(intervaloMinimoAposKeepAliveMs - m_desdeKeepAlive.elapsed()));
    }

    // Recorded so RespostaCompleta can tell when this command's reply is whole.
    m_comandoEnviado = comandoDe(texto);
    m_socket->write(Windows1252::encode(texto));
    m_socket->flush();
    // The keep-alive is for an idle line: count its period from now.
    if (m_timerKeepAlive.isActive())
        m_timerKeepAlive.start();
    return true;
}

int ConexaoServidor::aguarda(QTimer* timer)
{
    // A nested wait, such as one from a handler run by the pump, is refused by throwing.
    if (m_aguardando)
        throw ErroAplicacao(QStringLiteral("AguardaResposta"),
                            QStringLiteral("Já existe uma requisição aguardando resposta"));
    Ocupacao ocupacao(this);

    // Every outcome flag and buffer is reset, so nothing from the previous request leaks into this
    // one.
    respostaServidor.clear();
    timeOutOcorreu = false;
    falhaConexaoOcorreu = false;
    m_recebido.clear();
    m_maiorPausaMs = 0;
    m_desdeUltimoPedaco.invalidate();
    m_erroOrigem.clear();
    m_erroDescricao.clear();
    m_fim = FimEspera::Nenhum;
    m_aguardando = true;

    // Guarded so that a caller's timer destroyed mid-wait ends the wait as Interrompida instead of
    // being used afterwards.
    QPointer<QTimer> relogio(timer ? timer : &m_timerProprio);
    // The interval is reloaded from the settings, in seconds, at every wait.
    relogio->setInterval(Configuracao::timeOutSegundos() * 1000);
    m_relogio = relogio;
    m_desdePedido.start();
    // On time-out the timer is stopped and the wait is marked TempoEsgotado, unless another ending
    // came first.
    const auto aoTempoEsgotado = connect(relogio, &QTimer::timeout, this, [this, relogio] {
        if (relogio)
            relogio->stop();
        terminaEspera(FimEspera::TempoEsgotado);
    });
    const auto aoDestruir =
        connect(relogio, &QObject::destroyed, this, [this] { terminaEspera(FimEspera::Interrompida); });
    relogio->start();

    // Bytes the socket already holds belong to this reply.
    if (m_socket->bytesAvailable() > 0)
        aoReceber();

    // The owner may be torn down by a handler run from the pump.
    const QPointer<ConexaoServidor> viva(this);
    emit aguardandoResposta(true);
    // Each pass blocks until an event arrives; the loop leaves once a handler has set m_fim or
    // this object is gone.
    while (viva && m_fim == FimEspera::Nenhum)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (viva)
        emit aguardandoResposta(false);

    if (relogio)
        relogio->stop();
    // With this object gone, only the shared failure flag is set, and no member is touched.
    if (!viva) {
        falhaConexaoOcorreu = true;
        return 0;
    }
    disconnect(aoTempoEsgotado);
    disconnect(aoDestruir);
    // With the settle timer stopped and m_aguardando cleared, late bytes are treated as unasked
    // ones.
    m_timerAcomodacao.stop();
    m_aguardando = false;

    // Whatever arrived is decoded, however the wait ended.
    respostaServidor = Windows1252::decode(m_recebido);
    m_recebido.clear();
    m_recebido.squeeze();

    switch (m_fim) {
    case FimEspera::Resposta:
        // ObtemCodigoResposta may throw on an unreadable code, which Requisita catches.
        return ObtemCodigoResposta(respostaServidor);
    case FimEspera::TempoEsgotado:
        // A late reply must never be taken for the next request's.
        timeOutOcorreu = true;
        fecha();
        return 0;
    case FimEspera::ErroSocket:
        falhaConexaoOcorreu = true;
        fecha();
        // A silent greeting takes the failure without a box or the erroSocket signal.
        if (m_silenciaErroSocket)
            return 0;
        Caixa::mostra(QStringLiteral("Erro no Socket"), m_erroOrigem + QStringLiteral("\r\n") + m_erroDescricao,
                      Caixa::Icone::Critico);
        emit erroSocket(m_erroOrigem, m_erroDescricao);
        return 0;
    case FimEspera::Excesso:
        falhaConexaoOcorreu = true;
        fecha();
        MostraErroAplicacao(ErroAplicacao(
            QStringLiteral("AguardaResposta"),
            QStringLiteral("A resposta do servidor excede o limite de %1 bytes e foi recusada").arg(m_limiteResposta)));
        return 0;
    case FimEspera::Interrompida:
    case FimEspera::Nenhum:
        falhaConexaoOcorreu = true;
        fecha();
        return 0;
    }
    return 0;
}

void ConexaoServidor::terminaEspera(FimEspera fim)
{
    // The first ending wins: a later time-out, error or timer destruction cannot override a reply
    // already judged complete.
    if (m_aguardando && m_fim == FimEspera::Nenhum)
        m_fim = fim;
}

void ConexaoServidor::aoReceber()
{
    if (!m_aguardando || m_fim != FimEspera::Nenhum) {
        // Unasked bytes are kept as the last receive, as always; the next
        // request discards them.
        if (!m_aguardando)
            respostaServidor = Windows1252::decode(m_socket->readAll());
        return;
    }
    const qint64 chegando = m_socket->bytesAvailable();
    // The limit is checked before reading: the piece that would cross m_limiteResposta aborts the
    // socket and ends the wait as Excesso.
    if (m_recebido.size() + chegando > m_limiteResposta) {
        m_socket->abort();
        terminaEspera(FimEspera::Excesso);
        return;
    }
    // The longest gap between pieces lengthens the settle time for slow lines.
    if (m_desdeUltimoPedaco.isValid())
        m_maiorPausaMs = std::max(m_maiorPausaMs, m_desdeUltimoPedaco.elapsed());
    m_desdeUltimoPedaco.start();
    m_recebido += m_socket->readAll();
    // Each piece restarts the settle timer, so the reply is judged only after a quiet spell of
    // acomodacaoMs.
    m_timerAcomodacao.start(acomodacaoMs());
    // A long reply on a slow line is an answer, not silence: the time-out
    // counts again from its last piece, as long as the reply keeps coming at
    // a line's pace (a second for every 10 kB so far), not a trickle.
    constexpr qint64 bytesPorMs = 10;
    // Example: with a 30 s time-out and 50 000 bytes received, the timer is restarted only while
    // less than 35 s have passed since the request.
    if (m_relogio && m_relogio->isActive() &&
        m_desdePedido.elapsed() < m_relogio->interval() + m_recebido.size() / bytesPorMs)
        m_relogio->start();
}

void ConexaoServidor::aoAcomodar()
{
    // An incomplete reply keeps the wait open, for more bytes or for the time-out.
    if (m_aguardando && RespostaCompleta(m_recebido, m_comandoEnviado))
        terminaEspera(FimEspera::Resposta);
}

void ConexaoServidor::aoErroSocket()
{
    const QAbstractSocket::SocketError erro = m_socket->error();
    // The zero-time look in conecta times out by design, and that is not an error.
    if (m_olhandoLinha && erro == QAbstractSocket::SocketTimeoutError)
        return;
    const QString descricao = descricaoErro(erro);
    qCWarning(logConexao).noquote() << "Erro no socket:" << m_socket->errorString();

    if (m_aguardando && m_fim == FimEspera::Nenhum) {
        if (erro == QAbstractSocket::RemoteHostClosedError) {
            // No more bytes can follow: what came is the reply if it is
            // whole. A reply cut short is no answer at all: read as one, a
            // cut "stored" reply would look like a failure of the request.
            if (m_socket->bytesAvailable() > 0)
                aoReceber();
            if (!m_recebido.isEmpty() && m_fim == FimEspera::Nenhum && RespostaCompleta(m_recebido, m_comandoEnviado)) {
                terminaEspera(FimEspera::Resposta);
                return;
            }
            if (!m_recebido.isEmpty())
                qCWarning(logConexao).noquote()
                    << "Resposta cortada pelo fechamento da conexão:" << m_recebido.size() << "bytes";
        }
        // The origin and description are kept for the box that aguarda shows once the loop ends.
        m_erroOrigem = origemSocket;
        m_erroDescricao = descricao;
        terminaEspera(FimEspera::ErroSocket);
        return;
    }
    // A wait that has already ended ignores any further errors.
    if (m_aguardando)
        return;

    // A peer that closes an idle connection is no error: the next request
    // reconnects.
    if (erro == QAbstractSocket::RemoteHostClosedError) {
        fecha();
        return;
    }
    // Any other error on an idle line is shown at once, and the link is closed.
    Caixa::mostra(QStringLiteral("Erro no Socket"), origemSocket + QStringLiteral("\r\n") + descricao,
                  Caixa::Icone::Critico);
    EncerraConexaoNoServidor();
    emit erroSocket(origemSocket, descricao);
}

void ConexaoServidor::aoKeepAlive()
{
    // Never in the middle of a request: the server would read it glued to
    // the request, or the wait would take its answer for the reply.
    if (requisicaoEmAndamento() || State() != Conectado)
        return;
    // Written directly, not through envia, so it neither discards unasked bytes nor changes
    // m_comandoEnviado.
    m_socket->write(Windows1252::encode(ComandoParaTexto(Codigo::KeepAlive)));
    m_socket->flush();
    // envia uses this timestamp to space the next request from this keep-alive.
    m_desdeKeepAlive.start();
    emit keepAliveEnviado();
}

void ConexaoServidor::entraOcupado()
{
    // Nested busy sections are counted; only the first entry and the last exit emit ocupadoMudou.
    if (m_ocupado++ == 0)
        emit ocupadoMudou(true);
}

void ConexaoServidor::saiOcupado()
{
    if (--m_ocupado == 0)
        emit ocupadoMudou(false);
}
