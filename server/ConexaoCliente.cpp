#include "server/ConexaoCliente.h"

#include "server/ConfiguracaoServidor.h"
#include "protocol/Windows1252.h"
#include "protocol/modCommands.h"

#include <QDebug>
#include <QTcpSocket>

ConexaoCliente::ConexaoCliente(QTcpSocket* socket, RecursosServidor& recursos, Atendente& atendente, quint64 id,
                               QObject* parent)
    : QObject(parent),
      m_socket(socket),
      m_r(recursos),
      m_atendente(atendente),
      m_id(id),
      m_enquadrador(recursos.config.tamanhoMaximo)
{
    m_socket->setParent(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_par = QStringLiteral("%1:%2").arg(m_socket->peerAddress().toString()).arg(m_socket->peerPort());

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

    connect(m_socket, &QTcpSocket::readyRead, this, &ConexaoCliente::recebe);
    connect(m_socket, &QTcpSocket::disconnected, this, &ConexaoCliente::finaliza);

    registra(QStringLiteral("conexao %1 aberta de %2").arg(m_id).arg(m_par));
    m_socket->write(QByteArray::number(Codigo::Saudacao));
    m_ocioso.start();
}

void ConexaoCliente::registra(const QString& texto) const
{
    qInfo().noquote() << texto;
}

void ConexaoCliente::recebe()
{
    m_buffer += m_socket->readAll();
    if (m_encerrando) {
        m_buffer.clear();
        return;
    }
    m_ocioso.start();
    // While a request is being answered the next ones wait here; a peer
    // that floods without reading its replies is cut off.
    if (m_buffer.size() > 4 * qsizetype(m_r.config.tamanhoMaximo)) {
        encerra(QStringLiteral("excesso de dados"));
        return;
    }
    if (!m_ocupado)
        processa(false);
}

void ConexaoCliente::processa(bool silencio)
{
    m_silencio.stop();
    m_processando = true;
    while (!m_ocupado && !m_encerrando) {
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
            m_processando = false;
            return;
        case Quadro::Tipo::KeepAlive:
            if (m_r.config.registrarRequisicoes)
                registra(QStringLiteral("conexao %1 comando=1 keep-alive").arg(m_id));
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
        if (comando == Codigo::Login) {
            m_enquadrador.defineDepartamento(
                m_sessao.logado ? Windows1252::encode(m_sessao.departamento.dsDepartamento) : QByteArray());
        }
        responde(r, comando);
        // Requests that arrived meanwhile; not from inside processa itself.
        if (!m_processando && !m_encerrando && !m_buffer.isEmpty())
            processa(false);
    });
}

void ConexaoCliente::responde(const Resposta& resposta, qint32 comando)
{
    if (m_encerrando)
        return;
    m_socket->write(resposta.bytes);
    m_ocioso.start();
    if (m_r.config.registrarRequisicoes) {
        const double ms = m_duracao.isValid() ? double(m_duracao.nsecsElapsed()) / 1e6 : 0.0;
        registra(QStringLiteral("conexao %1 usuario=%2 comando=%3 resposta=%4 ms=%5")
                     .arg(m_id)
                     .arg(m_sessao.logado ? m_sessao.usuario : QStringLiteral("-"))
                     .arg(comando < 0 ? QStringLiteral("?") : QString::number(comando))
                     .arg(resposta.resumo)
                     .arg(ms, 0, 'f', 2));
    }
    m_duracao.invalidate();
}

void ConexaoCliente::encerra(const QString& motivo)
{
    if (m_encerrando)
        return;
    m_encerrando = true;
    m_ocioso.stop();
    m_silencio.stop();
    m_prazo.stop();
    registra(QStringLiteral("conexao %1 encerrada pelo servidor: %2").arg(m_id).arg(motivo));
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
        registra(QStringLiteral("conexao %1 fechada pelo cliente").arg(m_id));
    m_encerrando = true;
    m_ocioso.stop();
    m_silencio.stop();
    m_prazo.stop();
    emit encerrada(this);
}
