/*
 * Qt Test cases for the period texts, date parsing, worker code and label output, each driven by a
 * data table or a prepared file. TextosPeriodo's results are checked against literal strings.
 * EtiquetaDia is checked down to the bytes it builds and writes, and on the errors it raises when
 * nothing can receive the label. The label tests share one temporary directory that lives as long
 * as the test object.
 */
#include "protocol/ErroAplicacao.h"
#include "reports/EtiquetaDia.h"
#include "reports/TextosPeriodo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// m_dir holds the files and pipes made by the label tests; QTemporaryDir removes them when the
// test object is destroyed.
class TstTextosPeriodo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Month names must not come from the machine's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The "dois meses" row shows that only the end date supplies the month and year, and the start
    // date gives only its day. An empty start leaves a blank where its day would go. With both
    // dates empty every part is blank, so no date is filled in by default.
    void textosDoPeriodo_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("ate");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("mes");
        QTest::newRow("março") << u"01/03/21"_qs << u"31/03/21"_qs << u"Periodo de 01 à 31 de Março de 2021"_qs
                               << u"RELATÓRIO FINANCEIRO MARÇO 2021"_qs;
        QTest::newRow("dois meses") << u"15/02/21"_qs << u"10/03/21"_qs << u"Periodo de 15 à 10 de Março de 2021"_qs
                                    << u"RELATÓRIO FINANCEIRO MARÇO 2021"_qs;
        QTest::newRow("ano com quatro digitos")
            << u"01/12/2020"_qs << u"31/12/2020"_qs << u"Periodo de 01 à 31 de Dezembro de 2020"_qs
            << u"RELATÓRIO FINANCEIRO DEZEMBRO 2020"_qs;
        QTest::newRow("inicio vazio") << QString() << u"30/06/21"_qs << u"Periodo de  à 30 de Junho de 2021"_qs
                                      << u"RELATÓRIO FINANCEIRO JUNHO 2021"_qs;
        QTest::newRow("tudo vazio") << QString() << QString() << u"Periodo de  à  de  de "_qs
                                    << u"RELATÓRIO FINANCEIRO  "_qs;
    }
    void textosDoPeriodo()
    {
        QFETCH(QString, de);
        QFETCH(QString, ate);
        QFETCH(QString, periodo);
        QFETCH(QString, mes);
        // leData's results are passed straight in, so a text that does not parse reaches textos as
        // an empty result.
        const auto t = TextosPeriodo::textos(TextosPeriodo::leData(de), TextosPeriodo::leData(ate));
        QCOMPARE(t.periodo, periodo);
        QCOMPARE(t.mes, mes);
    }

    // Only day/month/year split by slashes is read: the day and month may have one or two digits,
    // and the year two or four. "31/02/21" names no real day and gives no date, the same as month
    // and year alone, a word, ISO form or empty text.
    void leData_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("data");
        QTest::newRow("dd/mm/aa") << u"01/03/21"_qs << QDate(2021, 3, 1);
        QTest::newRow("dd/mm/aaaa") << u"31/03/2021"_qs << QDate(2021, 3, 31);
        QTest::newRow("d/m/aa") << u"5/3/21"_qs << QDate(2021, 3, 5);
        QTest::newRow("31 de fevereiro") << u"31/02/21"_qs << QDate();
        QTest::newRow("mes e ano") << u"03/2021"_qs << QDate();
        QTest::newRow("texto") << u"ontem"_qs << QDate();
        QTest::newRow("iso") << u"2021-03-01"_qs << QDate();
        QTest::newRow("vazio") << QString() << QDate();
    }
    void leData()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, data);
        // value_or(QDate()) turns "no date" into a null QDate, so every failure row compares equal
        // to QDate().
        QCOMPARE(TextosPeriodo::leData(texto).value_or(QDate()), data);
    }

    // A numeric ficha is zero-padded to eight digits and "11" is put in front: "45" becomes "11" +
    // "00000045". An eight-digit ficha gets no padding ("1112345678"). Non-numeric text comes back
    // unchanged, and empty stays empty.
    void codigoObreiro_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("45") << u"45"_qs << u"1100000045"_qs;
        QTest::newRow("8") << u"8"_qs << u"1100000008"_qs;
        QTest::newRow("123") << u"123"_qs << u"1100000123"_qs;
        QTest::newRow("oito digitos") << u"12345678"_qs << u"1112345678"_qs;
        QTest::newRow("nao numerico") << u"A12"_qs << u"A12"_qs;
        QTest::newRow("vazio") << QString() << QString();
    }
    void codigoObreiro()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, codigo);
        QCOMPARE(TextosPeriodo::codigoObreiro(ficha), codigo);
    }

    // Centring is on a 40-column line. 40-18=22 gives 11 blanks. When the leftover is odd, the
    // half goes up for 17 (23 leaves 12) and down for 19 (21 leaves 10), which matches rounding
    // half to even. Empty text gets 20 blanks, and text over 40 is cut to 40 with no blanks.
    void centralizacao_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<int>("brancos");
        QTest::newRow("17") << 17 << 12;
        QTest::newRow("19") << 19 << 10;
        QTest::newRow("18") << 18 << 11;
        QTest::newRow("40") << 40 << 0;
        QTest::newRow("0") << 0 << 20;
        QTest::newRow("45 cortado") << 45 << 0;
    }
    void centralizacao()
    {
        QFETCH(int, tamanho);
        QFETCH(int, brancos);
        const QString texto(tamanho, u'X');
        const QString linha = EtiquetaDia::centraliza(texto);
        // The expected line is blanks and then the text cut to 40, with no blanks added after the
        // text.
        QCOMPARE(linha, QString(brancos, u' ') + texto.left(40));
    }

    void etiquetaBytes()
    {
        // Filling the file with 500 bytes first proves that envia replaces the old content instead
        // of writing over its start.
        const QString caminho = m_dir.filePath(u"etiqueta.prn"_qs);
        QFile antigo(caminho);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write(QByteArray(500, 'Z'));
        antigo.close();

        EtiquetaDia::envia(caminho, u"IGREJA DA PAZ"_qs, u"05/03/21"_qs);
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Each line ends in CRLF. The title has 13 characters, so 27 are left and 14 blanks go
        // before it (13.5 rounded to even). "LANCAMENTOS DO DIA" has 18 and gets 11; the
        // 8-character date gets 16. Then comes a line of two 0x02 bytes and two lines of 40
        // blanks.
        const QByteArray esperado = QByteArray(14, ' ') + "IGREJA DA PAZ\r\n" + QByteArray(11, ' ') +
                                    "LANCAMENTOS DO DIA\r\n" + QByteArray(16, ' ') + "05/03/21\r\n" + "\x02\x02\r\n" +
                                    QByteArray(40, ' ') + "\r\n" + QByteArray(40, ' ') + "\r\n";
        QCOMPARE(f.readAll(), esperado);
    }

    void etiquetaSemDataEComAcento()
    {
        const QByteArray b = EtiquetaDia::conteudo(u"CONGREGAÇÃO"_qs, QString());
        // Accented letters come out as single Latin-1 bytes (Ç as C7, Ã as C3). The 11-character
        // title gets 14 blanks.
        QVERIFY(b.startsWith(QByteArray(14, ' ') + "CONGREGA\xC7\xC3O\r\n"));
        // With no date, the date line still holds 16 blanks, not the 20 that centraliza gives an
        // empty text.
        QVERIFY(b.contains("\r\n" + QByteArray(16, ' ') + "\r\n\x02\x02\r\n"));
    }

    void etiquetaCabecalhoLongoCortado()
    {
        const QString longo = u"IGREJA EVANGELICA ASSEMBLEIA DE DEUS MINISTERIO DA PAZ"_qs;
        const QByteArray b = EtiquetaDia::conteudo(longo, u"01/03/21"_qs);
        // A title longer than 40 fills the whole first line: it is cut to 40 in Latin-1 with no
        // leading blanks.
        QCOMPARE(b.left(b.indexOf("\r\n")), longo.left(40).toLatin1());
    }

    // A label printer that is not there is told at once, with the reason in
    // Portuguese: a pipe nobody reads must not hold the program.
    void etiquetaSemQuemRecebaNaoPrende_data()
    {
        // tipo picks what is put at the path, and motivo is the reason the error message must end
        // with.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("pipe sem leitor") << u"fifo"_qs
                                         << u"nenhuma impressora ou programa está recebendo por esse caminho"_qs;
        QTest::newRow("pasta") << u"pasta"_qs << u"o caminho é uma pasta, não a impressora"_qs;
        QTest::newRow("pasta inexistente") << u"nada"_qs << u"a pasta ou o arquivo não existe"_qs;
    }
    void etiquetaSemQuemRecebaNaoPrende()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, motivo);
        QString caminho = m_dir.filePath(u"lpt-"_qs + tipo);
        // A FIFO with no reader would make a plain write-only open wait until a reader arrives;
        // the time limit below catches such a hang.
        if (tipo == u"fifo"_qs)
            QCOMPARE(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
        else if (tipo == u"pasta"_qs)
            QVERIFY(QDir().mkpath(caminho));
        else
            caminho = m_dir.filePath(u"nao/existe/lpt"_qs);
        QElapsedTimer relogio;
        relogio.start();
        try {
            EtiquetaDia::envia(caminho, u"IGREJA"_qs, u"01/03/21"_qs);
            QFAIL("a etiqueta foi aceita");
        } catch (const ErroAplicacao& e) {
            // The message must be some prefix, then ": ", the reason and a final period.
            QVERIFY2(e.description().endsWith(u": "_qs + motivo + u'.'), qPrintable(e.description()));
        }
        // The whole call, failure included, must take under five seconds.
        QVERIFY(relogio.elapsed() < 5000);
    }

    void etiquetaImpressoraInacessivel()
    {
        const QString caminho = m_dir.filePath(u"nao/existe/lpt"_qs);
        try {
            EtiquetaDia::envia(caminho, u"IGREJA"_qs, u"01/03/21"_qs);
            QFAIL("a etiqueta foi aceita");
        } catch (const ErroAplicacao& e) {
            QVERIFY(e.description().startsWith(u"A etiqueta não pôde ser enviada para a impressora"_qs));
        }
        // A failed send leaves nothing at the path: envia creates neither the missing folders nor
        // the file.
        QVERIFY(!QFile::exists(caminho));
    }
};

// GUI-less main: these tests need only a QCoreApplication.
QTEST_GUILESS_MAIN(TstTextosPeriodo)
#include "tst_TextosPeriodo.moc"
