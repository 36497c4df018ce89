#pragma once

#include "connection/CicloRequisicao.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QList>

class QTcpSocket;

// The one connection of the program to the treasury server: the socket, the
// keep-alive and the wait for a reply. The login window creates it and keeps
// it for the whole run; every window reaches it through conexaoServidor().
//
// The wait gathers a reply over several receives, because the protocol has
// no length and no terminator: see RespostaCompleta.h for why that can only
// be best-effort.
class ConexaoServidor : public QObject
{
    Q_OBJECT

public:
    // The socket states, numbered as the windows know them; only Conectado
    // (7) counts as connected.
    enum Estado {
        Fechado = 0,
        Ouvindo = 2,
        ResolvendoEndereco = 4,
        Conectando = 6,
        Conectado = 7,
        Fechando = 8,
    };

    // A reply larger than this is refused and the connection closed.
    static constexpr qint64 limitePadraoResposta = qint64(64) * 1024 * 1024;
    // Quiet time after the last byte before a reply that reads as complete
    // is taken: long enough for the pieces of one send on a LAN, short
    // enough not to slow a request down. A slower line lengthens it: twice
    // the connect's round trip and twice the longest pause between the
    // pieces of the reply so far, up to acomodacaoMaximaMs, as a reply
    // pauses for about a round trip between the bursts a line lets through.
    static constexpr int acomodacaoPadraoMs = 40;
    static constexpr int acomodacaoMaximaMs = 1000;
    // A request never leaves closer than this to a keep-alive, so the two
    // are not read as one message by the server.
    static constexpr int intervaloMinimoAposKeepAliveMs = 50;

    // Registers itself as conexaoServidor() when none is registered yet.
    // The keep-alive interval comes from keepAliveSegundos() (0: none).
    explicit ConexaoServidor(QObject* parent = nullptr);
    ~ConexaoServidor() override;

    // The server address and port as the login window's boxes hold them;
    // checked when connecting (an empty address or a port that is not a
    // number from 1 to 65535 is an error shown in the application box).
    void defineEndereco(const QString& host, const QString& porta);
    QString host() const { return m_host; }
    QString porta() const { return m_porta; }
    // The other server of the pair. While a session is held, a connect that
    // cannot reach the current address tries this one and keeps it.
    void defineEnderecoAlternativo(const QString& host, const QString& porta);

    // The credentials of the session in progress, held in memory only: a new
    // connection logs in again with them before its first request, so a
    // dropped connection or a restarted server does not end the session.
    // A login again into another sector (the account was moved meanwhile)
    // ends it instead: the windows still hold the old sector's work.
    void defineSessao(const QString& usuario, const QString& senha, qint32 departamento);
    void esqueceSessao();
    bool temSessao() const { return !m_usuarioSessao.isEmpty(); }

    // The time-out timer of the connect step (the login window's
    // timerTimeOut). Without one the connection uses a timer of its own.
    void defineTimerTimeOut(QTimer* timer);
    QTimer* timerTimeOut();

    // Runs only between an accepted greeting and the next close. Its
    // interval may be changed (0 stops it for good).
    QTimer* timerKeepAlive() { return &m_timerKeepAlive; }

    // Makes sure the socket is connected and greeted (code 2). Returns at
    // once when already connected, and does nothing while a request or a
    // connect is under way (callers then find State() != 7 or a request
    // running). Failures show their box and leave the socket closed.
    void ConectaNoServidor();
    // Stops the keep-alive and closes the socket; a wait in progress ends
    // as a failure.
    void EncerraConexaoNoServidor();

    int State() const;

    // Sends one text, encoded as Windows-1252. Returns false (and sends
    // nothing) when not connected or while a request is under way. Throws
    // ErroAplicacao when the text has a character Windows-1252 cannot carry.
    bool SendData(const QString& texto);

    // True from the start of a connect or a request to its last box: a
    // second request is refused meanwhile. ocupadoMudou() tells windows to
    // disable their request controls and the login window to hold its
    // probing timers.
    bool requisicaoEmAndamento() const { return m_ocupado > 0; }

