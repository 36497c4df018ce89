// Load on tesouraria-server started as child processes over a store of
// --entries entries (default 100,000, about 100 per day), on SQLite and on
// PostgreSQL (a cluster of its own in a temporary folder, or --pg URI),
// with one and with two server instances on the store. Phases, each
// --seconds long, with N clients spread over the instances:
//   save:   only saves (durable: each reply after its commit);
//   stamped: saves as a client sends them, each with its capture stamp
//           and its own text, so each is checked against a repeat;
//   search: only one-day searches (about 100 matches);
//   mix:    80% saves, 20% searches;
//   empty:  searches of a day without entries (the round trip alone);
//   login:  logging in again and again (after a first login that pays the
//           full Argon2 cost).
// A phase marked "core" (search:1:core) keeps the server and the clients on
// one core, without the cost of waking a thread on the other one.
// --client-loops N drives the clients from N poll loops instead of one
// blocking thread each, so that they take less of the shared cores.
// Before the server runs, the storage engine's own figures for the same
// work are measured through its C library; the summary puts the server's
// figures beside them, with the ratios.

#include "bench/server_load/ClienteCarga.h"
#include "bench/server_load/MotorBruto.h"
#include "protocol/BrFormat.h"
#include "protocol/Windows1252.h"
#include "protocol/clsAgenda.h"
#include "protocol/clsFiltroBusca.h"
#include "server/Administracao.h"
#include "server/ArmazemSql.h"
#include "server/EnderecoBanco.h"
#include "tests/server/ClusterPostgres.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

#include <poll.h>
#include <sched.h>
#include <unistd.h>

namespace
{

const QDate primeiroDia(2020, 1, 1);
constexpr int porDia = 100;
const QByteArray depto = "SETOR CENTRAL";

clsAgenda registro(qint32 numero, int i, const QDate& data)
{
    clsAgenda r;
    r.numeroFicha = numero;
    r.nome = QStringLiteral("Lançamento de carga %1").arg(i);
    r.Data = data;
    r.Valor = 10.0 + i % 1000;
    r.IGREJA = QStringLiteral("CONGREGAÇÃO CENTRAL");
    r.conta = QStringLiteral("1.01");
    r.descricao2 = QStringLiteral("DÍZIMOS");
    r.departamento.idDepartamento = 1;
    r.departamento.dsDepartamento = QString::fromLatin1(depto);
    return r;
}

void semeia(const QString& banco, int entradas)
{
    ArmazemSql a(banco);
    a.criaEsquema();
    Administracao::incluiDepartamento(a, 1, QString::fromLatin1(depto));
    // The production cost: the first login of each run pays it in full.
    Administracao::incluiUsuario(a, QStringLiteral("carga"), 1, QStringLiteral("senha-de-carga"),
                                 Senhas::Custo::Interativo);
    a.iniciaTransacao();
    for (int i = 0; i < entradas; ++i) {
        const qint32 n = a.reservaNumero(0);
        clsAgenda r = registro(n, i, primeiroDia.addDays(i / porDia));
        LancamentoArmazenado l;
        l.numero = n;
        l.departamento = 1;
        l.data = r.Data;
        l.nome = r.nome;
        l.valor = r.Valor;
        l.texto = r.toPipeString();
        a.incluiLancamento(l);
    }
    a.confirmaTransacao();
}

struct Medidas {
    std::map<QByteArray, std::vector<double>> ms; // per command
    long falhas = 0;
    QByteArray primeiraFalha; // what the first failure was, to tell a fault from the load's own

    void falha(const QByteArray& como)
    {
        if (falhas++ == 0)
            primeiraFalha = como.left(80);
    }
};

double percentil(std::vector<double>& v, double p)
{
    if (v.empty())
        return 0;
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size())));
    std::nth_element(v.begin(), v.begin() + long(i), v.end());
    return v[i];
}

QByteArray login()
{
    return "3|carga|senha-de-carga|0|";
}

