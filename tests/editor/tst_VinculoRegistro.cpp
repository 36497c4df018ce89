/*
 * Tests VinculoRegistro, which copies a clsAgenda record and the logged-in user into the text
 * fields of CamposLancamento. RegraDeData decides what each date box shows. AtualizaGUI,
 * AtualizaGUI2 and AtualizaGUI3 differ in which boxes they keep, clear or label. Every call gets
 * the fixed day hoje, so results do not follow the clock. The fixtures give one user of department
 * 7 and one loaded entry whose stored dates come in several text forms.
 */
#include "editor/VinculoRegistro.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Relogio.h"

#include <QTest>

namespace
{

const QDate hoje(2024, 3, 15);

// AtualizaGUI copies this department into the record and its description into txtDepartamento; the
// user name reaches painelUsuario.
clsUsuario usuario()
{
    clsUsuario u;
    u.usuario = QStringLiteral("maria");
    u.departamento.idDepartamento = 7;
    u.departamento.dsDepartamento = QStringLiteral("SETOR 7 - VILA NOVA");
    return u;
}

// Stored dates come in mixed forms (3/5/2021, 01/05/2021, and text that is not a date) and amounts
// come as text, so each display rule has something to act on.
clsAgenda carregado()
{
    clsAgenda r;
    r.numeroFicha = 1532;
    r.Data = QDate(2021, 5, 3);
    r.Valor = 1234.5;
    r.nome = QStringLiteral("Oferta culto domingo");
    r.IGREJA = QStringLiteral("VILA NOVA");
    r.codcong = QStringLiteral("12");
    r.setor = QStringLiteral("7");
    r.cidadecong = QStringLiteral("SETOR 7 - VILA NOVA");
    r.ufcong = QStringLiteral("SP");
    r.nascido = QStringLiteral("01/05/2021");
    r.dataadmissao = QStringLiteral("3/5/2021");
    r.validade = QStringLiteral("04/05/2021");
    r.datacas = QStringLiteral("sem data");
    r.n = QStringLiteral("150,00");
    r.bairro = QStringLiteral("9,99");
    r.saida = QStringLiteral("0,00");
    r.ocorrencia = QStringLiteral("0");
    r.obs = QStringLiteral("observado");
    r.Ficha = QStringLiteral("F");
    r.cod = QStringLiteral("C");
    r.telResidencial = QStringLiteral("1133334444");
    r.conta = QStringLiteral("010101");
    r.codgrupo = QStringLiteral("01");
    r.descricaogrupo = QStringLiteral("RECEITAS");
    return r;
}

} // namespace

