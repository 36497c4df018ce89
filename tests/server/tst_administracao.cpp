#include "server/Administracao.h"
#include "server/ArmazemSql.h"
#include "server/ConfiguracaoServidor.h"

#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(FiltroAuditoria)

// The administration commands: checks on names and passwords, listings,
// the demo setup and the audit listing's filters.
class TesteAdministracao : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<ArmazemSql> m_armazem;

private slots:
    void initTestCase() { QVERIFY(Senhas::inicializa()); }
    void init()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("a.db")));
        m_armazem = std::make_unique<ArmazemSql>(QStringLiteral("QSQLITE"), m_dir.filePath(QStringLiteral("a.db")));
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
    void usuarioRecusado()
    {
        QFETCH(QString, nome);
        QFETCH(int, depto);
        QFETCH(QString, senha);
        QVERIFY(!Administracao::incluiUsuario(*m_armazem, nome, depto, senha, Senhas::Custo::Minimo).isEmpty());
        QVERIFY(m_armazem->usuarios().isEmpty());
    }

    void usuarioESenha()
    {
        QCOMPARE(Administracao::incluiUsuario(*m_armazem, QStringLiteral("ana"), 1, QStringLiteral("um"),
                                              Senhas::Custo::Minimo),
                 QString());
        QVERIFY(!Administracao::incluiUsuario(*m_armazem, QStringLiteral("ana"), 1, QStringLiteral("dois"),
                                              Senhas::Custo::Minimo)
                     .isEmpty()); // already there
        const QByteArray antes = m_armazem->usuario(QStringLiteral("ana"))->hashSenha;
        QVERIFY(Senhas::confere(antes, QStringLiteral("um")));
        QCOMPARE(Administracao::alteraSenha(*m_armazem, QStringLiteral("ana"), QStringLiteral("dois"),
                                            Senhas::Custo::Minimo),
                 QString());
        const QByteArray depois = m_armazem->usuario(QStringLiteral("ana"))->hashSenha;
        QVERIFY(!Senhas::confere(depois, QStringLiteral("um")));
        QVERIFY(Senhas::confere(depois, QStringLiteral("dois")));
        QVERIFY(!Administracao::alteraSenha(*m_armazem, QStringLiteral("zé"), QStringLiteral("x"),
                                            Senhas::Custo::Minimo)
                     .isEmpty());

        QString texto;
        QTextStream saida(&texto);
        QCOMPARE(Administracao::listaUsuarios(*m_armazem, saida), QString());
        saida.flush();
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
        QCOMPARE(Administracao::preparaDemo(*m_armazem, c), QString());
        QVERIFY(Senhas::confere(m_armazem->usuario(QStringLiteral("demo"))->hashSenha, QStringLiteral("segredo")));
    }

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
        m_armazem->registraAuditoria({0, em(1), QStringLiteral("ana"), 1, 6, 5, QString(), QStringLiteral("5|a")});
        m_armazem->registraAuditoria({0, em(2), QStringLiteral("bia"), 1, 6, 6, QString(), QStringLiteral("6|b")});
        m_armazem->registraAuditoria(
            {0, em(3), QStringLiteral("ana"), 1, 10, 5, QStringLiteral("5|a"), QString()});
        QList<qint64> achados;
        for (const EntradaAuditoria& e : m_armazem->auditoria(filtro))
            achados << e.id;
        QCOMPARE(achados, ids);

        QString texto;
        QTextStream saida(&texto);
        QCOMPARE(Administracao::listaAuditoria(*m_armazem, filtro, saida), QString());
        saida.flush();
        QCOMPARE(texto.count(u'#'), ids.size());
    }
};

QTEST_GUILESS_MAIN(TesteAdministracao)
#include "tst_administracao.moc"
