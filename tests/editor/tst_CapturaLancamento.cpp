/*
 * Tests the static helpers of CapturaLancamento, which check, fill with defaults and copy the
 * posting form's fields (CamposLancamento) into a clsAgenda record. preenchidos builds a form with
 * every field typed and valid, and doServidor a record as loaded from the server. Each case
 * changes one field, then compares the returned focus name, the boxes caught by Caixa::Gravador
 * and the resulting fields. The checkers report a bad field by showing one box and returning the
 * name of the field to focus, or an empty string when all is well. Captura's result depends on the
 * Variante: new posting, update, or posting with a typed number.
 */
#include "editor/CapturaLancamento.h"
#include "shell/core/CaixaMensagem.h"

#include <QTest>

namespace
{

// A fixed "today" for VerificaObrigatorios, so the values it refills are predictable.
const QDate hoje(2024, 3, 15);

using Variante = CapturaLancamento::Variante;

// Every field valid, so each case only has to break the one field it is about.
CamposLancamento preenchidos()
{
    CamposLancamento c;
    c.txtNFicha = QStringLiteral("555");
    c.txtDepartamento = QStringLiteral("SETOR 7 - VILA NOVA");
    c.txtnascido = QStringLiteral("05/2021");
    c.txtdataadmissao = QStringLiteral("03/05/2021");
    c.txtvalidade = QStringLiteral("04/05/2021");
    c.txtconta = QStringLiteral("010101");
    c.txtdescricao2 = QStringLiteral("DIZIMOS");
    c.Label13 = QStringLiteral("01");
    c.Label14 = QStringLiteral("RECEITAS");
    c.txtIGREJA = QStringLiteral("VILA NOVA");
    c.txtcodcong = QStringLiteral("12");
    c.txtsetor = QStringLiteral("3");
    c.txtcidadecong = QStringLiteral("SETOR 3 - CENTRO");
    c.txtufcong = QStringLiteral("MG");
    c.txtNome = QStringLiteral("Dízimos do culto");
    // Unformatted amount in comma-decimal form: a new posting formats it, the other variants keep
    // it as typed.
    c.txtn = QStringLiteral("1234,5");
    c.txtbairro = QString();
    c.txtData = QStringLiteral("03/05/2021");
    // Three decimals, so Captura's rounding to cents is visible.
    c.TXTVALOR = QStringLiteral("1.234,567");
    c.TXTSISTEMA = QStringLiteral("S1");
    c.txtficha = QStringLiteral("F9");
    c.txtOcorrencia = QStringLiteral("nota");
    c.txtusuario = QStringLiteral("Usuario OnLine: maria");
    c.txtdatausuario = QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0));
    c.txtcep = QStringLiteral("01234-567");
    c.txtTelResDDD = QStringLiteral("11");
    c.txtTelRes = QStringLiteral("33334444");
    c.txtTelComDDD = QStringLiteral("21");
    c.txtTelCom = QStringLiteral("22223333");
    c.txtlocal1 = QStringLiteral("L1");
    c.txtregistro = QStringLiteral("LIVRO");
    return c;
}

// A record as returned by the server. Alteracao keeps its identity, owner and status fields, while
// ComNumero keeps some of them.
clsAgenda doServidor()
{
    clsAgenda r;
    r.numeroFicha = 1532;
    r.sistema = QStringLiteral("servidor");
    r.entidade = QStringLiteral("IGREJA X");
    r.cnpj = QStringLiteral("11.111.111/0001-11");
    r.cadusuario = QStringLiteral("joao");
    r.altusuario = QStringLiteral("joao");
    r.jan08 = QStringLiteral("J");
    r.pago = QStringLiteral("S");
    r.codent = QStringLiteral("9");
    r.conferido = QStringLiteral("1");
    return r;
}

// User, entity name and CNPJ that Captura writes into a new record; an update keeps the server's
// values instead.
const CapturaLancamento::Contexto contexto{QStringLiteral("maria"), QStringLiteral("ENTIDADE"),
                                           QStringLiteral("00.000.000/0001-00")};

} // namespace

