/*
 * Runs the member commands end to end against a treasury server started inside the test process,
 * reached over a real connection to 127.0.0.1. initTestCase sets a five-second timeout, starts the
 * server on a file database, registers the global connection at the server's port and logs a user
 * in; cleanupTestCase undoes these in reverse order. Each test drives ComandosCarteira or the
 * frmprincipal2 window, records message boxes through Caixa::Gravador, and checks the outcome by
 * searching the server again through busca. All tests share one server database, and each search
 * term matches only the records its own test adds.
 */
#include "connection/CanalConexao.h"
#include "connection/ConexaoServidor.h"
#include "protocol/modCommands.h"
#include "renewal/ComandosCarteira.h"
#include "renewal/ImpressaoCarteiras.h"
#include "renewal/frmprincipal2.h"
#include "search/BuscaLancamentos.h"
#include "search/FiltroLocalizar.h"
#include "search/frmlocalizarcarteira.h"
#include "server/ServidorTesouraria.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Relogio.h"
#include "shell/core/Sessao.h"
#include "tests/support/ConfiguracaoTeste.h"
#include "tests/support/ServidorReal.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The member commands against the real treasury server, in this process:
// add a member, find it, renew its card, delete it.
class tst_membros_servidor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ConfiguracaoTeste> m_config;
    std::unique_ptr<ServidorTesouraria> m_servidor;
    std::unique_ptr<ConexaoServidor> m_conexao;
    QTimer m_timerTimeOut;
    // Declared after m_timerTimeOut, so the timer already exists when the channel is built with
    // its address, and the channel is destroyed before the timer.
    CanalConexao m_canal{&m_timerTimeOut};

    // Searches by part of the name within department 1, the department added members are checked
    // against. The tests treat an empty optional as a failed request and an empty list as no
    // match.
    std::optional<QList<clsAgenda>> busca(const QString& nome)
    {
        clsFiltroBusca filtro;
        filtro.nome = nome;
        filtro.departamento.idDepartamento = 1;
        return BuscaRegistros(filtro, &m_canal);
    }

