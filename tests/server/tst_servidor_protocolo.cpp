/*
 * Exercises the server end to end through ClienteTeste over a real socket: the greeting, login,
 * saving new and numbered entries, deleting, searching, keep-alives, requests split into single
 * bytes or glued into one write, malformed requests and a restart over the same store. Each test
 * gets a freshly started ServidorDeTeste from init(), which cleanup() destroys, and initTestCase()
 * skips every test when no store is available. Tests that change the configuration stop the server
 * and start it again with a lambda that edits ConfiguracaoServidor. CapturaRegistro collects the
 * server's Qt log messages so a test can assert on request-log lines, and auditoria() reads the
 * audit trail straight from the store.
 */
#include "protocol/Windows1252.h"
#include "server/Administracao.h"
#include "server/ArmazemSql.h"
#include "server/Senhas.h"
#include "tests/server/ServidorDeTeste.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

namespace
{
// The server's log lines while it lives.
struct CapturaRegistro {
    // Static because a QtMessageHandler is a plain function with no context; while non-null it
    // points at the live capture's list, so only one capture can collect at a time.
    inline static QStringList* destino = nullptr;
    QStringList linhas;
    QtMessageHandler anterior;

    // The handler is installed first and the previous one kept, so the destructor can put it back.
    CapturaRegistro() : anterior(qInstallMessageHandler(guarda)) { destino = &linhas; }
    ~CapturaRegistro()
    {
        // The previous handler comes back before destino is cleared, so no message reaches guarda
        // with a dangling list.
        qInstallMessageHandler(anterior);
        destino = nullptr;
    }
    // Message type and context are ignored, so every level is collected, and nothing is passed on
    // to the previous handler while a capture lives.
    static void guarda(QtMsgType, const QMessageLogContext&, const QString& texto)
    {
        if (destino)
            destino->append(texto);
    }
};

// True when any line holds the substring; an empty list gives false, so QTRY_VERIFY on it keeps
// polling until the line appears.
bool algumaContem(const QStringList& linhas, const QString& trecho)
{
    return std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) { return l.contains(trecho); });
}
} // namespace

// Every command and reply over a real socket, the framing of the byte
// stream, malformed requests and a restart over the same store file.
class TesteServidorProtocolo : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServidorDeTeste> m_srv;

    // Connects to the running server and logs in; returns nullptr when the login is refused, which
    // is why every caller follows with QVERIFY(c).
    std::unique_ptr<ClienteTeste> entra(const QByteArray& usuario = "ana", const QByteArray& senha = "senha-ana",
                                        const QByteArray& depto = ServidorDeTeste::centro)
    {
        auto c = std::make_unique<ClienteTeste>(m_srv->porta());
        if (!c->entra(usuario, senha, depto))
            return nullptr;
        return c;
    }

    // Sends a code 6 save and returns the number from a "7|" reply, or -1 for any other reply, so
    // callers checking "> 0" also catch a refusal.
    static qint32 salva(ClienteTeste& c, const clsAgenda& r)
    {
        c.envia(pedido(6, r));
        const QByteArray resp = c.resposta();
        return resp.startsWith("7|") ? registroDe(resp).numeroFicha : -1;
    }

    // Opens a store over the server's database directly; with no number every audit entry is
    // returned, otherwise only those for that entry number.
    QList<EntradaAuditoria> auditoria(std::optional<qint32> numero = std::nullopt)
    {
        ArmazemSql a(m_srv->banco());
        FiltroAuditoria f;
        f.numero = numero;
        return a.auditoria(f);
    }

