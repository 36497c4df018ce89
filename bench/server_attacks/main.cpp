// The attacks a stranger on the network can make on tesouraria-server,
// each bounded in time, against the server binary started as a child
// process over a store of 10,000 entries (users at the interactive cost):
//   slots:    260 silent connections, then 260 sending a keep-alive a second;
//   flood:    one connection sending keep-alives as fast as it can;
//   unread:   a logged-in client sending 120 long searches, reading nothing;
//   guessing: wrong passwords from one connection, then from 128 at once;
//   timing:   refusal time for an unknown user and for a real one;
//   stop:     SIGTERM during 24 concurrent writers: saves stored unanswered.
// Prints what a real user meets during each, and what the attack achieved.

#include "bench/server_load/ClienteCarga.h"
#include "protocol/Windows1252.h"
#include "protocol/clsAgenda.h"
#include "protocol/clsFiltroBusca.h"
#include "server/Administracao.h"
#include "server/ArmazemSql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

const QByteArray depto = "SETOR CENTRAL";
const QDate primeiroDia(2020, 1, 1);

clsAgenda registro(qint32 numero, int i, const QDate& data)
{
    clsAgenda r;
    r.numeroFicha = numero;
    r.nome = QStringLiteral("Lançamento %1").arg(i);
    r.Data = data;
    r.Valor = 10.0 + i % 1000;
    r.IGREJA = QStringLiteral("CONGREGAÇÃO CENTRAL");
    r.departamento.idDepartamento = 1;
    r.departamento.dsDepartamento = QString::fromLatin1(depto);
    return r;
}

void semeia(const QString& banco)
{
    ArmazemSql a(QStringLiteral("QSQLITE"), banco);
    a.criaEsquema();
    Administracao::incluiDepartamento(a, 1, QString::fromLatin1(depto));
    for (const char* u : {"carga", "vitima", "novato"})
        Administracao::incluiUsuario(a, QString::fromLatin1(u), 1, QStringLiteral("senha-certa"),
                                     Senhas::Custo::Interativo);
    a.iniciaTransacao();
    for (int i = 0; i < 10000; ++i) {
        const qint32 n = a.reservaNumero(0);
        const clsAgenda r = registro(n, i, primeiroDia.addDays(i / 100));
        LancamentoArmazenado l{n, 1, std::nullopt, r.Data, r.nome, r.Valor, r.toPipeString(), QString()};
        a.incluiLancamento(l);
    }
    a.confirmaTransacao();
}

QByteArray busca(const QDate& de, const QDate& ate)
{
    clsFiltroBusca f;
    f.dataInicial = de;
    f.dataFinal = ate;
    f.departamento.idDepartamento = 1;
    return Windows1252::encode(f.toPipeStringWithCommand(12));
}

