/*
 * Tests CSV import and export of the reference tables. importaConteudo parses bytes held in memory
 * and importa reads a file. Both return the number of rows imported, and on bad input they throw
 * ErroAplicacao with a description that starts with the file name, while the existing rows stay.
 * Imports accept UTF-8 with or without a BOM and Windows-1252, semicolon or comma separators, CRLF
 * line ends, any header order or case, and quoted fields. Export writes a BOM, the table header
 * and CRLF line ends, reproduces itself byte for byte, fails instead of leaving a partial file,
 * and refuses to replace a pipe.
 */
#include "localdb/BancoLocal.h"
#include "localdb/ConsultasReferencia.h"
#include "localdb/TabelasCsv.h"
#include "protocol/ErroAplicacao.h"
#include "protocol/Windows1252.h"
#include "tests/support/PaginaDanificada.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using TabelasCsv::Tabela;

namespace
{

// Two accounts with accented descriptions, used as the baseline import and as the base for the
// other encodings.
const QByteArray contasBoas = "CODTEXTO;Descricao;tipo;codgrupotexto;descricaogrupo;codgrupo;TIPOID\n"
                              "011001;DÍZIMOS;Entrada;011;RECEITAS;11;1\n"
                              "020809;OBSERVAÇÃO;Saida;020;DESPESAS;20;2\n";

} // namespace

class TstTabelasCsv : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<BancoLocal> m_banco;
    int m_n = 0;

    // Account codes as ConsultasReferencia lists them. The checks expect import order.
    QStringList codigos() const { return ConsultasReferencia(*m_banco).codigosConta(); }

