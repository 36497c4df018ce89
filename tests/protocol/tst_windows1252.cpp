/*
 * Checks the Windows-1252 codec in both directions. It tests encode and decode against fixed pairs
 * of text and bytes, a round trip of all 256 byte values, and the refusal of characters the code
 * page lacks. It also tests appendFromUtf8, which turns UTF-8 straight into Windows-1252 bytes
 * appended to a buffer and returns false on malformed or unencodable input.
 */
#include "protocol/Windows1252.h"

#include <QTest>

class TstWindows1252 : public QObject
{
    Q_OBJECT

private slots:
    void singleBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "DIZIMO 10" << QByteArray("DIZIMO 10");
        QTest::newRow("accents") << QString::fromUtf8("ção É") << QByteArray("\xE7\xE3o \xC9");
        QTest::newRow("euro and quotes") << QString::fromUtf8("€ “x” – …") << QByteArray("\x80 \x93x\x94 \x96 \x85");
        // A byte with no character of its own decodes to the code point of the same value and
        // encodes back to it, so it still counts as encodable.
        QTest::newRow("undefined byte") << QString(QChar(0x81)) << QByteArray("\x81");
    }
    void singleBytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Windows1252::encode(text), bytes);
        QCOMPARE(Windows1252::decode(bytes), text);
        QVERIFY(Windows1252::canEncode(text));
    }

    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        // Passes only if decode loses nothing for any byte, the undefined ones included.
        QCOMPARE(Windows1252::encode(Windows1252::decode(all)), all);
    }

    void refusesWhatItCannotCarry()
    {
        const QString chinese = QString::fromUtf8("abc 中");
        QVERIFY(!Windows1252::canEncode(chinese));
        // firstUnencodable returns the offending character, here the one after the ASCII prefix.
        QCOMPARE(Windows1252::firstUnencodable(chinese), QChar(0x4E2D));
        QVERIFY(!Windows1252::canEncode(QString(QChar(0x0080)))); // a C1 control, not the euro sign
    }

    void fromUtf8MatchesEncode()
    {
        // Every Windows-1252 character, read from UTF-8, gives the byte that
        // encode() gives; appended after what is already there.
        QString todos;
        for (int b = 1; b < 256; ++b)
            todos += Windows1252::decode(QByteArray(1, char(b)));
        // A non-empty start shows that the result is appended rather than written over the buffer.
        QByteArray out("13|");
        QVERIFY(Windows1252::appendFromUtf8(todos.toUtf8(), out));
        QCOMPARE(out, QByteArray("13|") + Windows1252::encode(todos));
        // Runs of ASCII are copied by the word: an accented letter at every
        // place of a word, and runs that end short of one.
        for (int antes = 0; antes < 20; ++antes) {
            // Each string is 20 characters long, with the Ç one place further on each pass, from
            // first to last.
            const QString texto = QString(antes, u'a') + QStringLiteral("Ç") + QString(19 - antes, u'b');
            QByteArray saida;
            QVERIFY(Windows1252::appendFromUtf8(texto.toUtf8(), saida));
            QCOMPARE(saida, Windows1252::encode(texto));
        }
    }

    void fromUtf8Refuses_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("no Windows-1252 byte") << QString(QChar(0x4E2D)).toUtf8();
        QTest::newRow("beyond 16 bits") << QStringLiteral("\U0001F600").toUtf8();
        QTest::newRow("cut sequence") << QByteArray("a\xC3");
        // 17 ASCII bytes come before the cut lead byte, so the failure lies past a long ASCII run.
        QTest::newRow("cut sequence after a long ASCII run") << QByteArray("abcdefghijklmnopq\xC3");
        QTest::newRow("unencodable after a long ASCII run")
            << (QByteArray("abcdefghijklmnop") + QString(QChar(0x4E2D)).toUtf8());
        QTest::newRow("lone continuation") << QByteArray("\x80");
    }
    void fromUtf8Refuses()
    {
        QFETCH(QByteArray, utf8);
        QByteArray out;
        // Only the return value is checked; what out holds after a refusal is left open.
        QVERIFY(!Windows1252::appendFromUtf8(utf8, out));
    }
};

QTEST_GUILESS_MAIN(TstWindows1252)
#include "tst_windows1252.moc"
