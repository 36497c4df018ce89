/*
 * Tests the server connection and its request cycle against PeerTesouraria, a local peer that
 * plays a script of accepts, sends, reads, pauses and closes. initTestCase points the
 * configuration at an INI with a 1-second time-out. init creates a fresh recorder of message boxes
 * and a fresh ConexaoServidor, which becomes the shared one, and cleanup destroys both. Requests
 * go through Requisita with the test's time-out timer and the codes they accept. Each test checks
 * the outcome, the shared flags timeOutOcorreu, falhaConexaoOcorreu and respostaServidor, the
 * recorded boxes, State() (7 connected, 0 closed) and what the peer read. The helpers build
 * scripts that answer once, either whole or cut into paused pieces.
 */
#include "connection/CicloRequisicao.h"
#include "connection/ConexaoServidor.h"
#include "connection/EstadoResposta.h"
#include "connection/RespostaCompleta.h"
#include "protocol/ErroAplicacao.h"
#include "protocol/Windows1252.h"
#include "protocol/clsAgenda.h"
#include "protocol/clsFiltroBusca.h"
#include "protocol/clsUsuario.h"
#include "protocol/modCommands.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Configuracao.h"
#include "tests/support/PeerTesouraria.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using Desfecho = ResultadoRequisicao::Desfecho;
// Lets Desfecho be used in data columns and compared by QCOMPARE.
Q_DECLARE_METATYPE(Desfecho)

class TestConexaoServidor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saudacao_data();
    void saudacao();
    void enderecoInvalido_data();
    void enderecoInvalido();
    void conexaoRecusadaEncerraEspera();
    void requisicao_data();
    void requisicao();
    void colecaoGrande();
    void respostaComPausasNaoECortada();
    void respostaLongaAlemDoTempo_data();
    void respostaLongaAlemDoTempo();
    void windows1252NosDoisSentidos();
    void erroDuranteEspera_data();
    void erroDuranteEspera();
    void tempoEsgotadoFechaConexao();
    void requisicaoAninhadaRecusada();
    void esperaInterrompida_data();
    void esperaInterrompida();
    void respostaExcessivaRecusada();
    void keepAliveSoComLinhaOciosa();
    void reconectaAposServidorFechar();
    void novaConexaoEntraNaSessao_data();
    void novaConexaoEntraNaSessao();
    void servidorParadoPassaAoAlternativo();

private:
    // Points the connection at the local peer's port.
    void apontaPara(quint16 porta) { m_conexao->defineEndereco(QStringLiteral("127.0.0.1"), QString::number(porta)); }
    // Ends the client's side and waits for the script.
    void encerra(PeerTesouraria& peer)
    {
        m_conexao->EncerraConexaoNoServidor();
        peer.termina();
    }

    // Holds the INI file the configuration reads, for the whole test case.
    QTemporaryDir m_pasta;
    std::unique_ptr<ConexaoServidor> m_conexao;
    std::unique_ptr<Caixa::Gravador> m_caixas;
    // The time-out timer handed to every request.
    QTimer m_timerTimeOut;
};

namespace
{

QString filtro()
{
    clsFiltroBusca f;
    f.numeroFicha = 12;
    // A search for entry 12, as the Buscar pipe string.
    return f.toPipeStringWithCommand(Codigo::Buscar);
}

clsAgenda agenda(qint32 numero)
{
    clsAgenda a;
    a.numeroFicha = numero;
    // Accented text, so the requests and replies carry characters outside ASCII through
    // Windows-1252.
    a.nome = QStringLiteral("DÍZIMO DE JUNHO");
    a.cidade = QStringLiteral("São Paulo");
    a.Valor = 1234.5;
    a.departamento.idDepartamento = 3;
    a.departamento.dsDepartamento = QStringLiteral("SETOR 3");
    return a;
}

QByteArray emBytes(const QString& texto)
{
    return Windows1252::encode(texto);
}

// Greets, answers the first request with `resposta` in pieces (each ends
// before its position, and the peer pauses that long after it), then waits
// for the client to close.
struct Corte {
    // ate is an absolute offset in the reply where a piece ends; pausaMs is slept after that
    // piece.
    qsizetype ate;
    int pausaMs;
};
PeerTesouraria::Roteiro respondeCortado(const QByteArray& resposta, const QList<Corte>& cortes)
{
    return [=](PeerTesouraria::Conversa& p) {
        if (!p.aceita())
            return;
        // 2 is the greeting a client takes as success and turns into state 7.
        p.envia("2");
        // If nothing is read, the script ends without replying.
        if (p.recebe().isEmpty())
            return;
        qsizetype de = 0;
        for (const Corte& c : cortes) {
            // Sends bytes de up to ate. With cuts at 30 and 90 in a 200-byte reply, the pieces are
            // 0–29 and 30–89 here, and 90–199 after the loop.
            p.envia(resposta.mid(de, c.ate - de));
            de = c.ate;
            QThread::msleep(c.pausaMs);
        }
        p.envia(resposta.mid(de));
        // Keeps the socket open so that the client, not the peer, ends the conversation.
        p.aguardaFechamento();
    };
}

// The same, whole or in pieces of `pedaco` bytes.
PeerTesouraria::Roteiro respondeUmaVez(const QByteArray& resposta, qsizetype pedaco = 0, int pausaMs = 0)
{
    QList<Corte> cortes;
    // pedaco 0 makes no cuts, so the reply goes whole. pedaco 50 on 120 bytes cuts at 50 and 100,
    // giving pieces of 50, 50 and 20 with the pause after each but the last.
    for (qsizetype ate = pedaco; pedaco > 0 && ate < resposta.size(); ate += pedaco)
        cortes << Corte{ate, pausaMs};
    return respondeCortado(resposta, cortes);
}

} // namespace

