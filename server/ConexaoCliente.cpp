#include "server/ConexaoCliente.h"

#include "protocol/Windows1252.h"
#include "protocol/modCommands.h"
#include "server/ConfiguracaoServidor.h"
#include "server/TextoVisivel.h"

#include <QDebug>
#include <QTcpSocket>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace
{

// Work one connection may do in one turn of the event loop, so that a
// flood on one connection does not hold the others back.
constexpr qint64 bytesPorVez = 64 * 1024;
constexpr int quadrosPorVez = 64;

} // namespace

ConexaoCliente::ConexaoCliente(QTcpSocket* socket, RecursosServidor& recursos, Atendente& atendente, quint64 id,
                               QObject* parent)
    : QObject(parent), m_socket(socket), m_r(recursos), m_atendente(atendente), m_id(id),
      m_enquadrador(recursos.config.tamanhoMaximo)
{
    m_socket->setParent(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Bytes beyond this stay in the system's buffers (and the peer's sends
    // block) until these are taken.
    m_socket->setReadBufferSize(bytesPorVez);
    m_sessao.endereco = m_socket->peerAddress().toString();
    m_par = QStringLiteral("%1:%2").arg(m_sessao.endereco).arg(m_socket->peerPort());

    ligaSondasDoSistema();
    m_ocioso.setSingleShot(true);
    m_ocioso.setInterval(std::chrono::seconds(recursos.config.ociosoSegundos));
    connect(&m_ocioso, &QTimer::timeout, this, [this] { encerra(QStringLiteral("ociosa")); });
    m_silencio.setSingleShot(true);
    m_silencio.setInterval(recursos.config.esperaFimMs);
    connect(&m_silencio, &QTimer::timeout, this, [this] { processa(true); });
    m_prazo.setSingleShot(true);
    m_prazo.setInterval(recursos.config.prazoRequisicaoMs);
    connect(&m_prazo, &QTimer::timeout, this, [this] {
        m_buffer.clear();
        m_silencio.stop();
        responde(Atendente::falha(QStringLiteral("requisicao incompleta")), -1);
    });
    m_prazoLogin.setSingleShot(true);
    m_prazoLogin.setInterval(std::chrono::seconds(recursos.config.prazoLoginSegundos));
    connect(&m_prazoLogin, &QTimer::timeout, this, [this] { encerra(QStringLiteral("sem login no prazo")); });
    m_dreno.setSingleShot(true);
    m_dreno.setInterval(std::chrono::seconds(recursos.config.prazoSaidaSegundos));
    connect(&m_dreno, &QTimer::timeout, this, [this] { encerra(QStringLiteral("respostas nao lidas"), true); });
    m_continua.setSingleShot(true);
    m_continua.setInterval(0);
    connect(&m_continua, &QTimer::timeout, this, [this] {
        if (m_socket->bytesAvailable() > 0 && m_buffer.size() < limiteBuffer())
            recebe();
        else if (!m_ocupado && !m_processando && !m_buffer.isEmpty())
            processa(false);
    });

    connect(m_socket, &QTcpSocket::readyRead, this, &ConexaoCliente::recebe);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &ConexaoCliente::retomaSeDrenou);
    connect(m_socket, &QTcpSocket::disconnected, this, &ConexaoCliente::finaliza);

    registra(QStringLiteral("conexao %1 aberta de %2").arg(m_id).arg(m_par));
    m_socket->write(QByteArray::number(Codigo::Saudacao));
    reiniciaOcioso();
    m_prazoLogin.start();
}

void ConexaoCliente::reiniciaOcioso()
{
    if (m_r.config.ociosoSegundos > 0)
        m_ocioso.start();
}

void ConexaoCliente::ligaSondasDoSistema()
{
    // A client machine switched off or cut off by a router never closes
    // its connection: the system's probes find it gone within minutes.
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
#ifdef Q_OS_LINUX
    const auto fd = static_cast<int>(m_socket->socketDescriptor());
    const int ocioso = 300, intervalo = 30, tentativas = 4;
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &ocioso, sizeof ocioso);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &intervalo, sizeof intervalo);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &tentativas, sizeof tentativas);
#endif
}

