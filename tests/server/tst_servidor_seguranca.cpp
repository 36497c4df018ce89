/*
 * Exercises the server end to end on what it refuses and what it keeps. Each test function and
 * data row gets a new ServidorDeTeste from init, which cleanup drops. The test connects
 * ClienteTeste sockets to its port and asserts on the exact reply bytes. The helpers entra and
 * salva wrap the login and save exchanges. comBanco opens a separate direct connection to the
 * store, so a test can check what was really persisted or what the store itself refuses. A
 * file-scope warning collector is pointed at a local list only while loginRecusadoRegistrado runs,
 * so that test can inspect what a refused login writes to the log. The whole case is skipped when
 * initTestCase reports that no store is available.
 */
#include "server/Administracao.h"
#include "server/ArmazemSql.h"
#include "tests/server/ServidorDeTeste.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace
{

// Where guardaAviso stores captured warnings; while it is null every message is dropped, so only
// the window in which a test points it at a local list records anything.
QStringList* avisos = nullptr;

// Handler for qInstallMessageHandler that keeps only warning-level messages, so debug, info and
// critical output never reaches the captured list or its count.
void guardaAviso(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    if (avisos && tipo == QtWarningMsg)
        avisos->append(texto);
}

} // namespace

// What the server refuses: requests before login, other sectors' entries,
// oversized or garbage input, idle connections; and how it keeps
// passwords and its audit trail.
class TesteServidorSeguranca : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServidorDeTeste> m_srv;

    // Opens a new connection and logs in with the given sector; returns null when the client's
    // login fails, so every caller must check the pointer before using it.
    std::unique_ptr<ClienteTeste> entra(const QByteArray& usuario, const QByteArray& senha, const QByteArray& depto)
    {
        auto c = std::make_unique<ClienteTeste>(m_srv->porta());
        if (!c->entra(usuario, senha, depto))
            return nullptr;
        return c;
    }

    // Sends a save request and returns the number the server gave the record, read from a reply
    // starting with "7|"; any other reply, such as the refusal "0", gives -1, which is why callers
    // test for > 0.
    static qint32 salva(ClienteTeste& c, const clsAgenda& r)
    {
        c.envia(pedido(6, r));
        const QByteArray resp = c.resposta();
        return resp.startsWith("7|") ? registroDe(resp).numeroFicha : -1;
    }

    // Reads the store file directly, as an intruder with a copy of it would.
    template <class F> void comBanco(F f)
    {
        {
            // The inner braces end db's lifetime before removeDatabase runs, because Qt cannot
            // cleanly remove a named connection while a handle to it still exists.
            QSqlDatabase db = m_srv->abreDireto(QStringLiteral("direto"));
            QVERIFY(db.isOpen());
            f(db);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("direto"));
    }

