/*
 * Drives Enquadrador, which cuts a byte stream into request frames. Chunks are fed into a growing
 * buffer, and after each chunk every frame the framer can give is taken out. corta is the shared
 * harness: it builds a framer with a 4096-byte cap and a department name, then calls proximo over
 * and over, with the quiet flag set for `~` chunks, until it answers Incompleto or
 * AguardaSilencio. Each frame becomes a short text code, so a row compares one list. The rows
 * cover the token-to-code map, split and glued streams, keep-alives, a department name that comes
 * late or differs, and a stream fed one byte at a time.
 */
#include "server/Enquadrador.h"

#include <QTest>

// Cuts a stream fed in chunks; `~` in a chunk list marks a quiet time.
// Frames are written "K" (keep-alive), "R<code>:<content>", "0" (invalid),
// "X" (over the cap), "L" (garbage).
class TesteEnquadrador : public QObject
{
    Q_OBJECT

    static QByteArray registro(const QByteArray& numero, const QByteArray& depto)
    {
        // The record is numero, then 122 pipes (i runs from 1 to 122), then "|1|" and the
        // department, so the department is the last field, after the final separator.
        QByteArray r = numero;
        for (int i = 1; i < 123; ++i)
            r += '|';
        return r + "|1|" + depto;
    }