void ConexaoCliente::registra(const QString& texto) const
{
    qInfo().noquote() << texto;
}

qint64 ConexaoCliente::saidaPendente() const
{
    return m_socket->bytesToWrite();
}

bool ConexaoCliente::saidaCheia() const
{
    return m_socket->bytesToWrite() > m_r.config.maxSaidaPendente;
}

void ConexaoCliente::retomaSeDrenou(qint64 escritos)
{
    if (!m_pausada || m_encerrando)
        return;
    if (m_socket->bytesToWrite() > m_r.config.maxSaidaPendente / 2) {
        // A peer on a slow line that keeps reading a long reply is given
        // more time; one that reads a few bytes now and then is not.
        constexpr qint64 progressoMinimo = 64 * 1024;
        m_escritosNoPrazo += escritos;
        if (m_escritosNoPrazo >= progressoMinimo) {
            m_escritosNoPrazo = 0;
            m_dreno.start();
        }
        return;
    }
    m_pausada = false;
    m_dreno.stop();
    m_continua.start();
}

qsizetype ConexaoCliente::limiteBuffer() const
{
    // Room for a whole request of the largest size, and a little more.
    return std::max<qsizetype>(bytesPorVez, 2 * qsizetype(m_r.config.tamanhoMaximo));
}

void ConexaoCliente::recebe()
{
    if (m_encerrando || m_parando) {
        m_socket->readAll();
        return;
    }
    // A peer that does not read its replies is not read from either.
    if (m_pausada)
        return;
    reiniciaOcioso();
    // While a request is being answered the next ones wait; past the limit
    // they wait in the system's buffers, and the peer's sends block.
    const qsizetype espaco = limiteBuffer() - m_buffer.size();
    if (espaco > 0)
        m_buffer += m_socket->read(std::min<qint64>(espaco, bytesPorVez));
    if (!m_ocupado && !m_processando)
        processa(false);
}

void ConexaoCliente::processa(bool silencio)
{
    m_silencio.stop();
    m_processando = true;
    int quadros = 0;
    while (!m_ocupado && !m_encerrando && !m_parando) {
        if (saidaCheia()) {
            m_pausada = true;
            if (!m_dreno.isActive()) {
                m_escritosNoPrazo = 0;
                m_dreno.start();
            }
            break;
        }
        if (++quadros > quadrosPorVez) {
            m_continua.start();
            break;
        }
        if (m_buffer.isEmpty() && m_socket->bytesAvailable() > 0) {
            m_continua.start();
            break;
        }
        const Quadro q = m_enquadrador.proximo(m_buffer, silencio);
        switch (q.tipo) {
        case Quadro::Tipo::Incompleto:
        case Quadro::Tipo::AguardaSilencio:
            if (m_buffer.isEmpty() || Enquadrador::soKeepAlive(m_buffer)) {
                m_prazo.stop();
            } else if (!m_prazo.isActive()) {
                m_prazo.start();
            }
            if (q.tipo == Quadro::Tipo::AguardaSilencio)
                m_silencio.start();
            if (m_socket->bytesAvailable() > 0 && m_buffer.size() < limiteBuffer())
                m_continua.start();
            m_processando = false;
            return;
        case Quadro::Tipo::KeepAlive:
            // Counted, not logged one by one: a flood of them must not flood the log.
            ++m_keepAlives;
            break;
        case Quadro::Tipo::Requisicao:
            m_prazo.stop();
            atende(q);
            break;
        case Quadro::Tipo::Invalido:
            m_prazo.stop();
            responde(Atendente::falha(QStringLiteral("requisicao invalida")), q.codigo);
            break;
        case Quadro::Tipo::Excesso:
            m_prazo.stop();
            responde(Atendente::falha(QStringLiteral("requisicao acima do limite")), q.codigo);
            encerra(QStringLiteral("requisicao acima do limite"));
            break;
        case Quadro::Tipo::Lixo:
            encerra(QStringLiteral("dados que nao formam requisicao"));
            break;
        }
    }
    m_processando = false;
}