    // For tests: the reply cap.
    void defineLimiteResposta(qint64 bytes) { m_limiteResposta = bytes; }

signals:
    void ocupadoMudou(bool ocupado);
    // True while a wait pumps events for a reply (the window layer shows the
    // busy cursor); false before the boxes that follow it.
    void aguardandoResposta(bool aguardando);
    // A socket error, after its box was shown (or, during a wait, recorded
    // for the box the wait shows when it ends).
    void erroSocket(const QString& origem, const QString& descricao);
    void keepAliveEnviado();
    // The server refused the session's login on a new connection: the
    // session is forgotten and the user must log in again.
    void sessaoRecusada();

private:
    friend int AguardaResposta(QTimer* timer);
    friend ResultadoRequisicao Requisita(const QString& mensagem, QTimer* timerTimeOut,
                                         const QList<qint32>& codigosEsperados);

    // Marks the connection busy for a scope.
    class Ocupacao
    {
    public:
        explicit Ocupacao(ConexaoServidor* conexao) : m_conexao(conexao) { m_conexao->entraOcupado(); }
        ~Ocupacao()
        {
            if (m_conexao)
                m_conexao->saiOcupado();
        }
        Ocupacao(const Ocupacao&) = delete;
        Ocupacao& operator=(const Ocupacao&) = delete;

    private:
        QPointer<ConexaoServidor> m_conexao;
    };

    enum class FimEspera { Nenhum, Resposta, TempoEsgotado, ErroSocket, Excesso, Interrompida };

    enum class Saudacao { Aceita, Inalcancavel, Falhou };

    void conecta();
    // Connects to the current address and waits for the greeting. Only a
    // quiet attempt keeps the boxes of an unreachable server to itself.
    Saudacao saudacao(bool silenciosa);
    void entraNaSessao();
    // The session cannot go on: forgotten, the user told why, and the
    // program back to the login.
    void terminaSessao(const QString& titulo, const QString& texto);
    bool envia(const QString& texto);
    int aguarda(QTimer* timer);
    void terminaEspera(FimEspera fim);
    void fecha();

    void aoReceber();
    // The quiet time for the reply being gathered.
    int acomodacaoMs() const;
    void aoErroSocket();
    void aoAcomodar();
    void aoKeepAlive();

    void entraOcupado();
    void saiOcupado();

    QTcpSocket* m_socket;
    QTimer m_timerKeepAlive;
    QTimer m_timerProprio;
    QPointer<QTimer> m_timerTimeOut;
    QTimer m_timerAcomodacao;
    QElapsedTimer m_desdeKeepAlive;
    QElapsedTimer m_desdeConectar;
    qint64 m_idaEVoltaMs = 0; // the connect's round trip on this line
    QString m_host;
    QString m_porta;
    QString m_hostAlternativo;
    QString m_portaAlternativa;
    QString m_usuarioSessao;
    QString m_senhaSessao;
    qint32 m_departamentoSessao = 0;
    bool m_silenciaErroSocket = false;
    bool m_olhandoLinha = false;
    int m_ocupado = 0;
    qint64 m_limiteResposta = limitePadraoResposta;

    // The wait in progress.
    bool m_aguardando = false;
    FimEspera m_fim = FimEspera::Nenhum;
    qint32 m_comandoEnviado = -1; // -1: the greeting of a new connection
    QByteArray m_recebido;
    QElapsedTimer m_desdeUltimoPedaco;
    qint64 m_maiorPausaMs = 0; // between the pieces of this reply
    // The time-out of the request under way, and when the wait began: a
    // reply still arriving at a line's pace is given the time-out again
    // after each piece.
    QPointer<QTimer> m_relogio;
    QElapsedTimer m_desdePedido;
    QString m_erroOrigem;
    QString m_erroDescricao;
};

// The connection of the program (nullptr before the login window made it).
ConexaoServidor* conexaoServidor();
// Replaces the registered connection (nullptr clears it); ownership stays
// with the caller.
void defineConexaoServidor(ConexaoServidor* conexao);