    static QList<QByteArray> corta(const QList<QByteArray>& pedacos, const QByteArray& depto)
    {
        // 4096 is the frame cap, and the over-the-cap row sends 5000 bytes to go past it.
        Enquadrador e(4096);
        e.defineDepartamento(depto);
        QByteArray buffer;
        QList<QByteArray> quadros;
        for (const QByteArray& p : pedacos) {
            const bool silencio = p == "~";
            // The quiet marker adds no bytes. It only tells proximo that no more data came for a
            // while.
            if (!silencio)
                buffer += p;
            // The inner loop drains every frame that is ready now, because one chunk can hold
            // several, as in the glued rows.
            for (;;) {
                const Quadro q = e.proximo(buffer, silencio);
                // These two states mean the framer is waiting for more bytes or for a quiet time,
                // so control goes back to feeding the next chunk.
                if (q.tipo == Quadro::Tipo::Incompleto || q.tipo == Quadro::Tipo::AguardaSilencio)
                    break;
                switch (q.tipo) {
                case Quadro::Tipo::KeepAlive:
                    quadros << "K";
                    break;
                case Quadro::Tipo::Requisicao:
                    quadros << "R" + QByteArray::number(q.codigo) + ":" + q.conteudo;
                    break;
                case Quadro::Tipo::Invalido:
                    quadros << "0";
                    break;
                case Quadro::Tipo::Excesso:
                    quadros << "X";
                    break;
                // Any other type is recorded as L and ends the whole run at once, so nothing after
                // garbage is read.
                default:
                    quadros << "L";
                    return quadros;
                }
            }
        }
        return quadros;
    }

private slots:
    void tokens_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<int>("codigo");
        QTest::newRow("3") << QByteArray("3") << 3;
        QTest::newRow("12") << QByteArray("12") << 12;
        QTest::newRow("10") << QByteArray("10") << 10;
        // A leading 1 is a keep-alive glued to a code, so 13 yields 3 and 110 yields 10, while 10
        // and 12 on their own keep their value.
        QTest::newRow("1+3") << QByteArray("13") << 3;
        QTest::newRow("1+6") << QByteArray("16") << 6;
        QTest::newRow("1+8") << QByteArray("18") << 8;
        QTest::newRow("1+10") << QByteArray("110") << 10;
        QTest::newRow("1+12") << QByteArray("112") << 12;
        QTest::newRow("11+3") << QByteArray("113") << 3;
        // -1 marks tokens that are no request code: 7, a lone 1, 14, and digits followed by
        // letters.
        QTest::newRow("reply code 7") << QByteArray("7") << -1;
        QTest::newRow("1 alone") << QByteArray("1") << -1;
        QTest::newRow("14") << QByteArray("14") << -1;
        QTest::newRow("letters") << QByteArray("3a") << -1;
    }
    void tokens()
    {
        QFETCH(QByteArray, token);
        QFETCH(int, codigo);
        QCOMPARE(Enquadrador::codigoDoToken(token), codigo);
    }

    void fluxo_data()
    {
        const QByteArray s = registro("0", "SETOR CENTRAL");
        QTest::addColumn<QList<QByteArray>>("pedacos");
        QTest::addColumn<QByteArray>("depto");
        QTest::addColumn<QList<QByteArray>>("esperado");

        QTest::newRow("login whole") << QList<QByteArray>{"3|ana|pw|0|"} << QByteArray()
                                     << QList<QByteArray>{"R3:ana|pw|0|"};
        // The chunks break inside fields, but they must still give one frame, with the code taken
        // off the front of its content.
        QTest::newRow("login split") << QList<QByteArray>{"3|a", "na|p", "w|0", "|"} << QByteArray()
                                     << QList<QByteArray>{"R3:ana|pw|0|"};
        QTest::newRow("keep-alive glued to login")
            << QList<QByteArray>{"13|ana|pw|0|"} << QByteArray() << QList<QByteArray>{"K", "R3:ana|pw|0|"};
        // A lone 1 is not settled by quiet time alone. Followed by 3 it reads as a keep-alive and
        // then 3, and in the next row, followed by 2, it reads as request 12.
        QTest::newRow("keep-alive alone waits for what follows")
            << QList<QByteArray>{"1", "~", "3|ana|pw|0|"} << QByteArray() << QList<QByteArray>{"K", "R3:ana|pw|0|"};
        QTest::newRow("search split after its first digit")
            << QList<QByteArray>{"1", "~", "2|0||30/12/1899|30/12/1899|1|"} << QByteArray("SETOR CENTRAL")
            << QList<QByteArray>{"R12:0||30/12/1899|30/12/1899|1|"};
        QTest::newRow("two keep-alives then a search")
            << QList<QByteArray>{"1112|0||30/12/1899|30/12/1899|1|SETOR CENTRAL"} << QByteArray("SETOR CENTRAL")
            << QList<QByteArray>{"K", "K", "R12:0||30/12/1899|30/12/1899|1|SETOR CENTRAL"};
        QTest::newRow("keep-alive before delete")
            << QList<QByteArray>{"110|" + s} << QByteArray("SETOR CENTRAL") << QList<QByteArray>{"K", "R10:" + s};
        // A 1 that comes right after the configured department is read as a keep-alive, not as
        // part of the name.
        QTest::newRow("save then keep-alive glued after the department")
            << QList<QByteArray>{"6|" + s + "1", "~", "3|ana|pw|0|"} << QByteArray("SETOR CENTRAL")
            << QList<QByteArray>{"R6:" + s, "K", "R3:ana|pw|0|"};
        // A different department name that arrives in later chunks is dropped: the search frame
        // ends at its last separator, and those bytes appear in no frame.
        QTest::newRow("another department name arriving late")
            << QList<QByteArray>{"12|0||30/12/1899|30/12/1899|1|", "NO", "RTE", "3|ana|pw|0|"}
            << QByteArray("SETOR CENTRAL") << QList<QByteArray>{"R12:0||30/12/1899|30/12/1899|1|", "R3:ana|pw|0|"};
        // When the configured name is split across chunks, the save waits for the whole name and
        // keeps it in its content.
        QTest::newRow("save with the department still on its way")
            << QList<QByteArray>{"6|" + s.chopped(7), "CENTRAL"} << QByteArray("SETOR CENTRAL")
            << QList<QByteArray>{"R6:" + s};
        // The rest of the name comes after a quiet time: the request was
        // taken already, and the rest must not read as garbage.
        QTest::newRow("department cut by a quiet time")
            << QList<QByteArray>{"6|" + s.chopped(3), "~", "RAL", "12|0||30/12/1899|30/12/1899|1|SETOR CENTRAL"}
            << QByteArray("SETOR CENTRAL")
            << QList<QByteArray>{"R6:" + s.chopped(3), "R12:0||30/12/1899|30/12/1899|1|SETOR CENTRAL"};
        // Here the tail comes in two chunks, with a keep-alive's 1 glued to its end. The tail is
        // dropped and the 1 still gives K.
        QTest::newRow("department cut by a quiet time, then a keep-alive")
            << QList<QByteArray>{"6|" + s.chopped(3), "~", "RA", "L1", "~", "3|ana|pw|0|"}
            << QByteArray("SETOR CENTRAL") << QList<QByteArray>{"R6:" + s.chopped(3), "K", "R3:ana|pw|0|"};
        // s.chopped(13) drops exactly the 13-byte department, so the save is taken without it, and
        // the name bytes that follow are dropped.
        QTest::newRow("department name arriving after the last separator")
            << QList<QByteArray>{"6|" + s.chopped(13), "SETOR", " CENTRAL", "12|0||30/12/1899|30/12/1899|1|"}
            << QByteArray("SETOR CENTRAL")
            << QList<QByteArray>{"R6:" + s.chopped(13), QByteArray("R12:0||30/12/1899|30/12/1899|1|")};
        QTest::newRow("two requests glued")
            << QList<QByteArray>{"12|0||30/12/1899|30/12/1899|1|6|" + s} << QByteArray("SETOR CENTRAL")
            << QList<QByteArray>{"R12:0||30/12/1899|30/12/1899|1|", "R6:" + s};
        // In these two rows a different name comes in the same chunk as the request and stays in
        // its content, whether a quiet time or a new code ends it.
        QTest::newRow("other department name ends at quiet")
            << QList<QByteArray>{"12|0||30/12/1899|30/12/1899|2|NORTE", "~"} << QByteArray("SETOR CENTRAL")
            << QList<QByteArray>{"R12:0||30/12/1899|30/12/1899|2|NORTE"};
        QTest::newRow("other department name then next request")
            << QList<QByteArray>{"12|0||30/12/1899|30/12/1899|2|NORTE12|0||30/12/1899|30/12/1899|1|"}
            << QByteArray("SETOR CENTRAL")
            << QList<QByteArray>{"R12:0||30/12/1899|30/12/1899|2|NORTE", "R12:0||30/12/1899|30/12/1899|1|"};
        // Each of these gives one invalid frame: a field too many, unknown code 7, a keep-alive
        // with a payload, or letters after a code.
        QTest::newRow("a field too many")
            << QList<QByteArray>{"3|ana|pw|0||x|y"} << QByteArray() << QList<QByteArray>{"0"};
        QTest::newRow("unknown code") << QList<QByteArray>{"7|abc"} << QByteArray() << QList<QByteArray>{"0"};
        QTest::newRow("keep-alive with payload") << QList<QByteArray>{"1|x"} << QByteArray() << QList<QByteArray>{"0"};
        QTest::newRow("code then letters") << QList<QByteArray>{"3x|"} << QByteArray() << QList<QByteArray>{"0"};
        // Text that can't begin any token counts as garbage, which ends the run.
        QTest::newRow("garbage") << QList<QByteArray>{"GET / HTTP/1.0\r\n"} << QByteArray() << QList<QByteArray>{"L"};
        QTest::newRow("over the cap") << QList<QByteArray>{"6|" + QByteArray(5000, 'a')} << QByteArray()
                                      << QList<QByteArray>{"X"};
        // A save still short of fields yields nothing, even after a quiet time.
        QTest::newRow("incomplete stays pending")
            << QList<QByteArray>{"6|0|a|b", "~"} << QByteArray() << QList<QByteArray>{};
    }
    void fluxo()
    {
        QFETCH(QList<QByteArray>, pedacos);
        QFETCH(QByteArray, depto);
        QFETCH(QList<QByteArray>, esperado);
        QCOMPARE(corta(pedacos, depto), esperado);
    }

    void umByteDeCadaVez()
    {
        // The whole stream is fed one byte per chunk, with a single quiet marker only at the end.
        const QByteArray s = "6|" + registro("0", "SETOR CENTRAL") + "12|0||30/12/1899|30/12/1899|1|SETOR CENTRAL";
        QList<QByteArray> pedacos;
        for (const char c : s)
            pedacos << QByteArray(1, c);
        pedacos << "~";
        const QList<QByteArray> quadros = corta(pedacos, "SETOR CENTRAL");
        // Exactly two frames are expected, and the save is checked only by its prefix.
        QCOMPARE(quadros.size(), 2);
        QVERIFY(quadros[0].startsWith("R6:0|"));
        // Each request was taken at its last separator; the late department
        // name bytes were dropped rather than read as a new request.
        QCOMPARE(quadros[1], QByteArray("R12:0||30/12/1899|30/12/1899|1|"));
    }
};

QTEST_GUILESS_MAIN(TesteEnquadrador)
#include "tst_enquadrador.moc"
