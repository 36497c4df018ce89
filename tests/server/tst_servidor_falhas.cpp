/*
 * Runs the program's connection classes against a real test server, through ProxyFalhas, which
 * spoils replies in one chosen way per row. init seeds three entries, starts the server, puts the
 * proxy in front, points ConexaoServidor at the proxy and logs in. Each test therefore starts from
 * a live session with no box shown. Caixa::Gravador collects the message boxes the connection code
 * raises, and the tests check them by count and title. After each fault the test clears the proxy,
 * logs in again and checks that a search agrees with what the SQLite file holds.
 */
#include "connection/CanalConexao.h"
#include "connection/ConexaoServidor.h"
#include "protocol/ErroAplicacao.h"
#include "protocol/Windows1252.h"
#include "server/ArmazemSql.h"
#include "shell/core/CaixaMensagem.h"
#include "tests/server/ProxyFalhas.h"
#include "tests/server/ServidorDeTeste.h"
#include "tests/support/ConfiguracaoTeste.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// Registers the fault enum as a meta type so it can serve as a QTest data column.
Q_DECLARE_METATYPE(ProxyFalhas::Falha)

// The program's own connection code against the real server, through a
// proxy that spoils the replies: whatever goes wrong on the way, nothing
// crashes, nothing is stored twice or half, and each failure has its box.
class TesteServidorFalhas : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConfiguracaoTeste> m_config;
    std::unique_ptr<ServidorDeTeste> m_srv;
    std::unique_ptr<ProxyFalhas> m_proxy;
    std::unique_ptr<Caixa::Gravador> m_caixas;
    std::unique_ptr<ConexaoServidor> m_conexao;
    // The connection and the channel are both handed this timer, so both go by the same time-out
    // clock.
    QTimer m_timer;
    std::unique_ptr<CanalConexao> m_canal;

    // Given to the configuration as the connection time-out; it also sets the late reply's delay
    // and the bound on every wait.
    static constexpr int tempoLimiteSegundos = 3;

    // Sends protocol bytes, decoded from Windows-1252 into text, and hands back the reply only
    // when its code is among esperados. An empty result is what the fault rows take as a failed
    // request.
    std::optional<QString> pede(const QByteArray& pedido, const QList<qint32>& esperados)
    {
        return m_canal->requisita(Windows1252::decode(pedido), esperados);
    }
    bool entra()
    {
        // Command 3 logs in, and only a reply starting with code 4 counts as success.
        const auto r = pede("3|ana|senha-ana|0|", {4});
        return r && r->startsWith(QLatin1String("4|"));
    }
    QByteArray buscaTudo() const { return pedidoBusca(0, QString(), QDate(), QDate()); }
    // Command 6 saves a new entry and expects code 7; a save that reaches the store makes a fourth
    // entry.
    QByteArray salva() const { return pedido(6, lancamento(0, QStringLiteral("NOVO"), QDate(2025, 6, 1), 7)); }

    // Returns true only when the record reader throws ErroAplicacao, showing that a cut reply is
    // unreadable. A save's reply is read as one record and a search's as a list.
    static bool leituraRecusada(const QString& resposta, bool salvando)
    {
        try {
            if (salvando) {
                clsAgenda a;
                a.fromPipeStringWithCommand(resposta);
            } else {
                (void)clsAgenda::collectionFromPipeStringWithCommand(resposta);
            }
        } catch (const ErroAplicacao&) {
            return true;
        }
        return false;
    }

    // Counts entries straight from the SQLite file, bypassing the server, using the total that the
    // one-page search reports.
    int gravados()
    {
        ArmazemSql a(QStringLiteral("QSQLITE"), m_srv->banco());
        int quantos = 0;
        a.buscaLancamentos(clsFiltroBusca(), 1, 1000, &quantos);
        return quantos;
    }

