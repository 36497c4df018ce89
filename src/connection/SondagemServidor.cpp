/*
 * Looks for a reachable server with two repeating timers and emits servidorOnLine once a
 * connection stands. Timer1 alternates between the primary and secondary addresses every second;
 * Timer2 tries the secondary every four seconds. Probes go through the connection's full connect
 * until one fails; after that each probe first knocks with a throwaway socket, and only an address
 * that accepts the TCP connect gets a real connect. Ticks are skipped while the connection is busy
 * or a knock is pending.
 */
#include "connection/SondagemServidor.h"

#include "connection/ConexaoServidor.h"
#include "shell/core/Configuracao.h"

#include <QTcpSocket>

namespace
{

constexpr int intervaloTimer1Ms = 1000;
constexpr int intervaloTimer2Ms = 4000;

} // namespace

SondagemServidor::SondagemServidor(ConexaoServidor* conexao, QObject* parent)
    : QObject(parent), m_conexao(conexao), m_Timer1(this), m_Timer2(this), m_limiteBatida(this)
{
    m_Timer1.setObjectName(QStringLiteral("Timer1"));
    m_Timer2.setObjectName(QStringLiteral("Timer2"));
    m_Timer1.setInterval(intervaloTimer1Ms);
    m_Timer2.setInterval(intervaloTimer2Ms);
    // Bounds one knock; each knock restarts it with the time-out setting.
    m_limiteBatida.setSingleShot(true);
    connect(&m_Timer1, &QTimer::timeout, this, &SondagemServidor::TestaConexao);
    connect(&m_Timer2, &QTimer::timeout, this, &SondagemServidor::Timer2_Timer);
    connect(&m_limiteBatida, &QTimer::timeout, this, [this] { terminaBatida(false); });
}

SondagemServidor::~SondagemServidor()
{
    // A knock still pending is disconnected first, so its signals no longer reach this object
    // while it is torn down.
    if (m_batida) {
        m_batida->disconnect(this);
        m_batida->abort();
    }
}

SondagemServidor::Endereco SondagemServidor::primario()
{
    return {Configuracao::servidorPrimario(), Configuracao::portaPrimaria()};
}

SondagemServidor::Endereco SondagemServidor::secundario()
{
    return {Configuracao::servidorSecundario(), Configuracao::portaSecundaria()};
}

void SondagemServidor::inicia()
{
    const Endereco alvo = primario();
    // Points the connection at the primary before either timer fires.
    m_conexao->defineEndereco(alvo.host, alvo.porta);
    m_Timer1.start();
    m_Timer2.start();
}

bool SondagemServidor::ocupado() const
{
    // A pending knock counts as busy, so at most one knock exists at a time.
    return m_conexao->requisicaoEmAndamento() || m_batida;
}

void SondagemServidor::TestaConexao()
{
    if (ocupado())
        return;
    if (m_conexao->State() == ConexaoServidor::Conectado) {
        marcaOnLine(Origem::Timer1);
        return;
    }
    // Flips on every probing tick, so consecutive Timer1 probes alternate between the two
    // addresses.
    const Endereco alvo = m_proximoPrimario ? primario() : secundario();
    m_proximoPrimario = !m_proximoPrimario;
    sonda(alvo, Origem::Timer1);
}

void SondagemServidor::Timer2_Timer()
{
    if (ocupado())
        return;
    // Once online, Timer2 stops itself at its next tick.
    if (m_onLine || m_conexao->State() == ConexaoServidor::Conectado) {
        marcaOnLine(Origem::Timer2);
        return;
    }
    sonda(secundario(), Origem::Timer2);
}

void SondagemServidor::sonda(const Endereco& alvo, Origem origem)
{
    if (m_foraDoAr)
        bateEmSilencio(alvo, origem);
    else
        conecta(alvo, origem);
}

void SondagemServidor::conecta(const Endereco& alvo, Origem origem)
{
    m_conexao->defineEndereco(alvo.host, alvo.porta);
    const Endereco primeiro = primario();
    // The alternate is whichever of the pair the target is not: the secondary for the primary, the
    // primary for anything else.
    const Endereco outro = (alvo.host == primeiro.host && alvo.porta == primeiro.porta) ? secundario() : primeiro;
    m_conexao->defineEnderecoAlternativo(outro.host, outro.porta);
    m_conexao->ConectaNoServidor();
    if (m_conexao->State() == ConexaoServidor::Conectado)
        marcaOnLine(origem);
    else
        m_foraDoAr = true;
}

void SondagemServidor::bateEmSilencio(const Endereco& alvo, Origem origem)
{
    bool ok = false;
    const uint porta = alvo.porta.trimmed().toUInt(&ok);
    if (alvo.host.trimmed().isEmpty() || !ok || porta == 0 || porta > 65535) {
        // A broken setting is not an outage: let the connection say what is wrong.
        conecta(alvo, origem);
        return;
    }
    m_alvoBatida = alvo;
    m_origemBatida = origem;
    m_batida = new QTcpSocket(this);
    connect(m_batida, &QTcpSocket::connected, this, [this] { terminaBatida(true); });
    connect(m_batida, &QTcpSocket::errorOccurred, this, [this] { terminaBatida(false); });
    // The setting is in seconds: 10 gives a 10000 ms limit.
    m_limiteBatida.start(Configuracao::timeOutSegundos() * 1000);
    m_batida->connectToHost(alvo.host.trimmed(), static_cast<quint16>(porta));
}

void SondagemServidor::terminaBatida(bool respondeu)
{
    if (!m_batida)
        return;
    // Clearing m_batida first turns a second ending (the error after the connect, or the limit
    // timer) into a no-op through the null check above.
    m_limiteBatida.stop();
    QTcpSocket* batida = m_batida;
    m_batida = nullptr;
    batida->disconnect(this);
    batida->abort();
    batida->deleteLater();
    if (!respondeu)
        return;
    // The address answers: connect for real, outside the socket's signal.
    const Endereco alvo = m_alvoBatida;
    const Origem origem = m_origemBatida;
    // Queued so the real connect, which waits for the greeting, runs after the socket's signal has
    // returned; busy and connected are checked again, as another tick or request may have run
    // meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this, alvo, origem] {
            if (ocupado())
                return;
            if (m_conexao->State() == ConexaoServidor::Conectado)
                marcaOnLine(origem);
            else
                conecta(alvo, origem);
        },
        Qt::QueuedConnection);
}

void SondagemServidor::marcaOnLine(Origem origem)
{
    (origem == Origem::Timer1 ? m_Timer1 : m_Timer2).stop();
    // servidorOnLine is emitted only on the first transition, and the quiet-knock mode ends with
    // it.
    if (m_onLine)
        return;
    m_onLine = true;
    m_foraDoAr = false;
    emit servidorOnLine();
}
