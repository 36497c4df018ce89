#include "protocol/Windows1252.h"
#include "server/ArmazemSql.h"
#include "tests/server/ServidorDeTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <atomic>

namespace
{

std::atomic<int> linhasDeLog{0};

void contaLinha(QtMsgType, const QMessageLogContext&, const QString&)
{
    ++linhasDeLog;
}

qint64 memoriaResidenteKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

const QHostAddress estranho(QStringLiteral("127.0.0.2"));

} // namespace

// The attacks a stranger on the network can make on the server, each with
// the budget the server must hold under it: a real user logs in and
// searches in time, the server's memory stays capped, and the attackers'
// connections do not outlive their deadlines.
class TesteServidorAtaques : public QObject
{
    Q_OBJECT

    enum Ataque {
        Silenciosas,
        SilenciosasDeMuitosEnderecos,
        KeepAlivesLentos,
        EnxurradaDeKeepAlives,
        RespostasNaoLidas,
        AdivinhacaoDeSenhas,
    };

    std::unique_ptr<ServidorDeTeste> m_srv;
    std::vector<std::unique_ptr<QTcpSocket>> m_atacantes;
    QtMessageHandler m_anterior = nullptr;

    static constexpr int maxConexoes = 48;
    static constexpr int maxPorEndereco = 24;
    static constexpr int maxSaida = 256 * 1024;

    QTcpSocket* abre(const QHostAddress& origem)
    {
        auto s = std::make_unique<QTcpSocket>();
        s->bind(origem);
        s->connectToHost(QHostAddress::LocalHost, m_srv->porta());
        m_atacantes.push_back(std::move(s));
        return m_atacantes.back().get();
    }

    int atacantesAbertos() const
    {
        return int(std::count_if(m_atacantes.begin(), m_atacantes.end(),
                                 [](const auto& s) { return s->state() != QAbstractSocket::UnconnectedState; }));
    }

    // Entries for searches with long replies, put in the store directly.
    void semeia(int quantos)
    {
        ArmazemSql a(m_srv->banco());
        a.iniciaTransacao();
        for (int i = 1; i <= quantos; ++i) {
            clsAgenda r = lancamento(i, QStringLiteral("OFERTA %1").arg(i), QDate(2025, 5, 1), 10);
            r.endereco = QString(200, u'x');
            LancamentoArmazenado l;
            l.numero = a.reservaNumero(0);
            r.numeroFicha = l.numero;
            l.departamento = 1;
            l.data = r.Data;
            l.nome = r.nome;
            l.valor = r.Valor;
            l.texto = r.toPipeString();
            a.incluiLancamento(l);
        }
        a.confirmaTransacao();
    }

    // A real user from another address: login and one search, in ms.
    qint64 usuarioLegitimo(qint64* msBusca = nullptr)
    {
        QElapsedTimer t;
        t.start();
        ClienteTeste c(m_srv->porta());
        if (!c.entra("carlos", "senha-carlos", ServidorDeTeste::centro))
            return -1;
        QElapsedTimer b;
        b.start();
        c.envia(pedidoBusca(0, QStringLiteral("NADA ASSIM"), QDate(), QDate()));
        if (c.resposta() != "14")
            return -1;
        if (msBusca)
            *msBusca = b.elapsed();
        return t.elapsed();
    }

private slots:
    void init()
    {
        m_srv = std::make_unique<ServidorDeTeste>();
        linhasDeLog = 0;
    }
    void cleanup()
    {
        if (m_anterior)
            qInstallMessageHandler(m_anterior);
        m_anterior = nullptr;
        m_atacantes.clear();
        m_srv.reset();
    }