void TestConexaoServidor::initTestCase()
{
    QVERIFY(m_pasta.isValid());
    const QString arquivo = m_pasta.filePath(QStringLiteral("configtes.ini"));
    QFile ini(arquivo);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // A 1-second time-out keeps the time-out tests short and is the base of the timings in
    // respostaLongaAlemDoTempo.
    ini.write("[Conexao]\ntimeOutSegundos=1\nkeepAliveSegundos=0\n");
    ini.close();
    Configuracao::defineCaminhoArquivo(arquivo);
}

void TestConexaoServidor::init()
{
    m_caixas = std::make_unique<Caixa::Gravador>();
    // Constructing the connection makes it the one conexaoServidor() returns, and destroying it in
    // cleanup clears that again.
    m_conexao = std::make_unique<ConexaoServidor>();
    QCOMPARE(conexaoServidor(), m_conexao.get());
}

void TestConexaoServidor::cleanup()
{
    m_conexao.reset();
    QCOMPARE(conexaoServidor(), nullptr);
    m_caixas.reset();
}

void TestConexaoServidor::saudacao_data()
{
    // resposta is the greeting the peer sends (none when empty), estado is the expected State(),
    // and caixa is the expected box title, empty for none.
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("caixa");

    QTest::newRow("2") << QByteArray("2") << 7 << QString();
    QTest::newRow("2 com texto") << QByteArray("2|bem-vindo") << 7 << QString();
    QTest::newRow("5") << QByteArray("5") << 0 << QStringLiteral("Comando Desconhecido");
    QTest::newRow("0") << QByteArray("0") << 0 << QStringLiteral("Comando Desconhecido");
    // Silence is ended by the time-out, which sets timeOutOcorreu.
    QTest::newRow("silêncio") << QByteArray() << 0 << QStringLiteral("Sem Resposta");
}

void TestConexaoServidor::saudacao()
{
    QFETCH(QByteArray, resposta);
    QFETCH(int, estado);
    QFETCH(QString, caixa);

    PeerTesouraria peer([=](PeerTesouraria::Conversa& p) {
        if (!p.aceita())
            return;
        if (!resposta.isEmpty())
            p.envia(resposta);
        p.aguardaFechamento();
    });
    apontaPara(peer.porta());
    // A 60 s keep-alive cannot fire during the test, so the peer gets nothing after the greeting.
    m_conexao->timerKeepAlive()->setInterval(60000);
    m_conexao->defineTimerTimeOut(&m_timerTimeOut);
    QSignalSpy ocupado(m_conexao.get(), &ConexaoServidor::ocupadoMudou);

    m_conexao->ConectaNoServidor();

    QCOMPARE(m_conexao->State(), estado);
    // The keep-alive timer runs only once the connection is up.
    QCOMPARE(m_conexao->timerKeepAlive()->isActive(), estado == 7);
    QCOMPARE(timeOutOcorreu, caixa == QLatin1String("Sem Resposta"));
    // The time-out timer is stopped when the connect ends, whatever its outcome.
    QCOMPARE(m_timerTimeOut.isActive(), false);
    QCOMPARE(m_caixas->mostradas.size(), caixa.isEmpty() ? 0 : 1);
    if (!caixa.isEmpty()) {
        QCOMPARE(m_caixas->mostradas[0].titulo, caixa);
        QCOMPARE(m_caixas->mostradas[0].icone, Caixa::Icone::Critico);
    }
    // ocupadoMudou fires once on entering the connect and once on leaving it.
    QCOMPARE(ocupado.size(), 2);
    QCOMPARE(ocupado[0][0].toBool(), true);
    QCOMPARE(ocupado[1][0].toBool(), false);
    encerra(peer);
    // A failed greeting makes no retry, so the peer sees one connection.
    QCOMPARE(peer.conexoes(), 1);
}

void TestConexaoServidor::enderecoInvalido_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("porta");
    // trecho is a piece of the box text naming the field at fault.
    QTest::addColumn<QString>("trecho");

    QTest::newRow("endereço vazio") << QString() << QStringLiteral("9995") << QStringLiteral("endereço");
    QTest::newRow("endereço em branco") << QStringLiteral("  ") << QStringLiteral("9995") << QStringLiteral("endereço");
    QTest::newRow("porta vazia") << QStringLiteral("127.0.0.1") << QString() << QStringLiteral("Porta");
    QTest::newRow("porta com letras") << QStringLiteral("127.0.0.1") << QStringLiteral("99a5")
                                      << QStringLiteral("Porta");
    QTest::newRow("porta zero") << QStringLiteral("127.0.0.1") << QStringLiteral("0") << QStringLiteral("Porta");
    QTest::newRow("porta acima de 65535")
        << QStringLiteral("127.0.0.1") << QStringLiteral("70000") << QStringLiteral("Porta");
}