// A one-day search: a day of the store, or (`vazia`) a day without entries,
// whose answer is the round trip and the server's fixed cost alone.
QByteArray busca(std::mt19937& rng, int dias, bool vazia = false)
{
    clsFiltroBusca f;
    const QDate dia =
        vazia ? QDate(2031, 1, 1) : primeiroDia.addDays(std::uniform_int_distribution<int>(0, dias - 1)(rng));
    f.dataInicial = dia;
    f.dataFinal = dia;
    f.departamento.idDepartamento = 1;
    return Windows1252::encode(f.toPipeStringWithCommand(12));
}

// The requests of one client, one after another. `tipo`: "save", "stamped"
// (saves as a client sends them), "mix", "search", "empty" (searches that
// find nothing) or "login".
class Gerador
{
public:
    struct Pedido {
        QByteArray bytes;
        QByteArray nome;
        QByteArray esperado;
    };

    Gerador(const QString& tipo, int dias, unsigned semente)
        : m_tipo(tipo), m_dias(dias), m_rng(semente),
          // Saved on a day outside the searched ones, so searches keep ~100 matches.
          m_novo(Windows1252::encode(registro(0, int(semente), QDate(2030, 1, 1)).toPipeStringWithCommand(6)))
    {
        // A client's save carries its capture stamp and its own text, so the
        // server checks it against a repeat before storing it.
        clsAgenda r = registro(0, int(semente), QDate(2030, 1, 1));
        r.nome = QStringLiteral("Lançamento de carga %1-%2").arg(semente).arg(QLatin1String(marcaNumero));
        r.datausuario = QLatin1String(marcaHora);
        m_modeloCarimbado = Windows1252::encode(r.toPipeStringWithCommand(6));
    }

    Pedido proximo()
    {
        if (m_tipo == QLatin1String("login"))
            return {login(), "login", "4|"};
        if (m_tipo == QLatin1String("empty"))
            return {busca(m_rng, m_dias, true), "empty", "14"};
        const bool salva = m_tipo == QLatin1String("save") ||
                           (m_tipo == QLatin1String("mix") && std::uniform_int_distribution<int>(0, 99)(m_rng) < 80);
        if (salva)
            return {m_novo, "save", "7|"};
        if (m_tipo == QLatin1String("stamped"))
            return {carimbado(), "stamped", "7|"};
        return {busca(m_rng, m_dias), "search", "13|"};
    }

private:
    static constexpr const char* marcaNumero = "#NUMERO#";
    static constexpr const char* marcaHora = "#HORA#";

    QByteArray carimbado()
    {
        const qint64 agora = QDateTime::currentSecsSinceEpoch();
        if (agora != m_segundo) {
            m_segundo = agora;
            m_hora = BrFormat::formatDateTime(QDateTime::fromSecsSinceEpoch(agora)).toLatin1();
        }
        QByteArray bytes = m_modeloCarimbado;
        return bytes.replace(marcaNumero, QByteArray::number(++m_carimbados)).replace(marcaHora, m_hora);
    }

    QString m_tipo;
    int m_dias;
    std::mt19937 m_rng;
    QByteArray m_novo;
    QByteArray m_modeloCarimbado;
    qint64 m_carimbados = 0;
    qint64 m_segundo = -1;
    QByteArray m_hora;
};

// Connected, greeted and logged in; false when any step fails.
bool preparaCliente(ClienteCarga& c, quint16 porta)
{
    c.defineDepartamento(depto);
    return c.conecta(porta) && c.saudacao() == "2" && c.pede(login()).startsWith("4|");
}

// One client thread with a blocking socket.
void cliente(quint16 porta, const QString& tipo, int segundos, int dias, unsigned semente, Medidas* m,
             std::atomic<bool>* pronto)
{
    ClienteCarga c;
    if (!preparaCliente(c, porta)) {
        m->falha("connect, greeting or login");
        return;
    }
    while (!pronto->load())
        std::this_thread::yield();
    Gerador gerador(tipo, dias, semente);
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < segundos * 1000) {
        const Gerador::Pedido p = gerador.proximo();
        QElapsedTimer t;
        t.start();
        const QByteArray r = c.pede(p.bytes);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!r.startsWith(p.esperado)) {
            m->falha(r.isEmpty() ? QByteArray("connection closed") : r);
            if (r.isEmpty())
                return;
            continue;
        }
        m->ms[p.nome].push_back(ms);
    }
}