// A raw connection from a loopback address of our choosing.
int abre(const char* origem, quint16 porta)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in de{};
    de.sin_family = AF_INET;
    ::inet_pton(AF_INET, origem, &de.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&de), sizeof de);
    sockaddr_in para{};
    para.sin_family = AF_INET;
    para.sin_port = htons(porta);
    para.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&para), sizeof para) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void envia(int fd, const QByteArray& b)
{
    [[maybe_unused]] const auto n = ::send(fd, b.constData(), size_t(b.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// A real user from 127.0.0.1: ms to log in (first try, full check) and
// to search one day; -1 when refused.
struct Legitimo {
    double login = -1;
    double busca = -1;
};
Legitimo legitimo(quint16 porta, const QByteArray& usuario)
{
    Legitimo r;
    ClienteCarga c;
    c.defineDepartamento(depto);
    QElapsedTimer t;
    t.start();
    if (!c.conecta(porta) || c.saudacao() != "2")
        return r;
    if (!c.pede("3|" + usuario + "|senha-certa|0|").startsWith("4|"))
        return r;
    r.login = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    if (c.pede(busca(primeiroDia, primeiroDia)).startsWith("13|"))
        r.busca = double(t.nsecsElapsed()) / 1e6;
    return r;
}

// Reads what is waiting; true while the server keeps the connection.
bool aberto(int fd)
{
    char buf[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

qint64 memoriaKb(qint64 pid, const char* campo)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        if (linha.startsWith(campo))
            return linha.mid(qsizetype(strlen(campo))).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

class Servidor
{
public:
    Servidor(const QString& binario, const QString& banco, const QString& log) : m_log(log)
    {
        QFile::remove(log);
        m_p.setStandardErrorFile(log);
        m_p.setStandardOutputFile(QProcess::nullDevice());
        m_p.start(binario, {QStringLiteral("--db"), banco, QStringLiteral("--port"), QStringLiteral("0")});
        const QRegularExpression escuta(QStringLiteral("escutando em [0-9.]+:(\\d+)"));
        for (int i = 0; porta == 0 && i < 200 && m_p.state() != QProcess::NotRunning; ++i) {
            QThread::msleep(50);
            const auto m = escuta.match(QString::fromUtf8(texto()));
            if (m.hasMatch())
                porta = quint16(m.captured(1).toUInt());
        }
    }
    ~Servidor() { para(); }
    QByteArray texto() const
    {
        QFile f(m_log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    qint64 tamanhoLog() const { return QFile(m_log).size(); }
    qint64 pid() const { return m_p.processId(); }
    void para()
    {
        if (m_p.state() == QProcess::NotRunning)
            return;
        m_p.terminate();
        m_p.waitForFinished(15000);
    }
    quint16 porta = 0;

private:
    QString m_log;
    QProcess m_p;
};

void vagas(Servidor& s)
{
    for (const bool batidas : {false, true}) {
        std::vector<int> fds;
        for (int i = 0; i < 260; ++i)
            fds.push_back(abre("127.0.0.2", s.porta));
        QThread::msleep(300);
        std::atomic<bool> fim{false};
        std::thread batedor([&] {
            while (batidas && !fim) {
                for (int fd : fds)
                    envia(fd, "1");
                QThread::msleep(1000);
            }
        });
        const Legitimo l = legitimo(s.porta, "carga");
        const long abertas = std::count_if(fds.begin(), fds.end(), [](int fd) { return fd >= 0 && aberto(fd); });
        std::printf("slots: 260 %s connections from one address: %ld still open; real login %.1f ms, search %.1f ms\n",
                    batidas ? "keep-alive (1/s)" : "silent", abertas, l.login, l.busca);
        fim = true;
        batedor.join();
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
        QThread::msleep(300);
    }
}

void enxurrada(Servidor& s)
{
    const qint64 logAntes = s.tamanhoLog();
    std::atomic<bool> fim{false};
    std::thread atacante([&] {
        const int fd = abre("127.0.0.2", s.porta);
        const QByteArray uns(200 * 1024, '1');
        while (!fim) {
            // Blocking send: as fast as the server takes it.
            if (::send(fd, uns.constData(), size_t(uns.size()), MSG_NOSIGNAL) <= 0)
                break;
        }
        ::close(fd);
    });
    ClienteCarga c;
    c.defineDepartamento(depto);
    c.conecta(s.porta);
    c.saudacao();
    c.pede("3|carga|senha-certa|0|");
    std::vector<double> ms;
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < 5000) {
        QElapsedTimer t;
        t.start();
        if (!c.pede(busca(primeiroDia, primeiroDia)).startsWith("13|"))
            break;
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        QThread::msleep(20);
    }
    fim = true;
    atacante.join();
    std::sort(ms.begin(), ms.end());
    std::printf("flood: keep-alives for 5 s: log grew %.1f kB; searches meanwhile p50 %.2f ms, max %.2f ms (%zu)\n",
                double(s.tamanhoLog() - logAntes) / 1024, ms.empty() ? -1 : ms[ms.size() / 2],
                ms.empty() ? -1 : ms.back(), ms.size());
}

void naoLidas(Servidor& s)
{
    const qint64 antes = memoriaKb(s.pid(), "VmRSS:");
    const int fd = abre("127.0.0.2", s.porta);
    envia(fd, "3|carga|senha-certa|0|");
    QThread::msleep(500);
    const QByteArray pedido = busca(primeiroDia, primeiroDia.addDays(29)); // ~3,000 entries a reply
    for (int i = 0; i < 120; ++i)
        envia(fd, pedido);
    qint64 maior = 0;
    for (int i = 0; i < 50; ++i) {
        maior = std::max(maior, memoriaKb(s.pid(), "VmRSS:"));
        QThread::msleep(100);
    }
    std::printf("unread: 120 long searches, nothing read: server RSS %.1f -> peak %.1f MB; connection %s after 5 s\n",
                double(antes) / 1024, double(maior) / 1024, aberto(fd) ? "open" : "closed");
    ::close(fd);
}

// Guesses that reached the password check: each leaves a warning line.
long verificadas(const Servidor& s)
{
    return long(s.texto().count("login recusado"));
}

void adivinhacao(Servidor& s)
{
    {
        // One stranger, from an address of its own.
        const long antes = verificadas(s);
        const int fd = abre("127.0.0.4", s.porta);
        char buf[256];
        ::recv(fd, buf, sizeof buf, 0); // greeting
        int tentativas = 0;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            envia(fd, "3|vitima|chute" + QByteArray::number(tentativas) + "|0|");
            if (::recv(fd, buf, sizeof buf, 0) <= 0)
                break;
            ++tentativas;
        }
        ::close(fd);
        std::printf("guessing: one connection, 5 s: %.1f wrong passwords/s answered, %.1f/s checked\n",
                    tentativas / 5.0, double(verificadas(s) - antes) / 5.0);
    }
    // 128 strangers guessing at once, from another address.
    const long antes = verificadas(s);
    std::atomic<bool> fim{false};
    std::atomic<long> respostas{0};
    std::thread multidao([&] {
        std::vector<pollfd> fds;
        for (int i = 0; i < 128; ++i) {
            const int fd = abre("127.0.0.3", s.porta);
            if (fd >= 0)
                fds.push_back({fd, POLLIN, 0});
        }
        char buf[4096];
        while (!fim) {
            if (::poll(fds.data(), fds.size(), 100) <= 0)
                continue;
            for (pollfd& p : fds) {
                if (!(p.revents & POLLIN))
                    continue;
                if (::recv(p.fd, buf, sizeof buf, MSG_DONTWAIT) <= 0) {
                    p.fd = -p.fd - 1;
                    continue;
                }
                ++respostas;
                envia(p.fd, "3|vitima|chute|0|");
            }
        }
        for (pollfd& p : fds)
            ::close(p.fd < 0 ? -p.fd - 1 : p.fd);
    });
    QThread::msleep(1000);
    const Legitimo l = legitimo(s.porta, "novato");
    QThread::msleep(1000);
    fim = true;
    multidao.join();
    std::printf("guessing: 128 connections, 2 s: %.0f answers/s, %.1f/s checked; a real user's first login "
                "meanwhile %.1f ms\n",
                double(respostas) / 2.0, double(verificadas(s) - antes) / 2.0, l.login);
}

void tempos(Servidor& s)
{
    // "carga" has no failure on record, so its refusal pays the full check.
    for (const char* usuario : {"desconhecido", "carga"}) {
        std::vector<double> ms;
        for (int i = 0; i < 5; ++i) {
            // A fresh address each time, so no back-off is in play.
            const QByteArray origem = "127.0.1." + QByteArray::number(i + (usuario[0] == 'd' ? 10 : 20));
            const int fd = abre(origem.constData(), s.porta);
            char buf[64];
            ::recv(fd, buf, sizeof buf, 0); // greeting
            QElapsedTimer t;
            t.start();
            envia(fd, "3|" + QByteArray(usuario) + "|errada|0|");
            ::recv(fd, buf, sizeof buf, 0);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            ::close(fd);
        }
        std::sort(ms.begin(), ms.end());
        std::printf("timing: wrong login for %s user: median %.2f ms (min %.2f, max %.2f)\n",
                    usuario[0] == 'd' ? "an unknown" : "a real", ms[2], ms[0], ms[4]);
    }
}

void parada(const QString& binario, const QString& banco, const QString& log)
{
    for (int rodada = 0; rodada < 3; ++rodada) {
        Servidor s(binario, banco, log);
        std::atomic<long> respondidas{0};
        std::atomic<bool> fim{false};
        qint64 antes = 0;
        {
            ArmazemSql a(QStringLiteral("QSQLITE"), banco);
            antes = a.contagem().lancamentos;
        }
        std::vector<std::thread> escritores;
        for (int i = 0; i < 24; ++i) {
            escritores.emplace_back([&, i] {
                ClienteCarga c;
                c.defineDepartamento(depto);
                if (!c.conecta(s.porta) || c.saudacao() != "2" || !c.pede("3|carga|senha-certa|0|").startsWith("4|"))
                    return;
                const QByteArray novo =
                    Windows1252::encode(registro(0, i, QDate(2030, 1, 1)).toPipeStringWithCommand(6));
                while (!fim) {
                    const QByteArray r = c.pede(novo);
                    if (!r.startsWith("7|"))
                        return;
                    ++respondidas;
                }
            });
        }
        QThread::msleep(2000);
        ::kill(pid_t(s.pid()), SIGTERM);
        s.para();
        fim = true;
        for (auto& t : escritores)
            t.join();
        ArmazemSql a(QStringLiteral("QSQLITE"), banco);
        const qint64 depois = a.contagem().lancamentos;
        std::printf("stop: SIGTERM during 24 writers: %lld saves stored, %ld answered, %lld unanswered\n",
                    depois - antes, long(respondidas), depois - antes - respondidas);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString binario = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TESOURARIA_SERVER_BIN);
    Senhas::inicializa();
    QTemporaryDir tmp;
    const QString banco = tmp.filePath(QStringLiteral("ataques.db"));
    const QString log = tmp.filePath(QStringLiteral("server.log"));
    semeia(banco);
    {
        Servidor s(binario, banco, log);
        if (s.porta == 0) {
            std::fprintf(stderr, "server did not start: %s\n", s.texto().constData());
            return 1;
        }
        // The first login pays the full check; later ones are remembered.
        std::printf("first login: %.1f ms\n", legitimo(s.porta, "carga").login);
        vagas(s);
        enxurrada(s);
        naoLidas(s);
        adivinhacao(s);
        tempos(s);
    }
    parada(binario, banco, log);
    return 0;
}
