/*
 * Data-driven Qt test that feeds RespostaCompleta the bytes received so far plus the command that
 * was sent, and checks whether it reports a whole reply. forma_data builds each row from
 * hand-written pipe strings or from clsAgenda records, often cut short or padded. forma fetches
 * each row and compares the result with the expected flag.
 */
#include "connection/RespostaCompleta.h"
#include "protocol/clsAgenda.h"
#include "protocol/clsUsuario.h"
#include "protocol/modCommands.h"

#include <QTest>

class TestRespostaCompleta : public QObject
{
    Q_OBJECT

private slots:
    void forma_data();
    void forma();
};

namespace
{

// Serializes a real agenda record, so rows follow the actual pipe layout instead of a hand-copied
// one, and converts it to Latin-1 bytes like a socket buffer.
QByteArray registro(qint32 numero)
{
    clsAgenda agenda;
    agenda.numeroFicha = numero;
    agenda.nome = QStringLiteral("OFERTA");
    return agenda.toPipeString().toLatin1();
}

} // namespace

void TestRespostaCompleta::forma_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint32>("comando");
    QTest::addColumn<bool>("completa");

    const QByteArray usuario = "4|ana|x|3|SETOR 3";
    const QByteArray agenda = "7|" + registro(12);
    // Two records joined by the "@@@" separator after code 13.
    const QByteArray colecao = "13|" + registro(1) + "@@@" + registro(2);

    QTest::newRow("nada") << QByteArray() << qint32(-1) << false;
    QTest::newRow("saudação") << QByteArray("2") << qint32(-1) << true;
    QTest::newRow("saudação com texto") << QByteArray("2|ola") << qint32(-1) << true;
    QTest::newRow("usuário inteiro") << usuario << qint32(Codigo::Login) << true;
    // A trailing separator with an empty last field is expected to count as complete, unlike the
    // next row, where the field and its separator are both missing.
    QTest::newRow("usuário, último campo vazio") << QByteArray("4|ana|x|3|") << qint32(Codigo::Login) << true;
    QTest::newRow("usuário sem o setor") << QByteArray("4|ana|x|3") << qint32(Codigo::Login) << false;
    QTest::newRow("usuário só com o código") << QByteArray("4|") << qint32(Codigo::Login) << false;
    QTest::newRow("login negado") << QByteArray("5|") << qint32(Codigo::Login) << true;
    QTest::newRow("falha no login") << QByteArray("0") << qint32(Codigo::Login) << true;
    QTest::newRow("registro inteiro") << agenda << qint32(Codigo::Salvar) << true;
    // Cutting at the last '|' drops the final field together with its separator.
    QTest::newRow("registro sem o último campo")
        << agenda.left(agenda.lastIndexOf('|')) << qint32(Codigo::Salvar) << false;
    QTest::newRow("registro pela metade") << agenda.left(agenda.size() / 2) << qint32(Codigo::Salvar) << false;
    QTest::newRow("registro com número") << "9|" + registro(5) << qint32(Codigo::SalvarComNumero) << true;
    QTest::newRow("registro com campos a mais") << agenda + "|extra" << qint32(Codigo::Salvar) << true;
    QTest::newRow("7 fora de hora: só o código conta") << QByteArray("7|x") << qint32(Codigo::Buscar) << true;
    QTest::newRow("coleção inteira") << colecao << qint32(Codigo::Buscar) << true;
    QTest::newRow("coleção vazia") << QByteArray("13|") << qint32(Codigo::Buscar) << true;
    QTest::newRow("coleção, último registro pela metade")
        << colecao.left(colecao.size() - 100) << qint32(Codigo::Buscar) << false;
    // Plus 2 leaves a partial "@@"; plus 3 in the next row leaves a whole separator with no record
    // after it. Both are expected to be incomplete.
    QTest::newRow("coleção cortada no separador")
        << colecao.left(colecao.indexOf("@@@") + 2) << qint32(Codigo::Buscar) << false;
    QTest::newRow("coleção cortada logo após o separador")
        << colecao.left(colecao.indexOf("@@@") + 3) << qint32(Codigo::Buscar) << false;
    QTest::newRow("nada encontrado") << QByteArray("14") << qint32(Codigo::Buscar) << true;
    // A code that cannot be read is expected to end the wait rather than block it.
    QTest::newRow("código ilegível") << QByteArray("abc|x") << qint32(Codigo::Buscar) << true;
}

void TestRespostaCompleta::forma()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint32, comando);
    QFETCH(bool, completa);
    QCOMPARE(RespostaCompleta(bytes, comando), completa);
}

// Runs the tests under QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRespostaCompleta)
#include "tst_respostacompleta.moc"