private slots:
    void initTestCase()
    {
        m_config = std::make_unique<ConfiguracaoTeste>();
        m_config->define(QStringLiteral("Conexao/timeOutSegundos"), 5);

        // inicia reports failure as a non-empty message, so comparing it with an empty string puts
        // that message in the test output.
        QCOMPARE(ServidorReal::inicia(m_config->arquivo(QStringLiteral("servidor.db")), m_servidor), QString());

        m_conexao = std::make_unique<ConexaoServidor>();
        // Registers the connection globally; cleanupTestCase clears this registration before the
        // object is destroyed.
        defineConexaoServidor(m_conexao.get());
        // The port is read only after inicia, so the connection uses the port the started server
        // reports.
        m_conexao->defineEndereco(QStringLiteral("127.0.0.1"), QString::number(m_servidor->porta()));

        // usuarioLogado is the session the commands act under; the test stops here if the login
        // returned nothing.
        usuarioLogado = ServidorReal::entra();
        QVERIFY(usuarioLogado);
        // The channel's timer fires once, 10 seconds after it is started.
        m_timerTimeOut.setSingleShot(true);
        m_timerTimeOut.setInterval(10000);
    }

    void cleanupTestCase()
    {
        // Undone in reverse order: the global pointer is cleared before the connection it points
        // to is destroyed, and the server is destroyed last.
        usuarioLogado.reset();
        defineConexaoServidor(nullptr);
        m_conexao.reset();
        m_servidor.reset();
    }

    void addFindRenewDelete()
    {
        // Records each message box in mostradas instead of showing it, so the size checks below
        // count boxes.
        Caixa::Gravador gravador;
        ComandosCarteira comandos(&m_canal);
        comandos.Carrega();

        // A new member from a cleared window, with the member number the
        // entry editor gives members (the card can update only such one).
        comandos.campos().TXTSISTEMA = QStringLiteral("M-301");
        comandos.campos().txtNome = QStringLiteral("Joaquim Araújo");
        comandos.campos().txtvalidade = QStringLiteral("31/12/2025");
        comandos.campos().txtcidadecong = QStringLiteral("Campinas");
        comandos.campos().txtufcong = QStringLiteral("SP");
        comandos.IncluiMembro();
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Registro SALVO com sucesso"));
        // The card number is filled in by the add; zero would mean nothing was saved.
        const qint32 numero = comandos.caixasetores().numeroFicha;
        QVERIFY(numero > 0);

        // The search finds it with every field as sent.
        auto achados = busca(QStringLiteral("araújo"));
        QVERIFY(achados);
        QCOMPARE(achados->size(), 1);
        clsAgenda achado = achados->first();
        QCOMPARE(achado.numeroFicha, numero);
        QCOMPARE(achado.sistema, QStringLiteral("M-301"));
        QCOMPARE(achado.validade, QStringLiteral("31/12/2025"));
        // Fields that were never typed come back with these fixed values.
        QCOMPARE(achado.cep, QStringLiteral("00000000"));
        QCOMPARE(achado.bairro, QStringLiteral("0,00"));
        QCOMPARE(achado.registro, QStringLiteral("caixasetores"));
        QCOMPARE(achado.departamento.idDepartamento, 1);

        // Load it into the left card, renew the card and save.
        comandos.LimpaCadastro();
        // The window is cleared first and the found record then loaded and copied into the fields,
        // so AlteraMembro sends that record with only its validity changed. The unchanged name
        // checked below shows this.
        comandos.setCaixasetores(achado);
        comandos.AtualizaGUI();
        comandos.campos().txtvalidade = QStringLiteral("31/12/2026");
        comandos.AlteraMembro();
        QCOMPARE(gravador.mostradas.size(), 2);
        QCOMPARE(gravador.mostradas[1].texto, QStringLiteral("Registro ALTERADO com sucesso"));
        achados = busca(QStringLiteral("Joaquim"));
        QVERIFY(achados);
        QCOMPARE(achados->size(), 1);
        QCOMPARE(achados->first().validade, QStringLiteral("31/12/2026"));
        QCOMPARE(achados->first().nome, QStringLiteral("Joaquim Araújo"));

        // Delete it.
        gravador.proximaResposta(Caixa::Resposta::Sim);
        comandos.ConfirmaExclusaoMembro();
        // Two boxes from before, then the confirmation question and the success message: four in
        // all, the last at index 3.
        QCOMPARE(gravador.mostradas.size(), 4);
        QCOMPARE(gravador.mostradas[3].texto, QStringLiteral("Registro excluido com sucesso"));
        // Deleting clears the loaded record's number.
        QCOMPARE(comandos.caixasetores().numeroFicha, 0);
        achados = busca(QStringLiteral("Joaquim"));
        QVERIFY(achados);
        QVERIFY(achados->isEmpty());
        // The empty search adds its own "Nenhum Registro" box as the fifth one.
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("Nenhum Registro"));
    }

    // Two members typed alike, one after the other in the same window
    // session, are two members: the second is not taken for a repeat of
    // the first.
    void twoAlikeMembersAddedOneAfterTheOther()
    {
        Caixa::Gravador gravador;
        ComandosCarteira comandos(&m_canal);
        const QDateTime inicio = QDateTime::currentDateTime();
        // The clock is fixed so that each add sees a chosen time.
        Relogio::fixa(inicio);
        comandos.Carrega();
        for (int i = 0; i < 2; ++i) {
            // First pass at inicio, second at inicio plus 60 seconds. The two adds differ only in
            // time.
            Relogio::fixa(inicio.addSecs(60 * i));
            comandos.LimpaCadastro();
            comandos.campos().txtNome = QStringLiteral("Gêmeo Igual");
            comandos.campos().txtvalidade = QStringLiteral("31/12/2040");
            comandos.IncluiMembro();
        }
        // Resets the clock with a null time before the checks, so the fixed time does not carry
        // into later tests.
        Relogio::fixa(QDateTime());
        QCOMPARE(gravador.mostradas.size(), 2);
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("SALVOU"));
        const auto achados = busca(QStringLiteral("Gêmeo Igual"));
        QVERIFY(achados);
        QCOMPARE(achados->size(), 2);
        QVERIFY(achados->at(0).numeroFicha != achados->at(1).numeroFicha);
    }

    // Dates typed with two-digit years search the years they mean.
    void twoDigitYearsFindTheirEntries()
    {
        Caixa::Gravador gravador;
        ComandosCarteira comandos(&m_canal);
        comandos.Carrega();
        // Buzi falls inside 15–30 June 2021, Antes falls a day before that range, and Seculo falls
        // on the same day as Buzi one century earlier.
        for (const auto& [nome, data] : {std::pair{QStringLiteral("Ezequiel Buzi"), QStringLiteral("20/06/2021")},
                                         std::pair{QStringLiteral("Ezequiel Antes"), QStringLiteral("14/06/2021")},
                                         std::pair{QStringLiteral("Ezequiel Seculo"), QStringLiteral("20/06/1921")}}) {
            comandos.LimpaCadastro();
            comandos.campos().txtNome = nome;
            comandos.campos().txtData = data;
            comandos.IncluiMembro();
        }
        QCOMPARE(gravador.mostradas.size(), 3);
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("SALVOU"));

        ErrosFiltro erros;
        // Two-digit years 15/06/21 and 30/06/21 must mean 2021. Only Buzi matches: 1921 is ruled
        // out, and so is 14 June.
        const std::optional<clsFiltroBusca> filtro = FiltroLocalizar::MontaFiltro(
            {QString(), QStringLiteral("Ezequiel"), QStringLiteral("15/06/21"), QStringLiteral("30/06/21")}, 1, &erros);
        QVERIFY(filtro);
        const auto achados = BuscaRegistros(*filtro, &m_canal);
        QVERIFY(achados);
        // Still three boxes, so the search showed no failure box.
        QCOMPARE(gravador.mostradas.size(), 3); // no failure box
        QCOMPARE(achados->size(), 1);
        QCOMPARE(achados->first().nome, QStringLiteral("Ezequiel Buzi"));
        QCOMPARE(achados->first().Data, QDate(2021, 6, 20));
    }

    // The whole renewal: two members found and put on the cards, the left
    // card's validity renewed, both cards printed, the change saved, and
    // back to the editor.
    void renewTwoCardsInTheWindow()
    {
        Caixa::Gravador gravador;
        ComandosCarteira cadastro(&m_canal);
        cadastro.Carrega();
        for (const QString& nome : {QStringLiteral("Rute Moabita"), QStringLiteral("Boaz Efrateu")}) {
            cadastro.LimpaCadastro();
            // Gives each member a system code from the first four letters, "M-Rute" and "M-Boaz".
            cadastro.campos().TXTSISTEMA = QStringLiteral("M-") + nome.left(4);
            cadastro.campos().txtNome = nome;
            cadastro.campos().txtvalidade = QStringLiteral("31/12/2024");
            cadastro.IncluiMembro();
        }
        QCOMPARE(gravador.mostradas.size(), 2);

        frmprincipal2 janela;
        // Shown so that the search dialog opened from its toolbar has a parent and becomes the
        // active modal widget.
        janela.show();
        // Each opening of the member search: a name, a search with one of
        // the buttons and a choice in its list.
        const auto escolhe = [](const QString& nome, bool esquerda) {
            QTimer::singleShot(0, [nome, esquerda] {
                auto* dialogo = qobject_cast<frmlocalizarcarteira*>(QApplication::activeModalWidget());
                QVERIFY(dialogo);
                dialogo->findChild<QLineEdit*>(QStringLiteral("txtNome"))->setText(nome);
                dialogo
                    ->findChild<QPushButton*>(esquerda ? QStringLiteral("btnLocalizar")
                                                       : QStringLiteral("btnLocalizar2"))
                    ->click();
                auto* lista = dialogo->findChild<QListWidget*>(esquerda ? QStringLiteral("lstResultados")
                                                                        : QStringLiteral("lstResultados2"));
                QCOMPARE(lista->count(), 1);
                if (esquerda) {
                    lista->setCurrentRow(0);
                    emit lista->itemDoubleClicked(lista->item(0));
                } else {
                    lista->setCurrentRow(0); // a single click
                }
            });
        };
        // Rute goes to the left card with the first search and Boaz to the right card with the
        // second; each trigger opens the dialog again.
        escolhe(QStringLiteral("rute"), true);
        janela.acaoBarra(QStringLiteral("btnRelatorio"))->trigger();
        escolhe(QStringLiteral("boaz"), false);
        janela.acaoBarra(QStringLiteral("btnRelatorio"))->trigger();
        const auto caixa = [&](const char* nome) { return janela.findChild<QLineEdit*>(QLatin1String(nome)); };
        QCOMPARE(caixa("txtNome")->text(), QStringLiteral("Rute Moabita"));
        QCOMPARE(caixa("txtvalidade2")->text(), QStringLiteral("31/12/2024"));
        // The record behind the window is the left card's member, Rute, as the number checked
        // after saving confirms.
        const qint32 rute = janela.caixasetores().numeroFicha;
        QVERIFY(rute > 0);

        caixa("txtvalidade")->setText(QStringLiteral("31/12/2026"));
        QTemporaryDir pasta;
        // Prints the card frame with the new validity into a temporary folder that is removed when
        // pasta goes out of scope.
        ImpressaoCarteiras::SalvaPdf(janela.frameFicha(), pasta.filePath(QStringLiteral("c.pdf")));
        QVERIFY(QFileInfo(pasta.filePath(QStringLiteral("c.pdf"))).size() > 0);

        // Saving changes only the left card's member: Boaz keeps 31/12/2024 below.
        janela.acaoBarra(QStringLiteral("btnSalvar"))->trigger();
        QCOMPARE(gravador.mostradas.last().texto, QStringLiteral("Registro ALTERADO com sucesso"));
        auto achados = busca(QStringLiteral("rute"));
        QVERIFY(achados && achados->size() == 1);
        QCOMPARE(achados->first().numeroFicha, rute);
        QCOMPARE(achados->first().validade, QStringLiteral("31/12/2026"));
        achados = busca(QStringLiteral("boaz"));
        QVERIFY(achados && achados->size() == 1);
        QCOMPARE(achados->first().validade, QStringLiteral("31/12/2024"));

        // The spy is created before the exit action so it catches the signal that action emits.
        QSignalSpy sair(&janela, &frmprincipal2::sairSolicitado);
        janela.acaoBarra(QStringLiteral("btnSair"))->trigger();
        QCOMPARE(sair.size(), 1);
        QVERIFY(janela.isHidden());
    }
};

// QTEST_MAIN creates a QApplication, which the window and dialogs need.
QTEST_MAIN(tst_membros_servidor)
#include "tst_membros_servidor.moc"
