// Load on tesouraria-server started as a child process over a store of
// --entries entries (default 100,000, about 100 per day). Phases:
//   mix:    N clients, each logging in, then 80% saves and 20% one-day
//           searches (about 100 matches) for --seconds;
//   save:   N clients doing only saves;
//   search: N clients doing only those searches;
//   login:  N clients logging in again and again (after a first login
//           that pays the full Argon2 cost).
// Prints requests/s and p50/p99 latency per command for N = 1, 8, 64.

#include "server/Administracao.h"
#include "server/ArmazemSql.h"
#include "bench/server_load/ClienteCarga.h"
#include "protocol/Windows1252.h"
#include "protocol/clsAgenda.h"
#include "protocol/clsFiltroBusca.h"

#include <QCommandLineParser>
#include <QCoreApplication>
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

namespace {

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
    ArmazemSql a(QStringLiteral("QSQLITE"), banco);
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

QByteArray busca(std::mt19937& rng, int dias)
{
    clsFiltroBusca f;
    const QDate dia = primeiroDia.addDays(std::uniform_int_distribution<int>(0, dias - 1)(rng));
    f.dataInicial = dia;
    f.dataFinal = dia;
    f.departamento.idDepartamento = 1;
    return Windows1252::encode(f.toPipeStringWithCommand(12));
}

// One client thread. `tipo`: "mix", "search" or "login".
void cliente(quint16 porta, const QString& tipo, int segundos, int dias, unsigned semente, Medidas* m,
             std::atomic<bool>* pronto)
{
    ClienteCarga c;
    if (!c.conecta(porta) || c.saudacao() != "2") {
        ++m->falhas;
        return;
    }
    c.defineDepartamento(depto);
    if (!c.pede(login()).startsWith("4|")) {
        ++m->falhas;
        return;
    }
    while (!pronto->load())
        std::this_thread::yield();
    std::mt19937 rng(semente);
    // Saved on a day outside the searched ones, so searches keep ~100 matches.
    const QByteArray novo = Windows1252::encode(registro(0, int(semente), QDate(2030, 1, 1)).toPipeStringWithCommand(6));
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < segundos * 1000) {
        QByteArray pedido, nome;
        QByteArray esperado;
        const bool salva = tipo == QLatin1String("save") ||
                           (tipo == QLatin1String("mix") && std::uniform_int_distribution<int>(0, 99)(rng) < 80);
        if (tipo == QLatin1String("login")) {
            pedido = login();
            nome = "login";
            esperado = "4|";
        } else if (salva) {
            pedido = novo;
            nome = "save";
            esperado = "7|";
        } else {
            pedido = busca(rng, dias);
            nome = "search";
            esperado = "13|";
        }
        QElapsedTimer t;
        t.start();
        const QByteArray r = c.pede(pedido);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!r.startsWith(esperado)) {
            ++m->falhas;
            if (r.isEmpty())
                return;
            continue;
        }
        m->ms[nome].push_back(ms);
    }
}

void fase(quint16 porta, const QString& tipo, int n, int segundos, int dias)
{
    std::vector<Medidas> medidas(static_cast<size_t>(n));
    std::vector<std::thread> threads;
    std::atomic<bool> pronto{false};
    for (int i = 0; i < n; ++i)
        threads.emplace_back(cliente, porta, tipo, segundos, dias, unsigned(i + 1), &medidas[size_t(i)], &pronto);
    std::this_thread::sleep_for(std::chrono::milliseconds(200 + 5 * n)); // all logged in
    pronto = true;
    for (auto& t : threads)
        t.join();
    std::map<QByteArray, std::vector<double>> juntas;
    long falhas = 0;
    for (auto& m : medidas) {
        falhas += m.falhas;
        for (auto& [k, v] : m.ms)
            juntas[k].insert(juntas[k].end(), v.begin(), v.end());
    }
    size_t todas = 0;
    for (auto& [k, v] : juntas)
        todas += v.size();
    std::printf("%-7s N=%-3d total %8.0f req/s  falhas %ld\n", qPrintable(tipo), n, double(todas) / segundos, falhas);
    for (auto& [k, v] : juntas) {
        const double p50 = percentil(v, 0.50), p99 = percentil(v, 0.99);
        std::printf("        %-7s %8.0f req/s  p50 %7.3f ms  p99 %7.3f ms  (%zu)\n", k.constData(),
                    double(v.size()) / segundos, p50, p99, v.size());
    }
    std::fflush(stdout);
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
    const QCommandLineOption dirOp(QStringLiteral("dir"), QStringLiteral("Folder for the store (default: a temporary one)."),
                                   QStringLiteral("path"));
    p.addOptions({segundosOp, entradasOp, servidorOp, dirOp});
    p.process(app);
    const int segundos = p.value(segundosOp).toInt();
    const int entradas = p.value(entradasOp).toInt();
    const int dias = std::max(1, entradas / porDia);

    Senhas::inicializa();
    QTemporaryDir tmp;
    const QString pasta = p.isSet(dirOp) ? p.value(dirOp) : tmp.path();
    const QString banco = pasta + QStringLiteral("/carga.db");
    QFile::remove(banco);
    QElapsedTimer t;
    t.start();
    semeia(banco, entradas);
    std::printf("store: %d entries, %d per day, seeded in %.1f s\n", entradas, porDia, double(t.elapsed()) / 1000);

    // The server's log goes to a file beside the store: a pipe nobody
    // reads would fill up and stall the server.
    const QString arquivoLog = pasta + QStringLiteral("/server.log");
    QFile::remove(arquivoLog);
    QProcess servidor;
    servidor.setStandardErrorFile(arquivoLog);
    servidor.setStandardOutputFile(QProcess::nullDevice());
    servidor.start(p.value(servidorOp), {QStringLiteral("--db"), banco, QStringLiteral("--port"), QStringLiteral("0"),
                                         QStringLiteral("--quiet")});
    quint16 porta = 0;
    QByteArray log;
    const QRegularExpression escuta(QStringLiteral("escutando em [0-9.]+:(\\d+)"));
    for (int tentativa = 0; porta == 0 && tentativa < 200 && servidor.state() != QProcess::NotRunning; ++tentativa) {
        QThread::msleep(50);
        QFile f(arquivoLog);
        if (f.open(QIODevice::ReadOnly))
            log = f.readAll();
        const auto m = escuta.match(QString::fromUtf8(log));
        if (m.hasMatch())
            porta = quint16(m.captured(1).toUInt());
    }
    if (porta == 0) {
        std::fprintf(stderr, "server did not start: %s\n", log.constData());
        return 1;
    }

    {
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
    for (const char* tipo : {"save", "mix", "search", "login"}) {
        for (const int n : {1, 8, 64})
            fase(porta, QString::fromLatin1(tipo), n, segundos, dias);
    }
    servidor.terminate();
    servidor.waitForFinished(10000);
    return 0;
}
