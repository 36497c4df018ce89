/*
 * Runs the editor's logic end to end against a real server process and a local database, both
 * loaded from the demo data named by TESOURARIA_TEST_DATA. initTestCase starts the server on a
 * free port, loads the local database with the tool, waits for the port, logs ana in, and builds
 * the editor's objects on the local database and a connection channel. The slots then work in
 * order on one entry: save it, find it, see it in the March total, change it and delete it.
 * m_numero carries the entry's number between them, so they cannot run alone. cleanupTestCase
 * undoes it all in reverse.
 */
#include "connection/CanalConexao.h"
#include "connection/ConexaoServidor.h"
#include "connection/LoginUsuario.h"
#include "editor/ComandosLancamento.h"
#include "editor/ConsultasLancamento.h"
#include "editor/CopiaLocalNoBanco.h"
#include "localdb/BancoLocal.h"
#include "localdb/ConsultasReferencia.h"
#include "localdb/ModeloLancamentosRecentes.h"
#include "protocol/BrFormat.h"
#include "reports/clsRelatorios.h"
#include "search/BuscaLancamentos.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Relogio.h"
#include "shell/core/Sessao.h"
#include "tests/support/ConfiguracaoTeste.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <memory>

// The demo as the README runs it: the treasury server filled with the demo
// data, the local database loaded from the same data by the tool, and the
// editor's logic on top, as user ana of the demo. Nothing here sets up a
// sector or a congregation: they must come from the demo itself.
class TstDemo : public QObject
{
    Q_OBJECT

    const QString m_senha = QStringLiteral("senha-da-demo-9");
    // The text saved as the entry's name. Later tests find the entry by part of it and compare it
    // in the local copy.
    const QString m_historico = QStringLiteral("Oferta do teste de ponta a ponta");
    std::unique_ptr<ConfiguracaoTeste> m_config;
    QProcess m_servidor;
    std::unique_ptr<ConexaoServidor> m_conexao;
    // Time-out timers, one for the login channel and one for the editor's channel.
    QTimer m_timerLogin;
    QTimer m_timerEditor;

    std::unique_ptr<BancoLocal> m_banco;
    std::unique_ptr<ConsultasReferencia> m_referencia;
    std::unique_ptr<ModeloLancamentosRecentes> m_modelo;
    std::unique_ptr<CopiaLocalNoBanco> m_copia;
    std::unique_ptr<CanalConexao> m_canal;
    std::unique_ptr<ComandosLancamento> m_comandos;
    // The number the server gave the saved entry. The save test sets it and every later test reads
    // it, so they depend on the save running first.
    qint32 m_numero = 0;

    static QString portaLivre()
    {
        // Port 0 lets the system pick a free port. The listener closes when s goes, leaving the
        // port for the server process to take.
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        return QString::number(s.serverPort());
    }

    static bool aceitaConexao(const QString& porta)
    {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), porta.toUShort());
        // Waits at most 200 ms; it is called repeatedly by the polling check in initTestCase.
        return s.waitForConnected(200);
    }

    static QString dados() { return qEnvironmentVariable("TESOURARIA_TEST_DATA"); }

    clsFiltroBusca filtro() const
    {
        clsFiltroBusca f;
        // Every search is limited to the logged-in user's sector.
        f.departamento = usuarioLogado->departamento;
        return f;
    }

    std::optional<QList<clsAgenda>> busca(const clsFiltroBusca& f) { return BuscaRegistros(f, m_canal.get()); }

    QString nomeNaCopiaLocal(qint32 numero) const
    {
        QSqlQuery q = m_banco->executa(QStringLiteral("teste"),
                                       QStringLiteral("SELECT nome FROM caixasetores WHERE nr_ficha = ?"), {numero});
        // Gives an empty string when the local copy has no row with that number.
        return q.next() ? q.value(0).toString() : QString();
    }