// Many clients on one thread, driven by poll(): each still sends its next
// request only after the reply to the last, but the load costs the shared
// cores one thread's wake-ups instead of one per client.
void clientesEmLaco(std::vector<quint16> portas, const QString& tipo, int segundos, int dias, unsigned semente,
                    Medidas* m, std::atomic<bool>* pronto)
{
    struct Um {
        std::unique_ptr<ClienteCarga> c;
        Gerador gerador;
        Gerador::Pedido pedido;
        QElapsedTimer desde;
        bool vivo = true;
    };
    std::vector<Um> clientes;
    for (size_t i = 0; i < portas.size(); ++i) {
        auto c = std::make_unique<ClienteCarga>();
        if (!preparaCliente(*c, portas[i])) {
            m->falha("connect, greeting or login");
            continue;
        }
        clientes.push_back({std::move(c), Gerador(tipo, dias, semente + unsigned(i)), {}, {}});
    }
    std::vector<pollfd> fds(clientes.size());
    for (size_t i = 0; i < clientes.size(); ++i)
        fds[i] = {clientes[i].c->descritor(), POLLIN, 0};
    while (!pronto->load())
        std::this_thread::yield();
    const auto envia = [&](Um& u) {
        u.pedido = u.gerador.proximo();
        u.desde.start();
        if (!u.c->envia(u.pedido.bytes)) {
            m->falha("send");
            u.vivo = false;
        }
    };
    for (Um& u : clientes)
        envia(u);
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < segundos * 1000) {
        if (::poll(fds.data(), nfds_t(fds.size()), 100) <= 0)
            continue;
        for (size_t i = 0; i < fds.size(); ++i) {
            Um& u = clientes[i];
            if (!fds[i].revents || !u.vivo)
                continue;
            bool fechada = false;
            const QByteArray r = u.c->colhe(&fechada);
            if (!r.isEmpty()) {
                const double ms = double(u.desde.nsecsElapsed()) / 1e6;
                if (r.startsWith(u.pedido.esperado))
                    m->ms[u.pedido.nome].push_back(ms);
                else
                    m->falha(r);
                envia(u);
            } else if (fechada) {
                m->falha("connection closed");
                u.vivo = false;
            }
            if (!u.vivo)
                fds[i].fd = -1;
        }
    }
}

struct Figura {
    double porSegundo = 0;
    double p50 = 0;
    double p99 = 0;
};

// `lacos` 0: one thread per client; else that many poll loops share them.
std::map<QByteArray, Figura> fase(const std::vector<quint16>& portas, const QString& tipo, int n, int segundos,
                                  int dias, int lacos)
{
    const int linhas = lacos > 0 ? std::min(lacos, n) : n;
    std::vector<Medidas> medidas(static_cast<size_t>(linhas));
    std::vector<std::thread> threads;
    std::atomic<bool> pronto{false};
    if (lacos > 0) {
        std::vector<std::vector<quint16>> parte(static_cast<size_t>(linhas));
        for (int i = 0; i < n; ++i)
            parte[size_t(i % linhas)].push_back(portas[size_t(i) % portas.size()]);
        for (int l = 0; l < linhas; ++l)
            threads.emplace_back(clientesEmLaco, parte[size_t(l)], tipo, segundos, dias, unsigned(l * n + 1),
                                 &medidas[size_t(l)], &pronto);
    } else {
        for (int i = 0; i < n; ++i)
            threads.emplace_back(cliente, portas[size_t(i) % portas.size()], tipo, segundos, dias, unsigned(i + 1),
                                 &medidas[size_t(i)], &pronto);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200 + 5 * n)); // all logged in
    pronto = true;
    for (auto& t : threads)
        t.join();
    // The server takes a moment to see these connections closed; the next
    // phase's must not find the per-address slots still taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::map<QByteArray, std::vector<double>> juntas;
    long falhas = 0;
    QByteArray primeiraFalha;
    for (auto& m : medidas) {
        falhas += m.falhas;
        if (primeiraFalha.isEmpty())
            primeiraFalha = m.primeiraFalha;
        for (auto& [k, v] : m.ms)
            juntas[k].insert(juntas[k].end(), v.begin(), v.end());
    }
    size_t todas = 0;
    for (auto& [k, v] : juntas)
        todas += v.size();
    std::printf("%-7s N=%-3d total %8.0f req/s  falhas %ld\n", qPrintable(tipo), n, double(todas) / segundos, falhas);
    if (falhas > 0)
        std::printf("        first failure: %s\n", primeiraFalha.constData());
    std::map<QByteArray, Figura> figuras;
    for (auto& [k, v] : juntas) {
        Figura& f = figuras[k];
        f.porSegundo = double(v.size()) / segundos;
        f.p50 = percentil(v, 0.50);
        f.p99 = percentil(v, 0.99);
        std::printf("        %-7s %8.0f req/s  p50 %7.3f ms  p99 %7.3f ms  (%zu)\n", k.constData(), f.porSegundo, f.p50,
                    f.p99, v.size());
    }
    std::fflush(stdout);
    return figuras;
}

