/*
 * Tests modUtil's input helpers. ValidaData checks dd/mm/yyyy text against the calendar.
 * FiltraTeclaNumerica and FiltraTeclaTexto take boolean flags that each admit one extra key, and
 * return the key to let through or 0 to drop it. Other helpers split a phone number into area code
 * and number, and FiltroDeTeclas applies such a filter to every character reaching a QLineEdit,
 * whether typed or committed by the input method.
 */
#include "shell/modUtil.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

class TstModUtil : public QObject
{
    Q_OBJECT

private slots:
    void validaData_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valida");
        QTest::newRow("leap year") << "29/02/2024" << true;
        QTest::newRow("common year") << "29/02/2023" << false;
        QTest::newRow("century not leap") << "29/02/2100" << false;
        // Gregorian rule: 2024 divides by 4, 2100 by 100 but not 400, 2000 by 400.
        QTest::newRow("every 400 years") << "29/02/2000" << true;
        QTest::newRow("30 feb") << "30/02/2024" << false;
        QTest::newRow("31 apr") << "31/04/2021" << false;
        QTest::newRow("31 dec") << "31/12/2021" << true;
        QTest::newRow("day 0") << "00/01/2021" << false;
        QTest::newRow("month 13") << "15/13/2021" << false;
        QTest::newRow("two-digit year") << "15/06/21" << true;
        // Only the day, month and year pieces matter, so any character may separate them, and
        // pieces padded with a leading blank are accepted too.
        QTest::newRow("separators ignored") << "15x06y2021" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "ab/06/2021" << false;
        QTest::newRow("too short") << "15/06" << false;
        QTest::newRow("blanks in pieces") << " 5/ 6/2021" << true;
    }
    void validaData()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valida);
        QCOMPARE(ValidaData(texto), valida);
    }

    void filtraTeclaNumerica_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("resultado");
        QTest::newRow("digit") << int('5') << int('5');
        QTest::newRow("backspace") << Tecla::Backspace << Tecla::Backspace;
        QTest::newRow("slash") << int('/') << 0;
        QTest::newRow("letter") << int('a') << 0;
        QTest::newRow("copy") << Tecla::CtrlC << Tecla::CtrlC;
        QTest::newRow("paste") << Tecla::CtrlV << 0;
        // Enter (13) is dropped like any other non-digit that no flag names.
        QTest::newRow("enter") << 13 << 0;
    }
    void filtraTeclaNumerica()
    {
        QFETCH(int, tecla);
        QFETCH(int, resultado);
        // Only Ctrl+C admitted, as in the port box.
        QCOMPARE(FiltraTeclaNumerica(tecla, false, false, false, false, false, false, true, false), resultado);
    }

    void filtraTeclaNumericaCadaFlag()
    {
        // The array follows the order of the eight flags, so flag k is expected to admit
        // teclas[k]; in the port-box call above, the seventh flag admits Ctrl+C and the eighth,
        // Ctrl+V, is off.
        const int teclas[] = {'/', '-', ',', '.', ' ', ':', Tecla::CtrlC, Tecla::CtrlV};
        for (int flag = 0; flag < 8; ++flag) {
            bool f[8] = {};
            f[flag] = true;
            for (int k = 0; k < 8; ++k) {
                const int r = FiltraTeclaNumerica(teclas[k], f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
                // With one flag on, only its own key passes and the other seven give 0.
                QCOMPARE(r, k == flag ? teclas[k] : 0);
            }
        }
    }

    void filtraTeclaTexto_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("resultado");
        QTest::newRow("lower to upper") << int('s') << int('S');
        QTest::newRow("upper") << int('S') << int('S');
        QTest::newRow("digit") << int('1') << 0;
        // ç gives 0 with these flags, like the digit and the blank.
        QTest::newRow("c cedilla") << 0xE7 << 0;
        QTest::newRow("copy") << Tecla::CtrlC << Tecla::CtrlC;
        QTest::newRow("blank") << int(' ') << 0;
    }
    void filtraTeclaTexto()
    {
        QFETCH(int, tecla);
        QFETCH(int, resultado);
        // Ctrl+C and upper case, as in the state box.
        QCOMPARE(FiltraTeclaTexto(tecla, false, false, false, false, false, false, true, false, true), resultado);
    }

    void filtraTeclaTextoComDigitosSemMaiusculas()
    {
        // In FiltraTeclaTexto the first flag admits digits and the last one turns lower case into
        // upper; with it off, 's' stays lower case.
        QCOMPARE(FiltraTeclaTexto('7', true, false, false, false, false, false, false, false, false), int('7'));
        QCOMPARE(FiltraTeclaTexto('s', true, false, false, false, false, false, false, false, false), int('s'));
        // '/' takes the second flag here, one place later than in FiltraTeclaNumerica.
        QCOMPARE(FiltraTeclaTexto('/', false, true, false, false, false, false, false, false, false), int('/'));
    }

    void telefone_data()
    {
        QTest::addColumn<QString>("telefone");
        QTest::addColumn<QString>("ddd");
        QTest::addColumn<QString>("numero");
        // The first two characters are the area code and the rest the number; shorter input yields
        // what there is and an empty number.
        QTest::newRow("full") << "ABCDEF"
                              << "AB"
                              << "CDEF";
        QTest::newRow("one char") << "1"
                                  << "1"
                                  << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void telefone()
    {
        QFETCH(QString, telefone);
        QFETCH(QString, ddd);
        QFETCH(QString, numero);
        QCOMPARE(ObtemDDD(telefone), ddd);
        QCOMPARE(ObtemTelefoneSemDDD(telefone), numero);
    }

    void filtroNoCampo()
    {
        QLineEdit campo;
        FiltroDeTeclas::instala(&campo, [](int t) {
            return FiltraTeclaTexto(t, false, false, false, false, false, false, true, false, true);
        });
        QTest::keyClicks(&campo, QStringLiteral("sp1 x"));
        // 's' and 'p' become upper case while '1' and the blank are dropped, leaving "SPX".
        QCOMPARE(campo.text(), QStringLiteral("SPX"));
    }

    // A dead key's letter comes from the input method, and some keys type
    // several characters at once: each character is filtered all the same.
    void textoDeUmaVezNoCampo()
    {
        QLineEdit campo;
        FiltroDeTeclas::instala(&campo, [](int t) {
            // Unlike the state-box call, the sixth flag is on, which is what lets the blank in "sé
            // 1b" through.
            return FiltraTeclaTexto(t, false, false, false, false, false, true, true, false, true);
        });
        QInputMethodEvent acento;
        acento.setCommitString(QStringLiteral("é"));
        QCoreApplication::sendEvent(&campo, &acento);
        QInputMethodEvent misto;
        misto.setCommitString(QStringLiteral("sé 1b"));
        QCoreApplication::sendEvent(&campo, &misto);
        // Key code 0 with three characters of text: the filter judges each character, not the key
        // code.
        QKeyEvent varias(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("çab"));
        QCoreApplication::sendEvent(&campo, &varias);
        // Traced: "é" is dropped; "sé 1b" gives "S", the blank and "B"; "çab" gives "AB"; so "S
        // BAB".
        QCOMPARE(campo.text(), QStringLiteral("S BAB"));
    }

    // Only the keys the flags name pass: cut, undo, redo and the other
    // control keys change nothing in a filtered box.
    void teclasDeControleNoCampo_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");

        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier);
        QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
    }

    void teclasDeControleNoCampo()
    {
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QLineEdit campo;
        FiltroDeTeclas::instala(
            &campo, [](int t) { return FiltraTeclaNumerica(t, true, false, false, false, false, false, true, false); });
        // The first flag admits '/', so "12/055" is typed whole, and Backspace, which the numeric
        // filter lets through, removes the last 5.
        QTest::keyClicks(&campo, QStringLiteral("12/055"));
        QTest::keyClick(&campo, Qt::Key_Backspace);
        QCOMPARE(campo.text(), QStringLiteral("12/05"));
        // With everything selected, any of these keys that acted would change the field, so the
        // text staying "12/05" shows it was swallowed.
        campo.selectAll();
        QTest::keyClick(&campo, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
        QCOMPARE(campo.text(), QStringLiteral("12/05"));
    }
};

QTEST_MAIN(TstModUtil)
#include "tst_modutil.moc"
