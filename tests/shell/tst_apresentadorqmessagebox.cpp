/*
 * Shows a message quoting one long typed word through ApresentadorQMessageBox. It checks that the
 * box is no wider than the screen's available area and that its text, with zero-width spaces
 * removed, equals the input.
 */
#include "shell/ApresentadorQMessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TstApresentadorQMessageBox : public QObject
{
    Q_OBJECT

private slots:
    // A box quoting one very long typed word stays within the screen and
    // still shows every character of it.
    void palavraLongaCabeNaTela()
    {
        const QString digitado(250, u'1');
        const QString texto =
            u"O campo \"Data de Lanc.\" não é uma data válida (dd/mm/aaaa): \""_s + digitado + u"\"."_s;
        QRect geometria;
        QString mostrado;
        // apresenta blocks in the box's modal loop, so a zero-delay timer queued before it fires
        // inside that loop, reads the open box and accepts it so apresenta can return.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            geometria = box->frameGeometry();
            mostrado = box->text();
            box->accept();
        });
        ApresentadorQMessageBox apresentador;
        Caixa::Mensagem m;
        m.titulo = u"Valor de data inválido"_s;
        m.texto = texto;
        apresentador.apresenta(m);
        QVERIFY(geometria.isValid());
        QVERIFY2(geometria.width() <= QApplication::primaryScreen()->availableGeometry().width(),
                 qPrintable(QString::number(geometria.width())));
        // Removing U+200B first means break points added to let the long word wrap do not count as
        // a difference.
        QCOMPARE(mostrado.remove(QChar(0x200B)), texto);
    }
};

QTEST_MAIN(TstApresentadorQMessageBox)
#include "tst_apresentadorqmessagebox.moc"