    // A client on a slow line that keeps reading a long reply gets it all,
    // however long past the deadline for unread replies that takes.
    void leitorLentoRecebeTudo()
    {
        // A reply larger than the system's own socket buffers (4 MB at most
        // here), so that the server holds the rest.
        semeia(24000);
        QVERIFY(m_srv->inicia([](ConfiguracaoServidor& c) {
            c.maxSaidaPendente = 64 * 1024;
            c.prazoSaidaSegundos = 1;
        }));
        const QByteArray busca = pedidoBusca(0, QString(), QDate(), QDate());

        QTcpSocket s;
        s.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 8192);
        s.setReadBufferSize(256 * 1024);
        // The server runs in this thread: waits go through its event loop.
        s.connectToHost(QHostAddress::LocalHost, m_srv->porta());
        QVERIFY(QTest::qWaitFor([&] { return s.bytesAvailable() > 0; }, 2000));
        s.readAll(); // greeting
        s.write("3|ana|senha-ana|0|");
        QVERIFY(QTest::qWaitFor([&] { return s.bytesAvailable() > 0; }, 5000));
        QTest::qWait(100);
        QVERIFY(s.readAll().startsWith("4|"));
        s.write(busca);
        QTest::qWait(200);
        s.write("1"); // the client's keep-alive, read while the reply waits
        QByteArray lida;
        QElapsedTimer parado;
        parado.start();
        qint64 maiorPendente = 0;
        // About 2.5 MB a second: three seconds for the reply, the deadline one.
        while (parado.elapsed() < 3000 && s.state() == QAbstractSocket::ConnectedState) {
            QTest::qWait(100);
            maiorPendente = std::max(maiorPendente, m_srv->servidor()->saidaPendente());
            const QByteArray pedaco = s.read(256 * 1024);
            if (!pedaco.isEmpty())
                parado.restart();
            lida += pedaco;
        }
        lida += s.readAll();
        QVERIFY2(maiorPendente > 64 * 1024, qPrintable(QString::number(maiorPendente))); // the cap was passed
        QVERIFY(lida.size() > 6 * 1024 * 1024);
        // Every record came, the last one whole.
        QList<clsAgenda> registros;
        QVERIFY_THROWS_NO_EXCEPTION(registros = registrosDe(lida)); // a cut reply does not read
        QCOMPARE(registros.size(), 24000);
        QCOMPARE(registros.constLast().nome, QStringLiteral("OFERTA 24000"));
    }

    void ataque_data()
    {
        QTest::addColumn<int>("ataque");
        QTest::addColumn<int>("orcamentoMs"); // for the real user's login and search
        QTest::newRow("silent connections from one address") << int(Silenciosas) << 1000;
        QTest::newRow("silent connections from many addresses") << int(SilenciosasDeMuitosEnderecos) << 1000;
        QTest::newRow("keep-alive each 100 ms, no login") << int(KeepAlivesLentos) << 1000;
        QTest::newRow("keep-alive flood") << int(EnxurradaDeKeepAlives) << 1000;
        QTest::newRow("replies left unread") << int(RespostasNaoLidas) << 1000;
        QTest::newRow("password guessing crowd") << int(AdivinhacaoDeSenhas) << 1000;
    }
    void ataque()
    {
        QFETCH(int, ataque);
        QFETCH(int, orcamentoMs);
        if (ataque == RespostasNaoLidas)
            semeia(400);
        QVERIFY(m_srv->inicia([](ConfiguracaoServidor& c) {
            c.maxConexoes = maxConexoes;
            c.maxPorEndereco = maxPorEndereco;
            c.prazoLoginSegundos = 2;
            c.maxSaidaPendente = maxSaida;
            c.prazoSaidaSegundos = 2;
            c.registrarRequisicoes = true;
        }));
        m_anterior = qInstallMessageHandler(contaLinha);
        const qint64 memoriaAntes = memoriaResidenteKb();
        QTimer batidas;

        switch (Ataque(ataque)) {
        case Silenciosas:
            for (int i = 0; i < 3 * maxPorEndereco; ++i)
                abre(estranho);
            break;
        case SilenciosasDeMuitosEnderecos:
            for (int e = 2; e < 8; ++e) {
                for (int i = 0; i < 12; ++i)
                    abre(QHostAddress(QStringLiteral("127.0.0.%1").arg(e)));
            }
            break;
        case KeepAlivesLentos:
            for (int i = 0; i < maxPorEndereco; ++i)
                abre(estranho);
            batidas.setInterval(100);
            connect(&batidas, &QTimer::timeout, this, [this] {
                for (const auto& s : m_atacantes) {
                    if (s->state() == QAbstractSocket::ConnectedState)
                        s->write("1");
                }
            });
            batidas.start();
            break;
        case EnxurradaDeKeepAlives: {
            ClienteTeste ana(m_srv->porta(), estranho);
            QVERIFY(ana.entra("ana", "senha-ana", ServidorDeTeste::centro));
            QTcpSocket* s = abre(estranho);
            QVERIFY(s->waitForConnected(1000));
            // Logged in, so no deadline cuts it short.
            s->write("3|ana|senha-ana|0|");
            QTest::qWait(50);
            s->write(QByteArray(1024 * 1024, '1'));
            break;
        }
        case RespostasNaoLidas: {
            QTcpSocket* s = abre(estranho);
            // Takes a few bytes, then lets the system buffers fill.
            s->setReadBufferSize(4096);
            QVERIFY(s->waitForConnected(1000));
            s->write("3|ana|senha-ana|0|");
            QTest::qWait(50);
            for (int i = 0; i < 400; ++i)
                s->write(pedidoBusca(0, QString(), QDate(), QDate(), 1, QString::fromLatin1(ServidorDeTeste::centro)));
            break;
        }
        case AdivinhacaoDeSenhas:
            for (int i = 0; i < 20; ++i) {
                QTcpSocket* s = abre(estranho);
                // Each answer brings the next guess.
                connect(s, &QTcpSocket::readyRead, s, [s, i] {
                    s->readAll();
                    s->write("3|ana|chute" + QByteArray::number(i) + "|0|");
                });
            }
            break;
        }
        QTest::qWait(100); // the attack is under way

        qint64 msBusca = 0;
        const qint64 ms = usuarioLegitimo(&msBusca);
        QVERIFY2(ms >= 0, "the real user did not get in");
        QVERIFY2(ms < orcamentoMs, qPrintable(QStringLiteral("login and search took %1 ms").arg(ms)));
        QVERIFY(m_srv->servidor()->conexoes() <= maxConexoes);

        switch (Ataque(ataque)) {
        case Silenciosas:
        case SilenciosasDeMuitosEnderecos:
        case KeepAlivesLentos:
            // Nobody logged in: the deadline closes them all, keep-alives or not.
            QTRY_COMPARE_WITH_TIMEOUT(atacantesAbertos(), 0, 4000);
            QVERIFY(linhasDeLog < 1000);
            break;
        case EnxurradaDeKeepAlives:
            QVERIFY2(msBusca < 50, qPrintable(QStringLiteral("search took %1 ms").arg(msBusca)));
            QTest::qWait(500);
            // Lines for connections and requests, none for each keep-alive.
            QVERIFY2(linhasDeLog < 50, qPrintable(QString::number(linhasDeLog)));
            break;
        case RespostasNaoLidas: {
            qint64 maior = 0;
            QElapsedTimer t;
            t.start();
            // The attacker, reading nothing, would not notice the close: the
            // server's count tells.
            while (m_srv->servidor()->conexoes() > 0 && t.elapsed() < 5000) {
                maior = std::max(maior, m_srv->servidor()->saidaPendente());
                QTest::qWait(20);
            }
            QCOMPARE(m_srv->servidor()->conexoes(), 0); // closed for not reading
            // One reply may pass the cap; no further request is read then.
            QVERIFY2(maior < maxSaida + 512 * 1024, qPrintable(QString::number(maior)));
            QVERIFY2(memoriaResidenteKb() - memoriaAntes < 64 * 1024,
                     qPrintable(QStringLiteral("%1 kB").arg(memoriaResidenteKb() - memoriaAntes)));
            break;
        }
        case AdivinhacaoDeSenhas: {
            QTest::qWait(1000);
            m_atacantes.clear();
            m_srv->para();
            ArmazemSql a(m_srv->banco());
            const QList<EntradaAuditoria> falhas =
                a.auditoria(FiltroAuditoria{std::nullopt, QStringLiteral("ana"), {}, {}});
            // Only a few guesses reach the password check; the rest wait out
            // the back-off and are refused unchecked.
            QVERIFY(!falhas.isEmpty());
            QVERIFY2(falhas.size() <= 10, qPrintable(QString::number(falhas.size())));
            for (const EntradaAuditoria& e : falhas) {
                QCOMPARE(e.comando, 3);
                QCOMPARE(e.endereco, estranho.toString());
            }
            break;
        }
        }
    }
};

QTEST_GUILESS_MAIN(TesteServidorAtaques)
#include "tst_servidor_ataques.moc"