// One server process over the store; its port, or 0.
quint16 iniciaServidor(QProcess& servidor, const QString& programa, const QString& banco, const QString& arquivoLog)
{
    QFile::remove(arquivoLog);
    // The log goes to a file: a pipe nobody reads would fill up and stall the server.
    servidor.setStandardErrorFile(arquivoLog);
    servidor.setStandardOutputFile(QProcess::nullDevice());
    servidor.start(programa, {QStringLiteral("--db"), banco, QStringLiteral("--port"), QStringLiteral("0"),
                              QStringLiteral("--quiet")});
    const QRegularExpression escuta(QStringLiteral("escutando em [0-9.]+:(\\d+)"));
    QByteArray log;
    for (int tentativa = 0; tentativa < 400 && servidor.state() != QProcess::NotRunning; ++tentativa) {
        QThread::msleep(50);
        QFile f(arquivoLog);
        if (f.open(QIODevice::ReadOnly))
            log = f.readAll();
        const auto m = escuta.match(QString::fromUtf8(log));
        if (m.hasMatch())
            return quint16(m.captured(1).toUInt());
    }
    std::fprintf(stderr, "server did not start: %s\n", log.constData());
    return 0;
}

// Keeps every thread of these processes on the first allowed core, or
// (`umNucleo` false) gives them back all the cores they had. On one core a
// request wakes a thread on the core that sent it; across cores each
// wake-up of a halted virtual core costs tens of microseconds, which
// would hide the server's own cost in the one-client figures.
void fixaNucleo(const std::vector<qint64>& processos, bool umNucleo)
{
    static const cpu_set_t todos = [] {
        cpu_set_t c;
        sched_getaffinity(0, sizeof c, &c);
        return c;
    }();
    cpu_set_t alvo = todos;
    if (umNucleo) {
        CPU_ZERO(&alvo);
        for (int i = 0; i < CPU_SETSIZE; ++i) {
            if (CPU_ISSET(i, &todos)) {
                CPU_SET(i, &alvo);
                break;
            }
        }
    }
    for (const qint64 pid : processos) {
        const QDir tarefas(QStringLiteral("/proc/%1/task").arg(pid));
        for (const QString& tid : tarefas.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            sched_setaffinity(pid_t(tid.toLongLong()), sizeof alvo, &alvo);
    }
}

// The server's store layer alone (no network, no threads): the median of
// one day's search with its reply bytes built, as a reader thread runs it.
double buscaNoArmazem(const QString& banco, int dias, int segundos)
{
    ArmazemSql a(banco);
    std::mt19937 rng(7);
    std::vector<double> ms;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < segundos * 1000) {
        clsFiltroBusca f;
        f.dataInicial = f.dataFinal = primeiroDia.addDays(std::uniform_int_distribution<int>(0, dias - 1)(rng));
        QElapsedTimer uma;
        uma.start();
        int quantos = 0;
        const QByteArray r = QByteArray("13|") + a.buscaLancamentos(f, 1, 10001, &quantos);
        ms.push_back(double(uma.nsecsElapsed()) / 1e6);
    }
    return percentil(ms, 0.5);
}

struct Fase {
    QString tipo;
    int clientes = 1;
    bool umNucleo = false; // the server and the clients kept on one core

