/*
 * Drives the account-lookup window FRMPLANOCONTASFISCAL through its widgets, which are found by
 * object name, over a demo SQLite database. initTestCase builds the database in a temporary
 * directory, and the ConsultasReferencia over it, once for all tests. init opens a fresh window
 * before each test and cleanup deletes it, so no test sees another's search or selection. Expected
 * rows are derived from codigosConta() rather than fixed, apart from the keyword-search counts,
 * and a choice is observed through the contaEscolhida signal.
 */
#include "editor/FRMPLANOCONTASFISCAL.h"
#include "localdb/ConsultasReferencia.h"
#include "tests/editor/BancoDemo.h"

#include <QCollator>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

class tst_FRMPLANOCONTASFISCAL : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared before m_consultas, so it is destroyed after it; both live from initTestCase to the
    // end of the run.
    std::unique_ptr<BancoLocal> m_banco;
    std::unique_ptr<ConsultasReferencia> m_consultas;
    // A QPointer, so it turns null once the window deletes itself after a choice, and cleanup's
    // delete is then a no-op.
    QPointer<FRMPLANOCONTASFISCAL> m_janela;

    QTableWidget* grade() const { return m_janela->findChild<QTableWidget*>(QStringLiteral("Grade2")); }
    void clica(const char* botao) { m_janela->findChild<QPushButton*>(QString::fromLatin1(botao))->click(); }
    QStringList coluna(int c) const
    {
        QStringList textos;
        for (int linha = 0; linha < grade()->rowCount(); ++linha)
            textos << grade()->item(linha, c)->text();
        return textos;
    }
    // Case-insensitive pt-BR collation, stable so strings that compare equal keep their grid
    // order; comparing a column with this result checks that the window sorted it the same way,
    // not by raw character codes.
    static QStringList ordenados(QStringList textos)
    {
        QCollator ordem(QLocale(QLocale::Portuguese, QLocale::Brazil));
        ordem.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(textos.begin(), textos.end(), ordem);
        return textos;
    }
    // A single click precedes the double click, as with a real mouse. The target is the cell's
    // centre, so the row must be scrolled into view first, as doubleClickEntersAccountAndCloses
    // does.
    void duploClique(int linha, int col)
    {
        const QRect celula = grade()->visualRect(grade()->model()->index(linha, col));
        QTest::mouseClick(grade()->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(grade()->viewport(), Qt::LeftButton, {}, celula.center());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_banco = bancoDemo(m_dir.filePath(QStringLiteral("local.sqlite")));
        m_consultas = std::make_unique<ConsultasReferencia>(*m_banco);
    }

    void init()
    {
        m_janela = new FRMPLANOCONTASFISCAL(*m_consultas);
        m_janela->show();
        // Waiting for exposure gives the grid real geometry, so later visualRect results and mouse
        // positions land on cells.
        QVERIFY(QTest::qWaitForWindowExposed(m_janela));
    }

    void cleanup() { delete m_janela; }

    void opensWithAccountsBeginningWithZero()
    {
        QCOMPARE(m_janela->windowTitle(), QStringLiteral(" Plano de Contas"));
        QCOMPARE(m_janela->findChild<QGroupBox*>(QStringLiteral("Frame1"))->title(),
                 QStringLiteral("Digite uma PALAVRA CHAVE"));
        QCOMPARE(m_janela->findChild<QGroupBox*>(QStringLiteral("Frame2"))->title(),
                 QStringLiteral("Resultado da consulta (DUPLO CLICK ENTRA NA CONTA)"));
        QStringList titulos;
        for (int c = 0; c < 7; ++c)
            titulos << grade()->horizontalHeaderItem(c)->text();
        QCOMPARE(titulos, (QStringList{QString(), u"COD.CONTA"_qs, u"DESCRIÇAO DA CONTA"_qs, u"TIPO DA CONTA"_qs,
                                       u"FAMILIA"_qs, u"ID"_qs, QString()}));
        // Widths in twips; a narrow column may grow to show its heading.
        const int larguras[] = {200, 1000, 4000, 800, 4000};
        // Each of the first five columns is at least its twips width over 15, e.g. 1000/15 = 66
        // pixels for the code column.
        for (int c = 0; c < 5; ++c) {
            QVERIFY(grade()->columnWidth(c) >= larguras[c] / 15);
            QVERIFY(!grade()->isColumnHidden(c));
        }
        // Columns 0, 2 and 4 keep their exact widths (200/15 = 13, 4000/15 = 266), so only columns
        // 1 and 3 may have grown.
        QCOMPARE(grade()->columnWidth(0), 200 / 15);
        QCOMPARE(grade()->columnWidth(2), 4000 / 15);
        QCOMPARE(grade()->columnWidth(4), 4000 / 15);
        QVERIFY(grade()->isColumnHidden(5));
        QVERIFY(grade()->isColumnHidden(6));

        // Expected rows are every account code starting with '0', in QString's byte order, so the
        // window must open on this filtered list sorted by code.
        QStringList esperados;
        for (const QString& codigo : m_consultas->codigosConta()) {
            if (codigo.startsWith(u'0'))
                esperados << codigo;
        }
        std::sort(esperados.begin(), esperados.end());
        QCOMPARE(coluna(1), esperados);
        QVERIFY(!coluna(1).contains(u"121000"_qs));
        QCOMPARE(grade()->currentRow(), 0);
        QCOMPARE(coluna(2).first(), QStringLiteral("DÍZIMOS"));
        QCOMPARE(coluna(3).first(), QStringLiteral("Entrada"));
        QCOMPARE(coluna(4).first(), QStringLiteral("RECEITAS ECLESIÁSTICAS"));
        QCOMPARE(coluna(5).first(), QStringLiteral("1"));
        QCOMPARE(coluna(6).first(), QStringLiteral("011"));
    }

    void listings()
    {
        // Every account code in the database; the three listings are measured against this count.
        const int todas = static_cast<int>(m_consultas->codigosConta().size());
        // Command2 lists all accounts ordered by description, Command3 lists all ordered by
        // family, and Command1 lists one fewer than all.
        clica("Command2");
        QCOMPARE(grade()->rowCount(), todas);
        QCOMPARE(coluna(2), ordenados(coluna(2)));
        QCOMPARE(grade()->currentRow(), 0);

        clica("Command3");
        QCOMPARE(grade()->rowCount(), todas);
        const QStringList familias = coluna(4);
        QCOMPARE(familias, ordenados(familias));
        QCOMPARE(familias.first(), QStringLiteral("ANTIGAS"));

        clica("Command1");
        QCOMPARE(grade()->rowCount(), todas - 1);
    }

    void keywordSearch_data()
    {
        QTest::addColumn<QString>("palavra");
        QTest::addColumn<int>("linhas");
        QTest::newRow("lower case") << u"despesas"_qs << 1;
        QTest::newRow("part of a word, any case") << u"Oferta"_qs << 4;
        QTest::newRow("apostrophe") << u"d'água"_qs << 1;
        // A percent sign matches no description, so it is taken literally rather than as a
        // wildcard.
        QTest::newRow("percent is plain") << u"%"_qs << 0;
        // -1 stands for every account: the empty keyword lists them all.
        QTest::newRow("empty lists all") << QString() << -1;
    }

    void keywordSearch()
    {
        QFETCH(QString, palavra);
        QFETCH(int, linhas);
        m_janela->findChild<QLineEdit*>(QStringLiteral("txtgerente"))->setText(palavra);
        clica("Command4");
        const int esperadas = linhas < 0 ? static_cast<int>(m_consultas->codigosConta().size()) : linhas;
        QCOMPARE(grade()->rowCount(), esperadas);
        // Every description holds the keyword, ignoring case; with the empty keyword
        // QString::contains is true for all rows, so then the loop checks nothing.
        for (const QString& descricao : coluna(2))
            QVERIFY2(descricao.contains(palavra, Qt::CaseInsensitive), qPrintable(descricao));
        QStringList codigos = coluna(1);
        QVERIFY(std::is_sorted(codigos.begin(), codigos.end()));
    }

    void doubleClickEntersAccountAndCloses()
    {
        QSignalSpy escolhas(m_janela.data(), &FRMPLANOCONTASFISCAL::contaEscolhida);
        const int linha = static_cast<int>(coluna(1).indexOf(u"021221"_qs));
        QVERIFY(linha >= 0);
        grade()->scrollToItem(grade()->item(linha, 1));
        duploClique(linha, 2);
        QCOMPARE(escolhas.size(), 1);
        const auto conta = escolhas[0][0].value<ContaPlano>();
        QCOMPARE(conta.codtexto, QStringLiteral("021221"));
        QCOMPARE(conta.descricao, QStringLiteral("OUTROS PAGAMENTOS A OBREIROS (DESCREVER NO HISTÓRICO)"));
        QCOMPARE(conta.tipo, QStringLiteral("Saida"));
        QCOMPARE(conta.descricaogrupo, QStringLiteral("PESSOAL E MINISTÉRIO"));
        QCOMPARE(conta.codgrupotexto, QStringLiteral("021"));
        QVERIFY(!m_janela->isVisible());
        // Delivers the window's deferred deletion so that the QPointer can be checked as null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_janela);
    }

    // Esc closes the browser without choosing.
    void escCloses()
    {
        QSignalSpy escolhas(m_janela.data(), &FRMPLANOCONTASFISCAL::contaEscolhida);
        grade()->setFocus();
        QTest::keyClick(grade(), Qt::Key_Escape);
        QVERIFY(!m_janela->isVisible());
        QCOMPARE(escolhas.size(), 0);
    }

    void doubleClickOnHeadingOrEmptyResultDoesNothing()
    {
        QSignalSpy escolhas(m_janela.data(), &FRMPLANOCONTASFISCAL::contaEscolhida);
        QHeaderView* cabecalho = grade()->horizontalHeader();
        // A point 10 pixels into the description heading, half way down the header.
        const QPoint titulo(cabecalho->sectionViewportPosition(2) + 10, cabecalho->height() / 2);
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, titulo);
        QTest::mouseDClick(cabecalho->viewport(), Qt::LeftButton, {}, titulo);
        QCOMPARE(escolhas.size(), 0);
        m_janela->findChild<QLineEdit*>(QStringLiteral("txtgerente"))->setText(QStringLiteral("nada disso"));
        clica("Command4");
        QCOMPARE(grade()->rowCount(), 0);
        // With no rows, (40, 10) lands on empty viewport space, so the double click there has no
        // row to choose.
        QTest::mouseClick(grade()->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
        QTest::mouseDClick(grade()->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
        QCOMPARE(escolhas.size(), 0);
        QVERIFY(m_janela->isVisible());
    }
};

QTEST_MAIN(tst_FRMPLANOCONTASFISCAL)
#include "tst_FRMPLANOCONTASFISCAL.moc"
