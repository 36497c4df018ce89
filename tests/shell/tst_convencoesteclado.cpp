#include "shell/ConvencoesTeclado.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TstConvencoesTeclado : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ConvencoesTeclado::instala(QCoreApplication::instance()); }

    // Enter presses the focused button; in a box it still reaches the
    // dialog's default button.
    void enterPressionaOBotaoComFoco()
    {
        QDialog janela;
        auto* caixa = new QLineEdit(&janela);
        auto* localizar = new QPushButton(u"Localizar"_s, &janela);
        auto* ok = new QPushButton(u"OK"_s, &janela);
        auto* inativo = new QPushButton(u"Inativo"_s, &janela);
        ok->setAutoDefault(false);
        inativo->setAutoDefault(false);
        inativo->setEnabled(false);
        localizar->setDefault(true);
        auto* linha = new QHBoxLayout(&janela);
        for (QWidget* w : {static_cast<QWidget*>(caixa), static_cast<QWidget*>(localizar), static_cast<QWidget*>(ok),
                           static_cast<QWidget*>(inativo)})
            linha->addWidget(w);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QSignalSpy cliquesLocalizar(localizar, &QPushButton::clicked);
        QSignalSpy cliquesOk(ok, &QPushButton::clicked);
        QSignalSpy cliquesInativo(inativo, &QPushButton::clicked);

        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        QCOMPARE(cliquesOk.size(), 1);
        QTest::keyClick(ok, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(cliquesOk.size(), 2);
        QCOMPARE(cliquesLocalizar.size(), 0);

        QTest::keyClick(inativo, Qt::Key_Return);
        QCOMPARE(cliquesInativo.size(), 0);
        QCOMPARE(cliquesLocalizar.size(), 0);

        caixa->setFocus();
        QTest::keyClick(caixa, Qt::Key_Return);
        QCOMPARE(cliquesLocalizar.size(), 1);
        QCOMPARE(cliquesOk.size(), 2);
    }

    // In a plain window too, where Qt leaves Enter to the dialogs.
    void enterNumaJanelaSimples()
    {
        QWidget janela;
        auto* botao = new QPushButton(u"Verificar"_s, &janela);
        janela.show();
        QSignalSpy cliques(botao, &QPushButton::clicked);
        QTest::keyClick(botao, Qt::Key_Return);
        QCOMPARE(cliques.size(), 1);
    }

    // Enter on a row is a double-click on it; with no row nothing happens.
    void enterNaLinhaEhDuploClique()
    {
        QListWidget lista;
        lista.addItems({u"um"_s, u"dois"_s});
        lista.show();
        QSignalSpy duplos(&lista, &QListWidget::itemDoubleClicked);
        QTest::keyClick(&lista, Qt::Key_Return);
        QCOMPARE(duplos.size(), 0);
        lista.setCurrentRow(1);
        QTest::keyClick(&lista, Qt::Key_Return);
        QCOMPARE(duplos.size(), 1);
        QCOMPARE(duplos.first().first().value<QListWidgetItem*>()->text(), u"dois"_s);

        // The row with the focus frame but not chosen yet (reached by Tab)
        // is chosen first, as a double-click would.
        lista.clearSelection();
        lista.setCurrentRow(0, QItemSelectionModel::NoUpdate);
        QVERIFY(lista.selectedItems().isEmpty());
        QTest::keyClick(&lista, Qt::Key_Return);
        QCOMPARE(duplos.size(), 2);
        QCOMPARE(lista.selectedItems().value(0)->text(), u"um"_s);
    }

    // Ctrl+End reaches the last row of a list that reads a page at a time,
    // not only the last row read so far.
    void fimLeTodasAsPaginas()
    {
        struct Paginado : QAbstractListModel {
            int lidas = 50;
            int rowCount(const QModelIndex& pai) const override { return pai.isValid() ? 0 : lidas; }
            QVariant data(const QModelIndex& i, int papel) const override
            {
                return papel == Qt::DisplayRole ? QVariant(i.row()) : QVariant();
            }
            bool canFetchMore(const QModelIndex& pai) const override { return !pai.isValid() && lidas < 1000; }
            void fetchMore(const QModelIndex& pai) override
            {
                if (!canFetchMore(pai))
                    return;
                beginInsertRows({}, lidas, lidas + 49);
                lidas += 50;
                endInsertRows();
            }
        } modelo;
        QListView lista;
        lista.setModel(&modelo);
        lista.show();
        lista.setCurrentIndex(modelo.index(0, 0));
        QTest::keyClick(&lista, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(lista.currentIndex().row(), 999);
    }

    // A drop-down list takes its row on Enter and closes, as before.
    void listaSuspensaGuardaSeuEnter()
    {
        QComboBox combo;
        combo.addItems({u"um"_s, u"dois"_s, u"três"_s});
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.showPopup();
        QAbstractItemView* popup = combo.view();
        QTRY_VERIFY(popup->isVisible());
        popup->setCurrentIndex(combo.model()->index(2, 0));
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(combo.currentIndex(), 2);
        QTRY_VERIFY(!popup->isVisible());
    }

    void semControles_data()
    {
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("fica");
        QTest::newRow("tab e quebra") << u"  Oferta\tcom tab\r\nlinha dois çãé €  "_s
                                      << u"  Oferta com tab  linha dois çãé €  "_s;
        QTest::newRow("separadores unicode") << u"a\u2028b\u2029c"_s << u"a b c"_s;
        QTest::newRow("outros controles") << u"x\u0001y\u007Fz"_s << u"x y z"_s;
        QTest::newRow("texto comum") << u"Dízimos de março"_s << u"Dízimos de março"_s;
    }

    // What is pasted into a one-line box keeps its length, control
    // characters as blanks, and the cursor stays after the paste.
    void semControles()
    {
        QFETCH(QString, colado);
        QFETCH(QString, fica);
        QCOMPARE(ConvencoesTeclado::semControles(colado), fica);

        QLineEdit campo;
        campo.show();
        campo.setText(u"<>"_s);
        campo.setCursorPosition(1);
        QGuiApplication::clipboard()->setText(colado);
        if (QGuiApplication::clipboard()->text() != colado)
            QSKIP("no clipboard on this platform");
        QTest::keyClick(&campo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(campo.text(), u"<"_s + fica + u">"_s);
        QCOMPARE(campo.cursorPosition(), 1 + fica.size());
    }
};

QTEST_MAIN(TstConvencoesTeclado)
#include "tst_convencoesteclado.moc"
