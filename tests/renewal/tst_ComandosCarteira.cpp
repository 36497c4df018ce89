/*
 * Drives ComandosCarteira against a scripted channel and a recorder of message boxes, with the
 * clock fixed and a logged-in user set before each test. Janela builds the commands over its own
 * channel and loads a fresh card, and its helpers bind a record to the left or right card. Tests
 * then edit the bound text fields, call an update, add or delete command, and check four things:
 * what was sent, which reply codes were expected, which messages appeared and what the records and
 * boxes hold afterwards. Refused commands are checked to send nothing and to leave the record as
 * it was.
 */
#include "protocol/modCommands.h"
#include "renewal/ComandosCarteira.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Relogio.h"
#include "shell/core/Sessao.h"
#include "tests/support/CanalRoteirizado.h"

#include <QTest>

namespace
{

// Builds a server reply: a record holding only numeroFicha, written as a pipe string headed by the
// reply code. A successful add takes its new record number from this reply (501 below).
QString resposta(qint32 codigo, qint32 numero)
{
    clsAgenda r;
    r.numeroFicha = numero;
    return r.toPipeStringWithCommand(codigo);
}

// Fills every field a test reads from the number, member number and name, so the two cards'
// members can be told apart by their texts (IGREJA ANA against IGREJA BETO).
clsAgenda membro(qint32 numero, const QString& sistema, const QString& nome)
{
    clsAgenda r;
    r.numeroFicha = numero;
    r.sistema = sistema;
    r.nome = nome;
    r.Data = QDate(2023, 5, 20);
    // Shown on the card as 1.234,50, with dot grouping and a comma decimal.
    r.Valor = 1234.5;
    r.IGREJA = QStringLiteral("IGREJA ") + nome;
    r.validade = QStringLiteral("31/12/2024");
    r.cidadecong = QStringLiteral("CIDADE ") + nome;
    r.ufcong = QStringLiteral("SP");
    r.rg = QStringLiteral("RG ") + nome;
    r.conta = QStringLiteral("020101");
    r.entidade = QStringLiteral("ENTIDADE");
    r.jan08 = QStringLiteral("j");
    r.departamento.idDepartamento = 99; // replaced by the user's on binding
    return r;
}

// canal is declared before comandos, so it is built first and the pointer handed to comandos
// refers to a live channel. Carrega puts the window in its fresh state: today's date, 0,00 and no
// member number.
struct Janela {
    CanalRoteirizado canal;
    ComandosCarteira comandos{&canal};
    Janela() { comandos.Carrega(); }

    // Left card: setCaixasetores stores the record, and AtualizaGUI copies it into the text fields
    // of campos().
    void carregaEsquerda(const clsAgenda& r)
    {
        comandos.setCaixasetores(r);
        comandos.AtualizaGUI();
    }
    // The right card has its own record and fields (cartaoDireito) and is bound by AtualizaGUI2.
    void carregaDireita(const clsAgenda& r)
    {
        comandos.setRegistroDireito(r);
        comandos.AtualizaGUI2();
    }
};

} // namespace