void TestConexaoServidor::enderecoInvalido()
{
    QFETCH(QString, host);
    QFETCH(QString, porta);
    QFETCH(QString, trecho);

    m_conexao->defineEndereco(host, porta);
    // The address is refused before any socket opens, and the outcome is NaoConectado with state
    // 0.
    const ResultadoRequisicao r = Requisita(filtro(), &m_timerTimeOut, {Codigo::Encontrados});

    QCOMPARE(r.desfecho, Desfecho::NaoConectado);
    QCOMPARE(m_conexao->State(), 0);
    QCOMPARE(m_caixas->mostradas.size(), 1);
    QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Erro no Aplicativo"));
    // The box text starts with ConectaNoServidor and a line break.
    QVERIFY2(m_caixas->mostradas[0].texto.startsWith(QLatin1String("ConectaNoServidor\r\n")),
             qPrintable(m_caixas->mostradas[0].texto));
    QVERIFY(m_caixas->mostradas[0].texto.contains(trecho));
}

void TestConexaoServidor::conexaoRecusadaEncerraEspera()
{
    // No one listens on this port, so the connect is refused at once.
    apontaPara(portaSemServidor());
    m_conexao->ConectaNoServidor();

    // Ended by the error, not by the time-out, and reported once.
    QCOMPARE(timeOutOcorreu, false);
    QCOMPARE(falhaConexaoOcorreu, true);
    QCOMPARE(m_conexao->State(), 0);
    QCOMPARE(m_caixas->mostradas.size(), 1);
    QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Erro no Socket"));
    QCOMPARE(m_caixas->mostradas[0].texto, QStringLiteral("wskClient\r\nA conexão foi recusada pelo servidor"));
    QCOMPARE(m_caixas->mostradas[0].icone, Caixa::Icone::Critico);
}

void TestConexaoServidor::requisicao_data()
{
    // Each row gives the request text, the raw reply bytes, the piece size and pause for
    // respondeUmaVez, the codes the request accepts, the expected outcome and the expected box
    // title.
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<int>("pedaco");
    QTest::addColumn<int>("pausaMs");
    QTest::addColumn<QList<qint32>>("esperados");
    QTest::addColumn<Desfecho>("desfecho");
    QTest::addColumn<QString>("caixa");

    const QString login = QStringLiteral("3|ana|segredo|0|");
    const QByteArray usuario = "4|ana|segredo|3|SETOR 3";
    const QString salvar = agenda(0).toPipeStringWithCommand(Codigo::Salvar);
    const QByteArray salvo = emBytes(agenda(1234).toPipeStringWithCommand(Codigo::Salvo));
    const QByteArray encontrados =
        emBytes(clsAgenda::collectionToPipeStringWithCommand({agenda(1), agenda(2), agenda(3)}, Codigo::Encontrados));
    // A search accepts either a found list or nothing found.
    const QList<qint32> busca{Codigo::Encontrados, Codigo::NadaEncontrado};

    QTest::newRow("login, inteira") << login << usuario << 0 << 0 << QList<qint32>{4, 5} << Desfecho::Esperado
                                    << QString();
    // Sent byte by byte with 3 ms pauses, the reply must still be read whole.
    QTest::newRow("login, byte a byte") << login << usuario << 1 << 3 << QList<qint32>{4, 5} << Desfecho::Esperado
                                        << QString();
    QTest::newRow("login negado, byte a byte")
        << login << QByteArray("5|dados invalidos") << 1 << 2 << QList<qint32>{4, 5} << Desfecho::Esperado << QString();
    QTest::newRow("salvar, em pedaços de 50")
        << salvar << salvo << 50 << 3 << QList<qint32>{7} << Desfecho::Esperado << QString();
    QTest::newRow("busca, coleção em pedaços de 7")
        << filtro() << encontrados << 7 << 1 << busca << Desfecho::Esperado << QString();
    QTest::newRow("busca, nada encontrado")
        << filtro() << QByteArray("14") << 0 << 0 << busca << Desfecho::Esperado << QString();
    // A 0 reply ends as Falha with a box but leaves the connection up.
    QTest::newRow("falha no servidor") << salvar << QByteArray("0") << 0 << 0 << QList<qint32>{7} << Desfecho::Falha
                                       << QStringLiteral("Falha no Comando");
    QTest::newRow("falha com texto") << salvar << QByteArray("0|erro") << 0 << 0 << QList<qint32>{7} << Desfecho::Falha
                                     << QStringLiteral("Falha no Comando");
    // 7 is a valid code but not one a search accepts, so the outcome is Desconhecido.
    QTest::newRow("código inesperado") << filtro() << QByteArray("7|x") << 0 << 0 << busca << Desfecho::Desconhecido
                                       << QStringLiteral("Comando Desconhecido");
    QTest::newRow("código ilegível") << filtro() << QByteArray("abc|x") << 0 << 0 << busca << Desfecho::Erro
                                     << QStringLiteral("Erro no Aplicativo");
}

