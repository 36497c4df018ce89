#include "protocol/ErroAplicacao.h"
#include "protocol/clsAgenda.h"
#include "protocol/clsAgendaCongregacao.h"
#include "protocol/clsFiltroBusca.h"
#include "protocol/clsUsuario.h"

#include <QLocale>
#include <QTest>

namespace {

clsAgenda entradaExemplo(qint32 numero)
{
    clsAgenda a;
    a.numeroFicha = numero;
    a.nome = QStringLiteral("DÍZIMO DO MÊS – “irmão” €");
    a.Data = QDate(2021, 5, 17);
    a.Valor = 1234.5;
    a.IGREJA = QStringLiteral("CENTRAL");
    a.filiacao = QStringLiteral("José");
    a.conta = QStringLiteral("010101");
    a.pago = QStringLiteral("S");
    a.departamento.idDepartamento = 3;
    a.departamento.dsDepartamento = QStringLiteral("SETOR 3");
    return a;
}

int separadores(const QString& s)
{
    return static_cast<int>(s.count(u'|'));
}

} // namespace

class TstRegistros : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void departamento()
    {
        QCOMPARE(clsDepartamento().toPipeString(), QStringLiteral("0|"));
        clsDepartamento d;
        d.fromPipeString(u"7|SETOR|X"); // extra pieces are ignored
        QCOMPARE(d.idDepartamento, 7);
        QCOMPARE(d.dsDepartamento, QStringLiteral("SETOR"));
    }

    void departamentoSemNomeFalhaDepoisDoNumero()
    {
        clsDepartamento d;
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, d.fromPipeString(u"7"));
        QCOMPARE(d.idDepartamento, 7);
    }

    void usuario()
    {
        QCOMPARE(clsUsuario().toPipeString(), QStringLiteral("||0|"));
        clsUsuario ana;
        ana.usuario = QStringLiteral("ana");
        ana.senha = QStringLiteral("s3gr3d0");
        QCOMPARE(ana.toPipeStringWithCommand(3), QStringLiteral("3|ana|s3gr3d0|0|"));

        clsUsuario lido;
        QCOMPARE(lido.fromPipeStringWithCommand(u"4|ana|x|7|SETOR 3|EXTRA"), 4);
        QCOMPARE(lido.usuario, QStringLiteral("ana"));
        QCOMPARE(lido.senha, QStringLiteral("x"));
        QCOMPARE(lido.departamento.idDepartamento, 7);
        QCOMPARE(lido.departamento.dsDepartamento, QStringLiteral("SETOR 3"));
    }

    void usuarioSemDepartamentoFalhaDepoisDoNomeESenha()
    {
        clsUsuario u;
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, u.fromPipeString(u"ana|x"));
        QCOMPARE(u.usuario, QStringLiteral("ana"));
        QCOMPARE(u.senha, QStringLiteral("x"));
    }

    void agendaNova()
    {
        const QString texto = clsAgenda().toPipeString();
        QCOMPARE(separadores(texto), 124);
        const QStringList campos = texto.split(u'|');
        QCOMPARE(campos.size(), 125);
        QCOMPARE(campos[0], QStringLiteral("0"));
        QCOMPARE(campos[9], QStringLiteral("30/12/1899"));
        QCOMPARE(campos[10], QStringLiteral("0,00"));
        QCOMPARE(campos[123], QStringLiteral("0"));
        QCOMPARE(campos[124], QString());
        for (int i = 1; i < 123; ++i) {
            if (i != 9 && i != 10)
                QVERIFY2(campos[i].isEmpty(), qPrintable(clsAgenda::fieldName(i)));
        }
        clsAgenda lido;
        lido.fromPipeString(texto);
        QCOMPARE(lido, clsAgenda());
    }

    void agendaIdaEVolta()
    {
        const clsAgenda original = entradaExemplo(1234);
        const QString texto = original.toPipeStringWithCommand(6);
        QVERIFY(texto.startsWith(QStringLiteral("6|1234|")));
        clsAgenda lido;
        QCOMPARE(lido.fromPipeStringWithCommand(texto), 6);
        QCOMPARE(lido, original);
        QCOMPARE(lido.fieldText(10), QStringLiteral("1.234,50"));
        QCOMPARE(clsAgenda::fieldName(23), QStringLiteral("filiação"));
        QCOMPARE(clsAgenda::fieldPosition(u"pago"), 122);
    }

    void valorComTresDecimaisArredonda()
    {
        QStringList campos = clsAgenda().toPipeString().split(u'|');
        campos[10] = QStringLiteral("1.234,567");
        clsAgenda lido;
        lido.fromPipeString(campos.join(u'|'));
        QCOMPARE(lido.Valor, 1234.57);
    }

    void leituraInvalidaGuardaOsCamposAnteriores_data()
    {
        QTest::addColumn<int>("posicao");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("origem");
        QTest::newRow("number") << 0 << "abc" << "clsAgenda";
        QTest::newRow("date") << 9 << "32/13/2021" << "clsAgenda";
        QTest::newRow("amount") << 10 << "dez reais" << "clsAgenda";
        QTest::newRow("department number") << 123 << "x" << "clsDepartamento";
    }
    void leituraInvalidaGuardaOsCamposAnteriores()
    {
        QFETCH(int, posicao);
        QFETCH(QString, valor);
        QFETCH(QString, origem);
        QStringList campos = entradaExemplo(55).toPipeString().split(u'|');
        campos[posicao] = valor;
        clsAgenda lido;
        try {
            lido.fromPipeString(campos.join(u'|'));
            QFAIL("the reader accepted a bad field");
        } catch (const ErroAplicacao& erro) {
            QVERIFY(erro.description().contains(valor));
            QCOMPARE(erro.source(), origem);
        }
        if (posicao > 1)
            QCOMPARE(lido.nome, entradaExemplo(55).nome);
        if (posicao > 10)
            QCOMPARE(lido.Valor, 1234.5);
    }

    void exatamente123PedacosFalhaNoDepartamento()
    {
        QStringList campos = entradaExemplo(9).toPipeString().split(u'|');
        campos = campos.mid(0, 123);
        clsAgenda lido;
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, lido.fromPipeString(campos.join(u'|')));
        QCOMPARE(lido.pago, QStringLiteral("S"));
    }

    void faltandoCampoEhErroDeSubscrito()
    {
        clsAgenda lido;
        try {
            lido.fromPipeString(u"1|nome|end");
            QFAIL("accepted a short record");
        } catch (const ErroAplicacao& erro) {
            QVERIFY(erro.description().contains(QStringLiteral("bairro")));
        }
        QCOMPARE(lido.numeroFicha, 1);
        QCOMPARE(lido.endereco, QStringLiteral("end"));
    }

    void escritorRecusaOQueDeslocariaOsCampos_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("pipe") << "a|b" << "\"|\"";
        QTest::newRow("record separator") << "x@@@y" << "@@@";
        QTest::newRow("outside windows-1252") << QString::fromUtf8("ok 中") << "U+4E2D";
    }
    void escritorRecusaOQueDeslocariaOsCampos()
    {
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        clsAgenda a = entradaExemplo(1);
        a.ocorrencia = valor;
        try {
            (void)a.toPipeString();
            QFAIL("the writer sent a field that cannot travel");
        } catch (const ErroAplicacao& erro) {
            QVERIFY2(erro.description().contains(QStringLiteral("ocorrencia")), qPrintable(erro.description()));
            QVERIFY2(erro.description().contains(mensagem), qPrintable(erro.description()));
        }
        clsDepartamento d;
        d.dsDepartamento = QStringLiteral("SUL@");
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, (void)d.toPipeString());
    }

    void colecoes()
    {
        QCOMPARE(clsAgenda::collectionToPipeString({}), QString());
        QVERIFY(clsAgenda::collectionFromPipeString(u"").isEmpty());

        const QList<clsAgenda> tres = {entradaExemplo(1), entradaExemplo(2), entradaExemplo(3)};
        const QString texto = clsAgenda::collectionToPipeStringWithCommand(tres, 13);
        QCOMPARE(texto.count(QStringLiteral("@@@")), 2);
        const QList<clsAgenda> lidos = clsAgenda::collectionFromPipeStringWithCommand(texto);
        QCOMPARE(lidos.size(), 3);
        QCOMPARE(lidos[2].numeroFicha, 3);
        QCOMPARE(lidos, tres);

        QCOMPARE(clsAgenda::collectionFromPipeString(entradaExemplo(8).toPipeString()).size(), 1);
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao,
                                 clsAgenda::collectionFromPipeString(entradaExemplo(8).toPipeString() + QStringLiteral("@@@")));
    }

    void filtro()
    {
        clsFiltroBusca f;
        f.numeroFicha = 1234;
        QCOMPARE(f.toPipeString(), QStringLiteral("1234||30/12/1899|30/12/1899|0|"));

        clsFiltroBusca maio;
        maio.dataInicial = QDate(2021, 5, 1);
        maio.dataFinal = QDate(2021, 5, 31);
        maio.departamento.idDepartamento = 3;
        const QString texto = maio.toPipeStringWithCommand(12);
        QCOMPARE(texto, QStringLiteral("12|0||01/05/2021|31/05/2021|3|"));
        clsFiltroBuscacong lido;
        QCOMPARE(lido.fromPipeStringWithCommand(texto), 12);
        QCOMPARE(lido.dataFinal, QDate(2021, 5, 31));
        QCOMPARE(lido.departamento.idDepartamento, 3);
    }

    void congregacao()
    {
        clsAgendaCongregacao c;
        c.numeroFicha = 7;
        c.nome = QStringLiteral("CENTRAL");
        c.departamento.idDepartamento = 2;
        c.departamento.dsDepartamento = QStringLiteral("SUL");
        QCOMPARE(c.toPipeString(), QStringLiteral("7|CENTRAL|2|SUL"));
        clsAgendaCongregacao lido;
        lido.fromPipeString(c.toPipeString());
        QCOMPARE(lido.nome, QStringLiteral("CENTRAL"));
        QCOMPARE(lido.departamento.dsDepartamento, QStringLiteral("SUL"));
        QVERIFY(lido.congregacao.isEmpty() && lido.endereco.isEmpty());
        QCOMPARE(clsAgendaCongregacao::collectionFromPipeString(u"7|A|2|SUL@@@8|B|2|SUL").size(), 2);
    }

    void codigoDaRespostaSemBarraFalhaDepoisDeLer()
    {
        clsDepartamento d;
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, d.fromPipeStringWithCommand(u"7"));
    }
};

QTEST_GUILESS_MAIN(TstRegistros)
#include "tst_registros.moc"
