/*
 * Checks the Enquadramento tables that frame the wire protocol. For each code, the field count of
 * its Forma must equal the number of pieces the matching record class writes, counted from default
 * records so the table follows the writers. camposDaRequisicao gives -1 for codes that are not
 * requests. tamanhoDaPrimeiraResposta returns the byte length of the first complete reply in a
 * buffer, or 0 while the reply is incomplete or unreadable.
 */
#include "protocol/Enquadramento.h"
#include "protocol/clsAgenda.h"
#include "protocol/clsFiltroBusca.h"
#include "protocol/clsUsuario.h"
#include "protocol/modCommands.h"

#include <QTest>

class TestEnquadramento : public QObject
{
    Q_OBJECT

private slots:
    void camposSaoOsQueORegistroEscreve_data();
    void camposSaoOsQueORegistroEscreve();
    void camposDaRequisicao_data();
    void camposDaRequisicao();
    void tamanhoDaPrimeiraResposta_data();
    void tamanhoDaPrimeiraResposta();
};

namespace
{

// Pieces are separators plus one, so an empty string counts as one field.
int camposEscritos(const QString& pipe)
{
    return int(pipe.count(u'|')) + 1;
}

// Ends in the department name "SETOR CENTRAL", the name the framing check below is given, and is
// sent as Latin-1 bytes.
QByteArray agenda(qint32 numero)
{
    clsAgenda registro;
    registro.numeroFicha = numero;
    registro.nome = QStringLiteral("OFERTA");
    registro.departamento.idDepartamento = 1;
    registro.departamento.dsDepartamento = QStringLiteral("SETOR CENTRAL");
    return registro.toPipeString().toLatin1();
}

} // namespace

void TestEnquadramento::camposSaoOsQueORegistroEscreve_data()
{
    QTest::addColumn<qint32>("codigo");
    QTest::addColumn<int>("escritos");

    const int usuario = camposEscritos(clsUsuario().toPipeString());
    const int registro = camposEscritos(clsAgenda().toPipeString());
    // The login request and its acceptance both carry a whole user record.
    QTest::newRow("login") << qint32(Codigo::Login) << usuario;
    QTest::newRow("login aceito") << qint32(Codigo::LoginAceito) << usuario;
    QTest::newRow("salvar") << qint32(Codigo::Salvar) << registro;
    QTest::newRow("salvo") << qint32(Codigo::Salvo) << registro;
    QTest::newRow("salvar com número") << qint32(Codigo::SalvarComNumero) << registro;
    QTest::newRow("salvo com número") << qint32(Codigo::SalvoComNumero) << registro;
    QTest::newRow("excluir") << qint32(Codigo::Excluir) << registro;
    QTest::newRow("buscar") << qint32(Codigo::Buscar) << camposEscritos(clsFiltroBusca().toPipeString());
    QTest::newRow("encontrados") << qint32(Codigo::Encontrados) << registro;
}

void TestEnquadramento::camposSaoOsQueORegistroEscreve()
{
    QFETCH(qint32, codigo);
    QFETCH(int, escritos);
    const Enquadramento::Forma* forma = Enquadramento::forma(codigo);
    QVERIFY(forma);
    QCOMPARE(forma->campos, escritos);
}

void TestEnquadramento::camposDaRequisicao_data()
{
    QTest::addColumn<qint32>("codigo");
    QTest::addColumn<int>("campos");

    // Counts exclude the code itself: a user record is four pieces and a filter is six.
    QTest::newRow("login") << qint32(Codigo::Login) << 4;
    QTest::newRow("salvar") << qint32(Codigo::Salvar) << 125;
    QTest::newRow("salvar com número") << qint32(Codigo::SalvarComNumero) << 125;
    QTest::newRow("excluir") << qint32(Codigo::Excluir) << 125;
    QTest::newRow("buscar") << qint32(Codigo::Buscar) << 6;
    // Keep-alive, replies and unknown codes are not requests, so each gives -1.
    QTest::newRow("keep-alive não é requisição") << qint32(Codigo::KeepAlive) << -1;
    QTest::newRow("resposta não é requisição") << qint32(Codigo::Encontrados) << -1;
    QTest::newRow("código inexistente") << qint32(99) << -1;
}

void TestEnquadramento::camposDaRequisicao()
{
    QFETCH(qint32, codigo);
    QFETCH(int, campos);
    QCOMPARE(Enquadramento::camposDaRequisicao(codigo), campos);
}

void TestEnquadramento::tamanhoDaPrimeiraResposta_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("tamanho");

    const QByteArray usuario = "4|ana|x|1|SETOR CENTRAL";
    const QByteArray salvo = "7|" + agenda(12);
    const QByteArray colecao = "13|" + agenda(1) + "@@@" + agenda(2);

    QTest::newRow("nada") << QByteArray() << qsizetype(0);
    QTest::newRow("saudação") << QByteArray("2") << qsizetype(1);
    QTest::newRow("falha") << QByteArray("0") << qsizetype(1);
    QTest::newRow("nada encontrado") << QByteArray("14") << qsizetype(2);
    // Code 7 carries a record, so the code alone is not yet a reply.
    QTest::newRow("código com campos ainda sem eles") << QByteArray("7") << qsizetype(0);
    QTest::newRow("usuário inteiro") << usuario << usuario.size();
    // Cutting three characters off the department name leaves the reply incomplete.
    QTest::newRow("usuário sem o fim do setor") << usuario.chopped(3) << qsizetype(0);
    // Only the first reply is measured; the trailing "14" is left for the next call.
    QTest::newRow("registro seguido de outra resposta") << salvo + "14" << salvo.size();
    QTest::newRow("registro pela metade") << salvo.left(salvo.size() / 2) << qsizetype(0);
    QTest::newRow("coleção inteira") << colecao << colecao.size();
    // A collection that ends in "@@@" is still waiting for its next record.
    QTest::newRow("coleção à espera do próximo registro") << colecao.left(colecao.indexOf("@@@") + 3) << qsizetype(0);
    // A non-numeric code, or a code with no "|" after it, gives 0 just like incomplete input.
    QTest::newRow("texto que não é código") << QByteArray("abc|x") << qsizetype(0);
    QTest::newRow("código sem separador") << QByteArray("7x") << qsizetype(0);
}

void TestEnquadramento::tamanhoDaPrimeiraResposta()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, tamanho);
    // The cut-name row shows that a reply ending in the department counts as complete only once
    // this name has arrived in full.
    QCOMPARE(Enquadramento::tamanhoDaPrimeiraResposta(bytes, "SETOR CENTRAL"), tamanho);
}

QTEST_GUILESS_MAIN(TestEnquadramento)
#include "tst_enquadramento.moc"