void TestConexaoServidor::requisicao()
{
    QFETCH(QString, mensagem);
    QFETCH(QByteArray, resposta);
    QFETCH(int, pedaco);
    QFETCH(int, pausaMs);
    QFETCH(QList<qint32>, esperados);
    QFETCH(Desfecho, desfecho);
    QFETCH(QString, caixa);

    PeerTesouraria peer(respondeUmaVez(resposta, pedaco, pausaMs));
    apontaPara(peer.porta());

    const ResultadoRequisicao r = Requisita(mensagem, &m_timerTimeOut, esperados);

    QCOMPARE(r.desfecho, desfecho);
    // Whatever the outcome, the decoded reply is both returned and left in respostaServidor.
    QCOMPARE(r.resposta, Windows1252::decode(resposta));
    QCOMPARE(respostaServidor, Windows1252::decode(resposta));
    if (desfecho == Desfecho::Esperado)
        QCOMPARE(r.codigo, ObtemCodigoResposta(r.resposta));
    QCOMPARE(m_caixas->mostradas.size(), caixa.isEmpty() ? 0 : 1);
    if (!caixa.isEmpty())
        QCOMPARE(m_caixas->mostradas[0].titulo, caixa);
    // An unreadable code leaves the stream out of step: the connection goes.
    QCOMPARE(m_conexao->State(), desfecho == Desfecho::Erro ? 0 : 7);
    QCOMPARE(m_conexao->requisicaoEmAndamento(), false);
    encerra(peer);
    // The peer read exactly the request, once, encoded in Windows-1252.
    QCOMPARE(peer.leituras(), QList<QByteArray>{emBytes(mensagem)});
}

void TestConexaoServidor::colecaoGrande()
{
    QList<clsAgenda> registros;
    for (int i = 1; i <= 10000; ++i)
        registros.append(agenda(i));
    const QByteArray resposta = emBytes(clsAgenda::collectionToPipeStringWithCommand(registros, Codigo::Encontrados));
    // Ten thousand records pass 1 MiB, so the reply spans many socket reads.
    QVERIFY(resposta.size() > 1024 * 1024);

    PeerTesouraria peer(respondeUmaVez(resposta));
    apontaPara(peer.porta());
    const ResultadoRequisicao r = Requisita(filtro(), &m_timerTimeOut, {Codigo::Encontrados, Codigo::NadaEncontrado});

    QCOMPARE(r.desfecho, Desfecho::Esperado);
    QCOMPARE(r.codigo, qint32(Codigo::Encontrados));
    const QList<clsAgenda> lidos = clsAgenda::collectionFromPipeStringWithCommand(r.resposta);
    QCOMPARE(lidos.size(), registros.size());
    // The count and the last record together show that nothing was cut off.
    QCOMPARE(lidos.last(), registros.last());
    QCOMPARE(m_caixas->mostradas.size(), 0);
    encerra(peer);
}

// A reply that comes in bursts with pauses longer than the usual quiet
// time, one burst ending inside the last field of a record so that what
// has come reads as complete: the pauses seen lengthen the quiet time and
// the whole reply is taken, not the first records alone.
void TestConexaoServidor::respostaComPausasNaoECortada()
{
    const QByteArray resposta =
        emBytes(clsAgenda::collectionToPipeStringWithCommand({agenda(1), agenda(2), agenda(3)}, Codigo::Encontrados));
    // The end of the second record: the second @@@ after the first.
    const qsizetype fimDoSegundo = resposta.indexOf("@@@", resposta.indexOf("@@@") + 3);
    const qsizetype corte = fimDoSegundo - 3; // inside "SETOR 3"
    // That prefix already parses as a complete reply, so only the quiet-time rule keeps the client
    // reading.
    QVERIFY(RespostaCompleta(QByteArrayView(resposta).first(corte), Codigo::Buscar));
    // Both pauses outlast the usual quiet time; the second is the shorter,
    // so a late wake-up of this thread cannot make it outlast twice the first.
    const int primeiraPausaMs = 2 * ConexaoServidor::acomodacaoPadraoMs;
    const int segundaPausaMs = 3 * ConexaoServidor::acomodacaoPadraoMs / 2;

    // The pieces end at byte 30 and at corte, each followed by its pause, and then the rest
    // follows.
    PeerTesouraria peer(respondeCortado(resposta, {{30, primeiraPausaMs}, {corte, segundaPausaMs}}));
    apontaPara(peer.porta());
    const ResultadoRequisicao r = Requisita(filtro(), &m_timerTimeOut, {Codigo::Encontrados, Codigo::NadaEncontrado});

    QCOMPARE(r.desfecho, Desfecho::Esperado);
    QCOMPARE(clsAgenda::collectionFromPipeStringWithCommand(r.resposta).size(), 3);
    QCOMPARE(r.resposta, Windows1252::decode(resposta));
    encerra(peer);
}

// A long reply on a slow line takes longer than the time-out in all, but
// keeps arriving at a line's pace: it is an answer, taken whole. A trickle
// of bytes is not: it ends as a time-out.
void TestConexaoServidor::respostaLongaAlemDoTempo_data()
{
    QTest::addColumn<int>("registrosPorPedaco");
    QTest::addColumn<int>("desfecho");
    // With 40 records per piece, 240 records travel in big pieces; with 1 per piece, 6 records
    // travel a few bytes at a time.
    QTest::newRow("linha lenta") << 40 << int(Desfecho::Esperado);
    QTest::newRow("gotejamento") << 1 << int(Desfecho::TempoEsgotado);
}