class tst_CapturaLancamento : public QObject
{
    Q_OBJECT

private slots:
    // Each row blanks some of the month, the posting date and the conference date. Only the first
    // blank one in that order is reported, focused and refilled from hoje: the month as MM/yyyy,
    // the dates as dd/MM/yyyy.
    void obrigatorios_data()
    {
        QTest::addColumn<bool>("semMes");
        QTest::addColumn<bool>("semLanc");
        QTest::addColumn<bool>("semConf");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("refill");
        QTest::newRow("all empty: month first")
            << true << true << true << "txtnascido"
            << " O Campo MES DE REFERENCIA NÃO pode estar em BRANCO. Você deve PREENCHER! "
            << "03/2024";
        QTest::newRow("posting date") << false << true << true << "txtdataadmissao"
                                      << " O Campo DATA DE LANÇAMENTO NÃO pode estar em BRANCO. Você deve PREENCHER! "
                                      << "15/03/2024";
        QTest::newRow("conference date")
            << false << false << true << "txtvalidade"
            << " O Campo DATA DE CONFERENCIA NÃO pode estar em BRANCO. Você deve PREENCHER! "
            << "15/03/2024";
        QTest::newRow("all present") << false << false << false << ""
                                     << ""
                                     << "";
    }
    void obrigatorios()
    {
        QFETCH(bool, semMes);
        QFETCH(bool, semLanc);
        QFETCH(bool, semConf);
        QFETCH(QString, foco);
        QFETCH(QString, mensagem);
        QFETCH(QString, refill);
        Caixa::Gravador gravador;
        CamposLancamento c = preenchidos();
        if (semMes)
            c.txtnascido.clear();
        if (semLanc)
            c.txtdataadmissao.clear();
        if (semConf)
            c.txtvalidade.clear();
        // Passing a default clsAgenda shows the result does not depend on the record.
        QCOMPARE(CapturaLancamento::VerificaObrigatorios(c, clsAgenda(), hoje), foco);
        if (foco.isEmpty()) {
            QCOMPARE(gravador.mostradas.size(), 0);
            return;
        }
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].tituloMostrado(), QStringLiteral("TramoOnline"));
        QCOMPARE(gravador.mostradas[0].texto, mensagem);
        // Reads back the field that was reported, which VerificaObrigatorios refilled in place.
        const QString preenchido = foco == QLatin1String("txtnascido")        ? c.txtnascido
                                   : foco == QLatin1String("txtdataadmissao") ? c.txtdataadmissao
                                                                              : c.txtvalidade;
        QCOMPARE(preenchido, refill);
        // The check stops at the first blank field, so the later blank ones are neither reported
        // nor refilled.
        if (semMes) // the other two are not looked at
            QCOMPARE(c.txtdataadmissao, QString());
    }

    // AplicaPadroes on an empty form with sector 7. NovoLancamento and ComNumero fill
    // placeholders, with one difference: ComNumero sets txtsetor to the given sector and leaves
    // txtdatacons empty, where NovoLancamento puts the date mask. Alteracao fills nothing.
    void padroes_data()
    {
        QTest::addColumn<int>("variante");
        QTest::addColumn<QString>("igreja");
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("bairro");
        QTest::addColumn<QString>("cep");
        QTest::addColumn<QString>("datacons");
        QTest::addColumn<QString>("setor");
        QTest::addColumn<QString>("ufcong");
        QTest::newRow("new entry") << int(Variante::NovoLancamento) << "."
                                   << "0"
                                   << "0,00"
                                   << "00000-000"
                                   << "__/__/____"
                                   << ""
                                   << "SP";
        QTest::newRow("with number") << int(Variante::ComNumero) << "."
                                     << "0"
                                     << "0,00"
                                     << "00000-000"
                                     << ""
                                     << "7"
                                     << "SP";
        QTest::newRow("update: none") << int(Variante::Alteracao) << ""
                                      << ""
                                      << ""
                                      << ""
                                      << ""
                                      << ""
                                      << "";
    }
    void padroes()
    {
        QFETCH(int, variante);
        CamposLancamento c;
        CapturaLancamento::AplicaPadroes(c, Variante(variante), 7);
        QTEST(c.txtIGREJA, "igreja");
        QTEST(c.txtn, "n");
        QTEST(c.txtbairro, "bairro");
        QTEST(c.txtcep, "cep");
        QTEST(c.txtdatacons, "datacons");
        QTEST(c.txtsetor, "setor");
        QTEST(c.txtufcong, "ufcong");
        // Name, txtjafoimembro and the congregation code get a default in both variants other than
        // Alteracao.
        const bool algum = Variante(variante) != Variante::Alteracao;
        QCOMPARE(c.txtNome, algum ? QStringLiteral(".") : QString());
        QCOMPARE(c.txtjafoimembro, algum ? QStringLiteral(".") : QString());
        QCOMPARE(c.txtcodcong, algum ? QStringLiteral("0") : QString());
        // No default for these.
        QCOMPARE(c.txtdatacas, QString());
        QCOMPARE(c.txtlocal1, QString());
        QCOMPARE(c.txtconta, QString());
    }

    // Defaults fill only empty fields, except the sector: ComNumero overwrites even a typed one
    // with the sector passed.
    void padroesKeepTypedText()
    {
        CamposLancamento c = preenchidos();
        CapturaLancamento::AplicaPadroes(c, Variante::NovoLancamento, 7);
        QCOMPARE(c.txtIGREJA, QStringLiteral("VILA NOVA"));
        QCOMPARE(c.txtn, QStringLiteral("1234,5"));
        QCOMPARE(c.txtsetor, QStringLiteral("3"));
        CapturaLancamento::AplicaPadroes(c, Variante::ComNumero, 7);
        QCOMPARE(c.txtsetor, QStringLiteral("7")); // always the user's sector
    }

    // ValidaCampos needs txtData as dd/MM/yyyy, with two-digit day and month, "/" separators and a
    // real calendar day (29/02 only in a leap year), and needs TXTVALOR to be a number. Each
    // field's message goes to its own label.
    void validaCampos_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("erroData");
        QTest::addColumn<QString>("erroValor");
        QTest::newRow("both fine") << "29/02/2024"
                                   << "1.234,50" << true << ""
                                   << "";
        QTest::newRow("both empty") << ""
                                    << "" << false << "Campo obrigatório (dd/mm/yyyy)"
                                    << "Campo obrigatório";
        // Both fields are checked even after the first fails, so both labels are set.
        QTest::newRow("empty date, bad value") << ""
                                               << "abc" << false << "Campo obrigatório (dd/mm/yyyy)"
                                               << "Valor numérico inválido";
        QTest::newRow("bad leap day") << "29/02/2023"
                                      << "0" << false << "Valor de data inválido"
                                      << "";
        QTest::newRow("odd separators") << "01x02x2021"
                                        << "0" << false << "Valor de data inválido"
                                        << "";
        QTest::newRow("short date") << "1/2/2021"
                                    << "0,00" << false << "Valor de data inválido"
                                    << "";
    }
    void validaCampos()
    {
        QFETCH(QString, data);
        QFETCH(QString, valor);
        CamposLancamento c;
        c.txtData = data;
        c.TXTVALOR = valor;
        // A stale message must be replaced, or cleared when the field is fine.
        c.lblDataErro = QStringLiteral("velho");
        QTEST(CapturaLancamento::ValidaCampos(c), "valido");
        QTEST(c.lblDataErro, "erroData");
        QTEST(c.lblValorErro, "erroValor");
    }

    // VerificaEntrada checks fields of a preenchidos form. A bad field yields its name and one box
    // with the row's title, an exclamation icon and the field's caption in double quotes.
    void verificaEntrada_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("nomeNaMensagem");
        QTest::newRow("pipe in history") << "txtNome"
                                         << "a|b"
                                         << "txtNome"
                                         << "Texto inválido"
                                         << "Historico";
        QTest::newRow("record separator") << "txtIGREJA"
                                          << "x@@@y"
                                          << "txtIGREJA"
                                          << "Texto inválido"
                                          << "Igreja";
        // Characters outside Windows-1252 are rejected; the euro sign belongs to that code page,
        // so the next row passes.
        QTest::newRow("outside cp1252") << "txtNome"
                                        << "Ofertas ✓"
                                        << "txtNome"
                                        << "Texto inválido"
                                        << "Historico";
        QTest::newRow("euro sign travels") << "txtNome"
                                           << "€ 5"
                                           << ""
                                           << ""
                                           << "";
        QTest::newRow("income not an amount") << "txtn"
                                              << "12,3,4"
                                              << "txtn"
                                              << "Valor inválido"
                                              << "VR. - Entrada";
        QTest::newRow("expense not an amount") << "txtbairro"
                                               << "dez"
                                               << "txtbairro"
                                               << "Valor inválido"
                                               << "VR - Saida";
        // Amounts use a dot only for thousand groups and a comma for cents. "1234.56" is rejected,
        // while "-1.000,00", negative and grouped, passes.
        QTest::newRow("decimal dot") << "txtbairro"
                                     << "1234.56"
                                     << "txtbairro"
                                     << "Valor inválido"
                                     << "VR - Saida";
        QTest::newRow("amount fine") << "txtbairro"
                                     << "-1.000,00"
                                     << ""
                                     << ""
                                     << "";
        // The month is checked as MM/yyyy with a month from 01 to 12.
        QTest::newRow("month that does not exist") << "txtnascido"
                                                   << "13/2024"
                                                   << "txtnascido"
                                                   << "Mês inválido"
                                                   << "Mes Referente";
        QTest::newRow("month fine") << "txtnascido"
                                    << "05/2021"
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("conference date 31/02") << "txtvalidade"
                                               << "31/02/2031"
                                               << "txtvalidade"
                                               << "Data inválida"
                                               << "Data Conf.";
        QTest::newRow("posting date 99/99/9999") << "txtdataadmissao"
                                                 << "99/99/9999"
                                                 << "txtdataadmissao"
                                                 << "Data inválida"
                                                 << "Data de Lanc.";
        // Only text shaped like a date is judged here: a month-name text and the untouched mask
        // both pass.
        QTest::newRow("conference date as a month text") << "txtvalidade"
                                                         << "dez/2031"
                                                         << ""
                                                         << ""
                                                         << "";
        QTest::newRow("posting date left as its mask") << "txtdataadmissao"
                                                       << "__/__/____"
                                                       << ""
                                                       << ""
                                                       << "";
        // Fifteen digits in all is the largest amount accepted; the row below has sixteen and
        // fails.
        QTest::newRow("largest amount") << "txtn"
                                        << "9.999.999.999.999,99"
                                        << ""
                                        << ""
                                        << "";
        // Past it the cents are no longer kept exactly.
        QTest::newRow("amount too large") << "txtbairro"
                                          << "99999999999999,99"
                                          << "txtbairro"
                                          << "Valor inválido"
                                          << "VR - Saida";
    }
    void verificaEntrada()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, foco);
        QFETCH(QString, titulo);
        QFETCH(QString, nomeNaMensagem);
        Caixa::Gravador gravador;
        CamposLancamento c = preenchidos();
        // Puts the row's value into the named field; any other name goes to txtbairro, the expense
        // amount.
        if (campo == QLatin1String("txtNome"))
            c.txtNome = valor;
        else if (campo == QLatin1String("txtIGREJA"))
            c.txtIGREJA = valor;
        else if (campo == QLatin1String("txtn"))
            c.txtn = valor;
        else if (campo == QLatin1String("txtnascido"))
            c.txtnascido = valor;
        else if (campo == QLatin1String("txtvalidade"))
            c.txtvalidade = valor;
        else if (campo == QLatin1String("txtdataadmissao"))
            c.txtdataadmissao = valor;
        else
            c.txtbairro = valor;
        QCOMPARE(CapturaLancamento::VerificaEntrada(c), foco);
        // A good field shows no box, a bad one exactly one.
        QCOMPARE(gravador.mostradas.size(), foco.isEmpty() ? 0 : 1);
        if (!foco.isEmpty()) {
            QCOMPARE(gravador.mostradas[0].titulo, titulo);
            QCOMPARE(gravador.mostradas[0].icone, Caixa::Icone::Exclamacao);
            // On failure the whole message text is printed, to show where the quoted caption went
            // wrong.
            QVERIFY2(gravador.mostradas[0].texto.contains(QLatin1Char('"') + nomeNaMensagem + QLatin1Char('"')),
                     qPrintable(gravador.mostradas[0].texto));
        }
    }

    // What the server stores must be what was checked: calendar dates, an
    // account, a congregation of the user's sector and an amount.
    void verificaLancamento_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("texto");
        // Blank-field message template, filled with each field's caption.
        const QString branco = QStringLiteral(" O Campo %1 NÃO pode estar em BRANCO. Você deve PREENCHER! ");
        QTest::newRow("all fine") << ""
                                  << ""
                                  << ""
                                  << "";
        QTest::newRow("posting date 31/02")
            << "txtdataadmissao"
            << "31/02/2021"
            << "txtdataadmissao"
            << "O campo \"Data de Lanc.\" não é uma data válida (dd/mm/aaaa): \"31/02/2021\".";
        QTest::newRow("conference date 31/04")
            << "txtvalidade"
            << "31/04/2021"
            << "txtvalidade"
            << "O campo \"Data Conf.\" não é uma data válida (dd/mm/aaaa): \"31/04/2021\".";
        QTest::newRow("posting date of letters")
            << "txtdataadmissao"
            << "abc"
            << "txtdataadmissao"
            << "O campo \"Data de Lanc.\" não é uma data válida (dd/mm/aaaa): \"abc\".";
        QTest::newRow("conference date of letters")
            << "txtvalidade"
            << "xyz"
            << "txtvalidade"
            << "O campo \"Data Conf.\" não é uma data válida (dd/mm/aaaa): \"xyz\".";
        // The untouched mask counts as no date typed and is accepted.
        QTest::newRow("date left as its mask") << "txtvalidade"
                                               << "__/__/____"
                                               << ""
                                               << "";
        QTest::newRow("no account") << "txtconta"
                                    << ""
                                    << "txtconta" << branco.arg(QStringLiteral("CONTA"));
        QTest::newRow("no congregation") << "txtIGREJA"
                                         << ""
                                         << "txtIGREJA" << branco.arg(QStringLiteral("IGREJA"));
        // verificaLancamento first sets txtcidadecong equal to txtDepartamento. Putting back
        // another sector's name is what makes the mismatch, and the mismatch is reported on
        // txtIGREJA.
        QTest::newRow("congregation of another sector") << "txtcidadecong"
                                                        << "SETOR 3 - CENTRO"
                                                        << "txtIGREJA"
                                                        << " ESTA CONGREGAÇÃO NAO PERTENCE AO SEU SETOR! ";
        QTest::newRow("no amount") << "txtn"
                                   << ""
                                   << "txtn" << branco.arg(QStringLiteral("VALOR"));
        // A zero amount is treated like a blank one.
        QTest::newRow("zero amount") << "txtn"
                                     << "0,00"
                                     << "txtn" << branco.arg(QStringLiteral("VALOR"));
        // Blanks around an amount are accepted.
        QTest::newRow("amount with blanks around") << "txtn"
                                                   << "  150,00 "
                                                   << ""
                                                   << "";
    }
    void verificaLancamento()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, foco);
        QFETCH(QString, texto);
        Caixa::Gravador gravador;
        CamposLancamento c = preenchidos();
        // Aligns the congregation's sector with the user's and sets the type, so the untouched
        // form passes every check.
        c.txtcidadecong = c.txtDepartamento;
        c.txttipo = QStringLiteral("Entrada");
        // The two arrays pair a field with its name by index. A campo matching none, as in the
        // "all fine" row, changes nothing.
        QString* alvos[] = {&c.txtdataadmissao, &c.txtvalidade, &c.txtconta, &c.txtIGREJA, &c.txtcidadecong, &c.txtn};
        const char* nomes[] = {"txtdataadmissao", "txtvalidade", "txtconta", "txtIGREJA", "txtcidadecong", "txtn"};
        for (int i = 0; i < 6; ++i) {
            if (campo == QLatin1String(nomes[i]))
                *alvos[i] = valor;
        }
        // Returns the field to focus, and its message is the single box.
        QCOMPARE(CapturaLancamento::VerificaLancamento(c), foco);
        QCOMPARE(gravador.mostradas.size(), foco.isEmpty() ? 0 : 1);
        if (!foco.isEmpty())
            QCOMPARE(gravador.mostradas[0].texto, texto);
    }

    // LeNumero trims the text, accepts digits only, needs a value that fits an int and is greater
    // than zero. On failure it returns no value and sets the reason; on success it clears the
    // reason.
    void leNumero_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("number") << " 1234 " << 1234 << "";
        QTest::newRow("empty") << "" << -1 << "Digite o número do lançamento";
        QTest::newRow("letters") << "12a" << -1 << "Número inválido: use só algarismos";
        QTest::newRow("too large") << "99999999999" << -1 << "Número grande demais: o maior é 2.147.483.647";
        QTest::newRow("zero") << "0" << -1 << "O número deve ser maior que zero";
    }
    void leNumero()
    {
        QFETCH(QString, texto);
        QFETCH(int, numero);
        QString motivo = QStringLiteral("velho");
        const auto lido = CapturaLancamento::LeNumero(texto, &motivo);
        // value_or(-1) turns "no number" into -1, so one column covers both outcomes.
        QCOMPARE(lido.value_or(-1), numero);
        QTEST(motivo, "motivo");
    }

    // Captura for a new posting into an empty record: the number is 0 and the entity and user come
    // from contexto. TXTVALOR is read and rounded to cents, txtn is formatted, and the cep keeps
    // only its digits.
    void capturaNovoLancamento()
    {
        CamposLancamento c = preenchidos();
        clsAgenda r;
        CapturaLancamento::Captura(c, r, Variante::NovoLancamento, contexto);
        QCOMPARE(r.numeroFicha, 0);
        QCOMPARE(r.Data, QDate(2021, 5, 3));
        // "1.234,567" is read as 1234.567 and rounded to two decimals.
        QCOMPARE(r.Valor, 1234.57);
        QCOMPARE(r.nome, QStringLiteral("Dízimos do culto"));
        QCOMPARE(r.cep, QStringLiteral("01234567"));
        // txtn goes through FormataValor: "1234,5" becomes "1.234,50".
        QCOMPARE(r.n, QStringLiteral("1.234,50"));
        QCOMPARE(r.bairro, QString()); // nothing to format: left as typed
        QCOMPARE(r.saida, QString());
        // nascido gets FormataDia of the month text, the first day of that month; niver keeps the
        // text as typed.
        QCOMPARE(r.nascido, QStringLiteral("01/05/2021"));
        QCOMPARE(r.niver, QStringLiteral("05/2021"));
        // In a new posting the phones, ocorrencia and local1 are "0" whatever was typed, and the
        // typed note goes to obs.
        QCOMPARE(r.telResidencial, QStringLiteral("0"));
        QCOMPARE(r.telComercial, QStringLiteral("0"));
        QCOMPARE(r.ocorrencia, QStringLiteral("0"));
        QCOMPARE(r.obs, QStringLiteral("nota"));
        QCOMPARE(r.local1, QStringLiteral("0"));
        QCOMPARE(r.sistema, QStringLiteral("S1"));
        QCOMPARE(r.Ficha, QStringLiteral("F9"));
        // Both Ficha and cod come from txtficha.
        QCOMPARE(r.cod, QStringLiteral("F9"));
        QCOMPARE(r.setornome, QStringLiteral("SETOR 3 - CENTRO"));
        QCOMPARE(r.codgrupo, QStringLiteral("01"));
        QCOMPARE(r.descricaogrupo, QStringLiteral("RECEITAS"));
        // txtdatausuario is written as dd/MM/yyyy HH:mm:ss.
        QCOMPARE(r.datausuario, QStringLiteral("15/03/2024 10:30:00"));
        QCOMPARE(r.codent, QStringLiteral("1"));
        // codent is "1", and its text form is padded with zeros to three digits.
        QCOMPARE(r.codenttxt, QStringLiteral("001"));
        QCOMPARE(r.entidade, QStringLiteral("ENTIDADE"));
        QCOMPARE(r.cnpj, QStringLiteral("00.000.000/0001-00"));
        QCOMPARE(r.cadusuario, QStringLiteral("maria"));
        QCOMPARE(r.altusuario, QStringLiteral("maria"));
        QCOMPARE(r.jan08vrent, QStringLiteral("0"));
        QCOMPARE(r.dez08vrsaida, QStringLiteral("0"));
        QCOMPARE(r.pago, QStringLiteral("0"));
        QCOMPARE(r.registro, QStringLiteral("LIVRO"));
    }

    // Alteracao keeps the server's number, system, entity, CNPJ, creator and status fields. It
    // copies txtn and the month unformatted, takes ocorrencia and local1 as typed, and joins each
    // phone as DDD then number: "11" + "33334444" gives "1133334444".
    void capturaAlteracaoKeepsServerFields()
    {
        CamposLancamento c = preenchidos();
        clsAgenda r = doServidor();
        CapturaLancamento::Captura(c, r, Variante::Alteracao, contexto);
        QCOMPARE(r.numeroFicha, 1532);
        QCOMPARE(r.sistema, QStringLiteral("servidor"));
        QCOMPARE(r.entidade, QStringLiteral("IGREJA X"));
        QCOMPARE(r.cnpj, QStringLiteral("11.111.111/0001-11"));
        QCOMPARE(r.cadusuario, QStringLiteral("joao"));
        QCOMPARE(r.jan08, QStringLiteral("J"));
        QCOMPARE(r.pago, QStringLiteral("S"));
        QCOMPARE(r.codent, QStringLiteral("9"));
        QCOMPARE(r.conferido, QStringLiteral("1"));
        QCOMPARE(r.n, QStringLiteral("1234,5"));
        QCOMPARE(r.nascido, QStringLiteral("05/2021"));
        QCOMPARE(r.niver, QStringLiteral("05/2021"));
        QCOMPARE(r.telResidencial, QStringLiteral("1133334444"));
        QCOMPARE(r.telComercial, QStringLiteral("2122223333"));
        QCOMPARE(r.ocorrencia, QStringLiteral("nota"));
        QCOMPARE(r.local1, QStringLiteral("L1"));
        QCOMPARE(r.setornome, QStringLiteral("SETOR 3 - CENTRO"));
    }

    // ComNumero takes the number from txtNFicha (555) and sistema and registro from the form.
    // setornome comes from txtDepartamento instead of txtcidadecong, while entidade and txtn are
    // kept as in an update.
    void capturaComNumero()
    {
        CamposLancamento c = preenchidos();
        c.txtregistro = QStringLiteral("caixasetores");
        clsAgenda r = doServidor();
        CapturaLancamento::Captura(c, r, Variante::ComNumero, contexto);
        QCOMPARE(r.numeroFicha, 555);
        QCOMPARE(r.sistema, QStringLiteral("S1"));
        QCOMPARE(r.setornome, QStringLiteral("SETOR 7 - VILA NOVA"));
        QCOMPARE(r.registro, QStringLiteral("caixasetores"));
        QCOMPARE(r.telResidencial, QStringLiteral("1133334444"));
        QCOMPARE(r.entidade, QStringLiteral("IGREJA X"));
        QCOMPARE(r.n, QStringLiteral("1234,5"));
    }

    // ZeraValorOposto sets the other side's amount to "0,00": Entrada clears txtbairro and Saida
    // clears txtn. The type must match exactly, so "saida" leaves both amounts untouched.
    void zeraValorOposto_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("bairro");
        QTest::newRow("Entrada") << "Entrada"
                                 << "10,00"
                                 << "0,00";
        QTest::newRow("Saida") << "Saida"
                               << "0,00"
                               << "20,00";
        QTest::newRow("other") << "saida"
                               << "10,00"
                               << "20,00";
    }
    void zeraValorOposto()
    {
        QFETCH(QString, tipo);
        CamposLancamento c;
        c.txttipo = tipo;
        c.txtn = QStringLiteral("10,00");
        c.txtbairro = QStringLiteral("20,00");
        CapturaLancamento::ZeraValorOposto(c);
        QTEST(c.txtn, "n");
        QTEST(c.txtbairro, "bairro");
    }

    // FormataValor adds thousand groups and two decimals only to comma-decimal amounts, and
    // FormataDia turns MM/yyyy into 01/MM/yyyy. Anything else comes back unchanged, including dot
    // decimals, the mask and ".".
    void formatos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("dia");
        QTest::newRow("zero") << "0"
                              << "0,00"
                              << "0";
        QTest::newRow("grouped") << "1234,5"
                                 << "1.234,50"
                                 << "1234,5";
        QTest::newRow("month") << "05/2021"
                               << "05/2021"
                               << "01/05/2021";
        QTest::newRow("blank date") << "__/__/____"
                                    << "__/__/____"
                                    << "__/__/____";
        QTest::newRow("dot") << "."
                             << "."
                             << ".";
        QTest::newRow("decimal dot") << "1234.56"
                                     << "1234.56"
                                     << "1234.56";
        QTest::newRow("short decimal dot") << "1.5"
                                           << "1.5"
                                           << "1.5";
    }
    void formatos()
    {
        QFETCH(QString, texto);
        QTEST(CapturaLancamento::FormataValor(texto), "valor");
        QTEST(CapturaLancamento::FormataDia(texto), "dia");
    }
};

QTEST_GUILESS_MAIN(tst_CapturaLancamento)
#include "tst_CapturaLancamento.moc"