class tst_ComandosCarteira : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the clock at 15/03/2024 09:30 and logs in maria of department 7. The expected dates,
    // user lines and department ids below are built from these values.
    void init()
    {
        Relogio::fixa(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
        clsUsuario u;
        u.usuario = QStringLiteral("maria");
        u.departamento.idDepartamento = 7;
        u.departamento.dsDepartamento = QStringLiteral("SETOR 7");
        usuarioLogado = u;
    }
    // Undoes both settings, so each test starts from the state init sets.
    void cleanup()
    {
        Relogio::fixa(QDateTime());
        usuarioLogado.reset();
    }

    void bindingFillsEveryBox_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("esperado");
        // txtNFicha shows the member number (sistema), not numeroFicha 41.
        QTest::newRow("txtNFicha is sistema") << "txtNFicha"
                                              << "M-77";
        QTest::newRow("TXTSISTEMA") << "TXTSISTEMA"
                                    << "M-77";
        // The department text comes from the logged user, not from the record.
        QTest::newRow("txtDepartamento") << "txtDepartamento"
                                         << "SETOR 7";
        QTest::newRow("txtData") << "txtData"
                                 << "20/05/2023";
        // Valor 1234.5 is formatted with dot grouping and a comma decimal.
        QTest::newRow("TXTVALOR") << "TXTVALOR"
                                  << "1.234,50";
        // telResidencial 1155551234 splits into its first two digits as DDD and the rest as the
        // number; 213333 gives 21 and 3333.
        QTest::newRow("phone DDD") << "txtTelResDDD"
                                   << "11";
        QTest::newRow("phone") << "txtTelRes"
                               << "55551234";
        QTest::newRow("work DDD") << "txtTelComDDD"
                                  << "21";
        QTest::newRow("work phone") << "txtTelCom"
                                    << "3333";
        // With both set, obs is shown instead of ocorrencia, and niver likewise replaces nascido.
        QTest::newRow("obs wins over ocorrencia") << "txtOcorrencia"
                                                  << "observação";
        QTest::newRow("niver wins over nascido") << "txtnascido"
                                                 << "04/1980";
        // txtregistro gets caixasetores even though the bound record's registro is empty.
        QTest::newRow("book label") << "txtregistro"
                                    << "caixasetores";
        QTest::newRow("endfirma") << "txtend"
                                  << "Rua da firma";
        QTest::newRow("admitidopor") << "txtadmitido"
                                     << "batismo";
        QTest::newRow("validade") << "txtvalidade"
                                  << "31/12/2024";
        QTest::newRow("church") << "txtIGREJA"
                                << "IGREJA ANA";
        QTest::newRow("city") << "txtcidadecong"
                              << "CIDADE ANA";
        // Two user lines with different prefixes, built from the same login.
        QTest::newRow("status panel") << "painelUsuario"
                                      << "Usuario: maria";
        QTest::newRow("user line") << "txtusuario"
                                   << "Usuario OnLine: maria";
    }
    void bindingFillsEveryBox()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, esperado);
        Janela j;
        clsAgenda r = membro(41, QStringLiteral("M-77"), QStringLiteral("ANA"));
        r.telResidencial = QStringLiteral("1155551234");
        r.telComercial = QStringLiteral("213333");
        r.ocorrencia = QStringLiteral("ocorrência");
        r.obs = QStringLiteral("observação");
        r.nascido = QStringLiteral("01/04/1980");
        r.niver = QStringLiteral("04/1980");
        r.endfirma = QStringLiteral("Rua da firma");
        r.admitidopor = QStringLiteral("batismo");
        // A stale error text set before binding, which binding must clear (checked below).
        j.comandos.campos().lblDataErro = QStringLiteral("velho");
        j.carregaEsquerda(r);
        const CamposCarteira& c = j.comandos.campos();
        // Maps each box name to its field so that a data row can name the box it checks.
        const QHash<QString, QString> caixas{
            {QStringLiteral("txtNFicha"), c.txtNFicha},
            {QStringLiteral("TXTSISTEMA"), c.TXTSISTEMA},
            {QStringLiteral("txtDepartamento"), c.txtDepartamento},
            {QStringLiteral("txtData"), c.txtData},
            {QStringLiteral("TXTVALOR"), c.TXTVALOR},
            {QStringLiteral("txtTelResDDD"), c.txtTelResDDD},
            {QStringLiteral("txtTelRes"), c.txtTelRes},
            {QStringLiteral("txtTelComDDD"), c.txtTelComDDD},
            {QStringLiteral("txtTelCom"), c.txtTelCom},
            {QStringLiteral("txtOcorrencia"), c.txtOcorrencia},
            {QStringLiteral("txtnascido"), c.txtnascido},
            {QStringLiteral("txtregistro"), c.txtregistro},
            {QStringLiteral("txtend"), c.txtend},
            {QStringLiteral("txtadmitido"), c.txtadmitido},
            {QStringLiteral("txtvalidade"), c.txtvalidade},
            {QStringLiteral("txtIGREJA"), c.txtIGREJA},
            {QStringLiteral("txtcidadecong"), c.txtcidadecong},
            {QStringLiteral("painelUsuario"), c.painelUsuario},
            {QStringLiteral("txtusuario"), c.txtusuario},
        };
        // Fails with the box name when a row names a box missing from the table, instead of
        // comparing against the empty default of value().
        QVERIFY2(caixas.contains(caixa), qPrintable(caixa));
        QCOMPARE(caixas.value(caixa), esperado);
        QCOMPARE(c.lblDataErro, QString());
        // The record's department 99 was replaced by the logged user's 7 on binding.
        QCOMPARE(j.comandos.caixasetores().departamento.idDepartamento, 7);
    }

    void freshRecordShowsTodayAndZero()
    {
        Janela j;
        // Carrega fills a fresh card from the fixed clock: date 15/03/2024, value 0,00, no member
        // number and the full timestamp in txtdatausuario.
        QCOMPARE(j.comandos.campos().txtData, QStringLiteral("15/03/2024"));
        QCOMPARE(j.comandos.campos().TXTVALOR, QStringLiteral("0,00"));
        QCOMPARE(j.comandos.campos().txtNFicha, QString());
        QCOMPARE(j.comandos.campos().txtdatausuario, QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    }

    void bindingWithoutUserShowsErrorAndFillsNothing()
    {
        // Records the message boxes the commands show, in mostradas; it is constructed before the
        // window.
        Caixa::Gravador gravador;
        Janela j;
        // Drops whatever was shown while the window was built, so the count below covers only the
        // failed binding.
        gravador.mostradas.clear();
        // With no user logged in, AtualizaGUI returns false, shows one error and copies nothing
        // into the boxes.
        usuarioLogado.reset();
        j.comandos.setCaixasetores(membro(41, QStringLiteral("M-77"), QStringLiteral("ANA")));
        QVERIFY(!j.comandos.AtualizaGUI());
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Erro no Aplicativo"));
        QCOMPARE(j.comandos.campos().txtNFicha, QString());
    }

    void captureTable_data()
    {
        QTest::addColumn<QString>("propriedade");
        QTest::addColumn<QString>("esperado");
        // The dash of the typed CEP is removed.
        QTest::newRow("cep without dash") << "cep"
                                          << "01234567";
        // The DDD and number boxes are joined back into one phone string: 11 + 55551234.
        QTest::newRow("residential phone") << "telResidencial"
                                           << "1155551234";
        QTest::newRow("work phone") << "telComercial"
                                    << "2133334444";
        QTest::newRow("Data") << "Data"
                              << "02/01/2024";
        // 10,456 is read with a comma decimal and compared at two places as 10,46.
        QTest::newRow("Valor rounded") << "Valor"
                                       << "10,46";
        // txtOcorrencia feeds both ocorrencia and obs, and txtnascido feeds both nascido and
        // niver.
        QTest::newRow("ocorrencia from the remark") << "ocorrencia"
                                                    << "nota";
        QTest::newRow("obs from the remark") << "obs"
                                             << "nota";
        QTest::newRow("nascido as typed") << "nascido"
                                          << "07/1990";
        QTest::newRow("niver as typed") << "niver"
                                        << "07/1990";
        QTest::newRow("endfirma") << "endfirma"
                                  << "Av. Firma";
        QTest::newRow("setornome is the department text") << "setornome"
                                                          << "SETOR 7";
        QTest::newRow("validade") << "validade"
                                  << "30/06/2025";
        QTest::newRow("usuario") << "usuario"
                                 << "Usuario OnLine: maria";
        // Written as text from the fixed clock, seconds included.
        QTest::newRow("datausuario") << "datausuario"
                                     << "15/03/2024 09:30:00";
        QTest::newRow("registro") << "registro"
                                  << "caixasetores";
        // Fields with no box on the card are sent as the bound record had them.
        QTest::newRow("carried conta kept") << "conta"
                                            << "020101";
        QTest::newRow("carried jan08 kept") << "jan08"
                                            << "j";
        // An update sends the bound sistema M-77, even though TXTSISTEMA was typed as outro.
        QTest::newRow("sistema kept on update") << "sistema"
                                                << "M-77";
        QTest::newRow("number kept") << "numeroFicha"
                                     << "41";
    }
    void captureTable()
    {
        QFETCH(QString, propriedade);
        QFETCH(QString, esperado);
        Caixa::Gravador gravador;
        Janela j;
        j.carregaEsquerda(membro(41, QStringLiteral("M-77"), QStringLiteral("ANA")));
        CamposCarteira& c = j.comandos.campos();
        // Typed values that differ from the bound record, so each row sees what the capture made
        // of them.
        c.txtcep = QStringLiteral("01234-567");
        c.txtTelResDDD = QStringLiteral("11");
        c.txtTelRes = QStringLiteral("55551234");
        c.txtTelComDDD = QStringLiteral("21");
        c.txtTelCom = QStringLiteral("33334444");
        c.txtData = QStringLiteral("02/01/2024");
        c.TXTVALOR = QStringLiteral("10,456");
        c.txtOcorrencia = QStringLiteral("nota");
        c.txtnascido = QStringLiteral("07/1990");
        c.txtend = QStringLiteral("Av. Firma");
        c.txtvalidade = QStringLiteral("30/06/2025");
        c.TXTSISTEMA = QStringLiteral("outro");
        // One Salvo reply is queued; AlteraMembro sends the captured record and then reads this
        // reply.
        j.canal.respostas << resposta(Codigo::Salvo, 41);
        j.comandos.AlteraMembro();
        QCOMPARE(j.canal.enviados.size(), 1);
        // enviado turns the sent line back into a record so its fields can be compared.
        const clsAgenda r = enviado(j.canal.enviados[0]);
        const QHash<QString, QString> propriedades{
            {QStringLiteral("cep"), r.cep},
            {QStringLiteral("telResidencial"), r.telResidencial},
            {QStringLiteral("telComercial"), r.telComercial},
            {QStringLiteral("Data"), r.Data.toString(QStringLiteral("dd/MM/yyyy"))},
            {QStringLiteral("Valor"), QString::number(r.Valor, 'f', 2).replace(u'.', u',')},
            {QStringLiteral("ocorrencia"), r.ocorrencia},
            {QStringLiteral("obs"), r.obs},
            {QStringLiteral("nascido"), r.nascido},
            {QStringLiteral("niver"), r.niver},
            {QStringLiteral("endfirma"), r.endfirma},
            {QStringLiteral("setornome"), r.setornome},
            {QStringLiteral("validade"), r.validade},
            {QStringLiteral("usuario"), r.usuario},
            {QStringLiteral("datausuario"), r.datausuario},
            {QStringLiteral("registro"), r.registro},
            {QStringLiteral("conta"), r.conta},
            {QStringLiteral("jan08"), r.jan08},
            {QStringLiteral("sistema"), r.sistema},
            {QStringLiteral("numeroFicha"), QString::number(r.numeroFicha)},
        };
        QVERIFY2(propriedades.contains(propriedade), qPrintable(propriedade));
        QCOMPARE(propriedades.value(propriedade), esperado);
    }

    void addOnClearedWindowSendsDefaults()
    {
        Caixa::Gravador gravador;
        Janela j;
        j.comandos.campos().txtvalidade = QStringLiteral("31/12/2025");
        j.comandos.campos().txtcidadecong = QStringLiteral("Campinas");
        j.comandos.campos().txtufcong = QStringLiteral("SP");
        j.canal.respostas << resposta(Codigo::Salvo, 501);
        j.comandos.IncluiMembro();

        QCOMPARE(j.canal.enviados.size(), 1);
        // Command 6 with record number 0: an add carries no record number yet.
        QVERIFY(j.canal.enviados[0].startsWith(QLatin1String("6|0|")));
        // The add request expects only the Salvo reply code.
        QCOMPARE(j.canal.esperadosPorPedido[0], QList<qint32>{Codigo::Salvo});
        const clsAgenda r = enviado(j.canal.enviados[0]);
        // Empty text fields are sent as a single dot. Some fields get their own zero forms (n,
        // bairro, cep), and local1 stays empty.
        for (const QString& texto : {r.nome, r.IGREJA, r.endereco, r.civil, r.rg, r.ocorrencia, r.obs, r.admitidopor,
                                     r.dia, r.local2, r.jafoimembro})
            QCOMPARE(texto, QStringLiteral("."));
        QCOMPARE(r.n, QStringLiteral("0"));
        QCOMPARE(r.bairro, QStringLiteral("0,00"));
        QCOMPARE(r.cep, QStringLiteral("00000000"));
        QCOMPARE(r.local1, QString()); // no default of its own
        QCOMPARE(r.validade, QStringLiteral("31/12/2025"));
        QCOMPARE(r.cidadecong, QStringLiteral("Campinas"));
        // An add on a fresh card still carries the logged user's department.
        QCOMPARE(r.departamento.idDepartamento, 7);

        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("SALVOU"));
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Registro SALVO com sucesso"));
        // The record takes the number the reply carried.
        QCOMPARE(j.comandos.caixasetores().numeroFicha, 501);

        // The server's number is kept, and the member is not added twice.
        j.comandos.IncluiMembro();
        QCOMPARE(gravador.mostradas.size(), 2);
        QCOMPARE(gravador.mostradas[1].texto,
                 QStringLiteral("Para que seja gerado um novo cadastro, limpe o formulario"));
        QCOMPARE(j.canal.enviados.size(), 1);
        // Without a member number on the card it is not updated either.
        QCOMPARE(j.comandos.campos().txtNFicha, QString());
        j.comandos.campos().txtvalidade = QStringLiteral("31/12/2026");
        // The record has number 501 but no sistema, a mix the update refuses (see the table
        // below).
        j.comandos.AlteraMembro();
        QCOMPARE(gravador.mostradas.size(), 3);
        QCOMPARE(gravador.mostradas[2].texto, QStringLiteral("Primeiro localize um cadastro"));
        QCOMPARE(j.canal.enviados.size(), 1);
        // The refused update leaves the number from the add in place.
        QCOMPARE(j.comandos.caixasetores().numeroFicha, 501);
    }

    // Which record on the left card each save command accepts: the member
    // number shown (sistema) and the server's record number.
    void saveAcceptsOnlyItsKindOfRecord_data()
    {
        QTest::addColumn<QString>("sistema");
        QTest::addColumn<int>("numero");
        QTest::addColumn<bool>("alterar");
        QTest::addColumn<QString>("recusa");
        const QString localize = QStringLiteral("Primeiro localize um cadastro");
        const QString limpe = QStringLiteral("Para que seja gerado um novo cadastro, limpe o formulario");
        // An update needs both a member number and a record number, and an add needs neither. Any
        // other mix is refused with the text in recusa.
        QTest::newRow("alterar: loaded member") << "M-77" << 41 << true << "";
        QTest::newRow("alterar: ledger entry, no member number") << "" << 1001 << true << localize;
        QTest::newRow("alterar: member number, no record") << "M-77" << 0 << true << localize;
        QTest::newRow("alterar: fresh record") << "" << 0 << true << localize;
        QTest::newRow("incluir: fresh record") << "" << 0 << false << "";
        QTest::newRow("incluir: ledger entry, no member number") << "" << 1001 << false << limpe;
        QTest::newRow("incluir: member number, no record") << "M-77" << 0 << false << limpe;
        QTest::newRow("incluir: loaded member") << "M-77" << 41 << false << limpe;
    }
    void saveAcceptsOnlyItsKindOfRecord()
    {
        QFETCH(QString, sistema);
        QFETCH(int, numero);
        QFETCH(bool, alterar);
        QFETCH(QString, recusa);
        Caixa::Gravador gravador;
        Janela j;
        clsAgenda r = membro(numero, sistema, QStringLiteral("ANA"));
        // A capture would overwrite registro with caixasetores and validade with the typed
        // 31/12/2025, so the final checks tell a refusal from a capture.
        r.registro = QStringLiteral("LIVRO");
        r.nascido = QStringLiteral("01/01/2021");
        r.niver = r.nascido;
        j.carregaEsquerda(r);
        j.comandos.campos().txtvalidade = QStringLiteral("31/12/2025");
        // The reply has a nonzero number even when the row's record has none, so an accepted add
        // gets a record number back.
        j.canal.respostas << resposta(Codigo::Salvo, numero == 0 ? 502 : numero);
        if (alterar)
            j.comandos.AlteraMembro();
        else
            j.comandos.IncluiMembro();

        // Accepted: one request and one success message, ALTERADO for an update and SALVOU for an
        // add.
        if (recusa.isEmpty()) {
            QCOMPARE(j.canal.enviados.size(), 1);
            QCOMPARE(gravador.mostradas.size(), 1);
            QCOMPARE(gravador.mostradas[0].titulo, alterar ? QStringLiteral("ALTERADO") : QStringLiteral("SALVOU"));
            return;
        }
        QVERIFY(j.canal.enviados.isEmpty());
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Opção Inválida"));
        QCOMPARE(gravador.mostradas[0].texto, recusa);
        QCOMPARE(gravador.mostradas[0].icone, Caixa::Icone::Exclamacao);
        // The record is not captured: it keeps its own kind and texts.
        QCOMPARE(j.comandos.caixasetores().registro, QStringLiteral("LIVRO"));
        QCOMPARE(j.comandos.caixasetores().nascido, QStringLiteral("01/01/2021"));
        QCOMPARE(j.comandos.caixasetores().validade, QStringLiteral("31/12/2024"));
        QCOMPARE(j.comandos.caixasetores().numeroFicha, numero);
    }

    void refusedPreconditions()
    {
        Caixa::Gravador gravador;
        Janela j;
        // A fresh card has no member loaded, so an update is refused.
        j.comandos.AlteraMembro();
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Opção Inválida"));
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Primeiro localize um cadastro"));
        QCOMPARE(gravador.mostradas[0].icone, Caixa::Icone::Exclamacao);

        j.carregaEsquerda(membro(41, QStringLiteral("M-77"), QStringLiteral("ANA")));
        // A loaded member cannot be added again until the form is cleared.
        j.comandos.IncluiMembro();
        QCOMPARE(gravador.mostradas.size(), 2);
        QCOMPARE(gravador.mostradas[1].texto,
                 QStringLiteral("Para que seja gerado um novo cadastro, limpe o formulario"));

        // After LimpaCadastro there is nothing to delete; no command in this test reaches the
        // channel.
        j.comandos.LimpaCadastro();
        j.comandos.ConfirmaExclusaoMembro();
        QCOMPARE(gravador.mostradas.size(), 3);
        QCOMPARE(gravador.mostradas[2].texto, QStringLiteral("Primeiro localize um cadastro"));
        QVERIFY(j.canal.enviados.isEmpty());
    }

    void validation_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("erroData");
        QTest::addColumn<QString>("erroValor");
        // 29/02 of a leap year passes, and the value may carry dot grouping.
        QTest::newRow("both fine") << "29/02/2024"
                                   << "1.234,50"
                                   << ""
                                   << "";
        // Each empty box gets a required-field text, and the date's text adds the expected format.
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "Campo obrigatório (dd/mm/yyyy)"
                                    << "Campo obrigatório";
        // April has 30 days, so 31/04 is refused rather than rolled into May.
        QTest::newRow("bad date, bad value") << "31/04/2024"
                                             << "abc"
                                             << "Valor de data inválido"
                                             << "Valor numérico inválido";
        // Digits in the right places are not enough; the separators must be slashes.
        QTest::newRow("separators not a date") << "01x02x2024"
                                               << "5"
                                               << "Valor de data inválido"
                                               << "";
    }
    void validation()
    {
        QFETCH(QString, data);
        QFETCH(QString, valor);
        QFETCH(QString, erroData);
        QFETCH(QString, erroValor);
        Caixa::Gravador gravador;
        Janela j;
        j.carregaEsquerda(membro(41, QStringLiteral("M-77"), QStringLiteral("ANA")));
        j.comandos.campos().txtData = data;
        j.comandos.campos().TXTVALOR = valor;
        j.canal.respostas << resposta(Codigo::Salvo, 41);
        // AlteraMembro writes its error texts into lblDataErro and lblValorErro, leaving empty the
        // one for a field that passed.
        j.comandos.AlteraMembro();
        QCOMPARE(j.comandos.campos().lblDataErro, erroData);
        QCOMPARE(j.comandos.campos().lblValorErro, erroValor);
        // A failed check sends nothing and leaves the record as it was.
        const bool valido = erroData.isEmpty() && erroValor.isEmpty();
        QCOMPARE(j.canal.enviados.size(), valido ? 1 : 0);
        if (!valido)
            QCOMPARE(j.comandos.caixasetores().Data, QDate(2023, 5, 20));
    }

    void rightCardNeverMixesWithTheLeft()
    {
        Caixa::Gravador gravador;
        Janela j;
        // Two members with distinct numbers and texts, one on each card.
        j.carregaEsquerda(membro(41, QStringLiteral("M-41"), QStringLiteral("ANA")));
        j.carregaDireita(membro(52, QStringLiteral("M-52"), QStringLiteral("BETO")));

        // Only the right card shows the second member.
        QCOMPARE(j.comandos.cartaoDireito().txtNFicha2, QStringLiteral("M-52"));
        QCOMPARE(j.comandos.cartaoDireito().txtIGREJA2, QStringLiteral("IGREJA BETO"));
        QCOMPARE(j.comandos.cartaoDireito().txtvalidade2, QStringLiteral("31/12/2024"));
        QCOMPARE(j.comandos.cartaoDireito().txtcidadecong2, QStringLiteral("CIDADE BETO"));
        QCOMPARE(j.comandos.cartaoDireito().txtufcong2, QStringLiteral("SP"));
        QCOMPARE(j.comandos.campos().txtNFicha, QStringLiteral("M-41"));
        QCOMPARE(j.comandos.campos().txtNome, QStringLiteral("ANA"));
        QCOMPARE(j.comandos.caixasetores().numeroFicha, 41);
        // The right record also takes the logged user's department on binding.
        QCOMPARE(j.comandos.registroDireito().departamento.idDepartamento, 7);

        // The validity typed on the right card is not stored; the left one is,
        // under the left member's own number and with its own fields.
        j.comandos.cartaoDireito().txtvalidade2 = QStringLiteral("01/01/2030");
        j.comandos.campos().txtvalidade = QStringLiteral("31/12/2025");
        j.canal.respostas << resposta(Codigo::Salvo, 41);
        j.comandos.AlteraMembro();
        QCOMPARE(j.canal.enviados.size(), 1);
        const clsAgenda r = enviado(j.canal.enviados[0]);
        // The request carries the left record's number, member number and texts, with the validity
        // typed on the left card.
        QCOMPARE(r.numeroFicha, 41);
        QCOMPARE(r.sistema, QStringLiteral("M-41"));
        QCOMPARE(r.nome, QStringLiteral("ANA"));
        QCOMPARE(r.IGREJA, QStringLiteral("IGREJA ANA"));
        QCOMPARE(r.rg, QStringLiteral("RG ANA"));
        QCOMPARE(r.validade, QStringLiteral("31/12/2025"));
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("ALTERADO"));
        // The right card keeps its member and what was typed on it.
        QCOMPARE(j.comandos.registroDireito().numeroFicha, 52);
        QCOMPARE(j.comandos.cartaoDireito().txtvalidade2, QStringLiteral("01/01/2030"));

        // The delete asks about the left member too.
        gravador.proximaResposta(Caixa::Resposta::Nao);
        // With No queued as the answer, the delete stops after asking.
        j.comandos.ConfirmaExclusaoMembro();
        QCOMPARE(gravador.mostradas.last().texto, QStringLiteral("Deseja realmente excluir a ficha de número: 41 ?"));
        // Still only the earlier update: a declined confirmation sends nothing.
        QCOMPARE(j.canal.enviados.size(), 1);
    }

    void deleteAsksAndClears()
    {
        Caixa::Gravador gravador;
        Janela j;
        j.carregaEsquerda(membro(41, QStringLiteral("M-77"), QStringLiteral("ANA")));
        gravador.proximaResposta(Caixa::Resposta::Sim);
        // A bare reply line for the delete request.
        j.canal.respostas << QStringLiteral("11");
        j.comandos.ConfirmaExclusaoMembro();
        QCOMPARE(gravador.mostradas.size(), 2);
        const Caixa::Mensagem& pergunta = gravador.mostradas[0];
        QCOMPARE(pergunta.titulo, QStringLiteral("Confirmar Exclusão..."));
        // The number is the record's, not the member number on the card.
        QCOMPARE(pergunta.texto, QStringLiteral("Deseja realmente excluir a ficha de número: 41 ?"));
        // Yes/No buttons, with No as the default.
        QCOMPARE(pergunta.botoes, Caixa::Botoes::SimNao);
        QCOMPARE(pergunta.padrao, Caixa::Resposta::Nao);
        QCOMPARE(pergunta.icone, Caixa::Icone::Pergunta);
        QCOMPARE(gravador.mostradas[1].titulo, QStringLiteral("Excluiu"));
        QCOMPARE(gravador.mostradas[1].texto, QStringLiteral("Registro excluido com sucesso"));
        // Command 10 with the record number 41.
        QVERIFY(j.canal.enviados[0].startsWith(QLatin1String("10|41|")));
        QCOMPARE(j.canal.esperadosPorPedido[0], QList<qint32>{Codigo::Excluido});
        // A completed delete clears the card: no record number and an empty member box.
        QCOMPARE(j.comandos.caixasetores().numeroFicha, 0);
        QCOMPARE(j.comandos.campos().txtNFicha, QString());
    }

    // A ledger entry the member search found is no member file: neither
    // changed nor deleted here (its local copy would outlive it).
    void ledgerEntryIsNotDeleted()
    {
        Caixa::Gravador gravador;
        Janela j;
        // An empty sistema with a nonzero number, the shape that both the update and the delete
        // refuse.
        clsAgenda lancamento = membro(1023, QString(), QStringLiteral("Ofertas do mês"));
        lancamento.registro = QStringLiteral("LIVRO");
        j.carregaEsquerda(lancamento);
        j.comandos.ConfirmaExclusaoMembro();
        j.comandos.AlteraMembro();
        QCOMPARE(gravador.mostradas.size(), 2);
        for (const Caixa::Mensagem& m : gravador.mostradas) {
            QCOMPARE(m.titulo, QStringLiteral("Opção Inválida"));
            QCOMPARE(m.texto, QStringLiteral("Primeiro localize um cadastro"));
        }
        QVERIFY(j.canal.enviados.isEmpty());
        QCOMPARE(j.comandos.caixasetores().numeroFicha, 1023);
    }

    void failedDeleteKeepsTheMember()
    {
        Caixa::Gravador gravador;
        Janela j;
        j.carregaEsquerda(membro(41, QStringLiteral("M-77"), QStringLiteral("ANA")));
        gravador.proximaResposta(Caixa::Resposta::Sim);
        j.comandos.ConfirmaExclusaoMembro(); // the channel answers nothing
        // The request went out once; with no reply, the record and its boxes stay loaded.
        QCOMPARE(j.canal.enviados.size(), 1);
        QCOMPARE(j.comandos.caixasetores().numeroFicha, 41);
        QCOMPARE(j.comandos.campos().txtNFicha, QStringLiteral("M-77"));
    }

    void failedSaveKeepsTheCapture()
    {
        Caixa::Gravador gravador;
        Janela j;
        j.carregaEsquerda(membro(41, QStringLiteral("M-77"), QStringLiteral("ANA")));
        j.comandos.campos().txtvalidade = QStringLiteral("31/12/2025");
        j.comandos.AlteraMembro(); // the channel answers nothing
        QCOMPARE(j.canal.enviados.size(), 1);
        // Nothing is shown when no reply comes.
        QVERIFY(gravador.mostradas.isEmpty());
        // The typed validity was captured into the record before sending, and it stays there after
        // the failed save.
        QCOMPARE(j.comandos.caixasetores().validade, QStringLiteral("31/12/2025"));
        QCOMPARE(j.comandos.caixasetores().numeroFicha, 41);
    }

    // The dates the server checks are refused before sending; free texts
    // it keeps as they are still go.
    void impossibleDatesAreRefused_data()
    {
        QTest::addColumn<QString>("validade");
        QTest::addColumn<QString>("admissao");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("rotulo");
        // Dates shaped dd/mm/yyyy must be real calendar dates: month 99, 31 February and 29
        // February of 2031 all fail.
        QTest::newRow("validity 99/99/9999") << "99/99/9999"
                                             << ""
                                             << "txtvalidade"
                                             << "Validade";
        QTest::newRow("validity 31/02/2031") << "31/02/2031"
                                             << ""
                                             << "txtvalidade"
                                             << "Validade";
        QTest::newRow("validity 29/02 of a common year") << "29/02/2031"
                                                         << ""
                                                         << "txtvalidade"
                                                         << "Validade";
        // The admission date arrives only through the bound record. It is checked too, and its box
        // takes the focus.
        QTest::newRow("carried admission date") << "31/12/2031"
                                                << "31/04/2020"
                                                << "txtdataadmissao"
                                                << "Data de Admissão";
        // Text not shaped as a full date, such as a month name or a two-digit year, is sent as
        // typed.
        QTest::newRow("validity dez/2031") << "dez/2031"
                                           << ""
                                           << ""
                                           << "";
        // 2032 is a leap year, so 29/02 is accepted.
        QTest::newRow("validity leap day") << "29/02/2032"
                                           << "01/02/2020"
                                           << ""
                                           << "";
        QTest::newRow("validity two-digit year") << "31/12/31"
                                                 << ""
                                                 << ""
                                                 << "";
    }
    void impossibleDatesAreRefused()
    {
        QFETCH(QString, validade);
        QFETCH(QString, admissao);
        QFETCH(QString, foco);
        QFETCH(QString, rotulo);
        Caixa::Gravador gravador;
        Janela j;
        clsAgenda r = membro(41, QStringLiteral("M-77"), QStringLiteral("ANA"));
        // The admission date is set on the record, not typed into a box.
        r.dataadmissao = admissao;
        j.carregaEsquerda(r);
        j.comandos.campos().txtvalidade = validade;
        j.canal.respostas << resposta(Codigo::Salvo, 41);
        j.comandos.AlteraMembro();
        // tomaFoco names the box the command wants focused; it is empty when the save went
        // through.
        QCOMPARE(j.comandos.tomaFoco(), foco);
        QCOMPARE(gravador.mostradas.size(), 1);
        if (foco.isEmpty()) {
            QCOMPARE(j.canal.enviados.size(), 1);
            QCOMPARE(enviado(j.canal.enviados[0]).validade, validade);
            QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("ALTERADO"));
            return;
        }
        QVERIFY(j.canal.enviados.isEmpty());
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Data inválida"));
        QCOMPARE(gravador.mostradas[0].icone, Caixa::Icone::Exclamacao);
        // The message names the rejected field's label in double quotes.
        QVERIFY2(gravador.mostradas[0].texto.contains(QLatin1Char('"') + rotulo + QLatin1Char('"')),
                 qPrintable(gravador.mostradas[0].texto));
        // Nothing lost: the box keeps what was typed, the record what it had.
        QCOMPARE(j.comandos.campos().txtvalidade, validade);
        QCOMPARE(j.comandos.caixasetores().validade, QStringLiteral("31/12/2024"));

        // An add is refused the same way.
        j.comandos.LimpaCadastro();
        // Clearing drops the record, so for the add the admission date is typed straight into its
        // box.
        j.comandos.campos().txtvalidade = validade;
        j.comandos.campos().txtdataadmissao = admissao;
        // The add is stopped before sending, with the same focus and title as the update.
        j.comandos.IncluiMembro();
        QCOMPARE(j.comandos.tomaFoco(), foco);
        QVERIFY(j.canal.enviados.isEmpty());
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("Data inválida"));
    }

    void textThatCannotTravelIsRefused()
    {
        Caixa::Gravador gravador;
        Janela j;
        j.carregaEsquerda(membro(41, QStringLiteral("M-77"), QStringLiteral("ANA")));
        // The text holds a pipe, the separator seen in request lines such as 6|0|, so it cannot be
        // sent inside a field.
        j.comandos.campos().txtcidadecong = QStringLiteral("Campinas|SP");
        j.comandos.AlteraMembro();
        QVERIFY(j.canal.enviados.isEmpty());
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Texto inválido"));
        // The box holding the pipe gets the focus.
        QCOMPARE(j.comandos.tomaFoco(), QStringLiteral("txtcidadecong"));
        // Nothing lost: the box keeps what was typed, the record what it had.
        QCOMPARE(j.comandos.campos().txtcidadecong, QStringLiteral("Campinas|SP"));
        QCOMPARE(j.comandos.caixasetores().cidadecong, QStringLiteral("CIDADE ANA"));
    }
};

// QTEST_MAIN builds a full application object for the run.
QTEST_MAIN(tst_ComandosCarteira)
#include "tst_ComandosCarteira.moc"