private slots:
    void initTestCase()
    {
        // Both the server and the tool load the data this variable names, so nothing can run
        // without it.
        QVERIFY(!dados().isEmpty());
        m_config = std::make_unique<ConfiguracaoTeste>();
        const QString porta = portaLivre();
        m_config->define(QStringLiteral("Conexao/servidorPrimario"), QStringLiteral("127.0.0.1"));
        m_config->define(QStringLiteral("Conexao/portaPrimaria"), porta);
        m_config->define(QStringLiteral("Conexao/timeOutSegundos"), 10);
        // The clock is fixed at 20/03/2021 10:00; the saved entry's date and the report line below
        // use that day.
        Relogio::fixa(QDateTime(QDate(2021, 3, 20), QTime(10, 0)));

        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The server takes ana's password from this variable, so the login below can use the same
        // value.
        ambiente.insert(QStringLiteral("TESOURARIA_DEMO_PASSWORD"), m_senha);
        m_servidor.setProcessEnvironment(ambiente);
        m_servidor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_servidor.start(QStringLiteral(TESOURARIA_SERVER_EXE),
                         {QStringLiteral("--demo"), QStringLiteral("--demo-data"), dados(), QStringLiteral("--quiet"),
                          QStringLiteral("--password-cost"), QStringLiteral("minimo"), QStringLiteral("--db"),
                          m_config->arquivo(QStringLiteral("servidor.db")), QStringLiteral("--listen"),
                          QStringLiteral("127.0.0.1"), QStringLiteral("--port"), porta});
        // This only proves the process started; listening is awaited further down.
        QVERIFY2(m_servidor.waitForStarted(), qPrintable(m_servidor.errorString()));

        const QString local = Configuracao::caminhoBancoLocal();
        QProcess ferramenta;
        ferramenta.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        ferramenta.start(QStringLiteral(TESOURARIA_LOCALDB_EXE),
                         {QStringLiteral("--banco"), local, QStringLiteral("load-demo"), dados()});
        // The tool fills the local database from the same data before anything opens it.
        QVERIFY(ferramenta.waitForFinished(60000));
        QCOMPARE(ferramenta.exitCode(), 0);

        // Polls for up to 20 s until the port accepts or the server has exited; the next line
        // tells the two apart.
        QTRY_VERIFY_WITH_TIMEOUT(aceitaConexao(porta) || m_servidor.state() == QProcess::NotRunning, 20000);
        QCOMPARE(m_servidor.state(), QProcess::Running);

        m_conexao = std::make_unique<ConexaoServidor>();
        // Set as the program's shared connection; cleanup unsets it before destroying the object.
        defineConexaoServidor(m_conexao.get());
        m_conexao->defineEndereco(Configuracao::servidorPrimario(), Configuracao::portaPrimaria());
        Caixa::Gravador caixas;
        CanalConexao canalLogin(&m_timerLogin);
        // A successful login fills usuarioLogado, which the tests read for ana's sector, and no
        // box may appear.
        QCOMPARE(LoginUsuario::EfetuaLogin(QStringLiteral("ana"), m_senha, canalLogin),
                 LoginUsuario::Resultado::Aceito);
        QVERIFY(caixas.mostradas.isEmpty());

        // SoExistente opens only the file the tool made.
        m_banco = std::make_unique<BancoLocal>(local, BancoLocal::Abertura::SoExistente);
        m_referencia = std::make_unique<ConsultasReferencia>(*m_banco);
        m_modelo = std::make_unique<ModeloLancamentosRecentes>(*m_banco);
        // Loads the recent entries before the copy is tied to the model.
        m_modelo->atualiza();
        m_copia = std::make_unique<CopiaLocalNoBanco>(*m_banco, m_modelo.get());
        m_canal = std::make_unique<CanalConexao>(&m_timerEditor);
        m_comandos = std::make_unique<ComandosLancamento>(m_canal.get());
        // With the local copy set, saves, changes and deletions also reach the local database and
        // the recent list, as the tests check.
        m_comandos->defineCopiaLocal(m_copia.get());
    }

    void cleanupTestCase()
    {
        // Torn down in reverse order of building, each object before the one it was given. The
        // shared connection is unset before it is destroyed.
        m_comandos.reset();
        m_canal.reset();
        m_copia.reset();
        m_modelo.reset();
        m_referencia.reset();
        m_banco.reset();
        defineConexaoServidor(nullptr);
        m_conexao.reset();
        // The server is asked to stop first and killed only if it is still running after 5 s.
        m_servidor.terminate();
        if (!m_servidor.waitForFinished(5000))
            m_servidor.kill();
        usuarioLogado.reset();
        Relogio::fixa(QDateTime());
    }

    void oUsuarioDaDemoEDoSetorDasCongregacoes()
    {
        QVERIFY(usuarioLogado.has_value());
        const Congregacao sede = *m_referencia->congregacaoPorNome(QStringLiteral("Sede - Templo Central"));
        // ana's sector, by name and by number, is the one the demo gives its Sede congregation.
        QCOMPARE(usuarioLogado->departamento.dsDepartamento, sede.setornome);
        QCOMPARE(QString::number(usuarioLogado->departamento.idDepartamento), sede.setor);
    }

    void salvaUmLancamentoParaUmaCongregacaoDaDemo()
    {
        Caixa::Gravador caixas;
        ComandosLancamento& cmd = *m_comandos;
        const ConsultasLancamento consultas(m_referencia.get());
        // novoRegistro sets up a new entry, which AtualizaGUI must then accept.
        cmd.novoRegistro();
        QVERIFY(cmd.AtualizaGUI());
        CamposLancamento& c = cmd.campos();
        c.txtnascido = QStringLiteral("03/2021");
        c.txtdataadmissao = QStringLiteral("20/03/2021");
        c.txtvalidade = QStringLiteral("21/03/2021");
        c.txtconta = QStringLiteral("011002");
        // The account lookup fills txttipo; for 011002 it gives Entrada.
        consultas.ConsultaConta(c, false);
        QCOMPARE(c.txttipo, QStringLiteral("Entrada"));
        c.txtIGREJA = QStringLiteral("Sede - Templo Central");
        // The congregation lookup fills the sector fields that VerificaSetor then checks.
        consultas.ConsultaCongregacao(c);
        // The check that refused every demo congregation before.
        QVERIFY(ConsultasLancamento::VerificaSetor(c));
        c.txtNome = m_historico;
        // The amount is in Brazilian format, with a decimal comma.
        c.txtn = QStringLiteral("250,00");
        c.txtusuario = QStringLiteral("Usuario OnLine: ana");

        cmd.IncluiLancamento();
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].titulo, QStringLiteral("SALVOU"));
        // IncluiLancamento writes the number the server assigned back into txtNFicha.
        m_numero = cmd.campos().txtNFicha.toInt();
        QVERIFY2(m_numero > 2012, qPrintable(cmd.campos().txtNFicha)); // after the demo's numbers
        QCOMPARE(m_modelo->numeroFicha(0), m_numero);                  // on top of the recent list
        QCOMPARE(nomeNaCopiaLocal(m_numero), m_historico);
    }

    void localizarAchaOLancamentoEUmDaListaRecente()
    {
        QVERIFY(m_numero > 0);
        clsFiltroBusca porTexto = filtro();
        porTexto.nome = QStringLiteral("ponta a ponta");
        const auto achados = busca(porTexto);
        QVERIFY(achados);
        QCOMPARE(achados->size(), 1);
        QCOMPARE(achados->at(0).numeroFicha, m_numero);
        QCOMPARE(achados->at(0).IGREJA, QStringLiteral("Sede - Templo Central"));

        // The first demo entry of ana's sector in the recent list, by its number.
        qint32 daLista = 0;
        // Row 0 is the entry just saved, so the scan starts at row 1. Column 8 holds the church
        // name, and the first row in ana's sector wins.
        for (int i = 1; i < m_modelo->rowCount() && daLista == 0; ++i) {
            const QString igreja = m_modelo->index(i, 8).data().toString();
            const auto congregacao = m_referencia->congregacaoPorNome(igreja);
            QVERIFY2(congregacao, qPrintable(igreja));
            if (congregacao->setor == QString::number(usuarioLogado->departamento.idDepartamento))
                daLista = m_modelo->numeroFicha(i);
        }
        QVERIFY(daLista > 0);
        clsFiltroBusca porNumero = filtro();
        porNumero.numeroFicha = daLista;
        const auto demo = busca(porNumero);
        QVERIFY(demo);
        QCOMPARE(demo->size(), 1);
        // The server's record and the local copy hold the same name for that number.
        QCOMPARE(demo->at(0).nome, nomeNaCopiaLocal(daLista));
    }

    void oTotalDoPeriodoTemOLancamento()
    {
        clsFiltroBusca marco = filtro();
        // All of March 2021, which includes the saved entry's day.
        marco.dataInicial = QDate(2021, 3, 1);
        marco.dataFinal = QDate(2021, 3, 31);
        const auto registros = busca(marco);
        QVERIFY(registros);
        QVERIFY(registros->size() > 1); // the demo's March entries of the sector, and the new one
        const QString texto = clsRelatorios::textoTotalPorIntervaloDeData(*registros);
        const QStringList linhas = texto.split(QStringLiteral("\r\n"));
        // The expected report line uses the same column widths: seven spaces, then the date in 12,
        // the sector in 20, the number in 8 and the history in 30 characters.
        const QString linha =
            QStringLiteral("       ") + clsRelatorios::AjustaColuna(QStringLiteral("20/03/2021"), 12) +
            clsRelatorios::AjustaColuna(usuarioLogado->departamento.dsDepartamento, 20) +
            clsRelatorios::AjustaColuna(QString::number(m_numero), 8) + clsRelatorios::AjustaColuna(m_historico, 30);
        QVERIFY2(std::any_of(linhas.cbegin(), linhas.cend(), [&](const QString& l) { return l.startsWith(linha); }),
                 qPrintable(texto));
        // A field that does not parse counts as 0. For example, records of 250,00 in and 40,00 out
        // sum to 210.
        double soma = 0;
        // Income as typed, expense as a negative amount: what the books hold.
        for (const clsAgenda& r : *registros)
            soma += BrFormat::parseAmount(r.n.trimmed()).value_or(0.0) -
                    BrFormat::parseAmount(r.saida.trimmed()).value_or(0.0);
        QVERIFY(soma != 0.0);
        // The total is checked on the element before the last one of the split text.
        QVERIFY(linhas.at(linhas.size() - 2).endsWith(QStringLiteral("Total: R$ ") + BrFormat::formatAmount(soma)));
    }

    void alteraOLancamentoAchado()
    {
        Caixa::Gravador caixas;
        clsFiltroBusca porNumero = filtro();
        porNumero.numeroFicha = m_numero;
        const auto achados = busca(porNumero);
        QVERIFY(achados && achados->size() == 1);
        ComandosLancamento& cmd = *m_comandos;
        // The found record is loaded into the fields before they are edited.
        cmd.setCaixasetores(achados->at(0));
        QVERIFY(cmd.AtualizaGUI());
        QCOMPARE(cmd.campos().txtNFicha, QString::number(m_numero));
        cmd.campos().txtNome = m_historico + QStringLiteral(" (alterado)");
        cmd.AlteraLancamento();
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].titulo, QStringLiteral("ALTERADO"));

        const auto depois = busca(porNumero);
        QVERIFY(depois && depois->size() == 1);
        QCOMPARE(depois->at(0).nome, m_historico + QStringLiteral(" (alterado)"));
        // Both the server and the local copy carry the new name.
        QCOMPARE(nomeNaCopiaLocal(m_numero), m_historico + QStringLiteral(" (alterado)"));
    }

    void excluiOLancamento()
    {
        Caixa::Gravador caixas;
        clsFiltroBusca porNumero = filtro();
        porNumero.numeroFicha = m_numero;
        const auto achados = busca(porNumero);
        QVERIFY(achados && achados->size() == 1);
        ComandosLancamento& cmd = *m_comandos;
        cmd.setCaixasetores(achados->at(0));
        QVERIFY(cmd.AtualizaGUI());
        // Sim answers the confirmation, so two boxes show: the question and Excluiu.
        caixas.proximaResposta(Caixa::Resposta::Sim);
        cmd.ConfirmaExclusao();
        QCOMPARE(caixas.mostradas.size(), 2);
        QCOMPARE(caixas.mostradas[1].titulo, QStringLiteral("Excluiu"));
        QVERIFY(nomeNaCopiaLocal(m_numero).isEmpty());
        // The entry is deleted from the local copy and is gone from the top of the recent list.
        QVERIFY(m_modelo->numeroFicha(0) != m_numero);

        const auto depois = busca(porNumero);
        QVERIFY(depois);
        QVERIFY(depois->isEmpty());
        // An empty search result also shows the Nenhum Registro box.
        QCOMPARE(caixas.mostradas.constLast().titulo, QStringLiteral("Nenhum Registro"));
    }
};

QTEST_MAIN(TstDemo)
#include "tst_demo.moc"
