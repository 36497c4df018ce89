#include "server/Administracao.h"
#include "server/ArmazemSql.h"
#include "server/CadeiaAuditoria.h"
#include "server/EsquemaArmazem.h"
#include "server/MigracaoArmazem.h"
#include "tests/server/ClusterPostgres.h"
#include "tests/server/ServidorDeTeste.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

// Several servers over one store: what one stores the other finds, numbers
// never given twice, nothing acknowledged lost when one is killed. On
// PostgreSQL also the search's index use and the copy of a SQLite store.
class TesteServidorInstancias : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServidorDeTeste> m_srv;

    static std::unique_ptr<ClienteTeste> entra(quint16 porta)
    {
        auto c = std::make_unique<ClienteTeste>(porta);
        if (!c->entra("ana", "senha-ana", ServidorDeTeste::centro))
            return nullptr;
        return c;
    }

    static clsAgenda unico(const QString& nome)
    {
        clsAgenda r = lancamento(0, nome, QDate(2025, 6, 1), 10);
        r.datausuario = nome; // one capture each
        return r;
    }

    // The tesouraria-server program over the test's store; its port, or 0.
    quint16 iniciaPrograma(QProcess& p)
    {
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QStringLiteral(TESOURARIA_SERVIDOR),
                {QStringLiteral("--db"), m_srv->banco(), QStringLiteral("--port"), QStringLiteral("0"),
                 QStringLiteral("--password-cost"), QStringLiteral("minimo"), QStringLiteral("--quiet")});
        static const QRegularExpression escutando(QStringLiteral(R"(escutando em 127\.0\.0\.1:(\d+))"));
        QByteArray log;
        quint16 porta = 0;
        (void)QTest::qWaitFor(
            [&] {
                log += p.readAllStandardError();
                const auto m = escutando.match(QString::fromUtf8(log));
                if (m.hasMatch())
                    porta = quint16(m.captured(1).toUInt());
                return porta != 0 || p.state() == QProcess::NotRunning;
            },
            20000);
        return porta;
    }

    static QStringList args(std::initializer_list<const char*> textos)
    {
        QStringList l;
        for (const char* t : textos)
            l << QString::fromUtf8(t);
        return l;
    }

    // The options of a command run with settings (in `dir`) that name a key
    // file for the audit chain, on the store `banco`; empty when the files
    // could not be written.
    static QStringList comChaveDeAuditoria(const QTemporaryDir& dir, const QString& banco)
    {
        QFile chave(dir.filePath(QStringLiteral("auditoria.chave")));
        QFile ini(dir.filePath(QStringLiteral("servidor.ini")));
        if (!chave.open(QIODevice::WriteOnly) || chave.write(QByteArray(32, 'k')) != 32 ||
            !ini.open(QIODevice::WriteOnly) || ini.write("[servidor]\narquivoChaveAuditoria=auditoria.chave\n") < 0)
            return {};
        return {QStringLiteral("--config"), ini.fileName(), QStringLiteral("--db"), banco};
    }

    static QByteArray conteudo(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Runs an administration command of the program; its exit code and output.
    static std::pair<int, QString> administra(const QStringList& argumentos, const QByteArray& entrada = {})
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(TESOURARIA_SERVIDOR), argumentos);
        p.write(entrada);
        p.closeWriteChannel();
        if (!p.waitForFinished(30000))
            return {-1, QStringLiteral("timed out")};
        return {p.exitCode(), QString::fromUtf8(p.readAll())};
    }

