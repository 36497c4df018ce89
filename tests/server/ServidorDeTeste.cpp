/*
 * Builds a filled store for each test and runs a ServidorTesouraria over it in this process. It
 * also holds a socket client that drives the event loop while it waits for replies, and helpers
 * that encode and decode the pipe-separated records in Windows-1252. The backend follows an
 * environment variable read by comPostgres. On PostgreSQL each ServidorDeTeste gets a new database
 * of the one shared cluster, which encerraArmazens stops at the end. inicia stops the running
 * server before it starts the next, so m_servidor holds at most one.
 */
#include "tests/server/ServidorDeTeste.h"

#include "protocol/BrFormat.h"
#include "protocol/Enquadramento.h"
#include "protocol/Windows1252.h"
#include "protocol/clsFiltroBusca.h"
#include "server/Administracao.h"
#include "server/ArmazemSql.h"
#include "tests/server/ClusterPostgres.h"

#include <QTest>

bool ServidorDeTeste::comPostgres()
{
    // Any other value, or none, selects a SQLite file.
    return qgetenv("TESOURARIA_TESTE_ARMAZEM") == "postgres";
}

QString ServidorDeTeste::armazemIndisponivel()
{
    // doPrograma starts the shared cluster on its first call, so asking here from initTestCase
    // starts it before any test runs; only the reason is kept. For SQLite nothing is started and
    // the reason stays empty.
    QString motivo;
    if (comPostgres())
        ClusterPostgres::doPrograma(&motivo);
    return motivo;
}

void ServidorDeTeste::encerraArmazens()
{
    ClusterPostgres::encerraDoPrograma();
}

// The address's kind picks the QPSQL or QSQLITE driver. A failed open is not reported here, so
// callers check isOpen(); they own the connection name and remove it with
// QSqlDatabase::removeDatabase.
QSqlDatabase ServidorDeTeste::abreDireto(const QString& banco, const QString& conexao)
{
    QString erro;
    const EnderecoBanco e = *EnderecoBanco::le(banco, &erro);
    QSqlDatabase db =
        QSqlDatabase::addDatabase(e.postgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), conexao);
    if (e.postgres()) {
        db.setHostName(e.servidor);
        db.setPort(e.porta);
        db.setUserName(e.usuario);
        db.setDatabaseName(e.nomeBanco);
    } else {
        db.setDatabaseName(e.arquivo);
    }
    db.open();
    return db;
}

ServidorDeTeste::ServidorDeTeste()
{
    Senhas::inicializa();
    QString motivo;
    // When PostgreSQL is asked for but unavailable, qFatal ends the whole process; test programs
    // call armazemIndisponivel() first so they can skip instead.
    if (ClusterPostgres* cluster = comPostgres() ? ClusterPostgres::doPrograma(&motivo) : nullptr)
        m_banco = cluster->novoBanco();
    else if (comPostgres())
        qFatal("PostgreSQL unavailable: %s", qPrintable(motivo));
    else
        m_banco = m_dir.filePath(QStringLiteral("tesouraria.db"));
    ArmazemSql a(m_banco);
    a.criaEsquema();
    // The minimum cost keeps the three password hashes quick.
    const auto custo = Senhas::Custo::Minimo;
    // The errors are concatenated, so any failing step aborts with every message.
    QString erro = Administracao::incluiDepartamento(a, 1, QString::fromLatin1(centro));
    erro += Administracao::incluiDepartamento(a, 2, QString::fromLatin1(norte));
    erro += Administracao::incluiUsuario(a, QStringLiteral("ana"), 1, QStringLiteral("senha-ana"), custo);
    erro += Administracao::incluiUsuario(a, QStringLiteral("carlos"), 1, QStringLiteral("senha-carlos"), custo);
    erro += Administracao::incluiUsuario(a, QStringLiteral("bia"), 2, QStringLiteral("senha-bia"), custo);
    if (!erro.isEmpty())
        qFatal("store setup failed: %s", qPrintable(erro));
}

ServidorDeTeste::~ServidorDeTeste()
{
    para();
}

// Port 0 lets the server take a free port, read back through porta(). The 300 ms request deadline
// and the 16 KiB size limit keep the timeout and size tests quick.
ConfiguracaoServidor ServidorDeTeste::configuracao() const
{
    ConfiguracaoServidor c;
    c.porta = 0;
    c.banco = banco();
    c.custoSenha = QStringLiteral("minimo");
    c.prazoRequisicaoMs = 300;
    c.tamanhoMaximo = 16 * 1024;
    c.registrarRequisicoes = false;
    return c;
}