private slots:
    void init()
    {
        m_config = std::make_unique<ConfiguracaoTeste>();
        m_config->define(QStringLiteral("Conexao/timeOutSegundos"), tempoLimiteSegundos);
        m_config->define(QStringLiteral("Conexao/keepAliveSegundos"), 0);
        m_srv = std::make_unique<ServidorDeTeste>();
        {
            ArmazemSql a(QStringLiteral("QSQLITE"), m_srv->banco());
            a.iniciaTransacao();
            // Three entries numbered by the store, valued 10, 20 and 30, form the baseline that
            // every later count is checked against.
            for (int i = 1; i <= 3; ++i) {
                clsAgenda r = lancamento(0, QStringLiteral("OFERTA %1").arg(i), QDate(2025, 5, i), 10 * i);
                LancamentoArmazenado l;
                l.numero = r.numeroFicha = a.reservaNumero(0);
                l.departamento = 1;
                l.data = r.Data;
                l.nome = r.nome;
                l.valor = r.Valor;
                l.texto = r.toPipeString();
                a.incluiLancamento(l);
            }
            a.confirmaTransacao();
        }
        QVERIFY(m_srv->inicia());
        m_proxy = std::make_unique<ProxyFalhas>(m_srv->porta());
        m_caixas = std::make_unique<Caixa::Gravador>();
        m_conexao = std::make_unique<ConexaoServidor>();
        // The connection dials the proxy's port, never the server's, so every fault lies between
        // the two.
        m_conexao->defineEndereco(QStringLiteral("127.0.0.1"), QString::number(m_proxy->porta()));
        m_conexao->defineTimerTimeOut(&m_timer);
        m_canal = std::make_unique<CanalConexao>(&m_timer);
        QVERIFY(entra());
        QCOMPARE(m_caixas->mostradas.size(), 0);
    }
    void cleanup()
    {
        // Tears down in the reverse of the order init built things.
        m_canal.reset();
        m_conexao.reset();
        m_caixas.reset();
        m_proxy.reset();
        m_srv.reset();
        m_config.reset();
    }

    // n is the fault's number: bytes before a cut or hang, or the delay in ms. bytes is the
    // substitute reply, chega says the reply arrives whole, and caixa is the expected box title,
    // with "*" meaning any and empty meaning none.
    void falha_data()
    {
        QTest::addColumn<ProxyFalhas::Falha>("falha");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("salvando"); // else searching
        QTest::addColumn<bool>("chega");    // the reply gets through whole
        QTest::addColumn<QString>("caixa"); // expected box; "*": any; empty: none
        using F = ProxyFalhas::Falha;
        QTest::newRow("server dies mid-reply")
            << F::CortaApos << qint64(40) << QByteArray() << true << false << QStringLiteral("*");
        QTest::newRow("reply in one-byte pieces")
            << F::UmByte << qint64(0) << QByteArray() << false << true << QString();
        QTest::newRow("save reply in one-byte pieces")
            << F::UmByte << qint64(0) << QByteArray() << true << true << QString();
        QTest::newRow("reply that never ends")
            << F::SemFim << qint64(0) << QByteArray() << false << false << QStringLiteral("*");
        QTest::newRow("unexpected code") << F::Troca << qint64(0) << QByteArray("99|x") << false << false
                                         << QStringLiteral("Comando Desconhecido");
        // The 3 s time-out plus 500 ms, so the reply arrives too late and Sem Resposta must be
        // shown.
        QTest::newRow("reply after the time-out") << F::Atraso << qint64(tempoLimiteSegundos * 1000 + 500)
                                                  << QByteArray() << true << false << QStringLiteral("Sem Resposta");
        QTest::newRow("hangs after a few bytes")
            << F::TravaApos << qint64(10) << QByteArray() << false << false << QStringLiteral("Sem Resposta");
        QTest::newRow("connection reset")
            << F::ReiniciaApos << qint64(0) << QByteArray() << true << false << QStringLiteral("*");
    }
    void falha()
    {
        QFETCH(ProxyFalhas::Falha, falha);
        QFETCH(qint64, n);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, salvando);
        QFETCH(bool, chega);
        QFETCH(QString, caixa);

        // Taken before the fault is set, as the whole reply that the one-byte search row must
        // match exactly.
        const auto referencia = pede(buscaTudo(), {13, 14});
        QVERIFY(referencia);
        m_proxy->defineFalha(falha, n, bytes);
        // A reply that never ends meets the size cap (lowered here) before the time-out.
        m_conexao->defineLimiteResposta(256 * 1024);
        QElapsedTimer t;
        t.start();
        const auto r = salvando ? pede(salva(), {7}) : pede(buscaTudo(), {13, 14});
        // The bound is 5 s, the 3 s time-out plus slack, so a wait that ignores its time-out fails
        // here.
        QVERIFY2(t.elapsed() < (tempoLimiteSegundos + 2) * 1000, "the wait outlived its time-out");
        // There are three outcomes. A whole reply comes with no box; a cut reply is handed on,
        // allowed only in rows whose caixa is "*", and the reader must refuse it; or there is no
        // reply and exactly one box.
        if (chega) {
            QVERIFY(r);
            if (!salvando)
                QCOMPARE(*r, *referencia);
            QCOMPARE(m_caixas->mostradas.size(), 0);
        } else if (r) {
            // A reply cut by a closed connection may be handed on: the
            // record reader must refuse it, so the caller shows its box.
            QVERIFY2(caixa == QLatin1String("*"), qPrintable(r->right(100)));
            QVERIFY2(leituraRecusada(*r, salvando), qPrintable(r->right(200)));
        } else {
            QCOMPARE(m_caixas->mostradas.size(), 1);
            if (caixa != QLatin1String("*"))
                QCOMPARE(m_caixas->mostradas[0].titulo, caixa);
        }

        // Back to a sound line: the program logs in again and finds the
        // store whole, the save kept once at most, and no stray bytes of
        // the spoiled reply read as the next one.
        m_proxy->defineFalha(ProxyFalhas::Falha::Nenhuma);
        m_conexao->EncerraConexaoNoServidor();
        // For the late-reply row this waits out the whole delay, so the late bytes have come and
        // gone before the new login; the other rows need only 50 ms.
        QTest::qWait(falha == ProxyFalhas::Falha::Atraso ? int(n) : 50);
        QVERIFY(entra());
        // Only code 13 is accepted now, since the store holds entries.
        const auto depois = pede(buscaTudo(), {13});
        QVERIFY(depois);
        const int registros = int(clsAgenda::collectionFromPipeStringWithCommand(*depois).size());
        // The reply must agree with the file itself, so a save cannot be reported one way and
        // stored another.
        QCOMPARE(registros, gravados());
        // There are 3 entries, or 4 when the row saved, so a save is never kept twice.
        QVERIFY(registros == 3 || (salvando && registros == 4));
        // When the save's reply arrived whole, the save must have been stored.
        if (salvando && chega)
            QCOMPARE(registros, 4);
    }

    void armazemRecusaGravacao()
    {
        // The store refuses writes (as a full or read-only disk would).
        const QString nome = QStringLiteral("operador");
        {
            // A second named connection to the same file adds a trigger that aborts every insert
            // into lancamentos with SQLite's full-disk message.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            db.setDatabaseName(m_srv->banco());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER disco_cheio BEFORE INSERT ON lancamentos"
                                          " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
        }
        // The inner scope has already dropped db and q, so no handle to the named connection is
        // alive when it is removed.
        QSqlDatabase::removeDatabase(nome);
        // The save must fail and raise exactly one box, titled Falha no Comando.
        QVERIFY(!pede(salva(), {7}));
        QCOMPARE(m_caixas->mostradas.size(), 1);
        QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Falha no Comando"));
        // Nothing half stored: no entry, no audit row, no number spent.
        QCOMPARE(gravados(), 3);
        ArmazemSql a(QStringLiteral("QSQLITE"), m_srv->banco());
        QVERIFY(a.auditoria(FiltroAuditoria()).isEmpty());
        // The connection goes on serving.
        QVERIFY(pede(buscaTudo(), {13}));
    }
};

// Runs the slots as a test program without a GUI application.
QTEST_GUILESS_MAIN(TesteServidorFalhas)
#include "tst_servidor_falhas.moc"