private slots:
    void initTestCase()
    {
        if (const QString motivo = ServidorDeTeste::armazemIndisponivel(); !motivo.isEmpty())
            QSKIP(qPrintable(motivo));
    }
    void cleanupTestCase() { ServidorDeTeste::encerraArmazens(); }

    void init()
    {
        m_srv = std::make_unique<ServidorDeTeste>();
        QVERIFY(m_srv->inicia());
    }
    void cleanup() { m_srv.reset(); }

    void umGravaOutroEncontra()
    {
        const auto segundo = m_srv->outraInstancia();
        QVERIFY(segundo);
        auto a = entra(m_srv->porta());
        auto b = entra(segundo->porta());
        QVERIFY(a && b);
        a->envia(pedido(6, unico(QStringLiteral("Gravado no primeiro"))));
        const qint32 numero = registroDe(a->resposta()).numeroFicha;
        QVERIFY(numero > 0);
        b->envia(pedidoBusca(numero, QString(), QDate(), QDate()));
        const QList<clsAgenda> achados = registrosDe(b->resposta());
        QCOMPARE(achados.size(), 1);
        QCOMPARE(achados[0].nome, QStringLiteral("Gravado no primeiro"));
        // And a change through the second is what the first finds.
        clsAgenda alterado = achados[0];
        alterado.nome = QStringLiteral("Alterado no segundo");
        b->envia(pedido(6, alterado));
        QVERIFY(b->resposta().startsWith("7|"));
        a->envia(pedidoBusca(numero, QString(), QDate(), QDate()));
        QCOMPARE(registrosDe(a->resposta()).value(0).nome, QStringLiteral("Alterado no segundo"));
    }

    void gravacoesSimultaneasNumerosUnicos()
    {
        const auto segundo = m_srv->outraInstancia();
        QVERIFY(segundo);
        std::vector<std::unique_ptr<ClienteTeste>> clientes;
        for (int i = 0; i < 8; ++i) {
            clientes.push_back(entra(i % 2 ? segundo->porta() : m_srv->porta()));
            QVERIFY(clientes.back());
        }
        QSet<qint32> numeros;
        constexpr int rodadas = 15;
        for (int r = 0; r < rodadas; ++r) {
            // Every client's save in flight at once, half through each server.
            for (size_t i = 0; i < clientes.size(); ++i)
                clientes[i]->envia(pedido(6, unico(QStringLiteral("c%1 r%2").arg(i).arg(r))));
            for (auto& c : clientes) {
                const QByteArray resp = c->resposta();
                QVERIFY2(resp.startsWith("7|"), resp.left(20).constData());
                numeros.insert(registroDe(resp).numeroFicha);
            }
        }
        QCOMPARE(numeros.size(), rodadas * int(clientes.size()));
        ArmazemSql a(m_srv->banco());
        QCOMPARE(a.contagem().lancamentos, qint64(numeros.size()));
        QCOMPARE(a.contagem().auditoria, qint64(numeros.size()));
        // Both servers wrote the trail at once and it is still one chain.
        const CadeiaAuditoria::Verificacao v = CadeiaAuditoria::verifica(QByteArray(), a.auditoria(FiltroAuditoria()));
        QCOMPARE(v.linhas, qsizetype(numeros.size()));
        QVERIFY(!v.primeiraQuebra);
    }

    void umMortoSobCargaNadaConfirmadoSePerde()
    {
        QProcess programa;
        const quint16 portaPrograma = iniciaPrograma(programa);
        QVERIFY2(portaPrograma != 0, "tesouraria-server did not start");
        std::vector<std::unique_ptr<ClienteTeste>> clientes;
        for (int i = 0; i < 6; ++i) {
            clientes.push_back(entra(i % 2 ? portaPrograma : m_srv->porta()));
            QVERIFY(clientes.back());
        }
        QHash<qint32, QString> confirmados; // number -> name
        for (int r = 0; r < 12; ++r) {
            for (size_t i = 0; i < clientes.size(); ++i) {
                if (clientes[i])
                    clientes[i]->envia(pedido(6, unico(QStringLiteral("c%1 r%2").arg(i).arg(r))));
            }
            if (r == 5)
                programa.kill(); // with saves of its clients in flight
            for (size_t i = 0; i < clientes.size(); ++i) {
                if (!clientes[i])
                    continue;
                const QByteArray resp = clientes[i]->resposta(r >= 5 && i % 2 ? 1000 : 5000);
                if (resp.isEmpty() && i % 2 && r >= 5) {
                    clientes[i].reset(); // its server is gone
                    continue;
                }
                QVERIFY2(resp.startsWith("7|"), resp.left(20).constData());
                const clsAgenda salvo = registroDe(resp);
                QVERIFY(!confirmados.contains(salvo.numeroFicha));
                confirmados.insert(salvo.numeroFicha, salvo.nome);
            }
        }
        programa.waitForFinished(5000);
        // Every acknowledged save is there as acknowledged; no save is there twice.
        ArmazemSql a(m_srv->banco());
        for (auto it = confirmados.cbegin(); it != confirmados.cend(); ++it) {
            const std::optional<QString> texto = a.lancamento(1, it.key());
            QVERIFY2(texto, qPrintable(QStringLiteral("entry %1 lost").arg(it.key())));
            QVERIFY(texto->contains(it.value()));
        }
        QSet<QString> nomes;
        for (const LancamentoArmazenado& l : a.lancamentosApos(0, 1000)) {
            QVERIFY2(!nomes.contains(l.nome), qPrintable(l.nome));
            nomes.insert(l.nome);
        }
        QVERIFY(nomes.size() >= confirmados.size());
        QVERIFY(confirmados.size() >= 12 * 3); // the surviving server's clients never stopped
    }

    void comandosDeAdministracao()
    {
        const QStringList db{QStringLiteral("--db"), m_srv->banco()};
        QCOMPARE(administra(args({"department", "add", "9", "SETOR LESTE"}) + db).first, 0);
        QVERIFY(administra(args({"department", "list"}) + db).second.contains(QStringLiteral("9\tSETOR LESTE")));
        QCOMPARE(administra(args({"user", "add", "rui", "--department", "9", "--password-cost", "minimo"}) + db,
                            "senha-rui\n")
                     .first,
                 0);
        QVERIFY(administra(args({"user", "list"}) + db).second.contains(QStringLiteral("rui\t9\tSETOR LESTE")));
        auto c = std::make_unique<ClienteTeste>(m_srv->porta());
        QVERIFY(c->entra("rui", "senha-rui", "SETOR LESTE"));
        c->envia(
            pedido(6, lancamento(0, QStringLiteral("Oferta"), QDate(2025, 1, 5), 5, 9, QStringLiteral("SETOR LESTE"))));
        const qint32 numero = registroDe(c->resposta()).numeroFicha;
        QVERIFY(numero > 0);
        QVERIFY(administra(args({"audit", "list", "--user", "rui"}) + db)
                    .second.contains(QStringLiteral("numero=%1").arg(numero)));
        QCOMPARE(administra(args({"user", "passwd", "rui", "--password-cost", "minimo"}) + db, "outra\n").first, 0);
        // A password in the address is refused, never taken.
        const auto comSenha =
            administra(args({"department", "list", "--db", "postgresql://rui:segredo@127.0.0.1:5432/tesouraria"}));
        QCOMPARE(comSenha.first, 1);
        QVERIFY(!comSenha.second.contains(QLatin1String("segredo")));
    }

    // A mistyped command or value is named, in Portuguese, and opens no store.
    void comandoMalDigitado_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("unknown action") << args({"user", "frob"})
                                        << QStringLiteral("Comando desconhecido ou incompleto: user frob");
        QTest::newRow("missing argument") << args({"department", "add", "3"})
                                          << QStringLiteral("Comando desconhecido ou incompleto: department add 3");
        QTest::newRow("bad number") << args({"department", "add", "x3", "SETOR"})
                                    << QStringLiteral("Número de departamento inválido: x3");
        QTest::newRow("bad date") << args({"audit", "list", "--from", "31/02/2026"})
                                  << QStringLiteral("Data inválida: 31/02/2026");
        QTest::newRow("unknown option") << args({"user", "list", "--frob"})
                                        << QStringLiteral("Opção desconhecida 'frob'");
        QTest::newRow("department zero") << args({"department", "add", "0", "SETOR"})
                                         << QStringLiteral("O número do departamento deve ser maior que zero.");
        QTest::newRow("bar in a name") << args({"department", "rename", "3", "SETOR|OESTE"})
                                       << QStringLiteral("não pode conter o caractere \"|\"");
        QTest::newRow("blank around a user") << args({"user", "add", " ana", "--department", "1"})
                                             << QStringLiteral("não pode ser vazio nem começar ou terminar");
        QTest::newRow("department option") << args({"user", "add", "ana", "--department", "abc"})
                                           << QStringLiteral("Número de departamento inválido: abc");
    }
    void comandoMalDigitado()
    {
        if (ServidorDeTeste::comPostgres())
            QSKIP("arquivos SQLite");
        QFETCH(QStringList, argumentos);
        QFETCH(QString, mensagem);
        QTemporaryDir dir;
        const QString banco = dir.filePath(QStringLiteral("novo.db"));
        const auto [codigo, saida] = administra(argumentos << QStringLiteral("--db") << banco);
        QVERIFY(codigo != 0);
        QVERIFY2(saida.contains(mensagem), qPrintable(saida));
        QVERIFY(!QFile::exists(banco));
    }

    // A listing sent where it cannot be written fails, not exits 0 with a
    // cut file.
    void saidaNaoGravadaFalha()
    {
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("sem /dev/full");
        const QStringList db{QStringLiteral("--db"), m_srv->banco()};
        QCOMPARE(administra(args({"department", "add", "20", "SETOR NOVO"}) + db).first, 0);
        QProcess p;
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(QStringLiteral(TESOURARIA_SERVIDOR), args({"department", "list"}) + db);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(p.readAllStandardError().contains("não pôde ser gravada"), "sem mensagem");
    }

    // At the terminal, two different typings of a new password are asked
    // again instead of ending the command.
    void senhaQueNaoConfereEPedidaDeNovo()
    {
        const QStringList db{QStringLiteral("--db"), m_srv->banco()};
        QCOMPARE(administra(args({"department", "add", "9", "SETOR LESTE"}) + db).first, 0);
        int terminal = -1;
        const QByteArray programa = QByteArrayLiteral(TESOURARIA_SERVIDOR);
        const QByteArray banco = m_srv->banco().toUtf8();
        const pid_t filho = ::forkpty(&terminal, nullptr, nullptr, nullptr);
        QVERIFY(filho >= 0);
        if (filho == 0) {
            ::execl(programa.constData(), "tesouraria-server", "user", "add", "rui", "--department", "9",
                    "--password-cost", "minimo", "--db", banco.constData(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        QByteArray tela;
        // Reads what the program shows until `texto` appears after `desde`.
        const auto espera = [&](const char* texto, qsizetype desde) {
            const QDeadlineTimer prazo(20000);
            while (tela.indexOf(texto, desde) < 0 && !prazo.hasExpired()) {
                pollfd p{terminal, POLLIN, 0};
                if (::poll(&p, 1, 200) > 0) {
                    char pedaco[256];
                    const ssize_t n = ::read(terminal, pedaco, sizeof pedaco);
                    if (n <= 0)
                        break;
                    tela.append(pedaco, n);
                }
            }
            return tela.indexOf(texto, desde);
        };
        const auto digita = [&](const char* linha) { QVERIFY(::write(terminal, linha, std::strlen(linha)) > 0); };
        qsizetype onde = espera("Senha de rui: ", 0);
        QVERIFY2(onde >= 0, tela.constData());
        digita("um\n");
        QVERIFY2((onde = espera("Repita a senha: ", onde)) >= 0, tela.constData());
        digita("dois\n");
        QVERIFY2((onde = espera("Senha de rui: ", onde)) >= 0, tela.constData());
        QVERIFY(tela.contains("não conferem"));
        digita("tres\n");
        QVERIFY2((onde = espera("Repita a senha: ", onde)) >= 0, tela.constData());
        digita("tres\n");
        int estado = 0;
        QVERIFY(QTest::qWaitFor([&] { return ::waitpid(filho, &estado, WNOHANG) == filho; }, 20000));
        ::close(terminal);
        QVERIFY(WIFEXITED(estado));
        QCOMPARE(WEXITSTATUS(estado), 0);
        // The password typed twice alike is the one that logs in; the echo was off.
        QVERIFY(!tela.contains("tres"));
        auto c = std::make_unique<ClienteTeste>(m_srv->porta());
        QVERIFY(c->entra("rui", "tres", "SETOR LESTE"));
    }

    // A command typed without the server's settings does not bring an
    // earlier store up to date: that links its audit rows for good, and
    // without the server's key they would no longer verify with it.
    void bancoAnteriorAtualizadoSoComAsConfiguracoes()
    {
        if (ServidorDeTeste::comPostgres())
            QSKIP("arquivos SQLite");
        QTemporaryDir dir;
        const QString antigo = dir.filePath(QStringLiteral("antigo.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("antigo"));
            db.setDatabaseName(antigo);
            QVERIFY(db.open());
            QSqlQuery q(db);
            for (const QString& sql : EsquemaArmazem::passo(0, false))
                QVERIFY2(q.exec(sql), qPrintable(sql));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO departamentos (id, nome) VALUES (1, 'SETOR CENTRAL')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("antigo"));
        const QByteArray antes = conteudo(antigo);
        auto [codigo, saida] =
            administra({QStringLiteral("department"), QStringLiteral("list"), QStringLiteral("--db"), antigo});
        QVERIFY(codigo != 0);
        QVERIFY2(saida.contains(QStringLiteral("versão anterior do servidor")), qPrintable(saida));
        QCOMPARE(conteudo(antigo), antes);
        // Nor does a copy from it to another store, which is not even made.
        std::tie(codigo, saida) = administra(args({"migrate", "--from"}) << antigo << QStringLiteral("--db")
                                                                         << dir.filePath(QStringLiteral("novo.db")));
        QVERIFY(codigo != 0);
        QVERIFY2(saida.contains(QStringLiteral("versão anterior do servidor")), qPrintable(saida));
        QCOMPARE(conteudo(antigo), antes);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("novo.db"))));

        const QStringList comChave = comChaveDeAuditoria(dir, antigo);
        QVERIFY(!comChave.isEmpty());
        std::tie(codigo, saida) =
            administra(QStringList{QStringLiteral("department"), QStringLiteral("list")} + comChave);
        QCOMPARE(codigo, 0);
        QVERIFY2(saida.contains(QStringLiteral("SETOR CENTRAL")), qPrintable(saida));
        std::tie(codigo, saida) = administra(QStringList{QStringLiteral("audit"), QStringLiteral("verify")} + comChave);
        QVERIFY2(codigo == 0 && saida.contains(QStringLiteral("Auditoria íntegra")), qPrintable(saida));
    }

    // The terminal the server was started from closes (SIGHUP): it stops
    // in order, as on SIGTERM, instead of dying mid-write.
    void terminalFechadoParaEmOrdem()
    {
        m_srv->para();
        QProcess programa;
        QVERIFY(iniciaPrograma(programa) != 0);
        QVERIFY(::kill(pid_t(programa.processId()), SIGHUP) == 0);
        QVERIFY(programa.waitForFinished(20000));
        QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programa.exitCode(), 0);
    }

    // A mistyped store path or another program's database is refused: no
    // empty store made to list nothing, no tables added to a foreign file.
    void bancoInexistenteOuDeOutroPrograma()
    {
        if (ServidorDeTeste::comPostgres())
            QSKIP("arquivos SQLite");
        QTemporaryDir dir;
        const QString nenhum = dir.filePath(QStringLiteral("digitado-errado.db"));
        auto [codigo, saida] =
            administra({QStringLiteral("user"), QStringLiteral("list"), QStringLiteral("--db"), nenhum});
        QVERIFY(codigo != 0);
        QVERIFY2(saida.contains(QStringLiteral("não existe")), qPrintable(saida));
        QVERIFY(!QFile::exists(nenhum));
        // A new store, made by a command that adds, is its user's alone.
        std::tie(codigo, saida) = administra({QStringLiteral("department"), QStringLiteral("add"), QStringLiteral("7"),
                                              QStringLiteral("X"), QStringLiteral("--db"), nenhum});
        QCOMPARE(codigo, 0);
        QCOMPARE(QFile::permissions(nenhum) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        const QString outro = dir.filePath(QStringLiteral("arquim.sqlite"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
            db.setDatabaseName(outro);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE planocontas (conta TEXT)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outro"));
        const QByteArray outroAntes = conteudo(outro);
        std::tie(codigo, saida) =
            administra({QStringLiteral("user"), QStringLiteral("list"), QStringLiteral("--db"), outro});
        QVERIFY(codigo != 0);
        QVERIFY2(saida.contains(QStringLiteral("não é do servidor da tesouraria")), qPrintable(saida));
        std::tie(codigo, saida) = administra({QStringLiteral("department"), QStringLiteral("add"), QStringLiteral("7"),
                                              QStringLiteral("X"), QStringLiteral("--db"), outro});
        QVERIFY(codigo != 0);
        // Refused, it is left as it was, to the byte (its journal mode too).
        QCOMPARE(conteudo(outro), outroAntes);

        // So is a store of a newer server.
        const QString novo = dir.filePath(QStringLiteral("novo.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("novo"));
            db.setDatabaseName(novo);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE esquema (versao INTEGER NOT NULL)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO esquema VALUES (%1)").arg(EsquemaArmazem::versaoAtual + 1)));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("novo"));
        const QByteArray novoAntes = conteudo(novo);
        std::tie(codigo, saida) =
            administra({QStringLiteral("user"), QStringLiteral("list"), QStringLiteral("--db"), novo});
        QVERIFY2(codigo != 0 && saida.contains(QStringLiteral("mais novo que o deste programa")), qPrintable(saida));
        QCOMPARE(conteudo(novo), novoAntes);

        // The engine's reasons reach the operator in Portuguese.
        const QString lixo = dir.filePath(QStringLiteral("lixo.db"));
        QFile arquivo(lixo);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(QByteArray(4096, 'x'));
        arquivo.close();
        std::tie(codigo, saida) =
            administra({QStringLiteral("user"), QStringLiteral("list"), QStringLiteral("--db"), lixo});
        QVERIFY2(codigo != 0 && saida.contains(QStringLiteral("não é um banco SQLite")), qPrintable(saida));
        std::tie(codigo, saida) =
            administra({QStringLiteral("department"), QStringLiteral("add"), QStringLiteral("7"), QStringLiteral("X"),
                        QStringLiteral("--db"), dir.filePath(QStringLiteral("sem-pasta/novo.db"))});
        QVERIFY2(codigo != 0 && saida.contains(QStringLiteral("a pasta existe")), qPrintable(saida));
    }

    // A database in another encoding would refuse some Windows-1252
    // characters or hand back bytes it never converted: refused at once.
    void bancoPostgresQueNaoEUtf8Recusado()
    {
        if (!ServidorDeTeste::comPostgres())
            QSKIP("a codificação de um banco PostgreSQL");
        QString motivo;
        const QString uri = ClusterPostgres::doPrograma(&motivo)->novoBanco(
            QStringLiteral("ENCODING 'SQL_ASCII' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0"));
        const auto [codigo, saida] = administra(args({"department", "list", "--db"}) << uri);
        QCOMPARE(codigo, 1);
        QVERIFY2(saida.contains(QStringLiteral("usa a codificação SQL_ASCII")), qPrintable(saida));
    }

    void migracaoPelaLinhaDeComando()
    {
        if (!ServidorDeTeste::comPostgres())
            QSKIP("a cópia vai de um arquivo SQLite para o PostgreSQL");
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("origem.db"));
        QCOMPARE(administra(args({"department", "add", "3", "SETOR OESTE", "--db"}) << arquivo).first, 0);
        QString motivo;
        const QString uri = ClusterPostgres::doPrograma(&motivo)->novoBanco();
        const auto semOrigem = administra(args({"migrate", "--from"})
                                          << dir.filePath(QStringLiteral("nada.db")) << QStringLiteral("--db") << uri);
        QCOMPARE(semOrigem.first, 1);
        QVERIFY2(semOrigem.second.contains(QStringLiteral("nada.db não existe")), qPrintable(semOrigem.second));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("nada.db")))); // never created by the attempt
        const auto copia = administra(args({"migrate", "--from"}) << arquivo << QStringLiteral("--db") << uri);
        QVERIFY2(copia.first == 0, qPrintable(copia.second));
        QVERIFY(copia.second.contains(QLatin1String("destino: departamentos=1")));
        QVERIFY(
            administra(args({"department", "list", "--db"}) << uri).second.contains(QLatin1String("3\tSETOR OESTE")));
    }

    void migracaoDeBancoAntigoComChave()
    {
        if (!ServidorDeTeste::comPostgres())
            QSKIP("a cópia vai de um arquivo SQLite para o PostgreSQL");
        // A SQLite store from before the audit chain, with two audit rows,
        // and settings naming a key file.
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("antigo.db"));
        {
            QSqlDatabase db = ServidorDeTeste::abreDireto(arquivo, QStringLiteral("antigo"));
            QSqlQuery q(db);
            for (int versao = 0; versao < EsquemaArmazem::versaoComElo - 1; ++versao) {
                for (const QString& sql : EsquemaArmazem::passo(versao, false))
                    QVERIFY2(q.exec(sql), qPrintable(sql));
            }
            QVERIFY(q.exec(QStringLiteral("UPDATE esquema SET versao = %1").arg(EsquemaArmazem::versaoComElo - 1)));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO departamentos VALUES (1, 'SETOR CENTRAL')")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO auditoria (momento, usuario, departamento, comando, numero,"
                                          " antes, depois) VALUES ('2025-03-01T12:00:00.000Z', 'ana', 1, 6, 5, '',"
                                          " '5|a'), ('2025-03-02T12:00:00.000Z', 'ana', 1, 10, 5, '5|a', '')")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("antigo"));
        QString motivo;
        const QString uri = ClusterPostgres::doPrograma(&motivo)->novoBanco();
        const QStringList comChave = comChaveDeAuditoria(dir, uri);
        QVERIFY(!comChave.isEmpty());
        const auto copia = administra(args({"migrate", "--from"}) << arquivo << comChave);
        QVERIFY2(copia.first == 0, qPrintable(copia.second));
        // The copied rows were linked with the server's key: they verify with it.
        const auto verificacao = administra(args({"audit", "verify"}) << comChave);
        QVERIFY2(verificacao.first == 0, qPrintable(verificacao.second));
        QVERIFY2(verificacao.second.contains(QLatin1String("2 linhas")), qPrintable(verificacao.second));
        QCOMPARE(administra(args({"audit", "verify", "--db"}) << uri).first, 1); // and not without it
    }

    void migracaoPassaAUsarChave()
    {
        // A store in use, chained without a key, copied with the server's
        // new key: the copy verifies with the key.
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("sem-chave.db"));
        {
            ArmazemSql a(arquivo);
            a.criaEsquema();
            clsDepartamento centro;
            centro.idDepartamento = 1;
            centro.dsDepartamento = QStringLiteral("SETOR CENTRAL");
            a.incluiDepartamento(centro);
            for (qint32 numero : {5, 6}) {
                EntradaAuditoria e;
                e.momento = QDateTime::currentDateTimeUtc();
                e.usuario = QStringLiteral("ana");
                e.departamento = 1;
                e.comando = 6;
                e.numero = numero;
                e.depois = QStringLiteral("%1|a").arg(numero);
                a.registraAuditoria(e);
            }
        }
        QString motivo;
        const QString destino = ServidorDeTeste::comPostgres() ? ClusterPostgres::doPrograma(&motivo)->novoBanco()
                                                               : dir.filePath(QStringLiteral("copia.db"));
        const QStringList comChave = comChaveDeAuditoria(dir, destino);
        QVERIFY(!comChave.isEmpty());
        const auto copia = administra(args({"migrate", "--from"}) << arquivo << comChave);
        QVERIFY2(copia.first == 0, qPrintable(copia.second));
        QVERIFY2(copia.second.contains(QLatin1String("2 linhas encadeadas de novo")), qPrintable(copia.second));
        const auto verificacao = administra(args({"audit", "verify"}) << comChave);
        QVERIFY2(verificacao.first == 0, qPrintable(verificacao.second));
        QCOMPARE(administra(args({"audit", "verify", "--db"}) << arquivo).first, 0); // the source is untouched
    }

    void esquemaAntigoAtualizadoNaPartida()
    {
        // A store of the first layout (no version table), with one entry.
        QTemporaryDir dir;
        QString motivo;
        const bool pg = ServidorDeTeste::comPostgres();
        const QString banco =
            pg ? ClusterPostgres::doPrograma(&motivo)->novoBanco() : dir.filePath(QStringLiteral("antigo.db"));
        {
            QSqlDatabase db = ServidorDeTeste::abreDireto(banco, QStringLiteral("antigo"));
            QSqlQuery q(db);
            for (const QString& sql : EsquemaArmazem::passo(0, pg))
                QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO departamentos (id, nome) VALUES (1, 'SETOR CENTRAL')")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO lancamentos (numero, departamento, data, nome_chave,"
                                          " valor_centavos, registro) VALUES (2, 1, '2020-02-02', 'antigo', 100,"
                                          " '2|antigo')")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("antigo"));
        {
            ArmazemSql a(banco);
            a.criaEsquema();
            QCOMPARE(a.lancamento(1, 2), std::optional<QString>(QStringLiteral("2|antigo")));
            // The new layout is in use: an entry with a digest, numbered around the old one.
            a.iniciaTransacao();
            LancamentoArmazenado l;
            l.numero = a.reservaNumero(0);
            QCOMPARE(a.reservaNumero(0), 3);
            l.departamento = 1;
            l.data = QDate(2021, 1, 1);
            l.texto = QStringLiteral("%1|novo").arg(l.numero);
            l.impressao = QStringLiteral("digest");
            a.incluiLancamento(l);
            a.confirmaTransacao();
            QCOMPARE(a.lancamentoPorImpressao(1, QStringLiteral("digest"))->first, l.numero);
        }
        {
            QSqlDatabase db = ServidorDeTeste::abreDireto(banco, QStringLiteral("versao"));
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT versao FROM esquema")) && q.next());
            QCOMPARE(q.value(0).toInt(), EsquemaArmazem::versaoAtual);
            QVERIFY(q.exec(QStringLiteral("UPDATE esquema SET versao = 99")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("versao"));
        // A store newer than the program is refused, not changed.
        ArmazemSql b(banco);
        try {
            b.criaEsquema();
            QFAIL("a newer schema was accepted");
        } catch (const ErroArmazem& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("99")), e.what());
        }
    }

    // The database drops the server's connections (it restarted): the
    // requests after that are served again, logins included, without
    // restarting the server.
    void conexoesDoBancoCaidasSaoReabertas()
    {
        if (!ServidorDeTeste::comPostgres())
            QSKIP("só o PostgreSQL derruba as conexões");
        auto c = entra(m_srv->porta());
        QVERIFY(c);
        c->envia(pedido(6, unico(QStringLiteral("Antes da queda"))));
        const qint32 numero = registroDe(c->resposta()).numeroFicha;
        QVERIFY(numero > 0);

        QString motivo;
        ClusterPostgres* cluster = ClusterPostgres::doPrograma(&motivo);
        QVERIFY2(cluster, qPrintable(motivo));
        const QString erro = cluster->executa(QStringLiteral(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'tesouraria-server'"));
        QVERIFY2(erro.isEmpty(), qPrintable(erro));

        // A request may fail while the connections are found dead; the
        // ones after it work.
        QVERIFY(QTest::qWaitFor(
            [&] {
                c->envia(pedidoBusca(numero, QString(), QDate(), QDate()));
                return c->resposta().startsWith("13|");
            },
            10000));
        QVERIFY(QTest::qWaitFor(
            [&] {
                c->envia(
                    pedido(6, unico(QStringLiteral("Depois da queda %1").arg(QDateTime::currentMSecsSinceEpoch()))));
                return c->resposta().startsWith("7|");
            },
            10000));
        QVERIFY(QTest::qWaitFor([&] { return entra(m_srv->porta()) != nullptr; }, 10000));
    }

    void buscaPorDataUsaIndice()
    {
        if (!ServidorDeTeste::comPostgres())
            QSKIP("plano de consulta verificado no PostgreSQL");
        {
            // A realistic spread: 100 entries a day, two sectors.
            ArmazemSql a(m_srv->banco());
            a.iniciaTransacao();
            for (int i = 1; i <= 20000; ++i) {
                LancamentoArmazenado l;
                l.numero = a.reservaNumero(0);
                l.departamento = 1 + i % 2;
                l.data = QDate(2024, 1, 1).addDays(i / 100);
                l.nome = QStringLiteral("Oferta %1").arg(i);
                const clsAgenda r = lancamento(
                    l.numero, l.nome, l.data, 1, l.departamento,
                    QString::fromLatin1(l.departamento == 1 ? ServidorDeTeste::centro : ServidorDeTeste::norte));
                l.texto = r.toPipeString();
                a.incluiLancamento(l);
            }
            a.confirmaTransacao();
            QSqlDatabase db = m_srv->abreDireto(QStringLiteral("plano"));
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("ANALYZE lancamentos")));
            // Plans of the server's own statements, as it runs them, go to the log.
            const QString nome = m_srv->banco().section(u'/', -1);
            QVERIFY(
                q.exec(QStringLiteral("ALTER DATABASE %1 SET session_preload_libraries = 'auto_explain'").arg(nome)));
            QVERIFY(q.exec(QStringLiteral("ALTER DATABASE %1 SET auto_explain.log_min_duration = 0").arg(nome)));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("plano"));
        QVERIFY(m_srv->inicia()); // new connections, with the settings above
        QString motivo;
        ClusterPostgres* cluster = ClusterPostgres::doPrograma(&motivo);
        QFile log(cluster->arquivoDeLog());
        QVERIFY(log.open(QIODevice::ReadOnly));
        log.seek(log.size());
        auto c = entra(m_srv->porta());
        QVERIFY(c);
        c->envia(pedidoBusca(0, QString(), QDate(2024, 3, 1), QDate(2024, 3, 1)));
        QCOMPARE(registrosDe(c->resposta()).size(), 50);
        QString plano;
        QVERIFY(QTest::qWaitFor(
            [&] {
                plano += QString::fromUtf8(log.readAll());
                return plano.contains(QLatin1String("FROM lancamentos WHERE departamento = $1 AND data >="));
            },
            5000));
        const qsizetype inicio = plano.indexOf(QLatin1String("FROM lancamentos WHERE departamento = $1 AND data >="));
        const QString daBusca = plano.mid(inicio, plano.indexOf(QLatin1String("LOG:"), inicio) - inicio);
        QVERIFY2(daBusca.contains(QLatin1String("lancamentos_depto_data")), qPrintable(daBusca));
        QVERIFY2(!daBusca.contains(QLatin1String("Seq Scan")), qPrintable(daBusca));
    }

    void copiaDeSqliteParaPostgres()
    {
        if (!ServidorDeTeste::comPostgres())
            QSKIP("a cópia vai de um arquivo SQLite para o PostgreSQL");
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("origem.db"));
        {
            ArmazemSql origem(arquivo);
            origem.criaEsquema();
            QCOMPARE(Administracao::incluiDepartamento(origem, 7, QStringLiteral("SETOR SUL")), QString());
            QCOMPARE(Administracao::incluiUsuario(origem, QStringLiteral("rui"), 7, QStringLiteral("senha-rui"),
                                                  Senhas::Custo::Minimo),
                     QString());
            QCOMPARE(Administracao::incluiUsuario(origem, QStringLiteral("ze"), 7, QStringLiteral("senha-ze"),
                                                  Senhas::Custo::Minimo),
                     QString());
            QCOMPARE(Administracao::defineAtivo(origem, QStringLiteral("ze"), false), QString());
            origem.iniciaTransacao();
            for (int i = 0; i < 2500; ++i) {
                LancamentoArmazenado l;
                l.numero = origem.reservaNumero(0);
                l.departamento = 7;
                if (i == 3)
                    l.numeroPedido = 90000; // an asked-for number above every other
                l.data = QDate(2023, 1, 1).addDays(i % 365);
                l.nome = QStringLiteral("Dízimo %1").arg(i);
                l.valor = i * 1.25;
                l.texto = QStringLiteral("%1|Dízimo %2").arg(l.numero).arg(i);
                l.impressao = QStringLiteral("imp%1").arg(i);
                origem.incluiLancamento(l);
                EntradaAuditoria e;
                e.momento = QDateTime::currentDateTimeUtc();
                e.usuario = QStringLiteral("rui");
                e.departamento = 7;
                e.comando = 6;
                e.numero = l.numero;
                e.depois = l.texto;
                origem.registraAuditoria(e);
            }
            origem.confirmaTransacao();
        }
        QString motivo;
        const QString uri = ClusterPostgres::doPrograma(&motivo)->novoBanco();
        ArmazemSql origem(arquivo);
        ArmazemSql destino(uri);
        destino.criaEsquema();
        QString saida;
        QTextStream fluxo(&saida);
        QCOMPARE(MigracaoArmazem::copia(origem, destino, QByteArray(), fluxo), QString());
        QCOMPARE(destino.contagem(), origem.contagem());
        QCOMPARE(destino.contagem().lancamentos, qint64(2500));
        const QList<LancamentoArmazenado> copiados = destino.lancamentosApos(0, 5000);
        const QList<LancamentoArmazenado> originais = origem.lancamentosApos(0, 5000);
        QCOMPARE(copiados.size(), originais.size());
        for (qsizetype i = 0; i < copiados.size(); ++i) {
            const LancamentoArmazenado &x = copiados[i], &y = originais[i];
            QVERIFY(x.numero == y.numero && x.departamento == y.departamento && x.numeroPedido == y.numeroPedido &&
                    x.data == y.data && x.nome == y.nome && x.valor == y.valor && x.texto == y.texto &&
                    x.impressao == y.impressao);
        }
        QCOMPARE(destino.usuario(QStringLiteral("rui"))->hashSenha, origem.usuario(QStringLiteral("rui"))->hashSenha);
        QVERIFY(destino.usuario(QStringLiteral("rui"))->ativo);
        QVERIFY(!destino.usuario(QStringLiteral("ze"))->ativo);
        // The trail comes with its links: the copy verifies as the source does.
        const CadeiaAuditoria::Verificacao daOrigem =
            CadeiaAuditoria::verifica(QByteArray(), origem.auditoria(FiltroAuditoria()));
        const CadeiaAuditoria::Verificacao daCopia =
            CadeiaAuditoria::verifica(QByteArray(), destino.auditoria(FiltroAuditoria()));
        QVERIFY(!daOrigem.primeiraQuebra && !daCopia.primeiraQuebra);
        QCOMPARE(daCopia.linhas, qsizetype(2500));
        QCOMPARE(daCopia.ultimoElo, daOrigem.ultimoElo);
        // Numbering goes on past the source's, and skips its asked-for numbers.
        destino.iniciaTransacao();
        QCOMPARE(destino.reservaNumero(0), 2501);
        destino.desfazTransacao();
        // A second copy onto a store with data is refused and changes nothing.
        const QString erro = MigracaoArmazem::copia(origem, destino, QByteArray(), fluxo);
        QVERIFY2(erro.contains(QStringLiteral("já tem dados")), qPrintable(erro));
        QCOMPARE(destino.contagem().lancamentos, qint64(2500));
    }
};

QTEST_GUILESS_MAIN(TesteServidorInstancias)
#include "tst_servidor_instancias.moc"