// The instance takes a free port of its own. It is null, with a warning, when it cannot start;
// otherwise the caller owns it.
std::unique_ptr<ServidorTesouraria> ServidorDeTeste::outraInstancia() const
{
    auto s = std::make_unique<ServidorTesouraria>(configuracao());
    if (const QString erro = s->inicia(); !erro.isEmpty()) {
        qWarning().noquote() << erro;
        return nullptr;
    }
    return s;
}

bool ServidorDeTeste::inicia(int ociosoSegundos)
{
    return inicia([ociosoSegundos](ConfiguracaoServidor& c) { c.ociosoSegundos = ociosoSegundos; });
}

bool ServidorDeTeste::inicia(const std::function<void(ConfiguracaoServidor&)>& ajusta)
{
    // The old server goes first, so its port and store connection are released before the new one
    // starts. m_servidor keeps the new server even when it failed to start.
    para();
    ConfiguracaoServidor c = configuracao();
    ajusta(c);
    m_servidor = std::make_unique<ServidorTesouraria>(c);
    const QString erro = m_servidor->inicia();
    if (!erro.isEmpty())
        qWarning().noquote() << erro;
    return erro.isEmpty();
}

void ServidorDeTeste::para()
{
    m_servidor.reset();
}

ClienteTeste::ClienteTeste(quint16 porta, const QHostAddress& origem)
{
    // Binding before connecting sets the connection's source address. LowDelay turns off TCP's
    // coalescing delay, so each small write leaves at once.
    if (!origem.isNull())
        m_socket.bind(origem);
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket.connectToHost(QHostAddress::LocalHost, porta);
}

// The greeting is "2" and the login is "3|user|password|0|". m_depto is set before the reply is
// read because the framing of record replies depends on the department name.
bool ClienteTeste::entra(const QByteArray& usuario, const QByteArray& senha, const QByteArray& depto)
{
    if (resposta() != "2")
        return false;
    envia("3|" + usuario + '|' + senha + "|0|");
    m_depto = depto;
    return resposta().startsWith("4|");
}

void ClienteTeste::envia(const QByteArray& bytes)
{
    m_socket.write(bytes);
    m_socket.flush();
}

void ClienteTeste::enviaAosPoucos(const QByteArray& bytes)
{
    for (const char c : bytes) {
        m_socket.write(&c, 1);
        m_socket.flush();
        // Each 1 ms wait runs the event loop, so the server reads the request in pieces.
        QTest::qWait(1);
    }
}

qsizetype ClienteTeste::tamanhoDaPrimeira() const
{
    return Enquadramento::tamanhoDaPrimeiraResposta(m_recebido, m_depto);
}

// Bytes past the first whole reply stay in m_recebido for the next call, so two replies read
// together are handed out one at a time.
QByteArray ClienteTeste::resposta(int prazoMs)
{
    qsizetype n = 0;
    (void)QTest::qWaitFor(
        [&] {
            m_recebido += m_socket.readAll();
            n = tamanhoDaPrimeira();
            return n > 0;
        },
        prazoMs);
    const QByteArray r = m_recebido.left(n);
    m_recebido.remove(0, n);
    return r;
}

bool ClienteTeste::fechadaPeloServidor(int ms)
{
    return QTest::qWaitFor([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, ms);
}

clsAgenda lancamento(qint32 numero, const QString& nome, const QDate& data, double valor, qint32 depto,
                     const QString& nomeDepto)
{
    clsAgenda r;
    r.numeroFicha = numero;
    r.nome = nome;
    r.Data = data;
    r.Valor = valor;
    r.IGREJA = QStringLiteral("CONGREGAÇÃO CENTRAL");
    r.conta = QStringLiteral("1.01");
    r.departamento.idDepartamento = depto;
    r.departamento.dsDepartamento = nomeDepto;
    return r;
}

QByteArray pedido(qint32 codigo, const clsAgenda& registro)
{
    return Windows1252::encode(registro.toPipeStringWithCommand(codigo));
}

QByteArray pedidoBusca(qint32 numero, const QString& nome, const QDate& de, const QDate& ate, qint32 depto,
                       const QString& nomeDepto)
{
    clsFiltroBusca f;
    f.numeroFicha = numero;
    f.nome = nome;
    f.dataInicial = de.isValid() ? de : BrFormat::zeroDate();
    f.dataFinal = ate.isValid() ? ate : BrFormat::zeroDate();
    f.departamento.idDepartamento = depto;
    f.departamento.dsDepartamento = nomeDepto;
    return Windows1252::encode(f.toPipeStringWithCommand(12));
}

QList<clsAgenda> registrosDe(const QByteArray& resposta)
{
    return clsAgenda::collectionFromPipeStringWithCommand(Windows1252::decode(resposta));
}

clsAgenda registroDe(const QByteArray& resposta)
{
    clsAgenda r;
    r.fromPipeStringWithCommand(Windows1252::decode(resposta));
    return r;
}