    QString nome() const
    {
        return QStringLiteral("%1 %2%3").arg(tipo).arg(clientes).arg(umNucleo ? QStringLiteral(" core") : QString());
    }
};

struct Rodada {
    QString armazem;
    int instancias = 0;
    FigurasMotor motor;
    double buscaArmazemMs = 0;
    std::map<QString, std::map<QByteArray, Figura>> fases; // "save 64" -> command -> figure
};

double razao(double a, double b)
{
    return b > 0 ? a / b : 0;
}

void resumo(const std::vector<Rodada>& rodadas)
{
    std::printf("\n== summary (server beside the raw engine, same run) ==\n");
    std::map<QString, double> umaInstancia;
    for (const Rodada& r : rodadas) {
        const auto pega = [&](const char* fase, const char* comando) {
            const auto f = r.fases.find(QString::fromLatin1(fase));
            if (f == r.fases.end())
                return Figura();
            const auto c = f->second.find(QByteArray(comando));
            return c == f->second.end() ? Figura() : c->second;
        };
        const Figura salva64 = pega("save 64", "save"), carimbada64 = pega("stamped 64", "stamped"),
                     busca1 = pega("search 1", "search"), vazia1 = pega("empty 1", "empty"),
                     busca1Nucleo = pega("search 1 core", "search"), vazia1Nucleo = pega("empty 1 core", "empty"),
                     busca64 = pega("search 64", "search"), login64 = pega("login 64", "login");
        if (r.instancias == 1)
            umaInstancia[r.armazem] = salva64.porSegundo;
        std::printf("%s, %d instance(s):\n", qPrintable(r.armazem), r.instancias);
        // Only the phases that ran.
        if (salva64.porSegundo > 0)
            std::printf("  durable saves/s at 64 clients  %9.0f   raw: %9.0f one commit each (x%.2f), %9.0f in one "
                        "transaction (x%.2f)\n",
                        salva64.porSegundo, r.motor.insercoesDuraveis,
                        razao(salva64.porSegundo, r.motor.insercoesDuraveis), r.motor.insercoesEmLote,
                        razao(salva64.porSegundo, r.motor.insercoesEmLote));
        if (carimbada64.porSegundo > 0)
            std::printf("  stamped saves/s at 64 clients  %9.0f   (as a client sends them: checked against a repeat)\n",
                        carimbada64.porSegundo);
        std::printf("  raw search: %.3f ms, ordered in SQL %.3f ms, %lld bytes per reply; the store layer's: %.3f ms "
                    "(x%.2f)\n",
                    r.motor.buscaMs, r.motor.buscaOrdenadaMs, static_cast<long long>(r.motor.bytesPorBusca),
                    r.buscaArmazemMs, razao(r.buscaArmazemMs, r.motor.buscaMs));
        const auto umCliente = [&](const char* como, const Figura& busca, const Figura& vazia) {
            if (busca.porSegundo > 0)
                std::printf("  one client's search p50, %-10s %7.3f ms: x%.2f the raw search, x%.2f ordered in SQL\n",
                            como, busca.p50, razao(busca.p50, r.motor.buscaMs),
                            razao(busca.p50, r.motor.buscaOrdenadaMs));
            if (vazia.porSegundo > 0)
                std::printf("  one client's empty day p50, %-10s %7.3f ms (the round trip and fixed cost)\n", como,
                            vazia.p50);
        };
        umCliente("two cores", busca1, vazia1);
        umCliente("one core", busca1Nucleo, vazia1Nucleo);
        if (busca64.porSegundo > 0)
            std::printf("  search at 64 clients           %9.0f/s  p50 %.3f ms  p99 %.3f ms\n", busca64.porSegundo,
                        busca64.p50, busca64.p99);
        if (login64.porSegundo > 0)
            std::printf("  login at 64 clients            p99 %.3f ms\n", login64.p99);
        if (r.instancias == 2 && salva64.porSegundo > 0 && umaInstancia[r.armazem] > 0)
            std::printf("  two instances' saves / one instance's: x%.2f\n",
                        razao(salva64.porSegundo, umaInstancia[r.armazem]));
    }
    std::fflush(stdout);
}

