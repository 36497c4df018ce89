/*
 * A Qt Test suite that drives Administracao, ArmazemSql, CadeiaAuditoria and FilaArmazem directly,
 * with no server. Each test runs on a fresh store that init() creates holding only department 1.
 * The backend follows ServidorDeTeste::comPostgres(): initTestCase skips the whole suite when
 * PostgreSQL is asked for but cannot start, and cleanupTestCase stops the shared cluster. Tamper
 * tests edit rows through comoIntruso, a second raw connection that lifts the audit table's
 * triggers around the edit. Tests bound to one backend skip themselves on the other.
 */
#include "server/Administracao.h"
#include "server/ArmazemSql.h"
#include "server/CadeiaAuditoria.h"
#include "server/ConfiguracaoServidor.h"
#include "server/EsquemaArmazem.h"
#include "server/FilaArmazem.h"
#include "tests/server/ClusterPostgres.h"
#include "tests/server/ServidorDeTeste.h"
#include "tests/support/PaginaDanificada.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

// Registered so FiltroAuditoria can be a QTest data column.
Q_DECLARE_METATYPE(FiltroAuditoria)

// The administration commands: checks on names and passwords, listings,
// the demo setup, the audit listing's filters and the audit chain, on a
// SQLite file or (TESOURARIA_TESTE_ARMAZEM=postgres) a PostgreSQL database.
class TesteAdministracao : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The address of the current test's store, as ArmazemSql and abreDireto take it.
    QString m_banco;
    // Rebuilt by init() and released by cleanup(), so no connection outlives a test.
    std::unique_ptr<ArmazemSql> m_armazem;

    // A new, empty store: a file in the temporary folder or a database of
    // the program's cluster.
    QString novoBanco(const QString& arquivo)
    {
        // On PostgreSQL `arquivo` plays no part, since each call gives another database of the
        // shared cluster. On SQLite the old file is removed, so a name used before starts empty.
        QString motivo;
        if (ServidorDeTeste::comPostgres())
            return ClusterPostgres::doPrograma(&motivo)->novoBanco();
        QFile::remove(m_dir.filePath(arquivo));
        return m_dir.filePath(arquivo);
    }

    // Runs `f` with the audit table's protections lifted, as someone
    // with SQL access to the database would, and puts them back.
    void comoIntruso(const std::function<void(QSqlQuery&)>& f)
    {
        // The inner block ends every copy of the connection and query before removeDatabase, which
        // Qt needs in order to drop the connection.
        const QString nome = QStringLiteral("intruso");
        {
            QSqlDatabase db = ServidorDeTeste::abreDireto(m_banco, nome);
            QVERIFY(db.isOpen());
            QSqlQuery q(db);
            const bool pg = ServidorDeTeste::comPostgres();
            // PostgreSQL can switch the table's user triggers off and on. SQLite cannot, so both
            // triggers are dropped and then recreated below, under the same names, as triggers
            // that abort any UPDATE or DELETE.
            if (pg) {
                QVERIFY(q.exec(QStringLiteral("ALTER TABLE auditoria DISABLE TRIGGER USER")));
            } else {
                QVERIFY(q.exec(QStringLiteral("DROP TRIGGER auditoria_sem_alteracao")));
                QVERIFY(q.exec(QStringLiteral("DROP TRIGGER auditoria_sem_exclusao")));
            }
            f(q);
            if (pg) {
                QVERIFY(q.exec(QStringLiteral("ALTER TABLE auditoria ENABLE TRIGGER USER")));
            } else {
                QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER auditoria_sem_alteracao BEFORE UPDATE ON auditoria"
                                              " BEGIN SELECT RAISE(ABORT, 'x'); END")));
                QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER auditoria_sem_exclusao BEFORE DELETE ON auditoria"
                                              " BEGIN SELECT RAISE(ABORT, 'x'); END")));
            }
        }
        QSqlDatabase::removeDatabase(nome);
    }

