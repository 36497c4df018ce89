/*
 * Starts a disposable PostgreSQL server for tests. inicia finds the newest installed binaries,
 * creates a cluster in a temporary directory with initdb and starts it with pg_ctl on a free
 * loopback port; when something is missing it returns a readable reason instead of aborting.
 * doPrograma shares one cluster per process, tried once, with its failure reason kept for later
 * callers, while novo builds independent clusters. executa runs maintenance SQL over a short-lived
 * QPSQL connection, and novoBanco uses it to create numbered databases and return their connection
 * URL. para stops the server by signalling the postmaster's pid, and the destructor calls it.
 */
#include "tests/server/ClusterPostgres.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace
{

std::unique_ptr<ClusterPostgres> programa;
QString motivoDoPrograma;
// Set on the first doPrograma call, so a failed start is never retried; later calls get the same
// null pointer and reason.
bool tentado = false;

// The newest installed version's binaries.
QString pastaDosBinarios()
{
    const QDir raiz(QStringLiteral("/usr/lib/postgresql"));
    QStringList versoes = raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorts directory names by numeric value, highest first, so "16" comes before "9". Names that
    // are not numbers count as 0.
    std::sort(versoes.begin(), versoes.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    // Picks the first version that has both initdb and pg_ctl, or returns an empty string if none
    // does.
    for (const QString& v : versoes) {
        const QString bin = raiz.filePath(v + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return QString();
}

quint16 portaLivre()
{
    // Binding port 0 makes the OS choose an unused loopback port. The listener closes on return,
    // leaving the port for the cluster; a failed bind gives 0.
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}

} // namespace

ClusterPostgres* ClusterPostgres::doPrograma(QString* motivo)
{
    if (!tentado) {
        tentado = true;
        programa = novo(false, &motivoDoPrograma);
    }
    *motivo = motivoDoPrograma;
    return programa.get();
}

std::unique_ptr<ClusterPostgres> ClusterPostgres::novo(bool duravel, QString* motivo)
{
    std::unique_ptr<ClusterPostgres> c(new ClusterPostgres);
    *motivo = c->inicia(duravel);
    if (!motivo->isEmpty())
        c.reset();
    return c;
}

void ClusterPostgres::encerraDoPrograma()
{
    // The destructor stops the shared server. tentado stays true, so later doPrograma calls return
    // null.
    programa.reset();
}

ClusterPostgres::~ClusterPostgres()
{
    para();
}

QString ClusterPostgres::arquivoDeLog() const
{
    return m_dir->filePath(QStringLiteral("servidor.log"));
}

QString ClusterPostgres::comoDono(const QString& programaPg, const QStringList& argumentos, int prazoMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // With an owner chosen, the program runs through runuser as that user.
    if (m_dono.isEmpty())
        p.start(programaPg, argumentos);
    else
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), m_dono, QStringLiteral("--"), programaPg} + argumentos);
    // A timeout, crash or non-zero exit kills the process and returns "<program> falhou:
    // <output>", stdout and stderr merged; success returns an empty string.
    if (!p.waitForFinished(prazoMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(1000);
        return QStringLiteral("%1 falhou: %2")
            .arg(QFileInfo(programaPg).fileName(), QString::fromLocal8Bit(p.readAll()));
    }
    return QString();
}

QString ClusterPostgres::inicia(bool duravel)
{
    m_bin = pastaDosBinarios();
    if (m_bin.isEmpty())
        return QStringLiteral("PostgreSQL não instalado (initdb e pg_ctl em /usr/lib/postgresql/*/bin); "
                              "instale com scripts/install-deps.sh");
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return QStringLiteral("driver QPSQL do Qt ausente (libqt6sql6-psql)");
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        return QStringLiteral("sem pasta temporária");
    if (::geteuid() == 0) {
        // PostgreSQL refuses to run as root: the cluster belongs to an
        // unprivileged user.
        for (const char* nome : {"postgres", "nobody"}) {
            // Takes the first of the two users that exists. If chown fails, the loop still stops,
            // m_dono stays empty and the start is refused.
            if (const passwd* pw = ::getpwnam(nome)) {
                if (::chown(QFile::encodeName(m_dir->path()).constData(), pw->pw_uid, pw->pw_gid) == 0)
                    m_dono = QString::fromLatin1(nome);
                break;
            }
        }
        if (m_dono.isEmpty())
            return QStringLiteral("rodando como root sem usuário sem privilégios para o PostgreSQL");
    }
    const QString dados = m_dir->filePath(QStringLiteral("dados"));
    // Trust authentication lets usuarioBanco connect without a password; initdb gets two minutes.
    QString erro = comoDono(m_bin + QStringLiteral("/initdb"),
                            {QStringLiteral("-D"), dados, QStringLiteral("-U"), QString::fromLatin1(usuarioBanco),
                             QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                             QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")},
                            120000);
    if (!erro.isEmpty())
        return erro;
    m_porta = portaLivre();
    // The server listens only on the loopback address and puts its socket in the temporary
    // directory. A non-durable cluster gets "shared_buffers=32MB -c fsync=off".
    const QString opcoes = QStringLiteral("-p %1 -c listen_addresses=127.0.0.1 -c unix_socket_directories=%2"
                                          " -c max_connections=200 -c shared_buffers=%3")
                               .arg(m_porta)
                               .arg(m_dir->path())
                               // What the disk keeps after a crash of the machine is not what the
                               // tests look at; they run much faster without syncs.
                               .arg(duravel ? QStringLiteral("128MB") : QStringLiteral("32MB -c fsync=off"));
    // -w makes pg_ctl wait up to 60 s for startup, inside the 90 s limit given to comoDono.
    erro = comoDono(m_bin + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), dados, QStringLiteral("-l"), arquivoDeLog(), QStringLiteral("-o"), opcoes,
                     QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")},
                    90000);
    if (!erro.isEmpty())
        return erro;
    m_rodando = true;
    return QString();
}

void ClusterPostgres::para()
{
    if (!m_rodando)
        return;
    // Cleared first, so a second call, for example from the destructor, returns at once.
    m_rodando = false;
    // Read the postmaster's pid and ask it to stop: no event loop needed,
    // so this also works while the program ends.
    QFile pid(m_dir->filePath(QStringLiteral("dados/postmaster.pid")));
    if (!pid.open(QIODevice::ReadOnly))
        return;
    // The pid file's first line holds the postmaster's process id.
    const pid_t processo = pid.readLine().trimmed().toInt();
    pid.close();
    // SIGINT asks the postmaster for a fast shutdown.
    if (processo <= 0 || ::kill(processo, SIGINT) != 0)
        return;
    // Signal 0 only checks that the process still exists. Polling every 20 ms up to 300 times
    // waits about 6 s, then returns whether or not it exited.
    for (int i = 0; i < 300 && ::kill(processo, 0) == 0; ++i)
        QThread::msleep(20);
}

QString ClusterPostgres::executa(const QString& sql)
{
    QString erro;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("cluster_manutencao"));
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(m_porta);
        db.setUserName(QString::fromLatin1(usuarioBanco));
        // Connects to the postgres maintenance database, which initdb creates.
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) {
            erro = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(sql))
                erro = q.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cluster_manutencao"));
    return erro;
}

QString ClusterPostgres::novoBanco(const QString& opcoes)
{
    // Names run teste_1, teste_2 and so on within one cluster; opcoes is appended to CREATE
    // DATABASE as given.
    const QString nome = QStringLiteral("teste_%1").arg(++m_bancos);
    const QString erro = executa(QStringLiteral("CREATE DATABASE %1 %2").arg(nome, opcoes));
    if (!erro.isEmpty())
        qFatal("CREATE DATABASE failed: %s", qPrintable(erro));
    // Returns a postgresql URL naming usuarioBanco, the loopback host, the cluster's port and the
    // new database.
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3")
        .arg(QString::fromLatin1(usuarioBanco))
        .arg(m_porta)
        .arg(nome);
}