private slots:
    void initTestCase()
    {
        // A non-empty reason means no store can be used; QSKIP then skips every test in the case
        // instead of failing each one.
        if (const QString motivo = ServidorDeTeste::armazemIndisponivel(); !motivo.isEmpty())
            QSKIP(qPrintable(motivo));
    }
    void cleanupTestCase() { ServidorDeTeste::encerraArmazens(); }

    void init()
    {
        // A new server for every test function and data row, so stored entries, sessions and
        // failed-login counts never carry over; loginRecusadoRegistrado's expectation of exactly
        // one audit row relies on this.
        m_srv = std::make_unique<ServidorDeTeste>();
        QVERIFY(m_srv->inicia());
    }
    void cleanup() { m_srv.reset(); }

    void antesDoLogin_data()
    {
        const clsAgenda r = lancamento(0, QStringLiteral("x"), QDate(2025, 1, 1), 1);
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("save") << pedido(6, r);
        QTest::newRow("save with number") << pedido(8, lancamento(5, QStringLiteral("x"), QDate(2025, 1, 1), 1));
        QTest::newRow("delete") << pedido(10, lancamento(1, QStringLiteral("x"), QDate(2025, 1, 1), 1));
        // A search with every filter empty, which once logged in would match any entry of the
        // sector.
        QTest::newRow("search") << pedidoBusca(0, QString(), QDate(), QDate());
    }
    void antesDoLogin()
    {
        QFETCH(QByteArray, bytes);
        ClienteTeste c(m_srv->porta());
        // The server greets each new connection with "2" before it reads any request.
        QCOMPARE(c.resposta(), QByteArray("2"));
        c.defineDepartamento(ServidorDeTeste::centro);
        c.envia(bytes);
        // Every request made without a session gets the bare refusal "0".
        QCOMPARE(c.resposta(), QByteArray("0"));
        // A refused login does not open the door either.
        c.envia("3|ana|errada|0|");
        // A wrong password is answered "5" and leaves the connection without a session, as the
        // repeated request just below proves.
        QCOMPARE(c.resposta(), QByteArray("5"));
        c.envia(bytes);
        QCOMPARE(c.resposta(), QByteArray("0"));

        c.envia("3|ana|senha-ana|0|");
        QVERIFY(c.resposta().startsWith("4|"));
        c.envia(pedidoBusca(0, QString(), QDate(), QDate()));
        // The same connection is served after a good login; the empty search proves none of the
        // refused requests stored anything.
        QCOMPARE(c.resposta(), QByteArray("14")); // nothing was stored
    }

    void outroSetor()
    {
        auto ana = entra("ana", "senha-ana", ServidorDeTeste::centro);
        auto bia = entra("bia", "senha-bia", ServidorDeTeste::norte);
        QVERIFY(ana && bia);
        // Building and saving inside a lambda lets daAna be const while still carrying the number
        // the server assigned.
        const clsAgenda daAna = [&] {
            clsAgenda r = lancamento(0, QStringLiteral("Dízimo do centro"), QDate(2025, 3, 1), 100);
            r.numeroFicha = salva(*ana, r);
            return r;
        }();
        QVERIFY(daAna.numeroFicha > 0);

        // Bia cannot read it, even naming the other sector in her filter...
        bia->envia(pedidoBusca(daAna.numeroFicha, QString(), QDate(), QDate(), 1, QStringLiteral("SETOR CENTRAL")));
        // The answer is the same "14" as an empty sector, so the refusal does not reveal that the
        // entry exists.
        QCOMPARE(bia->resposta(), QByteArray("14"));
        bia->envia(pedidoBusca(0, QStringLiteral("dízimo"), QDate(), QDate(), 1));
        QCOMPARE(bia->resposta(), QByteArray("14"));
        // ...nor change it, nor delete it, whatever department the record names.
        clsAgenda mudado = daAna;
        mudado.nome = QStringLiteral("Roubado");
        // Re-saving an existing number that belongs to another sector is refused outright with
        // "0".
        bia->envia(pedido(6, mudado));
        QCOMPARE(bia->resposta(), QByteArray("0"));
        bia->envia(pedido(10, daAna));
        QCOMPARE(bia->resposta(), QByteArray("0"));

        ana->envia(pedidoBusca(daAna.numeroFicha, QString(), QDate(), QDate()));
        const QList<clsAgenda> achados = registrosDe(ana->resposta());
        QCOMPARE(achados.size(), 1);
        // Ana's record still equals, field by field, what she saved, so neither Bia's save nor her
        // delete touched it.
        QCOMPARE(achados[0], daAna);

        // What Bia saves goes to her sector, whatever the record says.
        bia->envia(pedido(6, lancamento(0, QStringLiteral("Do norte"), QDate(2025, 3, 1), 5)));
        // The server replaces the department with the session's own, 2 and SETOR NORTE, ignoring
        // the record's value.
        const clsAgenda daBia = registroDe(bia->resposta());
        QCOMPARE(daBia.departamento.idDepartamento, 2);
        QCOMPARE(daBia.departamento.dsDepartamento, QStringLiteral("SETOR NORTE"));
        ana->envia(pedidoBusca(0, QStringLiteral("norte"), QDate(), QDate()));
        // Isolation works both ways: Ana's search for "norte" finds nothing.
        QCOMPARE(ana->resposta(), QByteArray("14"));

        // A colleague of the same sector shares its entries.
        auto carlos = entra("carlos", "senha-carlos", ServidorDeTeste::centro);
        QVERIFY(carlos);
        carlos->envia(pedidoBusca(daAna.numeroFicha, QString(), QDate(), QDate()));
        QCOMPARE(registrosDe(carlos->resposta()).size(), 1);
    }

    void novoLoginTrocaOSetor()
    {
        auto c = entra("ana", "senha-ana", ServidorDeTeste::centro);
        QVERIFY(c);
        QVERIFY(salva(*c, lancamento(0, QStringLiteral("centro"), QDate(2025, 1, 1), 1)) > 0);
        c->envia("3|bia|senha-bia|0|");
        c->defineDepartamento(ServidorDeTeste::norte);
        // Logging in again on a live connection replaces the session; the reply carries Bia's
        // department 2 instead of Ana's.
        QCOMPARE(c->resposta(), QByteArray("4|bia||2|SETOR NORTE"));
        c->envia(pedidoBusca(0, QString(), QDate(), QDate(), 2));
        // The entry Ana saved on this connection is no longer visible under the new session.
        QCOMPARE(c->resposta(), QByteArray("14"));
    }

    void senhasSoComoHash()
    {
        comBanco([](QSqlDatabase& db) {
            QSqlQuery q(db);
            // Read straight from the store, bypassing the server, as a copy of the file would be
            // read.
            QVERIFY(q.exec(QStringLiteral("SELECT nome, hash_senha FROM usuarios ORDER BY nome")));
            int n = 0;
            while (q.next()) {
                const QString hash = q.value(1).toString();
                // Each stored value must be an argon2id encoded hash and must not contain any
                // plaintext password, all of which start with "senha-".
                QVERIFY(hash.startsWith(QLatin1String("$argon2id$")));
                QVERIFY(!hash.contains(QStringLiteral("senha-")));
                ++n;
            }
            // Exactly three accounts are expected: ana, bia and carlos.
            QCOMPARE(n, 3);
        });
    }

    void auditoriaSoCresce()
    {
        auto c = entra("ana", "senha-ana", ServidorDeTeste::centro);
        QVERIFY(c);
        QVERIFY(salva(*c, lancamento(0, QStringLiteral("x"), QDate(2025, 1, 1), 1)) > 0);
        comBanco([](QSqlDatabase& db) {
            QSqlQuery q(db);
            // Even a direct connection cannot update or delete audit rows, so the store itself
            // refuses these changes, not just the server.
            QVERIFY(!q.exec(QStringLiteral("UPDATE auditoria SET usuario = 'outro'")));
            QVERIFY(!q.exec(QStringLiteral("DELETE FROM auditoria")));
            QVERIFY(q.exec(QStringLiteral("SELECT usuario FROM auditoria")));
            QVERIFY(q.next());
            // Only the first row is checked; it must name ana, who made the save.
            QCOMPARE(q.value(0).toString(), QStringLiteral("ana"));
        });
    }

    void excessoFecha()
    {
        auto c = entra("ana", "senha-ana", ServidorDeTeste::centro);
        QVERIFY(c);
        // A 20 KiB body after the request prefix: the server answers the refusal "0" and then
        // closes instead of waiting for more.
        c->envia("6|0|" + QByteArray(20 * 1024, 'a'));
        QCOMPARE(c->resposta(), QByteArray("0"));
        QVERIFY(c->fechadaPeloServidor());
    }

    void lixoFecha_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("http") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
        // The explicit length is needed because the literal starts with a NUL byte, which would
        // otherwise give an empty array.
        QTest::newRow("binary") << QByteArray("\x00\xff\x10", 3);
        QTest::newRow("separator first") << QByteArray("|3|ana|");
    }
    void lixoFecha()
    {
        QFETCH(QByteArray, bytes);
        ClienteTeste c(m_srv->porta());
        QCOMPARE(c.resposta(), QByteArray("2"));
        c.envia(bytes);
        // No reply is awaited; the server closing the connection is the whole expected response.
        QVERIFY(c.fechadaPeloServidor());
        // The server goes on serving others.
        QVERIFY(entra("ana", "senha-ana", ServidorDeTeste::centro));
    }

    void paradaRespondeGravacoes()
    {
        std::vector<std::unique_ptr<ClienteTeste>> clientes;
        // Sixteen sessions, all as ana in the same sector.
        for (int i = 0; i < 16; ++i) {
            auto c = entra("ana", "senha-ana", ServidorDeTeste::centro);
            QVERIFY(c);
            clientes.push_back(std::move(c));
        }
        for (int i = 0; i < 16; ++i)
            clientes[i]->envia(pedido(6, lancamento(0, QStringLiteral("parada %1").arg(i), QDate(2025, 1, 1), 1)));
        QTest::qWait(15); // some saves committed, some queued, some unread
        // Stops the server while the sixteen saves are in different stages; the outcome depends on
        // timing, so only the consistency below is asserted.
        m_srv->para();
        int respondidas = 0;
        for (auto& c : clientes) {
            // Counts the clients that got a stored-record reply; the others got some other reply
            // or none.
            if (c->resposta().startsWith("7|"))
                ++respondidas;
        }
        // Every save that was stored was answered: a client that retries
        // an unanswered save would store it twice.
        comBanco([&](QSqlDatabase& db) {
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM lancamentos")));
            QVERIFY(q.next());
            // The stored rows must equal the answered saves, neither more nor fewer, so a retried
            // unanswered save can never create a duplicate.
            QCOMPARE(q.value(0).toInt(), respondidas);
        });
        // At least one save must get through, or zero stored against zero answered would pass
        // without testing anything.
        QVERIFY(respondidas > 0);
    }

    void contaAlteradaEncerraSessoes_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::newRow("password changed") << QStringLiteral("passwd");
        QTest::newRow("disabled") << QStringLiteral("disable");
        QTest::newRow("removed") << QStringLiteral("remove");
        QTest::newRow("moved") << QStringLiteral("move");
    }
    void contaAlteradaEncerraSessoes()
    {
        QFETCH(QString, acao);
        auto ana = entra("ana", "senha-ana", ServidorDeTeste::centro);
        auto carlos = entra("carlos", "senha-carlos", ServidorDeTeste::centro);
        QVERIFY(ana && carlos);
        const qint32 numero = salva(*ana, lancamento(0, QStringLiteral("da ana"), QDate(2025, 1, 1), 1));
        QVERIFY(numero > 0);
        {
            // The operator, from another process, on the same store.
            ArmazemSql a(m_srv->banco());
            // Each Administracao call returns an empty string on success and an error text
            // otherwise.
            QString erro;
            if (acao == QLatin1String("passwd"))
                erro =
                    Administracao::alteraSenha(a, QStringLiteral("ana"), QStringLiteral("nova"), Senhas::Custo::Minimo);
            else if (acao == QLatin1String("disable"))
                erro = Administracao::defineAtivo(a, QStringLiteral("ana"), false);
            else if (acao == QLatin1String("move"))
                erro = Administracao::mudaDepartamento(a, QStringLiteral("ana"), 2);
            else
                erro = Administracao::removeUsuario(a, QStringLiteral("ana"));
            QCOMPARE(erro, QString());
        }
        // Checked every few seconds; not waited for here.
        m_srv->servidor()->verificaContas();
        // After the explicit check, Ana's connection must be closed by the server within 2000 ms.
        QVERIFY(ana->fechadaPeloServidor(2000));
        // Others go on.
        carlos->envia(pedidoBusca(numero, QString(), QDate(), QDate()));
        QCOMPARE(registrosDe(carlos->resposta()).size(), 1); // the entry stays

        // A fresh connection tries Ana's old credentials to see what the account change left
        // possible.
        ClienteTeste outra(m_srv->porta());
        QCOMPARE(outra.resposta(), QByteArray("2"));
        outra.envia("3|ana|senha-ana|0|");
        if (acao == QLatin1String("move")) {
            // She logs in again, in her new department, which does not
            // see the old one's entries.
            QCOMPARE(outra.resposta(), QByteArray("4|ana||2|"));
            outra.envia(pedidoBusca(numero, QString(), QDate(), QDate()));
            QVERIFY(registrosDe(outra.resposta()).isEmpty());
            return;
        }
        // After a password change, a disable or a removal, the old password is refused with "5".
        QCOMPARE(outra.resposta(), QByteArray("5"));
        if (acao == QLatin1String("disable")) {
            ArmazemSql a(m_srv->banco());
            // Enabling the account again restores login with the same password, so disabling kept
            // the account and its hash.
            QCOMPARE(Administracao::defineAtivo(a, QStringLiteral("ana"), true), QString());
            outra.envia("3|ana|senha-ana|0|");
            QVERIFY(outra.resposta().startsWith("4|"));
        }
        if (acao == QLatin1String("remove")) {
            ArmazemSql a(m_srv->banco());
            // Removing the user keeps the audit rows recorded under her name.
            QVERIFY(!a.auditoria(FiltroAuditoria{std::nullopt, QStringLiteral("ana"), {}, {}}).isEmpty());
        }
    }

    void loginRecusadoRegistrado_data()
    {
        QTest::addColumn<QByteArray>("usuario");
        QTest::addColumn<int>("departamento");
        QTest::addColumn<QString>("registrado");
        // A known user with a wrong password is logged under her own name and her department, 1.
        QTest::newRow("wrong password") << QByteArray("ana") << 1 << QStringLiteral("ana");
        // A name no account has may be a password typed in the wrong box.
        QTest::newRow("unknown user") << QByteArray("ninguem") << 0 << QStringLiteral("(desconhecido)");
        // A name that matches no account but looks like a password must never be echoed into the
        // log.
        QTest::newRow("password as the name") << QByteArray("senha-ana") << 0 << QStringLiteral("(desconhecido)");
        // A newline and a terminal escape sequence, which printed raw would forge a second log
        // line or clear the screen.
        QTest::newRow("control characters in the name")
            << QByteArray("x\n#9 forjada\x1b[2J") << 0 << QStringLiteral("(desconhecido)");
    }
    void loginRecusadoRegistrado()
    {
        QFETCH(QByteArray, usuario);
        QFETCH(int, departamento);
        QFETCH(QString, registrado);
        QStringList capturados;
        // Capture is switched on only around the login exchange and switched off right after it.
        avisos = &capturados;
        const QtMessageHandler anterior = qInstallMessageHandler(guardaAviso);
        ClienteTeste c(m_srv->porta(), QHostAddress(QStringLiteral("127.0.0.2")));
        QCOMPARE(c.resposta(), QByteArray("2"));
        c.envia("3|" + usuario + "|chute-secreto|0|");
        QCOMPARE(c.resposta(), QByteArray("5"));
        qInstallMessageHandler(anterior);
        avisos = nullptr;

        // One refused login produces exactly one warning.
        QCOMPARE(capturados.size(), 1);
        QVERIFY2(capturados[0].contains(QLatin1String("endereco=127.0.0.2")), qPrintable(capturados[0]));
        QVERIFY(!capturados[0].contains(QLatin1String("chute-secreto"))); // never the password
        QVERIFY2(capturados[0].contains(QLatin1String("usuario=") + registrado), qPrintable(capturados[0]));
        // When the name was replaced by the placeholder, the raw name must not appear anywhere in
        // the warning.
        if (registrado != QString::fromLatin1(usuario))
            QVERIFY(!capturados[0].contains(QString::fromLatin1(usuario)));
        // No raw newline or escape character may reach the log line.
        QVERIFY(!capturados[0].contains(u'\n') && !capturados[0].contains(QChar(0x1b)));
        m_srv->para(); // the audit row is committed on the way out
        ArmazemSql a(m_srv->banco());
        const QList<EntradaAuditoria> linhas = a.auditoria(FiltroAuditoria());
        QCOMPARE(linhas.size(), 1);
        QCOMPARE(linhas[0].comando, 3);
        QCOMPARE(linhas[0].usuario, registrado);
        // The audit row holds department 1 for a known user and 0 when the name matched no
        // account.
        QCOMPARE(linhas[0].departamento, departamento);
        QCOMPARE(linhas[0].endereco, QStringLiteral("127.0.0.2"));
        // Neither the before nor the after text of the audit row holds the guessed password.
        QVERIFY(!linhas[0].antes.contains(QLatin1String("chute")) &&
                !linhas[0].depois.contains(QLatin1String("chute")));
    }

    void tentativasErradasEsperam()
    {
        const QHostAddress estranho(QStringLiteral("127.0.0.2"));
        ClienteTeste c(m_srv->porta(), estranho);
        QCOMPARE(c.resposta(), QByteArray("2"));
        // Five wrong attempts from the same address build up the back-off.
        for (int i = 0; i < 5; ++i) {
            c.envia("3|bia|errada|0|");
            QCOMPARE(c.resposta(), QByteArray("5"));
        }
        // Now even the right password waits out the back-off...
        c.envia("3|bia|senha-bia|0|");
        // During the back-off even the right password gets the same "5", so a guesser cannot tell
        // that it was correct.
        QCOMPARE(c.resposta(), QByteArray("5"));
        // ...for a while, not for ever.
        QTest::qWait(1100);
        c.defineDepartamento(ServidorDeTeste::norte);
        c.envia("3|bia|senha-bia|0|");
        QVERIFY(c.resposta().startsWith("4|"));
    }

    void ociosaFecha()
    {
        // Starts the server again with 1 as its argument, after which a logged-in but silent
        // connection must be closed within 10 s.
        QVERIFY(m_srv->inicia(1));
        auto c = entra("ana", "senha-ana", ServidorDeTeste::centro);
        QVERIFY(c);
        QVERIFY(c->fechadaPeloServidor(10000));
    }

    // 0, the default: a logged-in connection stays however long it idles
    // (clients that do not log in again by themselves keep working), while
    // one that never logs in is still closed at the login deadline.
    void semLimiteOciosoPorPadrao()
    {
        int ocioso = -1;
        // The callback reads the default idle value before changing anything and shortens the
        // login deadline to one second.
        QVERIFY(m_srv->inicia([&ocioso](ConfiguracaoServidor& c) {
            ocioso = c.ociosoSegundos;
            c.prazoLoginSegundos = 1;
        }));
        QCOMPARE(ocioso, 0);
        auto logado = entra("ana", "senha-ana", ServidorDeTeste::centro);
        QVERIFY(logado);
        ClienteTeste calado(m_srv->porta());
        // A connection that never logs in is closed at the login deadline, well within 10 s.
        QVERIFY(calado.fechadaPeloServidor(10000));
        // The logged-in connection must still be open 1.5 s later, past the point where the silent
        // one was closed.
        QVERIFY(!logado->fechadaPeloServidor(1500));
        logado->envia("12|0||30/12/1899|30/12/1899|1|" + ServidorDeTeste::centro);
        // A request sent after the idle wait still gets an answer, so the session survived.
        QVERIFY(!logado->resposta().isEmpty());
    }
};

// Test entry point without a GUI application.
QTEST_GUILESS_MAIN(TesteServidorSeguranca)
#include "tst_servidor_seguranca.moc"