void TestConexaoServidor::respostaLongaAlemDoTempo()
{
    QFETCH(int, registrosPorPedaco);
    QFETCH(int, desfecho);
    QList<clsAgenda> registros;
    for (int i = 1; i <= 6 * registrosPorPedaco; ++i)
        registros << agenda(i);
    const QByteArray resposta = emBytes(clsAgenda::collectionToPipeStringWithCommand(registros, Codigo::Encontrados));
    // Six pieces 400 ms apart: twice the time-out of 1 s. Each ends inside a
    // record, so none reads as the whole reply.
    QList<Corte> cortes;
    qsizetype corte = -1;
    for (int r = 0; r < registros.size(); ++r) {
        // Each search starts after the last hit; the first starts at 0 because corte begins at -1.
        corte = resposta.indexOf("JUNHO", corte + 1);
        // Cuts fall every registrosPorPedaco records, two bytes into JUNHO. With 40 they fall in
        // records 0, 40, …, 200, six in all.
        if (r % registrosPorPedaco == 0)
            cortes << Corte{corte + 2, 400};
    }
    PeerTesouraria peer(respondeCortado(resposta, cortes));
    apontaPara(peer.porta());
    const ResultadoRequisicao r = Requisita(filtro(), &m_timerTimeOut, {Codigo::Encontrados, Codigo::NadaEncontrado});
    QCOMPARE(int(r.desfecho), desfecho);
    if (r.desfecho == Desfecho::Esperado) {
        QCOMPARE(r.resposta, Windows1252::decode(resposta));
        QVERIFY(m_caixas->mostradas.isEmpty());
    } else {
        // value(0) gives an empty box when none was shown, so a missing box fails the comparison
        // instead of crashing.
        QCOMPARE(m_caixas->mostradas.value(0).titulo, QStringLiteral("Sem Resposta"));
    }
    encerra(peer);
}

void TestConexaoServidor::windows1252NosDoisSentidos()
{
    // The reply is given as Windows-1252 bytes, some of them outside ASCII.
    PeerTesouraria peer(respondeUmaVez(QByteArray("4|D\xCDZIMO \x80|x|1|SETOR \xC7 \x93"
                                                  "A\x94")));
    apontaPara(peer.porta());

    // A character Windows-1252 cannot carry is refused before anything leaves.
    const ResultadoRequisicao recusada = Requisita(QStringLiteral("3|ana\u2603|x|0|"), &m_timerTimeOut, {4});
    QCOMPARE(recusada.desfecho, Desfecho::Erro);
    QCOMPARE(m_caixas->mostradas.size(), 1);
    QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Erro no Aplicativo"));
    // The box names the character that could not be encoded.
    QVERIFY(m_caixas->mostradas[0].texto.contains(QChar(0x2603)));

    const ResultadoRequisicao r = Requisita(QStringLiteral("3|DÍZIMO €|x|0|"), &m_timerTimeOut, {4});
    QCOMPARE(r.desfecho, Desfecho::Esperado);
    QCOMPARE(r.resposta, QStringLiteral("4|DÍZIMO €|x|1|SETOR Ç “A”"));
    encerra(peer);
    // Only the second request reached the peer, encoded back into single bytes.
    QCOMPARE(peer.leituras(), QList<QByteArray>{QByteArray("3|D\xCDZIMO \x80|x|0|")});
}

void TestConexaoServidor::erroDuranteEspera_data()
{
    // reinicio chooses a connection reset over an orderly close; only the close has a fixed
    // description.
    QTest::addColumn<bool>("reinicio");
    QTest::addColumn<QString>("descricao");
    QTest::newRow("servidor fecha sem responder") << false << QStringLiteral("O servidor encerrou a conexão");
    QTest::newRow("servidor reinicia a conexão") << true << QString();
}

void TestConexaoServidor::erroDuranteEspera()
{
    QFETCH(bool, reinicio);
    QFETCH(QString, descricao);

    PeerTesouraria peer([=](PeerTesouraria::Conversa& p) {
        if (!p.aceita())
            return;
        p.envia("2");
        p.recebe();
        if (reinicio)
            p.reinicia();
        else
            p.fecha();
    });
    apontaPara(peer.porta());

    const ResultadoRequisicao r = Requisita(filtro(), &m_timerTimeOut, {Codigo::Encontrados});

    QCOMPARE(r.desfecho, Desfecho::Erro);
    QCOMPARE(timeOutOcorreu, false);
    QCOMPARE(falhaConexaoOcorreu, true);
    QCOMPARE(m_conexao->State(), 0);
    QCOMPARE(m_caixas->mostradas.size(), 1);
    QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Erro no Socket"));
    QVERIFY(m_caixas->mostradas[0].texto.startsWith(QLatin1String("wskClient\r\n")));
    // mid(11) skips the 11 characters of wskClient and the line break.
    if (!descricao.isEmpty())
        QCOMPARE(m_caixas->mostradas[0].texto.mid(11), descricao);
    encerra(peer);
}