QByteArray conexaoLibpq(const QString& banco)
{
    QString erro;
    const EnderecoBanco e = *EnderecoBanco::le(banco, &erro);
    return QStringLiteral("host=%1 port=%2 dbname=%3%4")
        .arg(e.servidor)
        .arg(e.porta)
        .arg(e.nomeBanco, e.usuario.isEmpty() ? QString() : QStringLiteral(" user=") + e.usuario)
        .toUtf8();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    const QCommandLineOption segundosOp(QStringLiteral("seconds"), QStringLiteral("Seconds per phase."),
                                        QStringLiteral("s"), QStringLiteral("5"));
    const QCommandLineOption entradasOp(QStringLiteral("entries"), QStringLiteral("Entries in the store."),
                                        QStringLiteral("n"), QStringLiteral("100000"));
    const QCommandLineOption servidorOp(QStringLiteral("server"), QStringLiteral("tesouraria-server binary."),
                                        QStringLiteral("path"), QStringLiteral(TESOURARIA_SERVER_BIN));
    const QCommandLineOption dirOp(QStringLiteral("dir"),
                                   QStringLiteral("Folder for the SQLite store (default: a temporary one)."),
                                   QStringLiteral("path"));
    const QCommandLineOption armazensOp(QStringLiteral("stores"), QStringLiteral("sqlite, postgres or both."),
                                        QStringLiteral("list"), QStringLiteral("sqlite,postgres"));
    const QCommandLineOption pgOp(QStringLiteral("pg"),
                                  QStringLiteral("An empty PostgreSQL database (postgresql://USER@HOST:PORT/DB); "
                                                 "default: a cluster of its own in a temporary folder."),
                                  QStringLiteral("uri"));
    const QCommandLineOption fasesOp(QStringLiteral("full"), QStringLiteral("Every phase at 1, 8 and 64 clients."));
    const QCommandLineOption soOp(QStringLiteral("phases"),
                                  QStringLiteral("Only these phases, e.g. save:64,search:1 (to compare two builds)."),
                                  QStringLiteral("list"));
    const QCommandLineOption instanciasOp(QStringLiteral("instances"),
                                          QStringLiteral("Server instances: 1, 2 or both."), QStringLiteral("list"),
                                          QStringLiteral("1,2"));
    const QCommandLineOption lacosOp(
        QStringLiteral("client-loops"),
        QStringLiteral("Drive the clients from this many poll loops instead of one blocking thread each."),
        QStringLiteral("n"), QStringLiteral("0"));
    p.addOptions({segundosOp, entradasOp, servidorOp, dirOp, armazensOp, pgOp, fasesOp, soOp, instanciasOp, lacosOp});
    p.process(app);
    const int segundos = p.value(segundosOp).toInt();
    const int entradas = p.value(entradasOp).toInt();
    const int dias = std::max(1, entradas / porDia);
    const int lacos = std::max(0, p.value(lacosOp).toInt());
    Senhas::inicializa();
    QTemporaryDir tmp;
    const QString pasta = p.isSet(dirOp) ? p.value(dirOp) : tmp.path();

    std::vector<Fase> fases;
    if (p.isSet(soOp)) {
        for (const QString& f : p.value(soOp).split(u',')) {
            const QStringList partes = f.split(u':');
            if (partes.size() < 2 || partes.size() > 3 || partes[1].toInt() < 1 ||
                (partes.size() == 3 && partes[2] != QLatin1String("core"))) {
                std::fprintf(stderr, "bad phase: %s (want TYPE:CLIENTS or TYPE:CLIENTS:core)\n", qPrintable(f));
                return 1;
            }
            fases.push_back({partes[0], partes[1].toInt(), partes.size() == 3});
        }
    } else if (p.isSet(fasesOp)) {
        for (const char* tipo : {"save", "mix", "search", "login"})
            for (const int n : {1, 8, 64})
                fases.push_back({QString::fromLatin1(tipo), n, false});
    } else {
        const auto f = [](const char* tipo, int n, bool umNucleo = false) {
            return Fase{QString::fromLatin1(tipo), n, umNucleo};
        };
        fases = {f("save", 1),         f("save", 64),       f("stamped", 64), f("search", 1), f("empty", 1),
                 f("search", 1, true), f("empty", 1, true), f("search", 64),  f("mix", 64),   f("login", 64)};
    }

    std::unique_ptr<ClusterPostgres> cluster;
    std::vector<Rodada> rodadas;
    const QByteArray registroBruto = registro(0, 1, primeiroDia).toPipeString().toUtf8();
    for (const QString& armazem : p.value(armazensOp).split(u',')) {
        QString banco;
        if (armazem == QLatin1String("sqlite")) {
            banco = pasta + QStringLiteral("/carga.db");
            for (const char* fim : {"", "-wal", "-shm"})
                QFile::remove(banco + QString::fromLatin1(fim));
        } else if (armazem == QLatin1String("postgres")) {
            if (p.isSet(pgOp)) {
                banco = p.value(pgOp);
            } else {
                QString motivo;
                cluster = ClusterPostgres::novo(true, &motivo);
                if (!cluster) {
                    std::fprintf(stderr, "postgres skipped: %s\n", qPrintable(motivo));
                    continue;
                }
                banco = cluster->novoBanco();
            }
        } else {
            std::fprintf(stderr, "unknown store: %s\n", qPrintable(armazem));
            return 1;
        }
        QElapsedTimer t;
        t.start();
        semeia(banco, entradas);
        std::printf("\n#### %s: %d entries, %d per day, seeded in %.1f s\n", qPrintable(armazem), entradas, porDia,
                    double(t.elapsed()) / 1000);
        const FigurasMotor motor =
            armazem == QLatin1String("sqlite")
                ? MotorBruto::sqlite(banco, registroBruto, primeiroDia, dias, segundos)
                : MotorBruto::postgres(conexaoLibpq(banco), registroBruto, primeiroDia, dias, segundos);
        std::printf("raw engine: %.0f durable inserts/s, %.0f inserts/s in one transaction, search %.3f ms"
                    " (ordered in SQL: %.3f ms)\n",
                    motor.insercoesDuraveis, motor.insercoesEmLote, motor.buscaMs, motor.buscaOrdenadaMs);
        const double buscaArmazem = buscaNoArmazem(banco, dias, segundos);
        std::printf("store layer alone: search %.3f ms (x%.2f the raw engine)\n", buscaArmazem,
                    razao(buscaArmazem, motor.buscaMs));

        for (const QString& quantas : p.value(instanciasOp).split(u',')) {
            const int instancias = quantas.toInt();
            if (instancias < 1)
                continue;
            std::printf("--- %s, %d instance(s)\n", qPrintable(armazem), instancias);
            std::vector<std::unique_ptr<QProcess>> servidores;
            std::vector<quint16> portas;
            for (int i = 0; i < instancias; ++i) {
                servidores.push_back(std::make_unique<QProcess>());
                const quint16 porta = iniciaServidor(*servidores.back(), p.value(servidorOp), banco,
                                                     pasta + QStringLiteral("/server%1.log").arg(i));
                if (porta == 0)
                    return 1;
                portas.push_back(porta);
                ClienteCarga c;
                c.defineDepartamento(depto);
                QElapsedTimer frio;
                if (!c.conecta(porta) || c.saudacao() != "2")
                    return 1;
                frio.start();
                const bool ok = c.pede(login()).startsWith("4|");
                std::printf("first login (Argon2id, interactive cost): %.1f ms %s\n", double(frio.nsecsElapsed()) / 1e6,
                            ok ? "" : "FAILED");
            }
            Rodada r{armazem, instancias, motor, buscaArmazem, {}};
            std::vector<qint64> processos{qint64(::getpid())};
            for (const auto& s : servidores)
                processos.push_back(s->processId());
            for (const Fase& f : fases) {
                if (f.umNucleo)
                    std::printf("(server and clients on one core)\n");
                fixaNucleo(processos, f.umNucleo);
                r.fases[f.nome()] = fase(portas, f.tipo, f.clientes, segundos, dias, lacos);
                fixaNucleo(processos, false);
            }
            rodadas.push_back(r);
            for (auto& s : servidores) {
                s->terminate();
                s->waitForFinished(10000);
            }
        }
    }
    resumo(rodadas);
    return 0;
}