private slots:
    // A non-empty reason means the store cannot be reached, and the whole test case is skipped
    // with it.
    void initTestCase()
    {
        if (const QString motivo = ServidorDeTeste::armazemIndisponivel(); !motivo.isEmpty())
            QSKIP(qPrintable(motivo));
    }
    void cleanupTestCase() { ServidorDeTeste::encerraArmazens(); }

    void init()
    {
        // Every test starts on a new server; a failed start fails the test before any client
        // connects.
        m_srv = std::make_unique<ServidorDeTeste>();
        QVERIFY(m_srv->inicia());
    }
    void cleanup() { m_srv.reset(); }

    void login_data()
    {
        QTest::addColumn<QByteArray>("pedido");
        QTest::addColumn<QByteArray>("esperado");
        // Each row pairs the raw login bytes with the exact reply; an accepted reply repeats the
        // user name, leaves the password field empty, then gives the department's number and name.
        QTest::newRow("accepted, no password in reply")
            << QByteArray("3|ana|senha-ana|0|") << QByteArray("4|ana||1|SETOR CENTRAL");
        QTest::newRow("other sector") << QByteArray("3|bia|senha-bia|0|") << QByteArray("4|bia||2|SETOR NORTE");
        QTest::newRow("wrong password") << QByteArray("3|ana|senha-bia|0|") << QByteArray("5");
        QTest::newRow("unknown user") << QByteArray("3|zé|senha-ana|0|") << QByteArray("5");
        QTest::newRow("user name case matters") << QByteArray("3|ANA|senha-ana|0|") << QByteArray("5");
        // A non-numeric department field is a malformed request ("0"), distinct from refused
        // credentials ("5").
        QTest::newRow("bad department number") << QByteArray("3|ana|senha-ana|x|") << QByteArray("0");
    }
    void login()
    {
        QFETCH(QByteArray, pedido);
        QFETCH(QByteArray, esperado);
        ClienteTeste c(m_srv->porta());
        // The server greets with "2" before any request is sent.
        QCOMPARE(c.resposta(), QByteArray("2"));
        // Only the row whose reply ends in NORTE uses the northern department; every other row
        // uses the central one.
        c.defineDepartamento(esperado.endsWith("NORTE") ? ServidorDeTeste::norte : ServidorDeTeste::centro);
        c.envia(pedido);
        QCOMPARE(c.resposta(), esperado);
    }

    void salvaNovoEAltera()
    {
        auto c = entra();
        QVERIFY(c);
        // Number 0 asks for a new entry, so the reply must carry a fresh positive number.
        clsAgenda r = lancamento(0, QStringLiteral("Dízimo de março"), QDate(2025, 3, 9), 1234.5);
        c->envia(pedido(6, r));
        const QByteArray resp = c->resposta();
        QVERIFY(resp.startsWith("7|"));
        const clsAgenda salvo = registroDe(resp);
        QVERIFY(salvo.numeroFicha > 0);
        // Copying the given number lets the whole record be compared in one step.
        r.numeroFicha = salvo.numeroFicha;
        QCOMPARE(salvo, r); // stored as sent, with its new number

        const qint32 outro = salva(*c, lancamento(0, QStringLiteral("Oferta"), QDate(2025, 3, 9), 10));
        // A second new entry gets a larger number than the first.
        QVERIFY(outro > salvo.numeroFicha);

        r.nome = QStringLiteral("Dízimo de março (corrigido)");
        r.Valor = 99.9;
        // Resending the record with its stored number is handled as an update of that entry.
        c->envia(pedido(6, r));
        const QByteArray alterado = c->resposta();
        QVERIFY(alterado.startsWith("7|"));
        QCOMPARE(registroDe(alterado), r); // same number: an update

        // A search by number with empty text and null dates, so only the number narrows it.
        c->envia(pedidoBusca(r.numeroFicha, QString(), QDate(), QDate()));
        const QList<clsAgenda> achados = registrosDe(c->resposta());
        QCOMPARE(achados.size(), 1);
        QCOMPARE(achados[0], r);
    }

    // The five bytes Windows-1252 leaves without a letter come back as they
    // were sent, by number and in a date search (PostgreSQL's own
    // conversion has no place for them).
    void bytesSemLetraVoltamComoForam()
    {
        auto c = entra();
        QVERIFY(c);
        // The raw bytes go through the same decoding a client would use before being saved.
        const QString nome = Windows1252::decode(QByteArray("sem letra \x81 \x8d \x8f \x90 \x9d fim"));
        clsAgenda r = lancamento(0, nome, QDate(2024, 10, 11), 5);
        r.numeroFicha = salva(*c, r);
        QVERIFY(r.numeroFicha > 0);
        c->envia(pedidoBusca(r.numeroFicha, QString(), QDate(), QDate()));
        const QByteArray porNumero = c->resposta();
        // Checked on the raw reply bytes, so the exact bytes must survive the round trip, not just
        // the decoded text.
        QVERIFY2(porNumero.contains("sem letra \x81 \x8d \x8f \x90 \x9d fim"), porNumero.constData());
        QCOMPARE(registrosDe(porNumero).value(0), r);
        // The same entry must also come back through an October 2024 date-range search.
        c->envia(pedidoBusca(0, QString(), QDate(2024, 10, 1), QDate(2024, 10, 31)));
        QCOMPARE(registrosDe(c->resposta()).value(0), r);
    }

    void gravacaoDeClienteQueSaiuRegistrada()
    {
        // Restarted with request logging on, which the log assertions below depend on.
        m_srv->para();
        QVERIFY(m_srv->inicia([](ConfiguracaoServidor& c) { c.registrarRequisicoes = true; }));
        auto c = entra();
        QVERIFY(c);
        // Installed after login, so only lines from the save onward are captured.
        CapturaRegistro registro;
        const QStringList& linhas = registro.linhas;
        // The store held by another connection: the save waits for it while
        // the client hangs up.
        QSqlDatabase db = m_srv->abreDireto(QStringLiteral("trava"));
        QSqlQuery q(db);
        // On PostgreSQL a transaction takes an exclusive table lock; otherwise BEGIN IMMEDIATE
        // takes the write lock up front; either way the save below has to wait.
        const bool travou =
            ServidorDeTeste::comPostgres()
                ? q.exec(QStringLiteral("BEGIN")) && q.exec(QStringLiteral("LOCK TABLE lancamentos IN EXCLUSIVE MODE"))
                : q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        c->envia(pedido(6, lancamento(0, QStringLiteral("Oferta"), QDate(2025, 3, 9), 10)));
        c->socket().disconnectFromHost();
        // The server must notice the hang-up while the save is still blocked.
        QTRY_VERIFY(algumaContem(linhas, QStringLiteral("fechada pelo cliente")));
        // Releasing the lock lets the waiting save go ahead for a client that is already gone.
        q.exec(QStringLiteral("ROLLBACK"));
        QTRY_VERIFY(algumaContem(linhas, QStringLiteral("comando=6")));
        // The lock connection is released before QVERIFY(travou), so a failed lock does not leave
        // it open.
        q = QSqlQuery();
        db.close();
        QVERIFY(travou);

        // Exactly one audit entry proves the save was stored even though its reply could not be
        // delivered.
        const QList<EntradaAuditoria> gravadas = auditoria();
        QCOMPARE(gravadas.size(), 1);
        // Dereferencing is sound here because the QTRY_VERIFY above already saw a matching line.
        const QString linha = *std::find_if(linhas.begin(), linhas.end(),
                                            [](const QString& l) { return l.contains(QStringLiteral("comando=6")); });
        QVERIFY2(linha.contains(QStringLiteral("numero=%1").arg(gravadas[0].numero)), qPrintable(linha));
        QVERIFY2(linha.contains(QStringLiteral("resposta nao enviada")), qPrintable(linha));
    }

    void nomeComControleEscapadoNoRegistro()
    {
        // A tab or line break in an account's name must not split or forge
        // a line of the request log.
        m_srv->para();
        {
            // The store is opened while the server is stopped, and the block closes it again
            // before the restart.
            ArmazemSql a(m_srv->banco());
            // An empty returned string means the account was created; the minimal password cost
            // keeps hashing quick.
            QCOMPARE(Administracao::incluiUsuario(a, QStringLiteral("ana\tx\nforjada"), 1, QStringLiteral("senha-anax"),
                                                  Senhas::Custo::Minimo),
                     QString());
        }
        QVERIFY(m_srv->inicia([](ConfiguracaoServidor& c) { c.registrarRequisicoes = true; }));
        CapturaRegistro registro;
        ClienteTeste c(m_srv->porta());
        QCOMPARE(c.resposta(), QByteArray("2"));
        c.defineDepartamento(ServidorDeTeste::centro);
        // The tab and line break go into the login as raw bytes.
        c.envia(Windows1252::encode(QStringLiteral("3|ana\tx\nforjada|senha-anax|0|")));
        QVERIFY(c.resposta().startsWith("4|"));
        // The code 12 search produces the request-log line checked below.
        c.envia(pedidoBusca(0, QString(), QDate(), QDate()));
        QVERIFY(!c.resposta().isEmpty());
        QTRY_VERIFY(algumaContem(registro.linhas, QStringLiteral("comando=12")));
        const QString linha = *std::find_if(registro.linhas.begin(), registro.linhas.end(),
                                            [](const QString& l) { return l.contains(QStringLiteral("comando=12")); });
        // The control characters must show as the two-character escapes, and the trailing space
        // marks where the user field ends.
        QVERIFY2(linha.contains(QStringLiteral("usuario=ana\\tx\\nforjada ")), qPrintable(linha));
        QVERIFY(!linha.contains(u'\t') && !linha.contains(u'\n'));
    }

    void novoRepetidoAposRespostaPerdida()
    {
        clsAgenda r = lancamento(0, QStringLiteral("Oferta missionária"), QDate(2025, 5, 4), 321.0);
        // A fixed capture stamp makes the retry below identical to the lost request.
        r.datausuario = QStringLiteral("04/05/2025 10:31:07");
        {
            // The reply is lost: the client is gone before reading it.
            auto perdido = entra();
            QVERIFY(perdido);
            perdido->envia(pedido(6, r));
            perdido->abandona();
        }
        auto c = entra();
        QVERIFY(c);
        // Polls with fresh searches until one returns "13|", meaning the lost save has been
        // stored, giving up after 5000 ms.
        QVERIFY(QTest::qWaitFor(
            [&] {
                c->envia(pedidoBusca(0, QString(), QDate(), QDate()));
                return c->resposta().startsWith("13|");
            },
            5000));
        // The retry (same user, stamp and fields) gets the entry already stored.
        c->envia(pedido(6, r));
        // The retry gets a normal "7|" reply carrying the number already stored.
        const QByteArray resp = c->resposta();
        QVERIFY(resp.startsWith("7|"));
        const qint32 numero = registroDe(resp).numeroFicha;
        QVERIFY(numero > 0);
        c->envia(pedidoBusca(0, QString(), QDate(), QDate()));
        const QList<clsAgenda> achados = registrosDe(c->resposta());
        QCOMPARE(achados.size(), 1);
        QCOMPARE(achados[0].numeroFicha, numero);
        // One audit entry: the retry stored nothing new.
        QCOMPARE(auditoria().size(), 1);

        // Another user sending the same, or another capture stamp, is another entry.
        auto carlos = entra("carlos", "senha-carlos");
        QVERIFY(carlos);
        // Same fields from a different user are a new entry.
        QVERIFY(salva(*carlos, r) > numero);
        // A different capture stamp from the same user is also a new entry, giving three in all.
        r.datausuario = QStringLiteral("04/05/2025 10:32:00");
        QVERIFY(salva(*c, r) > numero);
        c->envia(pedidoBusca(0, QString(), QDate(), QDate()));
        QCOMPARE(registrosDe(c->resposta()).size(), 3);
    }

    void alteraInexistente()
    {
        auto c = entra();
        QVERIFY(c);
        // Number 777 was never given out, so this update targets an entry that does not exist.
        c->envia(pedido(6, lancamento(777, QStringLiteral("x"), QDate(2025, 1, 1), 1)));
        QCOMPARE(c->resposta(), QByteArray("0"));
        c->envia(pedidoBusca(0, QString(), QDate(), QDate()));
        // "14" is the empty search reply, proving the failed update created nothing.
        QCOMPARE(c->resposta(), QByteArray("14")); // nothing was created
    }

    void salvaComNumero()
    {
        auto c = entra();
        QVERIFY(c);
        const clsAgenda r = lancamento(500, QStringLiteral("Ficha 500"), QDate(2025, 4, 1), 50);
        // Code 8 saves under a requested number; its reply code is 9.
        c->envia(pedido(8, r));
        const QByteArray primeira = c->resposta();
        QVERIFY(primeira.startsWith("9|"));
        const clsAgenda salvo = registroDe(primeira);
        QVERIFY(salvo.numeroFicha > 0);
        // The reply's number differs from the one asked for.
        QVERIFY(salvo.numeroFicha != 500); // a different number tells the client it was stored

        // The asked-for number is now taken: the same request is a duplicate,
        // echoed unchanged, and nothing more is stored.
        c->envia(pedido(8, r));
        // The duplicate reply is the request itself with code 9 in place of 8.
        QCOMPARE(c->resposta(), pedido(9, r));
        // The entry's own number is taken as well.
        c->envia(pedido(8, lancamento(salvo.numeroFicha, QStringLiteral("y"), QDate(2025, 4, 1), 1)));
        // Asking for the number the server gave also counts as a duplicate and returns that same
        // entry.
        QCOMPARE(registroDe(c->resposta()).numeroFicha, salvo.numeroFicha);

        // The number check finds the entry under the asked-for number too.
        c->envia(pedidoBusca(500, QString(), QDate(), QDate()));
        const QList<clsAgenda> achados = registrosDe(c->resposta());
        QCOMPARE(achados.size(), 1);
        QCOMPARE(achados[0].numeroFicha, salvo.numeroFicha);

        // Fresh numbers never land on a number asked for.
        const qint32 novo = salva(*c, lancamento(0, QStringLiteral("z"), QDate(2025, 4, 1), 1));
        QVERIFY(novo > 0);
        QVERIFY(novo != 500);
        // Two audit entries, the code 8 save and the code 6 save; neither duplicate added one.
        QCOMPARE(auditoria().size(), 2);
    }

    void numeroNovoPulaNumeroPedido()
    {
        auto c = entra();
        QVERIFY(c);
        // Asked for 3 while the numbering is at 0: stored under a fresh number.
        c->envia(pedido(8, lancamento(3, QStringLiteral("Pedido 3"), QDate(2025, 4, 2), 3)));
        const qint32 primeiro = registroDe(c->resposta()).numeroFicha;
        // The requested 3 is not used as the stored number.
        QVERIFY(primeiro > 0 && primeiro != 3);
        // The numbering reaches 3 and steps over it.
        QSet<qint32> numeros{primeiro};
        // Three more saves carry the numbering past 3, and each must avoid it.
        for (int i = 0; i < 3; ++i) {
            const qint32 n = salva(*c, lancamento(0, QStringLiteral("Novo %1").arg(i), QDate(2025, 4, 2), 1));
            QVERIFY(n > 0 && n != 3);
            numeros.insert(n);
        }
        // Four distinct numbers show that no number was handed out twice.
        QCOMPARE(numeros.size(), 4);
        // The largest number above 3 shows the numbering went past 3 instead of stopping before
        // it.
        QVERIFY(*std::max_element(numeros.begin(), numeros.end()) > 3);
    }

    void exclui()
    {
        auto c = entra();
        QVERIFY(c);
        const clsAgenda r = lancamento(0, QStringLiteral("Conta de luz"), QDate(2025, 5, 2), 80);
        const qint32 n = salva(*c, r);
        QVERIFY(n > 0);
        // The delete sends the full record and gets "11" back.
        c->envia(pedido(10, lancamento(n, QStringLiteral("Conta de luz"), QDate(2025, 5, 2), 80)));
        QCOMPARE(c->resposta(), QByteArray("11"));
        c->envia(pedidoBusca(n, QString(), QDate(), QDate()));
        QCOMPARE(c->resposta(), QByteArray("14"));
        // A second delete of the same number, even with an empty name and zero amount, gets "0".
        c->envia(pedido(10, lancamento(n, QString(), QDate(2025, 5, 2), 0)));
        QCOMPARE(c->resposta(), QByteArray("0")); // already gone

        // The deleted entry's content stays in the audit trail.
        const QList<EntradaAuditoria> trilha = auditoria(n);
        // The entry's trail holds its creation followed by its deletion.
        QCOMPARE(trilha.size(), 2);
        QCOMPARE(trilha[0].comando, 6);
        QVERIFY(trilha[0].antes.isEmpty());
        QCOMPARE(trilha[1].comando, 10);
        QCOMPARE(trilha[1].usuario, QStringLiteral("ana"));
        QCOMPARE(trilha[1].departamento, 1);
        // The deletion's "before" is exactly the creation's "after", so the content deleted is
        // kept.
        QCOMPARE(trilha[1].antes, trilha[0].depois);
        QVERIFY(trilha[1].depois.isEmpty());
        QVERIFY(trilha[1].antes.contains(QStringLiteral("Conta de luz")));
    }

    void auditaAlteracao()
    {
        auto c = entra();
        QVERIFY(c);
        clsAgenda r = lancamento(0, QStringLiteral("Antes"), QDate(2025, 6, 1), 1);
        r.numeroFicha = salva(*c, r);
        r.nome = QStringLiteral("Depois");
        // An update answers with the same number it was sent.
        QCOMPARE(salva(*c, r), r.numeroFicha);
        const QList<EntradaAuditoria> trilha = auditoria(r.numeroFicha);
        QCOMPARE(trilha.size(), 2);
        clsAgenda antes, depois;
        // Audit snapshots are pipe strings that parse back into records.
        antes.fromPipeString(trilha[1].antes);
        depois.fromPipeString(trilha[1].depois);
        QCOMPARE(antes.nome, QStringLiteral("Antes"));
        QCOMPARE(depois, r);
        QVERIFY(trilha[1].momento.isValid());
    }

    void busca_data()
    {
        QTest::addColumn<QByteArray>("filtro");
        QTest::addColumn<QList<QByteArray>>("nomes");
        // A null date is the unbounded end of a range.
        const QDate zero;
        // Expected names are listed in save order, which is number order, since busca() checks
        // numbers rise.
        QTest::newRow("all, by number") << pedidoBusca(0, QString(), zero, zero)
                                        << QList<QByteArray>{"dízimo", "Oferta 100%", "oferta_especial", "DÍZIMO extra",
                                                             "Luz"};
        // Text matching ignores case, accented letters included.
        QTest::newRow("upper case finds accented lower case")
            << pedidoBusca(0, QStringLiteral("DÍZIMO"), zero, zero) << QList<QByteArray>{"dízimo", "DÍZIMO extra"};
        QTest::newRow("lower case finds upper case")
            << pedidoBusca(0, QStringLiteral("ízimo ext"), zero, zero) << QList<QByteArray>{"DÍZIMO extra"};
        // "%" and "_" must match only themselves, not act as wildcards.
        QTest::newRow("percent is a plain character")
            << pedidoBusca(0, QStringLiteral("%"), zero, zero) << QList<QByteArray>{"Oferta 100%"};
        QTest::newRow("underscore is a plain character")
            << pedidoBusca(0, QStringLiteral("_"), zero, zero) << QList<QByteArray>{"oferta_especial"};
        QTest::newRow("date range, both ends inclusive")
            << pedidoBusca(0, QString(), QDate(2025, 2, 1), QDate(2025, 2, 28))
            << QList<QByteArray>{"Oferta 100%", "oferta_especial"};
        QTest::newRow("from a date on") << pedidoBusca(0, QString(), QDate(2025, 3, 1), zero)
                                        << QList<QByteArray>{"DÍZIMO extra", "Luz"};
        QTest::newRow("up to a date") << pedidoBusca(0, QString(), zero, QDate(2025, 1, 31))
                                      << QList<QByteArray>{"dízimo"};
        // "Oferta 100%" matches the text but falls on 1 February, before the start date, so only
        // the 28 February entry is left.
        QTest::newRow("text and dates") << pedidoBusca(0, QStringLiteral("oferta"), QDate(2025, 2, 28), zero)
                                        << QList<QByteArray>{"oferta_especial"};
        QTest::newRow("none") << pedidoBusca(0, QStringLiteral("aluguel"), zero, zero) << QList<QByteArray>{};
        // Asking for another department still returns only the logged-in user's department
        // entries.
        QTest::newRow("filter naming another sector")
            << pedidoBusca(0, QString(), zero, zero, 2, QStringLiteral("X"))
            << QList<QByteArray>{"dízimo", "Oferta 100%", "oferta_especial", "DÍZIMO extra", "Luz"};
    }
    void busca()
    {
        QFETCH(QByteArray, filtro);
        QFETCH(QList<QByteArray>, nomes);
        auto c = entra();
        QVERIFY(c);
        QVERIFY(salva(*c, lancamento(0, QStringLiteral("dízimo"), QDate(2025, 1, 31), 1)) > 0);
        QVERIFY(salva(*c, lancamento(0, QStringLiteral("Oferta 100%"), QDate(2025, 2, 1), 2)) > 0);
        QVERIFY(salva(*c, lancamento(0, QStringLiteral("oferta_especial"), QDate(2025, 2, 28), 3)) > 0);
        QVERIFY(salva(*c, lancamento(0, QStringLiteral("DÍZIMO extra"), QDate(2025, 3, 1), 4)) > 0);
        QVERIFY(salva(*c, lancamento(0, QStringLiteral("Luz"), QDate(2025, 3, 2), 5)) > 0);
        // This northern entry must never appear in any row, since the searching client is central.
        auto outro = entra("bia", "senha-bia", ServidorDeTeste::norte);
        QVERIFY(outro);
        QVERIFY(salva(*outro, lancamento(0, QStringLiteral("dízimo do norte"), QDate(2025, 1, 31), 9, 2,
                                         QStringLiteral("SETOR NORTE"))) > 0);

        c->envia(filtro);
        const QByteArray resp = c->resposta();
        // No expected names means the empty reply "14" and nothing to parse.
        if (nomes.isEmpty()) {
            QCOMPARE(resp, QByteArray("14"));
            return;
        }
        QVERIFY(resp.startsWith("13|"));
        QList<QByteArray> achados;
        qint32 anterior = 0;
        for (const clsAgenda& r : registrosDe(resp)) {
            achados << r.nome.toUtf8();
            // Results come in ascending number order.
            QVERIFY(r.numeroFicha > anterior); // number ascending
            anterior = r.numeroFicha;
            // Every result belongs to department 1, whatever the filter named.
            QCOMPARE(r.departamento.idDepartamento, 1);
        }
        QCOMPARE(achados, nomes);
    }

    // A search matching more than the limit is refused whole, never cut
    // short; one at the limit comes whole.
    void buscaAcimaDoLimite()
    {
        m_srv->para();
        // With a limit of 3, the four entries saved below exceed it.
        QVERIFY(m_srv->inicia([](ConfiguracaoServidor& c) { c.maxResultados = 3; }));
        auto c = entra();
        QVERIFY(c);
        for (int dia = 1; dia <= 4; ++dia)
            QVERIFY(salva(*c, lancamento(0, QStringLiteral("Oferta"), QDate(2025, 4, dia), dia)) > 0);
        c->envia(pedidoBusca(0, QString(), QDate(), QDate()));
        // Four matches exceed the limit, so the whole search is refused with "0".
        QCOMPARE(c->resposta(), QByteArray("0"));
        c->envia(pedidoBusca(0, QString(), QDate(2025, 4, 2), QDate()));
        // From 2 April on, three entries match, exactly the limit, and all come back.
        QCOMPARE(registrosDe(c->resposta()).size(), 3);
    }

    void keepAliveSemResposta()
    {
        auto c = entra();
        QVERIFY(c);
        // A keep-alive "1" gets no reply.
        c->envia("1");
        // The pause gives any stray keep-alive reply time to arrive ahead of the search reply.
        QTest::qWait(50);
        c->envia(pedidoBusca(0, QString(), QDate(), QDate()));
        QCOMPARE(c->resposta(), QByteArray("14")); // the first reply is the search's
    }

    void pedidoUmByteDeCadaVez()
    {
        auto c = entra();
        QVERIFY(c);
        const clsAgenda r = lancamento(0, QStringLiteral("Aos poucos"), QDate(2025, 7, 1), 7.5);
        // The save arrives split into single bytes and must still be read as one request.
        c->enviaAosPoucos(pedido(6, r));
        const QByteArray resp = c->resposta();
        QVERIFY(resp.startsWith("7|"));
        QCOMPARE(registroDe(resp).nome, r.nome);
        // The connection is still in step: exactly one entry was stored.
        c->enviaAosPoucos(pedidoBusca(0, QString(), QDate(), QDate(), 1, QStringLiteral("SETOR CENTRAL")));
        QCOMPARE(registrosDe(c->resposta()).size(), 1);
    }

    void loginAosPoucos()
    {
        ClienteTeste c(m_srv->porta());
        QCOMPARE(c.resposta(), QByteArray("2"));
        c.defineDepartamento(ServidorDeTeste::centro);
        // Even the login is framed correctly when it arrives one byte at a time.
        c.enviaAosPoucos("3|ana|senha-ana|0|");
        QCOMPARE(c.resposta(), QByteArray("4|ana||1|SETOR CENTRAL"));
    }

    void pedidosColados_data()
    {
        const clsAgenda r = lancamento(0, QStringLiteral("Colado"), QDate(2025, 8, 1), 1);
        const QByteArray busca = pedidoBusca(0, QString(), QDate(), QDate());
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("inicios");
        // "13|..." is a keep-alive "1" glued to the "3" of a login; it must be split off silently,
        // not read as a code 13.
        QTest::newRow("keep-alive glued to login")
            << QByteArray("13|ana|senha-ana|0|") << QList<QByteArray>{"4|ana||1|SETOR CENTRAL"};
        QTest::newRow("login, save and search in one write")
            << QByteArray("3|ana|senha-ana|0|") + pedido(6, r) + busca
            << QList<QByteArray>{"4|ana||1|SETOR CENTRAL", "7|1|Colado|", "13|1|Colado|"};
        QTest::newRow("keep-alives glued in front of each")
            << QByteArray("13|ana|senha-ana|0|") + "1" + pedido(6, r) + "1" + busca
            << QList<QByteArray>{"4|ana||1|SETOR CENTRAL", "7|1|Colado|", "13|1|Colado|"};
        // A trailing keep-alive after the save must produce no extra reply.
        QTest::newRow("keep-alive glued after a save")
            << QByteArray("3|ana|senha-ana|0|") + pedido(6, r) + "1" << QList<QByteArray>{"4|", "7|1|Colado|"};
    }
    void pedidosColados()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, inicios);
        ClienteTeste c(m_srv->porta());
        QCOMPARE(c.resposta(), QByteArray("2"));
        c.defineDepartamento(ServidorDeTeste::centro);
        c.envia(bytes);
        // Replies are checked in order, one per expected prefix.
        for (const QByteArray& inicio : inicios) {
            const QByteArray resp = c.resposta();
            QVERIFY2(resp.startsWith(inicio), resp.left(40).constData());
        }
        // A search matching nothing answers "14"; any reply left over from the glued bytes would
        // come first and fail the comparison.
        c.envia(pedidoBusca(0, QStringLiteral("nada disso"), QDate(), QDate()));
        QCOMPARE(c.resposta(), QByteArray("14")); // still in step
    }

    void malformado_data()
    {
        // Each row starts from this valid save and breaks just one thing.
        QByteArray valido = pedido(6, lancamento(0, QStringLiteral("ok"), QDate(2025, 9, 1), 1));
        // Splits on "|", swaps in one field and rejoins, with index 0 being the code.
        const auto troca = [&](int campo, const QByteArray& valor) {
            QList<QByteArray> campos = valido.split('|');
            campos[campo] = valor; // field 0 is the code
            return campos.join('|');
        };
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("number not a number") << troca(1, "12a");
        QTest::newRow("date not a date") << troca(10, "31/02/2025");
        QTest::newRow("amount not an amount") << troca(11, "1,2,3");
        QTest::newRow("department not a number") << troca(124, "um");
        // "a|b" adds one field in place of one, giving a field too many.
        QTest::newRow("a field too many") << troca(5, "a|b");
        // Code 7 is a reply code, so as a request it is unknown.
        QTest::newRow("unknown code") << QByteArray("7|") + valido.mid(2);
        QTest::newRow("reply code sent as request") << QByteArray("14|x");
        QTest::newRow("keep-alive with payload") << QByteArray("1|x");
        // A search request has code, number, text, two dates and the department's number and name.
        QTest::newRow("filter date not a date") << QByteArray("12|0||ontem|30/12/1899|1|SETOR CENTRAL");
        // With one date dropped the search has one field too few.
        QTest::newRow("a field too few") << QByteArray("12|0||30/12/1899|1|SETOR CENTRAL");
        QTest::newRow("negative number to update") << troca(1, "-5");
        QTest::newRow("posting date not a calendar day") << troca(54, "31/02/2021");
        QTest::newRow("conference date not a calendar day") << troca(55, "31/04/2021");
        // A text cannot hold a NUL on every store: refused alike.
        QTest::newRow("NUL in a history") << troca(3, QByteArray("nul\0meio", 8));
        QTest::newRow("NUL in a searched name")
            << QByteArray("12|0|a") + '\0' + QByteArray("b|30/12/1899|30/12/1899|1|SETOR CENTRAL");
    }
    void malformado()
    {
        QFETCH(QByteArray, bytes);
        auto c = entra();
        QVERIFY(c);
        c->envia(bytes);
        // Every malformed row is answered with "0".
        QCOMPARE(c->resposta(), QByteArray("0"));
        // Still usable, and nothing was stored.
        c->envia(pedidoBusca(0, QString(), QDate(), QDate()));
        // The empty search reply shows the connection still works and nothing was stored.
        QCOMPARE(c->resposta(), QByteArray("14"));
        // No audit entry was written either.
        QCOMPARE(auditoria().size(), 0);
    }

    void reinicio()
    {
        QList<clsAgenda> salvos;
        {
            auto c = entra();
            QVERIFY(c);
            for (int i = 1; i <= 3; ++i) {
                clsAgenda r = lancamento(0, QStringLiteral("Durável %1").arg(i), QDate(2025, 10, i), i * 10.0);
                r.numeroFicha = salva(*c, r);
                QVERIFY(r.numeroFicha > 0);
                salvos << r;
            }
        }
        // The server stops and starts again over the same store.
        m_srv->para();
        QVERIFY(m_srv->inicia());
        auto c = entra();
        QVERIFY(c);
        c->envia(pedidoBusca(0, QString(), QDate(), QDate()));
        // Every field and the order survive the restart.
        QCOMPARE(registrosDe(c->resposta()), salvos);
        // Numbering goes on after the last number given, never reusing one.
        const qint32 novo = salva(*c, lancamento(0, QStringLiteral("Depois"), QDate(2025, 10, 9), 1));
        // The next fresh number is one past the last given before the restart.
        QCOMPARE(novo, salvos.last().numeroFicha + 1);
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TesteServidorProtocolo)
#include "tst_servidor_protocolo.moc"