void ConexaoCliente::atende(const Quadro& quadro)
{
    m_ocupado = true;
    m_duracao.start();
    const qint32 comando = quadro.codigo;
    m_atendente.atende(comando, quadro.conteudo, m_sessao, this, [this, comando](const Resposta& r) {
        m_ocupado = false;
        if (m_finalizada) {
            // The connection closed meanwhile: what was done is still logged.
            responde(r, comando);
            emit encerrada(this);
            return;
        }
        if (comando == Codigo::Login) {
            m_enquadrador.defineDepartamento(m_sessao.logado ? Windows1252::encode(m_sessao.departamento.dsDepartamento)
                                                             : QByteArray());
            // A refused login ends the session: the deadline runs again.
            if (m_sessao.logado)
                m_prazoLogin.stop();
            else if (!m_prazoLogin.isActive() && !m_parando)
                m_prazoLogin.start();
        }
        responde(r, comando);
        // Requests that arrived meanwhile; not from inside processa itself.
        if (!m_processando && !m_encerrando && (!m_buffer.isEmpty() || m_socket->bytesAvailable() > 0))
            processa(false);
    });
}

void ConexaoCliente::responde(const Resposta& resposta, qint32 comando)
{
    // Once the connection is closing nothing more is sent, but what the
    // request did is still logged.
    const bool enviada = !m_encerrando;
    if (enviada) {
        m_socket->write(resposta.bytes);
        // Sent now rather than on the next turn of the event loop.
        m_socket->flush();
        if (!m_parando)
            reiniciaOcioso();
    }
    if (m_r.config.registrarRequisicoes) {
        const double ms = m_duracao.isValid() ? double(m_duracao.nsecsElapsed()) / 1e6 : 0.0;
        registra(QStringLiteral("conexao %1 usuario=%2 comando=%3 resposta=%4 ms=%5%6")
                     .arg(m_id)
                     .arg(m_sessao.logado ? TextoVisivel::escapa(m_sessao.usuario) : QStringLiteral("-"))
                     .arg(comando < 0 ? QStringLiteral("?") : QString::number(comando))
                     .arg(resposta.resumo)
                     .arg(ms, 0, 'f', 2)
                     .arg(enviada ? QString() : QStringLiteral(" (conexao ja encerrada, resposta nao enviada)")));
    }
    m_duracao.invalidate();
}

void ConexaoCliente::paraDeAtender()
{
    m_parando = true;
    m_ocioso.stop();
    m_silencio.stop();
    m_prazo.stop();
    m_prazoLogin.stop();
    m_dreno.stop();
    m_continua.stop();
}

void ConexaoCliente::esvazia(QDeadlineTimer prazo)
{
    while (!m_encerrando && m_socket->bytesToWrite() > 0 && m_socket->state() == QAbstractSocket::ConnectedState &&
           !prazo.hasExpired()) {
        if (!m_socket->waitForBytesWritten(int(std::max<qint64>(1, prazo.remainingTime()))))
            break;
    }
    encerra(QStringLiteral("servidor parando"));
}

QString ConexaoCliente::resumoAoFechar() const
{
    return m_keepAlives > 0 ? QStringLiteral(" (keep-alives: %1)").arg(m_keepAlives) : QString();
}

void ConexaoCliente::encerra(const QString& motivo, bool imediato)
{
    if (m_encerrando)
        return;
    m_encerrando = true;
    m_ocioso.stop();
    m_silencio.stop();
    m_prazo.stop();
    m_prazoLogin.stop();
    m_dreno.stop();
    m_continua.stop();
    registra(QStringLiteral("conexao %1 encerrada pelo servidor: %2%3").arg(m_id).arg(motivo, resumoAoFechar()));
    if (imediato)
        m_socket->abort();
    else
        m_socket->disconnectFromHost();
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        finaliza();
}

void ConexaoCliente::finaliza()
{
    if (m_finalizada)
        return;
    m_finalizada = true;
    if (!m_encerrando)
        registra(QStringLiteral("conexao %1 fechada pelo cliente%2").arg(m_id).arg(resumoAoFechar()));
    m_encerrando = true;
    m_ocioso.stop();
    m_silencio.stop();
    m_prazo.stop();
    m_prazoLogin.stop();
    m_dreno.stop();
    m_continua.stop();
    // A request under way keeps the connection until its answer, so that
    // what it did reaches the log.
    if (!m_ocupado)
        emit encerrada(this);
}
