#include "server/ServidorTesouraria.h"

#include "server/ArmazemSql.h"
#include "server/CadeiaAuditoria.h"
#include "server/ConexaoCliente.h"
#include "server/Senhas.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QTcpSocket>
#include <QThread>

namespace
{

// Password checks one address may have waiting at once.
constexpr int senhasPorEndereco = 4;
// How often the accounts of open sessions are checked against the store.
constexpr auto intervaloContas = std::chrono::seconds(2);
// How long a stop waits for the last replies to leave.
constexpr auto prazoEsvaziar = std::chrono::seconds(3);

} // namespace

ServidorTesouraria::ServidorTesouraria(ConfiguracaoServidor config, QObject* parent)
    : QObject(parent), m_config(std::move(config))
{
    // Each Argon2 check holds 64 MiB at the interactive cost.
    m_hashes.setMaxThreadCount(2);
    connect(&m_tcp, &QTcpServer::newConnection, this, &ServidorTesouraria::aceita);
    m_vigiaContas.setInterval(intervaloContas);
    connect(&m_vigiaContas, &QTimer::timeout, this, &ServidorTesouraria::verificaContas);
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
    QByteArray chave;
    if (!m_config.arquivoChaveAuditoria.isEmpty()) {
        QString erro;
        chave = CadeiaAuditoria::leChave(m_config.arquivoChaveAuditoria, &erro);
        if (chave.isEmpty())
            return erro;
    }
    QString erroEndereco;
    const std::optional<EnderecoBanco> banco = EnderecoBanco::le(m_config.banco, &erroEndereco);
    if (!banco)
        return erroEndereco;
    QByteArray modelo;
    try {
        m_local = std::make_unique<ArmazemSql>(*banco);
        m_local->defineChaveAuditoria(chave);
        m_local->criaEsquema();
        auto fabrica = [e = *banco, chave] {
            auto a = std::make_unique<ArmazemSql>(e);
            a->defineChaveAuditoria(chave);
            return a;
        };
        // SQLite takes one writer at a time. A PostgreSQL writer spends its
        // time waiting for round trips: several, one per core, share the
        // database as several servers do (numbers from its sequence, the
        // audit chain locked for each commit).
        const int escritores = banco->postgres() ? QThread::idealThreadCount() : 1;
        m_gravacao = std::make_unique<FilaArmazem>(fabrica, true, escritores);
        // One reader per core: a search never waits for another to be scheduled.
        m_leitura = std::make_unique<FilaArmazem>(fabrica, false, QThread::idealThreadCount());
        m_gravacao->inicia();
        m_leitura->inicia();
        const QList<UsuarioArmazenado> usuarios = m_local->usuarios();
        if (!usuarios.isEmpty())
            modelo = usuarios.first().hashSenha;
    } catch (const ErroArmazem& e) {
        m_gravacao.reset();
        m_leitura.reset();
        m_local.reset();
        return QStringLiteral("Banco %1: %2").arg(banco->descricao(), QString::fromStdString(e.what()));
    }
    // Unknown users are checked against this, at the cost of the stored
    // hashes, so that the time of a refusal does not tell which names exist.
    QByteArray ficticio;
    try {
        ficticio = Senhas::geraComoModelo(QStringLiteral("-"), modelo, Senhas::custoDoNome(m_config.custoSenha));
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
    m_senhas = std::make_unique<FilaSenhas>(m_hashes, m_config.maxSenhasPendentes, senhasPorEndereco);
    m_recursos.reset(new RecursosServidor{m_config, *m_gravacao, *m_leitura, *m_local, m_hashes, m_cache, ficticio,
                                          &m_correio, m_guarda, *m_senhas});
    m_recursos->armazemRemoto = banco->postgres();
    m_atendente = std::make_unique<Atendente>(*m_recursos);
    if (auto* laco = QAbstractEventDispatcher::instance())
        connect(laco, &QAbstractEventDispatcher::aboutToBlock, this, [this] { m_recursos->buscasNestaVolta = 0; });

    QHostAddress endereco;
    if (!endereco.setAddress(m_config.endereco))
        return QStringLiteral("Endereço de escuta inválido: %1").arg(m_config.endereco);
    m_tcp.setMaxPendingConnections(m_config.maxConexoes);
    if (!m_tcp.listen(endereco, m_config.porta))
        return QStringLiteral("Não foi possível escutar em %1:%2: %3")
            .arg(m_config.endereco)
            .arg(m_config.porta)
            .arg(m_tcp.errorString());
    m_vigiaContas.start();
    qInfo().noquote() << QStringLiteral("servidor escutando em %1:%2, banco %3")
                             .arg(m_tcp.serverAddress().toString())
                             .arg(m_tcp.serverPort())
                             .arg(banco->descricao());
    return QString();
}

void ServidorTesouraria::para()
{
    m_tcp.close();
    m_vigiaContas.stop();
    for (ConexaoCliente* c : std::as_const(m_conexoes))
        c->paraDeAtender();
    // Checks not started are dropped; those running finish and are answered.
    if (m_senhas)
        m_senhas->descarta();
    m_hashes.waitForDone();
    QCoreApplication::sendPostedEvents(&m_correio, QEvent::MetaCall);
    // Queued writes (refused logins' audit rows included) are committed,
    // and the replies of all of them handed to their connections.
    if (m_gravacao)
        m_gravacao->encerra();
    if (m_leitura)
        m_leitura->encerra();
    QCoreApplication::sendPostedEvents(&m_correio, QEvent::MetaCall);

    const QDeadlineTimer prazo(prazoEsvaziar);
    const auto conexoes = m_conexoes;
    m_conexoes.clear();
    m_porEndereco.clear();
    for (ConexaoCliente* c : conexoes) {
        c->disconnect(this);
        c->esvazia(prazo);
        delete c;
    }
}

qint64 ServidorTesouraria::saidaPendente() const
{
    qint64 total = 0;
    for (const ConexaoCliente* c : m_conexoes)
        total += c->saidaPendente();
    return total;
}

ConexaoCliente* ServidorTesouraria::dispensavel(const QString& endereco) const
{
    // The oldest: a newcomer that is about to log in is the last to go.
    ConexaoCliente* escolhida = nullptr;
    for (ConexaoCliente* c : m_conexoes) {
        if (!c->dispensavel() || (!endereco.isEmpty() && c->endereco() != endereco))
            continue;
        if (!escolhida || c->id() < escolhida->id())
            escolhida = c;
    }
    return escolhida;
}

void ServidorTesouraria::retira(ConexaoCliente* c)
{
    if (!m_conexoes.remove(c))
        return;
    if (--m_porEndereco[c->endereco()] <= 0)
        m_porEndereco.remove(c->endereco());
    c->disconnect(this);
    c->deleteLater();
}

void ServidorTesouraria::aceita()
{
    while (QTcpSocket* socket = m_tcp.nextPendingConnection()) {
        const QString endereco = socket->peerAddress().toString();
        // When slots run short, a connection that has not logged in and
        // waits for nothing makes room; logged-in ones are never pushed out.
        ConexaoCliente* vitima = nullptr;
        bool cheio = false;
        if (m_porEndereco.value(endereco) >= m_config.maxPorEndereco) {
            vitima = dispensavel(endereco);
            cheio = !vitima;
        } else if (m_conexoes.size() >= m_config.maxConexoes) {
            vitima = dispensavel(QString());
            cheio = !vitima;
        }
        if (cheio) {
            const bool doEndereco = m_porEndereco.value(endereco) >= m_config.maxPorEndereco;
            qWarning().noquote() << QStringLiteral("conexao recusada de %1: limite de %2 conexoes %3")
                                        .arg(endereco)
                                        .arg(doEndereco ? m_config.maxPorEndereco : m_config.maxConexoes)
                                        .arg(doEndereco ? QStringLiteral("por endereco (maxPorEndereco)")
                                                        : QStringLiteral("(maxConexoes)"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (vitima) {
            vitima->encerra(QStringLiteral("sem login; vaga cedida a nova conexao"), true);
            retira(vitima);
        }
        auto* conexao = new ConexaoCliente(socket, *m_recursos, *m_atendente, ++m_ultimoId, this);
        m_conexoes.insert(conexao);
        ++m_porEndereco[endereco];
        connect(conexao, &ConexaoCliente::encerrada, this, [this](ConexaoCliente* c) { retira(c); });
    }
}

void ServidorTesouraria::verificaContas()
{
    const bool algumaSessao =
        std::any_of(m_conexoes.cbegin(), m_conexoes.cend(), [](const ConexaoCliente* c) { return c->sessao().logado; });
    if (!algumaSessao || !m_local)
        return;
    QHash<QString, UsuarioArmazenado> contas;
    try {
        for (UsuarioArmazenado& u : m_local->usuarios())
            contas.insert(u.nome, std::move(u));
    } catch (const ErroArmazem& e) {
        qWarning().noquote() << "armazem: contas não verificadas:" << e.what();
        FilaArmazem::recupera(*m_local);
        return;
    }
    const auto conexoes = m_conexoes;
    for (ConexaoCliente* c : conexoes) {
        const Sessao& s = c->sessao();
        if (!s.logado)
            continue;
        const auto it = contas.constFind(s.usuario);
        QString motivo;
        if (it == contas.constEnd())
            motivo = QStringLiteral("usuario removido");
        else if (!it->ativo)
            motivo = QStringLiteral("usuario desativado");
        else if (it->hashSenha != s.hashSenha)
            motivo = QStringLiteral("senha alterada");
        else if (it->departamento.idDepartamento != s.departamento.idDepartamento)
            motivo = QStringLiteral("usuario mudou de departamento");
        if (!motivo.isEmpty())
            c->encerra(motivo);
    }
}