void TestConexaoServidor::tempoEsgotadoFechaConexao()
{
    // Atomic because the script writes it while the test reads it.
    std::atomic<bool> clienteFechou = false;
    PeerTesouraria peer([&](PeerTesouraria::Conversa& p) {
        if (!p.aceita())
            return;
        p.envia("2");
        p.recebe();
        // Silent past the time-out; the client must hang up.
        clienteFechou = p.aguardaFechamento(10000);
        // The next request comes on a new connection with a new greeting.
        if (!p.aceita())
            return;
        p.envia("2");
        p.recebe();
        p.envia("14");
        p.aguardaFechamento();
    });
    apontaPara(peer.porta());

    const ResultadoRequisicao primeira = Requisita(filtro(), &m_timerTimeOut, {13, 14});
    QCOMPARE(primeira.desfecho, Desfecho::TempoEsgotado);
    QCOMPARE(timeOutOcorreu, true);
    // The time-out closes the connection and shows one Sem Resposta box with a fixed text.
    QCOMPARE(m_conexao->State(), 0);
    QCOMPARE(m_caixas->mostradas.size(), 1);
    QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Sem Resposta"));
    QCOMPARE(m_caixas->mostradas[0].texto, QStringLiteral("O servidor não respondeu a requisição, tente novamente"));

    // The next request opens a new connection by itself and gets its greeting.
    const ResultadoRequisicao segunda = Requisita(filtro(), &m_timerTimeOut, {13, 14});
    QCOMPARE(segunda.desfecho, Desfecho::Esperado);
    QCOMPARE(segunda.codigo, 14);
    encerra(peer);
    QVERIFY(clienteFechou);
    QCOMPARE(peer.conexoes(), 2);
    // The second request added no box.
    QCOMPARE(m_caixas->mostradas.size(), 1);
}

void TestConexaoServidor::requisicaoAninhadaRecusada()
{
    PeerTesouraria peer([](PeerTesouraria::Conversa& p) {
        if (!p.aceita())
            return;
        p.envia("2");
        p.recebe();
        // The delay keeps the first request waiting long enough for the queued call to run inside
        // its wait.
        QThread::msleep(200);
        p.envia("14");
        p.aguardaFechamento();
    });
    apontaPara(peer.porta());
    QSignalSpy ocupado(m_conexao.get(), &ConexaoServidor::ocupadoMudou);

    // Runs from the event pump of the first request's wait.
    ResultadoRequisicao aninhada;
    bool enviou = true;
    bool aguardaRecusou = false;
    bool emAndamento = false;
    // Queued with the connection as context, this runs from the event pump of the first request's
    // wait, where every nested call must be turned away.
    QTimer::singleShot(0, m_conexao.get(), [&] {
        emAndamento = requisicaoEmAndamento();
        aninhada = Requisita(QStringLiteral("10|1"), &m_timerTimeOut, {11});
        enviou = m_conexao->SendData(QStringLiteral("10|1"));
        try {
            AguardaResposta(&m_timerTimeOut);
        } catch (const ErroAplicacao&) {
            aguardaRecusou = true;
        }
        // A connect attempt from inside the wait must leave the open connection alone, so the peer
        // still sees one connection.
        m_conexao->ConectaNoServidor();
    });

    const ResultadoRequisicao r = Requisita(filtro(), &m_timerTimeOut, {13, 14});

    QVERIFY(emAndamento);
    // The nested request ends as Ocupado, SendData sends nothing and AguardaResposta throws, while
    // the busy signal toggles only once each way.
    QCOMPARE(aninhada.desfecho, Desfecho::Ocupado);
    QCOMPARE(enviou, false);
    QCOMPARE(aguardaRecusou, true);
    QCOMPARE(r.desfecho, Desfecho::Esperado);
    QCOMPARE(r.codigo, 14);
    QCOMPARE(m_caixas->mostradas.size(), 0);
    QCOMPARE(ocupado.size(), 2);
    QCOMPARE(ocupado[0][0].toBool(), true);
    QCOMPARE(ocupado[1][0].toBool(), false);
    QCOMPARE(requisicaoEmAndamento(), false);
    encerra(peer);
    // Only the first request reached the server.
    QCOMPARE(peer.leituras(), QList<QByteArray>{emBytes(filtro())});
    QCOMPARE(peer.conexoes(), 1);
}

void TestConexaoServidor::esperaInterrompida_data()
{
    QTest::addColumn<bool>("destroi");
    QTest::newRow("conexão encerrada") << false;
    QTest::newRow("conexão destruída") << true;
}

void TestConexaoServidor::esperaInterrompida()
{
    QFETCH(bool, destroi);

    PeerTesouraria peer([](PeerTesouraria::Conversa& p) {
        if (!p.aceita())
            return;
        p.envia("2");
        p.recebe();
        p.aguardaFechamento();
    });
    apontaPara(peer.porta());
    // Once the request is out, the window closes the connection (logoff) or
    // goes away with it.
    QTimer aoEnviar;
    // Polls every 20 ms until the peer has read the request, so the interruption falls inside the
    // wait.
    aoEnviar.setInterval(20);
    connect(&aoEnviar, &QTimer::timeout, this, [&] {
        if (peer.leituras().isEmpty())
            return;
        aoEnviar.stop();
        // Destroying the connection leaves m_conexao null, which cleanup's reset accepts; the
        // global must then read null as well.
        if (destroi)
            m_conexao.reset();
        else
            m_conexao->EncerraConexaoNoServidor();
    });
    aoEnviar.start();

    const ResultadoRequisicao r = Requisita(filtro(), &m_timerTimeOut, {13, 14});

    // Either way the wait ends at once as Erro with falhaConexaoOcorreu set, no time-out and no
    // box.
    QCOMPARE(r.desfecho, Desfecho::Erro);
    QCOMPARE(timeOutOcorreu, false);
    QCOMPARE(falhaConexaoOcorreu, true);
    QCOMPARE(m_caixas->mostradas.size(), 0);
    QCOMPARE(requisicaoEmAndamento(), false);
    peer.termina();
    QCOMPARE(peer.leituras(), QList<QByteArray>{emBytes(filtro())});
}

