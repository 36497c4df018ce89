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
        QCOMPARE(Windows1252::encode(Windows1252::decode(all)), all);
    }

    void refusesWhatItCannotCarry()
    {
        const QString chinese = QString::fromUtf8("abc 中");
        QVERIFY(!Windows1252::canEncode(chinese));
        QCOMPARE(Windows1252::firstUnencodable(chinese), QChar(0x4E2D));
        QVERIFY(!Windows1252::canEncode(QString(QChar(0x0080)))); // a C1 control, not the euro sign
    }
};

QTEST_GUILESS_MAIN(TstWindows1252)
#include "tst_windows1252.moc"