private slots:
    void init() { m_banco = std::make_unique<BancoLocal>(m_dir.filePath(QStringLiteral("csv%1.sqlite").arg(++m_n))); }
    void cleanup() { m_banco.reset(); }

    void importaFormasDeArquivo_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::newRow("UTF-8 com ;") << contasBoas;
        // BOM bytes in front and every line ending turned into CRLF.
        QTest::newRow("UTF-8 com BOM e CRLF")
            << QByteArray("\xEF\xBB\xBF") + QByteArray(contasBoas).replace("\n", "\r\n");
        // Accented letters become single Windows-1252 bytes, and the separator becomes a comma.
        QTest::newRow("Windows-1252 com ,") << Windows1252::encode(QString::fromUtf8(contasBoas).replace(u';', u','));
        // Lower-case headers in another order, TIPO instead of tipo, only three columns, and a
        // blank line between rows that must be skipped.
        QTest::newRow("colunas em outra ordem e caixa") << QByteArray("descricao;codtexto;TIPO\n"
                                                                      "DÍZIMOS;011001;Entrada\n"
                                                                      "\n"
                                                                      "OBSERVAÇÃO;020809;Saida\n");
        QTest::newRow("campos entre aspas") << QByteArray("CODTEXTO,Descricao,tipo\n"
                                                          "011001,\"DÍZIMOS\",Entrada\n"
                                                          "\"020809\",\"OBSERVAÇÃO\",\"Saida\"\n");
    }

    void importaFormasDeArquivo()
    {
        QFETCH(QByteArray, conteudo);
        // Each form must import two rows with the same codes, descriptions and types.
        QCOMPARE(TabelasCsv::importaConteudo(*m_banco, Tabela::PlanoContas, conteudo, u"contas.csv"_qs), 2);
        QCOMPARE(codigos(), (QStringList{u"011001"_qs, u"020809"_qs}));
        const std::optional<ContaPlano> conta = ConsultasReferencia(*m_banco).contaPorCodigo(u"020809"_qs);
        QCOMPARE(conta->descricao, u"OBSERVAÇÃO"_qs);
        QCOMPARE(conta->tipo, u"Saida"_qs);
    }

    void aspasGuardamSeparadoresEQuebras()
    {
        // Doubled quotes inside quotes give one quote, a quoted semicolon and line break stay in
        // the value, and an apostrophe is plain text.
        const QByteArray conteudo = "nome;Ficha\n"
                                    "\"Silva; José \"\"Zé\"\"\";1\n"
                                    "\"Maria\nda Penha\";2\n"
                                    "O'Neil;3\n";
        QCOMPARE(TabelasCsv::importaConteudo(*m_banco, Tabela::Obreiros, conteudo, u"obreiros.csv"_qs), 3);
        QCOMPARE(ConsultasReferencia(*m_banco).nomesObreiro(),
                 (QStringList{u"Silva; José \"Zé\""_qs, u"Maria\nda Penha"_qs, u"O'Neil"_qs}));
    }

    void linhaRuimNomeadaENadaImportado_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("número inválido") << QByteArray("CODTEXTO;Descricao;codgrupo\n"
                                                       "031001;ALUGUEL;31\n"
                                                       "031002;ENERGIA;trinta\n")
                                         << u"linha 3: a coluna codgrupo tem \"trinta\""_qs;
        QTest::newRow("campos a mais") << QByteArray("CODTEXTO;Descricao\n031001;ALUGUEL\n\n031002;ENERGIA;x\n")
                                       << u"linha 4: 3 campos, mas o cabeçalho tem 2"_qs;
        QTest::newRow("código repetido") << QByteArray("CODTEXTO;Descricao\n031001;ALUGUEL\n031001;ENERGIA\n")
                                         << u"linha 3: o código 031001 já apareceu"_qs;
        QTest::newRow("obrigatório vazio") << QByteArray("CODTEXTO;Descricao\n031001;ALUGUEL\n;ENERGIA\n")
                                           << u"linha 3: a coluna CODTEXTO está vazia"_qs;
        QTest::newRow("coluna desconhecida") << QByteArray("CODTEXTO;Descricao;cor\n031001;ALUGUEL;azul\n")
                                             << u"linha 1: a coluna \"cor\" não existe"_qs;
        // A missing required column is reported without a line number.
        QTest::newRow("falta coluna") << QByteArray("CODTEXTO;tipo\n031001;Saida\n") << u"falta a coluna Descricao"_qs;
        QTest::newRow("aspas abertas") << QByteArray("CODTEXTO;Descricao\n031001;ALUGUEL\n031002;\"ENERGIA\n")
                                       << u", linha 3: as aspas abertas não foram fechadas"_qs;
        // Only blank lines counts as an empty file.
        QTest::newRow("vazio") << QByteArray("\n\n") << u"o arquivo está vazio"_qs;
    }

    void linhaRuimNomeadaENadaImportado()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, mensagem);
        // The baseline rows go in first. The final check shows that a failing file leaves all of
        // them in place, so no row of it was written.
        TabelasCsv::importaConteudo(*m_banco, Tabela::PlanoContas, contasBoas, u"contas.csv"_qs);
        try {
            TabelasCsv::importaConteudo(*m_banco, Tabela::PlanoContas, conteudo, u"novas.csv"_qs);
            QFAIL("importou um arquivo com erro");
        } catch (const ErroAplicacao& e) {
            QVERIFY2(e.description().contains(mensagem), qPrintable(e.description()));
            QVERIFY(e.description().startsWith(u"novas.csv"_qs));
        }
        QCOMPARE(codigos(), (QStringList{u"011001"_qs, u"020809"_qs})); // the old rows, untouched
    }

    // An amount written in a form the editor refuses is an error, not read
    // with its dots as thousands ("1234.56" is not 123.456,00).
    void valorAmbiguoRecusado_data()
    {
        QTest::addColumn<QByteArray>("valor");
        QTest::newRow("decimal point") << QByteArray("1234.56");
        QTest::newRow("two decimals after a point") << QByteArray("12.50");
        QTest::newRow("point for the comma") << QByteArray("1.000.00");
        QTest::newRow("short group") << QByteArray("1.2,3");
    }
    void valorAmbiguoRecusado()
    {
        QFETCH(QByteArray, valor);
        try {
            TabelasCsv::importaConteudo(*m_banco, Tabela::Caixa,
                                        "data;historico;entrada;saida;pago\n05/03/2021;Oferta;" + valor + ";0;0\n",
                                        u"caixa.csv"_qs);
            QFAIL("importou um valor ambíguo");
        } catch (const ErroAplicacao& e) {
            QVERIFY2(e.description().contains(u"linha 2"_qs) && e.description().contains(u"1.234,50"_qs),
                     qPrintable(e.description()));
        }
    }

    void exportaEImportaDeVolta_data()
    {
        QTest::addColumn<int>("tabela");
        QTest::addColumn<QByteArray>("conteudo");
        QTest::newRow("planocontas") << static_cast<int>(Tabela::PlanoContas) << contasBoas;
        // A quoted name holding the separator, followed by empty fields. The obreiros row keeps
        // spaces inside quotes and leaves Ficha empty.
        QTest::newRow("congregacao") << static_cast<int>(Tabela::Congregacao)
                                     << QByteArray("congregacao;cod;cod2;setor;setornome;uf\n"
                                                   "Sede;101;101;1;SETOR 1;SP\n"
                                                   "\"Vila; Nova\";;;;;\n");
        QTest::newRow("obreiros") << static_cast<int>(Tabela::Obreiros)
                                  << QByteArray("nome;Ficha\nAna;1\n\" Bia \";\n");
        QTest::newRow("caixa") << static_cast<int>(Tabela::Caixa)
                               << QByteArray("data;historico;entrada;saida;pago\n05/03/2021;Dízimo;1.234,50;0;0\n");
    }

    void exportaEImportaDeVolta()
    {
        QFETCH(int, tabela);
        QFETCH(QByteArray, conteudo);
        const Tabela t = static_cast<Tabela>(tabela);
        TabelasCsv::importaConteudo(*m_banco, t, conteudo, u"entrada.csv"_qs);
        const QString primeiro = m_dir.filePath(QStringLiteral("um.csv"));
        const QString segundo = m_dir.filePath(QStringLiteral("dois.csv"));
        // Export, import that export, then export again. The two files must match byte for byte,
        // so one export is stable under its own import.
        const int linhas = TabelasCsv::exporta(*m_banco, t, primeiro);
        QVERIFY(linhas > 0);
        QCOMPARE(TabelasCsv::importa(*m_banco, t, primeiro), linhas);
        TabelasCsv::exporta(*m_banco, t, segundo);
        QFile a(primeiro);
        QFile b(segundo);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray texto = a.readAll();
        QCOMPARE(texto, b.readAll());
        // The file starts with a UTF-8 BOM, the table's own header and CRLF.
        QVERIFY(texto.startsWith("\xEF\xBB\xBF" + TabelasCsv::cabecalho(t).toUtf8() + "\r\n"));
    }

    // A damaged page met halfway fails the export; a shorter file reported
    // as the whole table would be a silent loss.
    void exportaDeBancoDanificadoFalha()
    {
        QByteArray contas = "CODTEXTO;Descricao;tipo;codgrupotexto;descricaogrupo;codgrupo;TIPOID\n";
        // 3000 long rows spread the table over many pages, so a page in the middle can be damaged.
        for (int i = 0; i < 3000; ++i)
            contas += QStringLiteral("%1;CONTA DE NOME BEM COMPRIDO %1;Entrada;011;RECEITAS;11;1\n")
                          .arg(100000 + i)
                          .toLatin1();
        TabelasCsv::importaConteudo(*m_banco, Tabela::PlanoContas, contas, u"contas.csv"_qs);
        const QString caminho = m_banco->caminho();
        // The connection is closed before the file is damaged and reopened afterwards. An empty
        // return from danificaPaginaDoMeio means the damage was done.
        m_banco.reset();
        const QString dano = danificaPaginaDoMeio(caminho, QStringLiteral("planocontas"));
        QVERIFY2(dano.isEmpty(), qPrintable(dano));

        m_banco = std::make_unique<BancoLocal>(caminho);
        const QString destino = m_dir.filePath(QStringLiteral("danificado.csv"));
        try {
            TabelasCsv::exporta(*m_banco, Tabela::PlanoContas, destino);
            QFAIL("exportou uma tabela danificada");
        } catch (const ErroAplicacao& e) {
            QVERIFY2(e.description().contains(u"Falha no banco de dados local"_qs), qPrintable(e.description()));
        }
        // The failed export must not leave the destination file behind.
        QVERIFY(!QFile::exists(destino));
    }

    // The finished file is renamed over the target: never over a pipe or a
    // device found there, which would be replaced by a plain file.
    void exportaParaCanalRecusado()
    {
        TabelasCsv::importaConteudo(*m_banco, Tabela::PlanoContas, contasBoas, u"contas.csv"_qs);
        const QString canal = m_dir.filePath(QStringLiteral("canal"));
        // Puts a named pipe at the target path. Export must refuse it, and afterwards the path
        // must still be a pipe.
        QCOMPARE(::mkfifo(QFile::encodeName(canal).constData(), 0600), 0);
        try {
            TabelasCsv::exporta(*m_banco, Tabela::PlanoContas, canal);
            QFAIL("gravou sobre um canal");
        } catch (const ErroAplicacao& e) {
            QVERIFY2(e.description().contains(u"não é um arquivo comum"_qs), qPrintable(e.description()));
        }
        struct stat info {
        };
        QCOMPARE(::stat(QFile::encodeName(canal).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    void arquivoInexistente()
    {
        // A missing input file throws instead of importing nothing.
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, TabelasCsv::importa(*m_banco, Tabela::Obreiros,
                                                                    m_dir.filePath(QStringLiteral("nao-existe.csv"))));
    }
};

QTEST_GUILESS_MAIN(TstTabelasCsv)
#include "tst_TabelasCsv.moc"