void TestConexaoServidor::respostaExcessivaRecusada()
{
    // Replies over 4096 bytes are refused, and the peer sends 3 plus 20000.
    m_conexao->defineLimiteResposta(4096);
    PeerTesouraria peer(respondeUmaVez("13|" + QByteArray(20000, 'x')));
    apontaPara(peer.porta());

    const ResultadoRequisicao r = Requisita(filtro(), &m_timerTimeOut, {13, 14});

    QCOMPARE(r.desfecho, Desfecho::Erro);
    // What was kept of the reply stays within the limit.
    QVERIFY(respostaServidor.size() <= 4096);
    QCOMPARE(m_conexao->State(), 0);
    QCOMPARE(m_caixas->mostradas.size(), 1);
    QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Erro no Aplicativo"));
    QVERIFY(m_caixas->mostradas[0].texto.contains(QLatin1String("excede o limite de 4096 bytes")));
    encerra(peer);
}

void TestConexaoServidor::keepAliveSoComLinhaOciosa()
{
    QByteArray pedido = emBytes(filtro());
    PeerTesouraria peer([](PeerTesouraria::Conversa& p) {
        if (!p.aceita())
            return;
        p.envia("2");
        p.recebe(); // the first keep-alive
        p.recebe(); // the request sent right after it
        // The wait spans several keep-alive periods.
        QThread::msleep(400);
        p.envia("14");
        p.recebe(); // keep-alive again once idle
        p.aguardaFechamento(300);
    });
    apontaPara(peer.porta());
    // Keep-alives go every 100 ms, so the peer's 400 ms pause spans about four of them.
    m_conexao->timerKeepAlive()->setInterval(100);

    // The request follows the first keep-alive at once.
    ResultadoRequisicao r;
    bool primeiro = true;
    connect(m_conexao.get(), &ConexaoServidor::keepAliveEnviado, this, [&] {
        // exchange returns the old value and clears it, so only the first keep-alive starts the
        // request.
        if (!std::exchange(primeiro, false))
            return;
        r = Requisita(filtro(), &m_timerTimeOut, {13, 14});
    });
    m_conexao->ConectaNoServidor();
    // The request runs inside the keep-alive slot, so the test keeps the event loop going until it
    // has finished.
    QTRY_COMPARE_WITH_TIMEOUT(r.desfecho, Desfecho::Esperado, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(peer.leituras().size() >= 3, 5000);
    encerra(peer);

    const QList<QByteArray> leituras = peer.leituras();
    QCOMPARE(leituras[0], QByteArray("1"));
    // Not glued to the keep-alive, and nothing sent during the wait.
    QCOMPARE(leituras[1], pedido);
    // Later reads hold only keep-alive bytes, possibly several joined in one read.
    for (qsizetype i = 2; i < leituras.size(); ++i)
        QCOMPARE(leituras[i], QByteArray(leituras[i].size(), '1'));
    QCOMPARE(m_caixas->mostradas.size(), 0);
}

void TestConexaoServidor::reconectaAposServidorFechar()
{
    PeerTesouraria peer([](PeerTesouraria::Conversa& p) {
        // Two conversations: the first closes after answering, and the second waits for the
        // client.
        for (int i = 0; i < 2; ++i) {
            if (!p.aceita())
                return;
            p.envia("2");
            p.recebe();
            p.envia("14");
            if (i == 0)
                p.fecha();
            else
                p.aguardaFechamento();
        }
    });
    apontaPara(peer.porta());

    QCOMPARE(Requisita(filtro(), &m_timerTimeOut, {13, 14}).desfecho, Desfecho::Esperado);
    // The server hangs up an idle connection: no box, the socket closes.
    QTRY_COMPARE(m_conexao->State(), 0);
    QCOMPARE(m_caixas->mostradas.size(), 0);

    const ResultadoRequisicao r = Requisita(filtro(), &m_timerTimeOut, {13, 14});
    QCOMPARE(r.desfecho, Desfecho::Esperado);
    QCOMPARE(r.resposta, QStringLiteral("14"));
    QCOMPARE(m_caixas->mostradas.size(), 0);
    encerra(peer);
    // The second request reconnected, making two connections.
    QCOMPARE(peer.conexoes(), 2);
}

void TestConexaoServidor::novaConexaoEntraNaSessao_data()
{
    // respostaLogin is the server's reply to the re-login on the new connection; sessaoTermina
    // says whether that reply drops the session.
    QTest::addColumn<QByteArray>("respostaLogin");
    QTest::addColumn<Desfecho>("desfecho");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<bool>("sessaoTermina");

    clsUsuario aceito;
    aceito.usuario = QStringLiteral("ana");
    QTest::newRow("aceito") << emBytes(aceito.toPipeStringWithCommand(Codigo::LoginAceito)) << Desfecho::Esperado
                            << QString() << false;
    QTest::newRow("negado") << QByteArray("5") << Desfecho::NaoConectado << QStringLiteral("Login Negado") << true;
    // A busy server: the session stands and the next request tries again.
    QTest::newRow("falha") << QByteArray("0") << Desfecho::NaoConectado << QStringLiteral("Falha no Comando") << false;
    QTest::newRow("ilegivel") << QByteArray("4|ana||x|SETOR") << Desfecho::NaoConectado
                              << QStringLiteral("Erro no Aplicativo") << false;
    // Moved to another sector meanwhile: the windows hold the old one's work.
    clsUsuario movido = aceito;
    // Sector 2 differs from the sector in the first login's reply, so it reads as a change.
    movido.departamento.idDepartamento = 2;
    QTest::newRow("outro setor") << emBytes(movido.toPipeStringWithCommand(Codigo::LoginAceito))
                                 << Desfecho::NaoConectado << QStringLiteral("Setor Alterado") << true;
}

void TestConexaoServidor::novaConexaoEntraNaSessao()
{
    QFETCH(QByteArray, respostaLogin);
    QFETCH(Desfecho, desfecho);
    QFETCH(QString, caixa);
    QFETCH(bool, sessaoTermina);

    // Only a row without a box expects the login accepted and the request sent.
    const bool aceita = caixa.isEmpty();
    clsUsuario aceitoAntes;
    aceitoAntes.usuario = QStringLiteral("ana");
    const QByteArray loginAceito = emBytes(aceitoAntes.toPipeStringWithCommand(Codigo::LoginAceito));
    PeerTesouraria peer([=](PeerTesouraria::Conversa& p) {
        if (!p.aceita())
            return;
        p.envia("2");
        p.recebe(); // the session's login on the first connection
        p.envia(loginAceito);
        p.recebe(); // the first request: left unanswered, it times out
        // The script goes on only after the client closes the timed-out connection and connects
        // again.
        if (!p.aguardaFechamento() || !p.aceita())
            return;
        p.envia("2");
        p.recebe();
        p.envia(respostaLogin);
        if (aceita) {
            p.recebe();
            p.envia("14");
        }
        p.aguardaFechamento();
    });
    apontaPara(peer.porta());
    // With a session set, each new connection logs in with these credentials before the request,
    // as the peer's reads show.
    m_conexao->defineSessao(QStringLiteral("ana"), QStringLiteral("s3nh@"), 0);
    QSignalSpy recusada(m_conexao.get(), &ConexaoServidor::sessaoRecusada);

    // The first request times out, so the second must open a new connection. The time-out's box is
    // cleared before the checks.
    QCOMPARE(Requisita(filtro(), &m_timerTimeOut, {13, 14}).desfecho, Desfecho::TempoEsgotado);
    m_caixas->mostradas.clear();

    const ResultadoRequisicao r = Requisita(filtro(), &m_timerTimeOut, {13, 14});
    QCOMPARE(r.desfecho, desfecho);
    encerra(peer);

    const QList<QByteArray> leituras = peer.leituras();
    // Four reads when accepted (login, request, login, request); on a refusal the second request
    // never leaves.
    QCOMPARE(leituras.size(), aceita ? 4 : 3);
    QCOMPARE(leituras[0], QByteArray("3|ana|s3nh@|0|"));
    QCOMPARE(leituras[1], emBytes(filtro()));
    QCOMPARE(leituras[2], QByteArray("3|ana|s3nh@|0|"));
    if (aceita) {
        QCOMPARE(leituras[3], emBytes(filtro()));
        QCOMPARE(r.resposta, QStringLiteral("14"));
        QCOMPARE(m_caixas->mostradas.size(), 0);
        QCOMPARE(recusada.size(), 0);
        QVERIFY(m_conexao->temSessao());
    } else {
        QCOMPARE(m_caixas->mostradas.size(), 1);
        QCOMPARE(m_caixas->mostradas[0].titulo, caixa);
        QCOMPARE(recusada.size(), sessaoTermina ? 1 : 0);
        // A refusal that ends the session emits sessaoRecusada and clears it; the other refusals
        // keep it for the next request.
        QCOMPARE(m_conexao->temSessao(), !sessaoTermina);
        QCOMPARE(m_conexao->State(), 0);
    }
}

void TestConexaoServidor::servidorParadoPassaAoAlternativo()
{
    PeerTesouraria peer([](PeerTesouraria::Conversa& p) {
        if (!p.aceita())
            return;
        p.envia("2");
        p.recebe();
        p.envia("4|ana||0|");
        p.recebe();
        p.envia("14");
        p.aguardaFechamento();
    });
    // The primary port is closed, so the connection falls back to the alternate.
    m_conexao->defineEndereco(QStringLiteral("127.0.0.1"), portaFechada());
    m_conexao->defineEnderecoAlternativo(QStringLiteral("127.0.0.1"), QString::number(peer.porta()));
    m_conexao->defineSessao(QStringLiteral("ana"), QStringLiteral("s3nh@"), 0);

    const ResultadoRequisicao r = Requisita(filtro(), &m_timerTimeOut, {13, 14});
    QCOMPARE(r.desfecho, Desfecho::Esperado);
    // The stopped server's error is not shown: the other one answered.
    QCOMPARE(m_caixas->mostradas.size(), 0);
    // porta() now reports the alternate's port.
    QCOMPARE(m_conexao->porta(), QString::number(peer.porta()));
    encerra(peer);
    // The alternate read the session's login and the request.
    QCOMPARE(peer.leituras().size(), 2);
}

// A QCoreApplication is enough, since no widget is made here.
QTEST_GUILESS_MAIN(TestConexaoServidor)
#include "tst_conexaoservidor.moc"