private slots:
    void initTestCase()
    {
        // Senhas must be ready before any password is hashed; a QSKIP here skips every test of the
        // suite.
        QVERIFY(Senhas::inicializa());
        if (const QString motivo = ServidorDeTeste::armazemIndisponivel(); !motivo.isEmpty())
            QSKIP(qPrintable(motivo));
    }
    void cleanupTestCase() { ServidorDeTeste::encerraArmazens(); }
    // Every test starts from a new schema holding only department 1, "SETOR CENTRAL", which the
    // users and audit rows below refer to.
    void init()
    {
        m_banco = novoBanco(QStringLiteral("a.db"));
        m_armazem = std::make_unique<ArmazemSql>(m_banco);
        m_armazem->criaEsquema();
        QCOMPARE(Administracao::incluiDepartamento(*m_armazem, 1, QStringLiteral("SETOR CENTRAL")), QString());
    }
    void cleanup() { m_armazem.reset(); }

    void departamentoRecusado_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("nome");
        QTest::newRow("zero") << 0 << QStringLiteral("X");
        QTest::newRow("existing") << 1 << QStringLiteral("OUTRO");
        QTest::newRow("empty name") << 2 << QStringLiteral("  ");
        QTest::newRow("separator") << 2 << QStringLiteral("A|B");
        QTest::newRow("record separator") << 2 << QStringLiteral("A@@@B");
        QTest::newRow("ends in @") << 2 << QStringLiteral("SETOR@");
        QTest::newRow("not Windows-1252") << 2 << QStringLiteral("SETOR \u4e2d");
        QTest::newRow("too long") << 2 << QString(300, u'A');
    }
    // Each refused name or id must leave department 1 as the only one.
    void departamentoRecusado()
    {
        QFETCH(int, id);
        QFETCH(QString, nome);
        QVERIFY(!Administracao::incluiDepartamento(*m_armazem, id, nome).isEmpty());
        QCOMPARE(m_armazem->departamentos().size(), 1);
    }

    void usuarioRecusado_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("depto");
        QTest::addColumn<QString>("senha");
        QTest::newRow("no department") << QStringLiteral("ana") << 9 << QStringLiteral("s");
        QTest::newRow("empty password") << QStringLiteral("ana") << 1 << QString();
        QTest::newRow("password with separator") << QStringLiteral("ana") << 1 << QStringLiteral("a|b");
        QTest::newRow("password the client cannot send") << QStringLiteral("ana") << 1 << QStringLiteral("\u4e2d");
        QTest::newRow("name with separator") << QStringLiteral("a|na") << 1 << QStringLiteral("s");
        QTest::newRow("empty name") << QString() << 1 << QStringLiteral("s");
        QTest::newRow("blank around name") << QStringLiteral(" ana") << 1 << QStringLiteral("s");
    }
    // Each refusal must leave no user at all, so nothing is half written.
    void usuarioRecusado()
    {
        QFETCH(QString, nome);
        QFETCH(int, depto);
        QFETCH(QString, senha);
        QVERIFY(!Administracao::incluiUsuario(*m_armazem, nome, depto, senha, Senhas::Custo::Minimo).isEmpty());
        QVERIFY(m_armazem->usuarios().isEmpty());
    }

    // A repeated name is refused, and so is a name that differs only in letter case, with a
    // message about capitals. A password change is checked through Senhas::confere on the stored
    // hash, and an unknown user is refused.
    void usuarioESenha()
    {
        QCOMPARE(Administracao::incluiUsuario(*m_armazem, QStringLiteral("ana"), 1, QStringLiteral("um"),
                                              Senhas::Custo::Minimo),
                 QString());
        QVERIFY(!Administracao::incluiUsuario(*m_armazem, QStringLiteral("ana"), 1, QStringLiteral("dois"),
                                              Senhas::Custo::Minimo)
                     .isEmpty()); // already there
        const QString soNaCaixa = Administracao::incluiUsuario(*m_armazem, QStringLiteral("Ana"), 1,
                                                               QStringLiteral("tres"), Senhas::Custo::Minimo);
        QVERIFY2(soNaCaixa.contains(QStringLiteral("maiúsculas")), qPrintable(soNaCaixa));
        QCOMPARE(m_armazem->usuarios().size(), 1);
        const QByteArray antes = m_armazem->usuario(QStringLiteral("ana"))->hashSenha;
        QVERIFY(Senhas::confere(antes, QStringLiteral("um")));
        QCOMPARE(Administracao::alteraSenha(*m_armazem, QStringLiteral("ana"), QStringLiteral("dois"),
                                            Senhas::Custo::Minimo),
                 QString());
        const QByteArray depois = m_armazem->usuario(QStringLiteral("ana"))->hashSenha;
        QVERIFY(!Senhas::confere(depois, QStringLiteral("um")));
        QVERIFY(Senhas::confere(depois, QStringLiteral("dois")));
        QVERIFY(
            !Administracao::alteraSenha(*m_armazem, QStringLiteral("zé"), QStringLiteral("x"), Senhas::Custo::Minimo)
                 .isEmpty());

        QString texto;
        QTextStream saida(&texto);
        QCOMPARE(Administracao::listaUsuarios(*m_armazem, saida), QString());
        saida.flush();
        // The listing is tab-separated: name, department id and department name, one line per
        // user, with nothing of the hash.
        QCOMPARE(texto, QStringLiteral("ana\t1\tSETOR CENTRAL\n"));
        QVERIFY(!texto.contains(QLatin1String("argon")));
    }

    void demo()
    {
        ConfiguracaoServidor c;
        c.custoSenha = QStringLiteral("minimo");
        c.demoDepartamento = 7;
        c.demoNomeDepartamento = QStringLiteral("SETOR DEMO");
        c.demoUsuario = QStringLiteral("demo");
        // With no demo password set, neither department 7 nor the user may be created.
        QVERIFY(!Administracao::preparaDemo(*m_armazem, c).isEmpty()); // no password set: refused
        QVERIFY(!m_armazem->usuario(QStringLiteral("demo")));
        QVERIFY(!m_armazem->departamento(7)); // nothing half done
        c.demoSenha = QStringLiteral("segredo");
        QCOMPARE(Administracao::preparaDemo(*m_armazem, c), QString());
        const auto u = m_armazem->usuario(QStringLiteral("demo"));
        QVERIFY(u);
        QCOMPARE(u->departamento.idDepartamento, 7);
        QVERIFY(Senhas::confere(u->hashSenha, QStringLiteral("segredo")));
        // Running it again changes nothing.
        c.demoSenha = QStringLiteral("outra");
        // A second run finds the demo user and keeps its first hash, whatever password is now set.
        QCOMPARE(Administracao::preparaDemo(*m_armazem, c), QString());
        QVERIFY(Senhas::confere(m_armazem->usuario(QStringLiteral("demo"))->hashSenha, QStringLiteral("segredo")));
    }

    void demoDaPastaDeDados()
    {
        ConfiguracaoServidor c;
        c.custoSenha = QStringLiteral("minimo");
        c.demoSenha = QStringLiteral("segredo");
        // The demo data is read from the folder named by TESOURARIA_TEST_DATA.
        c.demoDados = qEnvironmentVariable("TESOURARIA_TEST_DATA");
        // The store of an older demo names sector 1 otherwise: refused, untouched.
        const QString erro = Administracao::preparaDemo(*m_armazem, c);
        QVERIFY2(erro.contains(QStringLiteral("SETOR CENTRAL")), qPrintable(erro));
        QVERIFY(!m_armazem->usuario(QStringLiteral("ana")));

        // The store is released and its file removed, so the SQLite store opened next starts
        // empty, whatever backend the suite runs on.
        cleanup();
        QFile::remove(m_dir.filePath(QStringLiteral("a.db")));
        m_armazem = std::make_unique<ArmazemSql>(QStringLiteral("QSQLITE"), m_dir.filePath(QStringLiteral("a.db")));
        m_armazem->criaEsquema();
        QCOMPARE(Administracao::preparaDemo(*m_armazem, c), QString());
        const auto ana = m_armazem->usuario(QStringLiteral("ana"));
        QVERIFY(ana);
        QCOMPARE(ana->departamento.dsDepartamento, QStringLiteral("SETOR 1 - CENTRO"));
        // Entries are looked up by department and number: 1342 exists only under department 2.
        QVERIFY(m_armazem->lancamento(1, 1001)); // a local copy of sector 1
        QVERIFY(m_armazem->lancamento(2, 1342)); // and one of sector 2, in its own sector
        QVERIFY(!m_armazem->lancamento(1, 1342));
        QVERIFY(m_armazem->lancamento(1, 2001));     // a member file
        QCOMPARE(m_armazem->reservaNumero(0), 2013); // new entries come after the demo's

        // Once filled, the store keeps what its users changed.
        m_armazem->excluiLancamento(1, 1001);
        // The second run still succeeds, but it does not bring entry 1001 back.
        QCOMPARE(Administracao::preparaDemo(*m_armazem, c), QString());
        QVERIFY(!m_armazem->lancamento(1, 1001));
    }

    // The three rows written below get ids 1 to 3, at noon on 1, 2 and 3 March 2025: ana on entry
    // 5, bia on entry 6, and ana again on entry 5. The "one day" row has the same date at both
    // ends and still finds row 1, so the end date takes in its whole day.
    void listaAuditoria_data()
    {
        QTest::addColumn<FiltroAuditoria>("filtro");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("all") << FiltroAuditoria{} << QList<qint64>{1, 2, 3};
        QTest::newRow("by entry") << FiltroAuditoria{5, QString(), QDate(), QDate()} << QList<qint64>{1, 3};
        QTest::newRow("by user") << FiltroAuditoria{std::nullopt, QStringLiteral("bia"), QDate(), QDate()}
                                 << QList<qint64>{2};
        QTest::newRow("by dates") << FiltroAuditoria{std::nullopt, QString(), QDate(2025, 3, 2), QDate(2025, 3, 3)}
                                  << QList<qint64>{2, 3};
        QTest::newRow("one day") << FiltroAuditoria{std::nullopt, QString(), QDate(2025, 3, 1), QDate(2025, 3, 1)}
                                 << QList<qint64>{1};
    }
    void listaAuditoria()
    {
        QFETCH(FiltroAuditoria, filtro);
        QFETCH(QList<qint64>, ids);
        const auto em = [](int dia) { return QDateTime(QDate(2025, 3, dia), QTime(12, 0)); };
        m_armazem->registraAuditoria(
            {0, em(1), QStringLiteral("ana"), 1, 6, 5, QString(), QStringLiteral("5|a"), {}, {}});
        m_armazem->registraAuditoria(
            {0, em(2), QStringLiteral("bia"), 1, 6, 6, QString(), QStringLiteral("6|b"), {}, {}});
        m_armazem->registraAuditoria(
            {0, em(3), QStringLiteral("ana"), 1, 10, 5, QStringLiteral("5|a"), QString(), {}, {}});
        QList<qint64> achados;
        for (const EntradaAuditoria& e : m_armazem->auditoria(filtro))
            achados << e.id;
        // The store returns the rows in id order, which is the order the lists expect.
        QCOMPARE(achados, ids);

        QString texto;
        QTextStream saida(&texto);
        QCOMPARE(Administracao::listaAuditoria(*m_armazem, filtro, saida), QString());
        saida.flush();
        // The listing shows one '#' per row, so counting them counts the rows listed.
        QCOMPARE(texto.count(u'#'), ids.size());
    }

    void listagensEscapadas()
    {
        // A user's text that tries to forge a listing line and to send
        // codes to the operator's terminal.
        const QString forjado = QStringLiteral("5|a\n#99 01/01/2025 usuario=admin\x1b[2J\r\u009b\\n");
        m_armazem->registraAuditoria(
            {0, QDateTime::currentDateTimeUtc(), QStringLiteral("ana\tx"), 1, 6, 5, QString(), forjado, {}, {}});
        QString texto;
        QTextStream saida(&texto);
        QCOMPARE(Administracao::listaAuditoria(*m_armazem, FiltroAuditoria(), saida), QString());
        saida.flush();
        QCOMPARE(texto.count(u'\n'), 3); // the three lines of one row, no more
        QCOMPARE(texto.count(u'#'), 2);  // the row's own and the escaped one inside its text
        QVERIFY(!texto.contains(QChar(0x1b)) && !texto.contains(u'\r') && !texto.contains(QChar(0x9b)));
        QVERIFY(texto.contains(QLatin1String("usuario=ana\\tx")));
        // Newline, carriage return and tab are shown as \n, \r and \t, other control characters as
        // \x{hex}, and a backslash is doubled. The user's literal "\n" therefore becomes "\\n" and
        // cannot pass for an escaped newline.
        QVERIFY(texto.contains(QLatin1String("5|a\\n#99 01/01/2025 usuario=admin\\x{1b}[2J\\r\\x{9b}\\\\n")));
        // Only what is shown is escaped; the stored text stays as it was.
        QCOMPARE(m_armazem->auditoria(FiltroAuditoria()).value(0).depois, forjado);
    }

    // `quebra` is the id of the first row the check must name as broken. Deleting row 2 breaks row
    // 3, whose link no longer follows row 1's. In REBUILD, row 1 is changed and every link
    // recomputed without the key, while the rows were written under it, so row 1 fails.
    void auditoriaAdulterada_data()
    {
        QTest::addColumn<QString>("adulteracao");
        QTest::addColumn<qint64>("quebra"); // 0: none
        QTest::addColumn<bool>("comChave");
        QTest::newRow("intact") << QString() << qint64(0) << false;
        QTest::newRow("intact, with a key") << QString() << qint64(0) << true;
        QTest::newRow("who deleted changed")
            << QStringLiteral("UPDATE auditoria SET usuario = 'bia' WHERE id = 3") << qint64(3) << false;
        QTest::newRow("record text changed")
            << QStringLiteral("UPDATE auditoria SET antes = '5|b' WHERE id = 2") << qint64(2) << false;
        QTest::newRow("row removed") << QStringLiteral("DELETE FROM auditoria WHERE id = 2") << qint64(3) << false;
        QTest::newRow("link blanked") << QStringLiteral("UPDATE auditoria SET elo = '' WHERE id = 1") << qint64(1)
                                      << false;
        QTest::newRow("row changed and its links rebuilt without the key")
            << QStringLiteral("REBUILD") << qint64(1) << true;
    }
    void auditoriaAdulterada()
    {
        QFETCH(QString, adulteracao);
        QFETCH(qint64, quebra);
        QFETCH(bool, comChave);
        // An empty key when the row has none: the chain is then kept without a key.
        const QByteArray chave = comChave ? QByteArray(32, 'k') : QByteArray();
        m_armazem->defineChaveAuditoria(chave);
        const auto em = [](int dia) { return QDateTime(QDate(2025, 3, dia), QTime(12, 0), Qt::UTC); };
        m_armazem->registraAuditoria(
            {0, em(1), QStringLiteral("ana"), 1, 6, 5, QString(), QStringLiteral("5|a"), {}, {}});
        m_armazem->registraAuditoria(
            {0, em(2), QStringLiteral("ana"), 1, 6, 5, QStringLiteral("5|a"), QStringLiteral("5|b"), {}, {}});
        m_armazem->registraAuditoria(
            {0, em(3), QStringLiteral("ana"), 1, 10, 5, QStringLiteral("5|b"), QString(), {}, {}});
        m_armazem->registraAuditoria(
            {0, em(4), QStringLiteral("ana"), 1, 6, 6, QString(), QStringLiteral("6|c"), {}, {}});
        if (!adulteracao.isEmpty()) {
            // The triggers lifted, rows edited, the triggers put back.
            comoIntruso([&](QSqlQuery& q) {
                // Reads the rows through a second store that has no key, recomputes each link from
                // the one before it, starting from empty, and writes it back. This is all that can
                // be done without the key.
                if (adulteracao == QLatin1String("REBUILD")) {
                    QVERIFY(q.exec(QStringLiteral("UPDATE auditoria SET usuario = 'bia' WHERE id = 1")));
                    ArmazemSql semChave(m_banco);
                    QByteArray anterior;
                    for (EntradaAuditoria e : semChave.auditoria(FiltroAuditoria())) {
                        anterior = CadeiaAuditoria::elo(QByteArray(), anterior, e);
                        QVERIFY(q.exec(QStringLiteral("UPDATE auditoria SET elo = '%1' WHERE id = %2")
                                           .arg(QString::fromLatin1(anterior))
                                           .arg(e.id)));
                    }
                } else {
                    QVERIFY2(q.exec(adulteracao), qPrintable(adulteracao));
                }
            });
        }
        QString texto;
        QTextStream saida(&texto);
        // The check uses the same key the rows were written with. An intact trail reports its row
        // count; a broken one names the first broken row as "#id ".
        const QString erro = Administracao::verificaAuditoria(*m_armazem, chave, saida);
        if (quebra == 0) {
            QCOMPARE(erro, QString());
            saida.flush();
            QVERIFY(texto.contains(QLatin1String("4 linhas")));
        } else {
            QVERIFY2(erro.contains(QStringLiteral("#%1 ").arg(quebra)), qPrintable(erro));
        }
    }

    // A damaged page halfway through the trail is a failure, never a
    // shorter trail called intact.
    void auditoriaDanificadaNaoEIntegra()
    {
        if (ServidorDeTeste::comPostgres())
            QSKIP("páginas de um arquivo SQLite");
        // 200 rows of 400-character text spread the table over many SQLite pages, so there is a
        // middle page to damage.
        const QDateTime momento(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
        for (int i = 1; i <= 200; ++i)
            m_armazem->registraAuditoria(
                {0, momento, QStringLiteral("ana"), 1, 6, i, QString(), QString(400, u'x'), {}, {}});
        // The store is released before the file is damaged, so no open connection holds its pages.
        m_armazem.reset();
        const QString dano = danificaPaginaDoMeio(m_banco, QStringLiteral("auditoria"));
        QVERIFY2(dano.isEmpty(), qPrintable(dano));

        m_armazem = std::make_unique<ArmazemSql>(m_banco);
        QString texto;
        QTextStream saida(&texto);
        const QString erro = Administracao::verificaAuditoria(*m_armazem, {}, saida);
        saida.flush();
        QVERIFY2(erro.contains(QStringLiteral("danificado")), qPrintable(erro + texto));
        // Nothing may be printed: no listing of the rows read before the damage.
        QVERIFY(texto.isEmpty());
    }

    // The stored and hashed moment is written by hand; it must stay the
    // text Qt writes, or rows stored before would no longer verify.
    void momentoComoOQtEscreve_data()
    {
        QTest::addColumn<QDateTime>("momento");
        QTest::newRow("UTC") << QDateTime(QDate(2026, 12, 15), QTime(22, 45, 1, 7), Qt::UTC);
        QTest::newRow("local time") << QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 678), Qt::LocalTime);
        QTest::newRow("offset") << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::OffsetFromUTC, -3 * 3600);
        QTest::newRow("year 1") << QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("year 12345") << QDateTime(QDate(12345, 6, 7), QTime(8, 9, 10, 11), Qt::UTC);
        QTest::newRow("invalid") << QDateTime();
    }
    void momentoComoOQtEscreve()
    {
        QFETCH(QDateTime, momento);
        // For every row, including an invalid moment and years 1 and 12345, the hand-written text
        // must match Qt's UTC ISO form with milliseconds.
        QCOMPARE(CadeiaAuditoria::textoMomento(momento), momento.toUTC().toString(Qt::ISODateWithMs).toUtf8());
    }

    // A search answers by number, whatever order the dates are in; with
    // more matches than the limit, the first ones by number.
    void buscaPorNumero_data()
    {
        QTest::addColumn<int>("limite");
        QTest::addColumn<QList<qint32>>("numeros");
        QTest::newRow("all") << 10 << QList<qint32>{1, 2, 3, 4, 5};
        QTest::newRow("limit reached") << 3 << QList<qint32>{1, 2, 3};
    }
    void buscaPorNumero()
    {
        QFETCH(int, limite);
        QFETCH(QList<qint32>, numeros);
        // Five saves under fresh numbers (third argument 0) in one transaction; number 1 falls on
        // 9 June and number 5 on 5 June, all inside the filter's month.
        m_armazem->iniciaTransacao();
        for (int i = 1; i <= 5; ++i) {
            LancamentoArmazenado l;
            l.departamento = 1;
            l.data = QDate(2025, 6, 10).addDays(-i); // later numbers, earlier days
            l.nome = QStringLiteral("Oferta");
            m_armazem->incluiComNovoNumero(l, QStringLiteral("|Oferta %1|Ç").arg(i), 0);
            QCOMPARE(l.numero, i);
        }
        m_armazem->confirmaTransacao();
        clsFiltroBusca filtro;
        filtro.dataInicial = QDate(2025, 6, 1);
        filtro.dataFinal = QDate(2025, 6, 30);
        int quantos = 0;
        const QByteArray resposta = m_armazem->buscaLancamentos(filtro, 1, limite, &quantos);
        // `quantos` counts the records returned, so with a limit of 3 it is 3, not 5.
        QCOMPARE(quantos, int(numeros.size()));
        QList<qint32> achados;
        // Records are split on '@', and each one's number is the text before its first '|'.
        for (const QByteArray& registro : resposta.split('@')) {
            if (!registro.isEmpty())
                achados.append(registro.left(registro.indexOf('|')).toInt());
        }
        QCOMPARE(achados, numeros);
        // The reply is Windows-1252, so the stored 'Ç' comes back as the byte 0xC7.
        QVERIFY(resposta.startsWith("1|Oferta 1|\xC7"));
    }

    // The writer commits queued requests together; one that fails is undone
    // with its audit row, the others keep theirs, and the chain stays whole.
    void loteComUmaFalha()
    {
        FilaArmazem fila([this] { return std::make_unique<ArmazemSql>(m_banco); }, true);
        fila.inicia();
        QSemaphore solta, feitos;
        // Makes only the first run of task 0 wait on `solta`, so a rerun of the failed batch does
        // not block.
        std::atomic<bool> primeira{true};
        // Written from the writer thread; the release and acquire on `feitos` make the results
        // visible here before they are compared.
        std::vector<bool> resultados(4, false);
        const auto tarefa = [&](int i, bool falha) {
            return FilaArmazem::Tarefa{[i, falha, &solta, &primeira](Armazem& a) {
                                           // The others queue up meanwhile: one batch. (A failed
                                           // batch runs its tasks again.)
                                           if (i == 0 && primeira.exchange(false))
                                               solta.acquire();
                                           EntradaAuditoria e;
                                           e.momento = QDateTime::currentDateTimeUtc();
                                           e.usuario = QStringLiteral("ana");
                                           e.departamento = 1;
                                           e.comando = 6;
                                           e.numero = i + 1;
                                           e.depois = QStringLiteral("%1|x").arg(i + 1);
                                           a.registraAuditoria(e);
                                           // The throw comes after the audit row is written, so
                                           // passing proves the row is undone with its task.
                                           if (falha)
                                               throw ErroArmazem("recusada");
                                       },
                                       [i, &resultados, &feitos](bool ok) {
                                           resultados[size_t(i)] = ok;
                                           feitos.release();
                                       }};
        };
        fila.enfileira(tarefa(0, false));
        fila.enfileira(tarefa(1, false));
        fila.enfileira(tarefa(2, true));
        fila.enfileira(tarefa(3, false));
        solta.release();
        QVERIFY(feitos.tryAcquire(4, 10000));
        // The queue is shut before the store is read, so no writer is still busy.
        fila.encerra();
        // Only task 2 fails, and the other three report success.
        QCOMPARE(resultados, (std::vector<bool>{true, true, false, true}));
        QList<qint32> numeros;
        for (const EntradaAuditoria& e : m_armazem->auditoria(FiltroAuditoria()))
            numeros.append(e.numero);
        QCOMPARE(numeros, (QList<qint32>{1, 2, 4}));
        QString texto;
        QTextStream saida(&texto);
        QCOMPARE(Administracao::verificaAuditoria(*m_armazem, QByteArray(), saida), QString());
    }

    // On PostgreSQL several writers of one server save at once, as several
    // servers do: every save is kept under a number of its own and the
    // audit chain stays whole.
    void escritoresEmParalelo()
    {
        if (!ServidorDeTeste::comPostgres())
            QSKIP("SQLite takes one writer at a time");
        const int quantos = 200;
        // Three writers share the queue. Each task records its thread, saves under a fresh number
        // and writes the matching audit row.
        FilaArmazem fila([this] { return std::make_unique<ArmazemSql>(m_banco); }, true, 3);
        fila.inicia();
        QSemaphore feitos;
        std::mutex mutex;
        std::vector<qint32> numeros;
        std::set<Qt::HANDLE> escritores;
        int falhas = 0;
        for (int i = 0; i < quantos; ++i) {
            // Arriving one by one, the saves are taken by whichever writer is free.
            QThread::usleep(300);
            // A shared number per task carries the saved number from the writer's run to its
            // completion callback.
            auto numero = std::make_shared<qint32>(0);
            fila.enfileira({[i, numero, &mutex, &escritores](Armazem& a) {
                                {
                                    // The callbacks run on writer threads, so the mutex guards
                                    // both the set of threads and the list of numbers.
                                    const std::lock_guard trava(mutex);
                                    escritores.insert(QThread::currentThreadId());
                                }
                                LancamentoArmazenado l;
                                l.departamento = 1;
                                // The dates cycle over 1 to 28 June.
                                l.data = QDate(2025, 6, 1 + i % 28);
                                l.nome = QStringLiteral("Oferta");
                                a.incluiComNovoNumero(l, QStringLiteral("|Oferta %1").arg(i), 0);
                                EntradaAuditoria e;
                                e.momento = QDateTime::currentDateTimeUtc();
                                e.usuario = QStringLiteral("ana");
                                e.departamento = 1;
                                e.comando = 6;
                                e.numero = l.numero;
                                e.depois = l.texto;
                                a.registraAuditoria(e);
                                *numero = l.numero;
                            },
                            [&, numero](bool ok) {
                                {
                                    const std::lock_guard trava(mutex);
                                    if (ok)
                                        numeros.push_back(*numero);
                                    else
                                        ++falhas;
                                }
                                feitos.release();
                            }});
        }
        QVERIFY(feitos.tryAcquire(quantos, 60000));
        fila.encerra();
        QCOMPARE(falhas, 0);
        // More than one thread must have run saves, or the test would not show writers working in
        // parallel.
        QVERIFY(escritores.size() > 1);
        // Sorting brings any repeated number next to its twin, where adjacent_find spots it.
        std::sort(numeros.begin(), numeros.end());
        QVERIFY(std::adjacent_find(numeros.begin(), numeros.end()) == numeros.end());
        QCOMPARE(int(numeros.size()), quantos);
        for (const qint32 n : numeros)
            QVERIFY(m_armazem->lancamento(1, n));
        QCOMPARE(m_armazem->auditoria(FiltroAuditoria()).size(), quantos);
        QString texto;
        QTextStream saida(&texto);
        QCOMPARE(Administracao::verificaAuditoria(*m_armazem, QByteArray(), saida), QString());
    }

    // Two writers whose batches each hold a fresh save and then a save under
    // an asked-for number, at the same moment: neither waits for the other's
    // lock for good (PostgreSQL would break that after a second, undoing one
    // batch), and both batches are kept.
    void numeroPedidoEmDoisEscritores()
    {
        if (!ServidorDeTeste::comPostgres())
            QSKIP("SQLite takes one writer at a time");
        // Two writers. Each task makes a fresh save, waits for the other task to reach the same
        // point, then checks its asked-for number (901 or 902) and saves again under it.
        FilaArmazem fila([this] { return std::make_unique<ArmazemSql>(m_banco); }, true, 2);
        fila.inicia();
        std::atomic<int> chegados{0};
        QSemaphore feitos;
        std::atomic<int> falhas{0};
        QElapsedTimer tempo;
        tempo.start();
        for (const qint32 pedido : {901, 902}) {
            FilaArmazem::Tarefa t;
            t.executa = [pedido, &chegados](Armazem& a) {
                LancamentoArmazenado novo;
                novo.departamento = 1;
                novo.data = QDate(2025, 6, 1);
                novo.nome = QStringLiteral("Oferta");
                a.incluiComNovoNumero(novo, QStringLiteral("|Oferta"), 0);
                // Both batches are past their fresh save, unless one waits
                // for the other's lock (then this gives up after a while).
                ++chegados;
                // The wait is capped at 200 ms so a task blocked behind the other's lock does not
                // keep this one spinning for good; the elapsed-time check below catches that case.
                const QDeadlineTimer espera(200);
                while (chegados.load() < 2 && !espera.hasExpired())
                    QThread::msleep(1);
                // Throwing fails the batch, and its completion callback counts it in `falhas`.
                if (a.numeroOcupado(1, pedido))
                    throw ErroArmazem("numero pedido ja ocupado");
                // The same entry again, now under the asked-for number.
                novo.numeroPedido = pedido;
                a.incluiComNovoNumero(novo, QStringLiteral("|Oferta"), pedido);
            };
            t.conclui = [&](bool ok) {
                if (!ok)
                    ++falhas;
                feitos.release();
            };
            t.numeroPedido = true;
            fila.enfileira(std::move(t));
            // The first batch is under way before the second arrives, so
            // each writer takes one.
            QTest::qWait(50);
        }
        QVERIFY(feitos.tryAcquire(2, 30000));
        fila.encerra();
        QCOMPARE(falhas.load(), 0);
        // Far below PostgreSQL's deadlock timeout (one second) plus the rerun.
        QVERIFY2(tempo.elapsed() < 1000, qPrintable(QString::number(tempo.elapsed())));
        QVERIFY(m_armazem->numeroOcupado(1, 901));
        QVERIFY(m_armazem->numeroOcupado(1, 902));
    }

    void chaveErradaNaoConfere()
    {
        // The row is written under one 32-byte key; only that same key may verify it, not another
        // key and not an empty one.
        m_armazem->defineChaveAuditoria(QByteArray(32, 'k'));
        m_armazem->registraAuditoria({0,
                                      QDateTime::currentDateTimeUtc(),
                                      QStringLiteral("ana"),
                                      1,
                                      6,
                                      5,
                                      QString(),
                                      QStringLiteral("5|a"),
                                      {},
                                      {}});
        QString texto;
        QTextStream saida(&texto);
        QVERIFY(!Administracao::verificaAuditoria(*m_armazem, QByteArray(32, 'z'), saida).isEmpty());
        QVERIFY(!Administracao::verificaAuditoria(*m_armazem, QByteArray(), saida).isEmpty());
        QCOMPARE(Administracao::verificaAuditoria(*m_armazem, QByteArray(32, 'k'), saida), QString());
    }

    void bancoAntigoGanhaCadeia()
    {
        // A store of the layout before accounts could be disabled and
        // before the chain, with two audit rows.
        const QString banco = novoBanco(QStringLiteral("antigo.db"));
        const bool pg = ServidorDeTeste::comPostgres();
        {
            QSqlDatabase db = ServidorDeTeste::abreDireto(banco, QStringLiteral("antigo"));
            QSqlQuery q(db);
            // With versaoComElo = V, schema steps 0 to V − 2 run and the version row is set to V −
            // 1, the layout just before the chain. The inserts then use that older layout: a user
            // row with no active flag and audit rows with no links.
            for (int versao = 0; versao < EsquemaArmazem::versaoComElo - 1; ++versao) {
                for (const QString& sql : EsquemaArmazem::passo(versao, pg))
                    QVERIFY2(q.exec(sql), qPrintable(sql));
            }
            QVERIFY(q.exec(QStringLiteral("UPDATE esquema SET versao = %1").arg(EsquemaArmazem::versaoComElo - 1)));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO departamentos VALUES (1, 'SETOR CENTRAL')")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO usuarios VALUES ('ana', 'x', 1)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO auditoria (momento, usuario, departamento, comando, numero,"
                                          " antes, depois) VALUES ('2025-03-01T12:00:00.000Z', 'ana', 1, 6, 5, '',"
                                          " '5|a'), ('2025-03-02T12:00:00.000Z', 'ana', 1, 10, 5, '5|a', '')")));
        }
        // The block has closed every copy of the connection, so it can be dropped before the store
        // opens its own.
        QSqlDatabase::removeDatabase(QStringLiteral("antigo"));
        ArmazemSql a(banco);
        // criaEsquema upgrades the old store: the user comes out active and the two old rows get
        // links, so three rows verify once the new one is added.
        a.criaEsquema();
        QVERIFY(a.usuario(QStringLiteral("ana"))->ativo);
        a.registraAuditoria({0,
                             QDateTime::currentDateTimeUtc(),
                             QStringLiteral("ana"),
                             1,
                             6,
                             6,
                             QString(),
                             QStringLiteral("6|b"),
                             {},
                             {}});
        QString texto;
        QTextStream saida(&texto);
        QCOMPARE(Administracao::verificaAuditoria(a, QByteArray(), saida), QString());
        saida.flush();
        QVERIFY(texto.contains(QLatin1String("3 linhas")));
        // The rows are still protected against change.
        {
            QSqlDatabase db = ServidorDeTeste::abreDireto(banco, QStringLiteral("antigo"));
            QSqlQuery q(db);
            // Through a raw connection, both statements must fail on the upgraded store.
            QVERIFY(!q.exec(QStringLiteral("UPDATE auditoria SET usuario = 'bia'")));
            QVERIFY(!q.exec(QStringLiteral("DELETE FROM auditoria")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("antigo"));
    }

    void departamentoRenomeadoERemovido()
    {
        QCOMPARE(Administracao::incluiDepartamento(*m_armazem, 2, QStringLiteral("SETOR NORTE")), QString());
        QCOMPARE(Administracao::incluiDepartamento(*m_armazem, 3, QStringLiteral("SETOR SUL")), QString());
        QCOMPARE(Administracao::incluiUsuario(*m_armazem, QStringLiteral("ana"), 1, QStringLiteral("um"),
                                              Senhas::Custo::Minimo),
                 QString());
        // A rename shows through the user's own department name.
        QCOMPARE(Administracao::renomeiaDepartamento(*m_armazem, 1, QStringLiteral("SETOR CENTRO")), QString());
        QCOMPARE(m_armazem->usuario(QStringLiteral("ana"))->departamento.dsDepartamento,
                 QStringLiteral("SETOR CENTRO"));
        QVERIFY(!Administracao::renomeiaDepartamento(*m_armazem, 1, QStringLiteral("A|B")).isEmpty());
        QVERIFY(!Administracao::renomeiaDepartamento(*m_armazem, 9, QStringLiteral("X")).isEmpty());
        QCOMPARE(m_armazem->departamento(1)->dsDepartamento, QStringLiteral("SETOR CENTRO"));

        // A department a user, or only an audit row, names stays.
        m_armazem->registraAuditoria({0,
                                      QDateTime::currentDateTimeUtc(),
                                      QStringLiteral("bia"),
                                      2,
                                      6,
                                      5,
                                      QString(),
                                      QStringLiteral("5|a"),
                                      {},
                                      {}});
        // Department 1 holds ana and department 2 appears only in bia's audit row, so both stay; 9
        // does not exist, and only 3 can be removed.
        QVERIFY(!Administracao::removeDepartamento(*m_armazem, 1).isEmpty());
        QVERIFY(!Administracao::removeDepartamento(*m_armazem, 2).isEmpty());
        QVERIFY(!Administracao::removeDepartamento(*m_armazem, 9).isEmpty());
        QCOMPARE(Administracao::removeDepartamento(*m_armazem, 3), QString());
        QCOMPARE(m_armazem->departamentos().size(), 2);

        // Moving to the removed department 3 is refused, and so is an unknown user. Once ana is in
        // 2, department 1 names no user and no audit row, so it can be removed.
        QVERIFY(!Administracao::mudaDepartamento(*m_armazem, QStringLiteral("ana"), 3).isEmpty());
        QVERIFY(!Administracao::mudaDepartamento(*m_armazem, QStringLiteral("zé"), 2).isEmpty());
        QCOMPARE(Administracao::mudaDepartamento(*m_armazem, QStringLiteral("ana"), 2), QString());
        QCOMPARE(m_armazem->usuario(QStringLiteral("ana"))->departamento.idDepartamento, 2);
        QCOMPARE(Administracao::removeDepartamento(*m_armazem, 1), QString());
    }

    void desativaEReativa()
    {
        QCOMPARE(Administracao::incluiUsuario(*m_armazem, QStringLiteral("ana"), 1, QStringLiteral("um"),
                                              Senhas::Custo::Minimo),
                 QString());
        QCOMPARE(Administracao::defineAtivo(*m_armazem, QStringLiteral("ana"), false), QString());
        QVERIFY(!m_armazem->usuario(QStringLiteral("ana"))->ativo);
        QString texto;
        QTextStream saida(&texto);
        QCOMPARE(Administracao::listaUsuarios(*m_armazem, saida), QString());
        saida.flush();
        // A disabled account gets a fourth field, "(desativado)", in the listing.
        QCOMPARE(texto, QStringLiteral("ana\t1\tSETOR CENTRAL\t(desativado)\n"));
        QCOMPARE(Administracao::defineAtivo(*m_armazem, QStringLiteral("ana"), true), QString());
        QVERIFY(m_armazem->usuario(QStringLiteral("ana"))->ativo);
        QVERIFY(!Administracao::defineAtivo(*m_armazem, QStringLiteral("zé"), false).isEmpty());
        QCOMPARE(Administracao::removeUsuario(*m_armazem, QStringLiteral("ana")), QString());
        QVERIFY(!m_armazem->usuario(QStringLiteral("ana")));
        // Removing an account that no longer exists is refused.
        QVERIFY(!Administracao::removeUsuario(*m_armazem, QStringLiteral("ana")).isEmpty());
    }
};

// Runs the suite with a QCoreApplication and no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TesteAdministracao)
#include "tst_administracao.moc"
