#include "server/ServidorTesouraria.h"

#include "server/ArmazemSql.h"
#include "server/ConexaoCliente.h"
#include "server/Senhas.h"

#include <QDebug>
#include <QTcpSocket>
#include <QThread>

ServidorTesouraria::ServidorTesouraria(ConfiguracaoServidor config, QObject* parent)
    : QObject(parent), m_config(std::move(config))
{
    // Each Argon2 check holds 64 MiB at the interactive cost.
    m_hashes.setMaxThreadCount(2);
    connect(&m_tcp, &QTcpServer::newConnection, this, &ServidorTesouraria::aceita);
}

ServidorTesouraria::~ServidorTesouraria()
{
    para();
}

QString ServidorTesouraria::inicia()
{
    if (const QString erro = m_config.valida(); !erro.isEmpty())
        return erro;
    if (!Senhas::inicializa())
        return QStringLiteral("libsodium não pôde ser iniciada.");
    QString erroEndereco;
    const std::optional<EnderecoBanco> banco = EnderecoBanco::le(m_config.banco, &erroEndereco);
    if (!banco)
        return erroEndereco;
    try {
        m_local = std::make_unique<ArmazemSql>(*banco);
        m_local->criaEsquema();
        auto fabrica = [e = *banco] { return std::make_unique<ArmazemSql>(e); };
        m_gravacao = std::make_unique<FilaArmazem>(fabrica, true);
        // One reader per core: a search never waits for another to be scheduled.
        m_leitura = std::make_unique<FilaArmazem>(fabrica, false, QThread::idealThreadCount());
        m_gravacao->inicia();
        m_leitura->inicia();
    } catch (const ErroArmazem& e) {
        m_gravacao.reset();
        m_leitura.reset();
        m_local.reset();
        return QStringLiteral("Banco %1: %2").arg(banco->descricao(), QString::fromStdString(e.what()));
    }
    QByteArray ficticio;
    try {
        ficticio = Senhas::gera(QStringLiteral("-"), Senhas::custoDoNome(m_config.custoSenha));
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
    m_recursos.reset(new RecursosServidor{m_config, *m_gravacao, *m_leitura, *m_local, m_hashes, m_cache, ficticio, &m_correio});
    m_atendente = std::make_unique<Atendente>(*m_recursos);

    QHostAddress endereco;
    if (!endereco.setAddress(m_config.endereco))
        return QStringLiteral("Endereço de escuta inválido: %1").arg(m_config.endereco);
    m_tcp.setMaxPendingConnections(m_config.maxConexoes);
    if (!m_tcp.listen(endereco, m_config.porta))
        return QStringLiteral("Não foi possível escutar em %1:%2: %3")
            .arg(m_config.endereco)
            .arg(m_config.porta)
            .arg(m_tcp.errorString());
    qInfo().noquote() << QStringLiteral("servidor escutando em %1:%2, banco %3")
                             .arg(m_tcp.serverAddress().toString())
                             .arg(m_tcp.serverPort())
                             .arg(banco->descricao());
    return QString();
}

void ServidorTesouraria::para()
{
    m_tcp.close();
    const auto conexoes = m_conexoes;
    m_conexoes.clear();
    for (ConexaoCliente* c : conexoes) {
        c->disconnect(this);
        c->encerra(QStringLiteral("servidor parando"));
        delete c;
    }
    // Writes already queued are finished and committed before the threads stop.
    if (m_gravacao)
        m_gravacao->encerra();
    if (m_leitura)
        m_leitura->encerra();
    m_hashes.waitForDone();
}

void ServidorTesouraria::aceita()
{
    while (QTcpSocket* socket = m_tcp.nextPendingConnection()) {
        if (m_conexoes.size() >= m_config.maxConexoes) {
            qWarning().noquote() << QStringLiteral("conexao recusada de %1: limite de %2 conexoes")
                                        .arg(socket->peerAddress().toString())
                                        .arg(m_config.maxConexoes);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* conexao = new ConexaoCliente(socket, *m_recursos, *m_atendente, ++m_ultimoId, this);
        m_conexoes.insert(conexao);
        connect(conexao, &ConexaoCliente::encerrada, this, [this](ConexaoCliente* c) {
            m_conexoes.remove(c);
            c->deleteLater();
        });
    }
}