class tst_VinculoRegistro : public QObject
{
    Q_OBJECT

private slots:
    void regraDeData_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("armazenado");
        QTest::addColumn<bool>("mes");
        QTest::addColumn<QString>("esperado");
        // A Data equal to zero marks a record without a date; those rows show hoje whatever is
        // stored.
        const QDate zero(1899, 12, 30);
        const QDate dia(2021, 5, 3);
        // With the Dia pattern a fresh record shows 15/03/2024 and ignores the stored 01/01/2020;
        // with Mes it shows 03/2024.
        QTest::newRow("fresh record shows today") << zero << "01/01/2020" << false << "15/03/2024";
        QTest::newRow("fresh record shows this month") << zero << "" << true << "03/2024";
        // A stored date is padded to two digits, so 3/5/2021 becomes 03/05/2021, or is cut to
        // month and year under Mes; empty text and text that is not a date pass through as they
        // are.
        QTest::newRow("stored date reformatted") << dia << "3/5/2021" << false << "03/05/2021";
        QTest::newRow("stored day as month") << dia << "01/05/2021" << true << "05/2021";
        QTest::newRow("stored month kept") << dia << "05/2021" << true << "05/2021";
        QTest::newRow("empty stays empty") << dia << "" << false << "";
        QTest::newRow("non-date unchanged") << dia << "__/__/____" << false << "__/__/____";
    }
    void regraDeData()
    {
        QFETCH(QDate, data);
        QFETCH(QString, armazenado);
        QFETCH(bool, mes);
        QFETCH(QString, esperado);
        clsAgenda r;
        r.Data = data;
        const auto padrao = mes ? VinculoRegistro::Padrao::Mes : VinculoRegistro::Padrao::Dia;
        QCOMPARE(VinculoRegistro::RegraDeData(r, armazenado, padrao, hoje), esperado);
    }

    // A default record over stale boxes: the number and the error label are cleared, every date
    // box shows today with nascido in month form, and the amount shows 0,00.
    void freshRecord()
    {
        clsAgenda r;
        CamposLancamento c;
        c.txtNFicha = QStringLiteral("99");
        c.lblDataErro = QStringLiteral("erro");
        QVERIFY(VinculoRegistro::AtualizaGUI(r, c, usuario(), hoje));
        // The record itself is changed too: it takes the user's department.
        QCOMPARE(r.departamento, usuario().departamento);
        QCOMPARE(c.txtNFicha, QString());
        QCOMPARE(c.txtDepartamento, QStringLiteral("SETOR 7 - VILA NOVA"));
        QCOMPARE(c.txtdataadmissao, QStringLiteral("15/03/2024"));
        QCOMPARE(c.txtvalidade, QStringLiteral("15/03/2024"));
        QCOMPARE(c.txtnascido, QStringLiteral("03/2024"));
        QCOMPARE(c.txtdatacas, QStringLiteral("15/03/2024"));
        QCOMPARE(c.txtem, QStringLiteral("15/03/2024"));
        QCOMPARE(c.txtData, QStringLiteral("15/03/2024"));
        QCOMPARE(c.TXTVALOR, QStringLiteral("0,00"));
        QCOMPARE(c.txtregistro, QStringLiteral("LIVRO"));
        QCOMPARE(c.txtconta, QString());
        QCOMPARE(c.txtIGREJA, QString());
        QCOMPARE(c.txtn, QString());
        QCOMPARE(c.txtbairro, QString());
        QCOMPARE(c.lblDataErro, QString());
        QCOMPARE(c.painelUsuario, QStringLiteral("Usuario: maria"));
    }

    // Valor 1234.5 becomes 1.234,50, and nascido 01/05/2021 is shown as the month 05/2021 while
    // the admission date keeps its day. The ten-digit phone splits into 11 and 33334444.
    void loadedEntry()
    {
        clsAgenda r = carregado();
        CamposLancamento c;
        QVERIFY(VinculoRegistro::AtualizaGUI(r, c, usuario(), hoje));
        QCOMPARE(c.txtNFicha, QStringLiteral("1532"));
        QCOMPARE(c.txtData, QStringLiteral("03/05/2021"));
        QCOMPARE(c.TXTVALOR, QStringLiteral("1.234,50"));
        QCOMPARE(c.txtnascido, QStringLiteral("05/2021"));
        QCOMPARE(c.txtdataadmissao, QStringLiteral("03/05/2021"));
        // "sem data" is not a date, so it is shown unchanged.
        QCOMPARE(c.txtdatacas, QStringLiteral("sem data"));
        QCOMPARE(c.txtbatismo2, QString());
        // The expense box shows "saida", the remark box "obs", the detail box "cod".
        QCOMPARE(c.txtbairro, QStringLiteral("0,00"));
        QCOMPARE(c.txtOcorrencia, QStringLiteral("observado"));
        QCOMPARE(c.txtficha, QStringLiteral("C"));
        QCOMPARE(c.txtTelResDDD, QStringLiteral("11"));
        QCOMPARE(c.txtTelRes, QStringLiteral("33334444"));
        QCOMPARE(c.Label13, QStringLiteral("01"));
        QCOMPARE(c.Label14, QStringLiteral("RECEITAS"));
    }

    // With Data set to the zero date, the stored date strings are ignored and the date boxes show
    // hoje.
    void loadedEntryWithoutDateShowsToday()
    {
        clsAgenda r = carregado();
        r.Data = QDate(1899, 12, 30);
        CamposLancamento c;
        QVERIFY(VinculoRegistro::AtualizaGUI(r, c, usuario(), hoje));
        QCOMPARE(c.txtdataadmissao, QStringLiteral("15/03/2024"));
        QCOMPARE(c.txtnascido, QStringLiteral("03/2024"));
        QCOMPARE(c.txtdatacas, QStringLiteral("15/03/2024"));
    }

    // txtregistro follows the variant run last: caixasetores after AtualizaGUI2, LIVRO after
    // AtualizaGUI. AtualizaGUI2 also leaves a typed number in place, where AtualizaGUI clears it
    // for a fresh record.
    void variante2KeepsNumberAndLabelsBook()
    {
        clsAgenda r;
        CamposLancamento c;
        c.txtNFicha = QStringLiteral("4321");
        QVERIFY(VinculoRegistro::AtualizaGUI2(r, c, usuario(), hoje));
        QCOMPARE(c.txtNFicha, QStringLiteral("4321"));
        QCOMPARE(c.txtregistro, QStringLiteral("caixasetores"));
        QVERIFY(VinculoRegistro::AtualizaGUI(r, c, usuario(), hoje));
        QCOMPARE(c.txtregistro, QStringLiteral("LIVRO"));
    }

    // AtualizaGUI3 on a new record after a loaded one clears the number, account, history and
    // amounts. It keeps the congregation boxes and the admission, validity and month dates, while
    // datacas turns to today.
    void variante3KeepsHeader()
    {
        clsAgenda r = carregado();
        CamposLancamento c;
        QVERIFY(VinculoRegistro::AtualizaGUI(r, c, usuario(), hoje));
        clsAgenda novo;
        QVERIFY(VinculoRegistro::AtualizaGUI3(novo, c, usuario(), hoje));
        QCOMPARE(c.txtNFicha, QString());
        QCOMPARE(c.txtconta, QString());
        QCOMPARE(c.txtNome, QString());
        QCOMPARE(c.txtn, QString());
        QCOMPARE(c.txtbairro, QString());
        QCOMPARE(c.txtIGREJA, QStringLiteral("VILA NOVA"));
        QCOMPARE(c.txtcodcong, QStringLiteral("12"));
        QCOMPARE(c.txtsetor, QStringLiteral("7"));
        QCOMPARE(c.txtcidadecong, QStringLiteral("SETOR 7 - VILA NOVA"));
        QCOMPARE(c.txtufcong, QStringLiteral("SP"));
        QCOMPARE(c.txtdataadmissao, QStringLiteral("03/05/2021"));
        QCOMPARE(c.txtvalidade, QStringLiteral("04/05/2021"));
        QCOMPARE(c.txtnascido, QStringLiteral("05/2021"));
        QCOMPARE(c.txtdatacas, QStringLiteral("15/03/2024"));
    }

    void withoutUserShowsErrorAndEmptiesFields()
    {
        Caixa::Gravador gravador;
        clsAgenda r = carregado();
        CamposLancamento c;
        QVERIFY(VinculoRegistro::AtualizaGUI(r, c, usuario(), hoje));
        // Without a user the call returns false and shows one box; the earlier successful call is
        // what filled the boxes checked below.
        QVERIFY(!VinculoRegistro::AtualizaGUI(r, c, std::nullopt, hoje));
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Erro no Aplicativo"));
        QCOMPARE(c.txtNome, QString());
        QCOMPARE(c.txtn, QString());
        QCOMPARE(c.txtIGREJA, QString());
        QCOMPARE(c.txtOcorrencia, QString());
        // Number, account and congregation details keep what they had.
        QCOMPARE(c.txtNFicha, QStringLiteral("1532"));
        QCOMPARE(c.txtconta, QStringLiteral("010101"));
        QCOMPARE(c.txtcodcong, QStringLiteral("12"));
        QCOMPARE(c.txtdataadmissao, QStringLiteral("03/05/2021"));
    }
};

// No widgets are created, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_VinculoRegistro)
#include "tst_VinculoRegistro.moc"
