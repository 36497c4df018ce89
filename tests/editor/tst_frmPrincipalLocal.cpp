/*
 * A Qt Test suite for the main editor window, run against a local SQLite database and a scripted
 * server peer. initTestCase copies the demo CSV data once, trimming caixasetores.csv, and fixes
 * the clock and the logged-in user. init then gives each test a fresh database file built from
 * that data, points the configuration at it and opens a shown, active window. During a test, the
 * peer returns the replies queued in m_peer->respostas and records each request in pedidos, and
 * Caixa::Gravador captures the message boxes the window shows. cleanup closes and deletes the
 * window before releasing the database and session, and removes the saved pending file so the next
 * test starts clean.
 */
#include "editor/FRMPLANOCONTASFISCAL.h"
#include "editor/PendenciasGuardadas.h"
#include "editor/frmPrincipal.h"
#include "localdb/BancoLocal.h"
#include "localdb/ModeloLancamentosRecentes.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Configuracao.h"
#include "shell/core/Relogio.h"
#include "shell/core/Sessao.h"
#include "tests/editor/BancoDemo.h"
#include "tests/support/ConfiguracaoTeste.h"
#include "tests/support/SessaoTeste.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace
{

// Builds a server reply from a clsAgenda carrying only the entry number, prefixed with the given
// command code. Queued on the peer, it becomes the answer to the window's next request.
QString resposta(qint32 codigo, qint32 numero)
{
    clsAgenda r;
    r.numeroFicha = numero;
    return r.toPipeStringWithCommand(codigo);
}

// Double-click a cell of a view as a user does (a click first).
void duploClique(QAbstractItemView* vista, const QModelIndex& indice)
{
    // Scrolling first keeps the cell's rectangle inside the viewport, so the centre point lands on
    // the cell and not outside the visible area.
    vista->scrollTo(indice);
    const QPoint ponto = vista->visualRect(indice).center();
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, ponto);
}

} // namespace

// The editor with its local database: lookups, the "Contas" browser, the
// local copy and the recent-entries grid, against a scripted server.
class tst_frmPrincipalLocal : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pasta;
    // Holds the settings the window reads through Configuracao; escreveIni writes the database
    // path into it, and it must exist before init runs.
    std::unique_ptr<ConfiguracaoTeste> m_config;
    // Counts tests so each one gets its own file: local1.sqlite, local2.sqlite and so on.
    // failedLocalWriteIsReportedAndNothingIsLost reopens the current file by this same number.
    int m_teste = 0;
    std::unique_ptr<SessaoTeste> m_sessao;
    std::unique_ptr<BancoLocal> m_banco;
    // Points into m_sessao, so it is only valid until cleanup resets the session.
    PeerTesouraria* m_peer = nullptr;
    // A QPointer becomes null once the window is deleted, which lets cleanup check that closing
    // really destroyed it.
    QPointer<frmPrincipal> m_janela;

    // Looks a control up by objectName, as a QLineEdit unless another type is given. It returns
    // null on a wrong name or type, and callers use the result directly.
    template <class T = QLineEdit> T* controle(const char* nome) const
    {
        return m_janela->findChild<T*>(QString::fromLatin1(nome));
    }
    QTableView* grade() const { return m_janela->DBGrid1(); }
    // The grid lists entries newest first, so row 0, column 0 holds the latest entry's number.
    qint32 numeroNoTopo() const { return grade()->model()->index(0, 0).data().toInt(); }
    void aciona(const char* chave) { m_janela->acaoBarra(QString::fromLatin1(chave))->trigger(); }
    QString focado() const
    {
        // Returns the object name of the focused widget, or an empty string when nothing has
        // focus. Tests compare it with QTRY_COMPARE because the window may move focus through
        // queued events.
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }

    void escreveIni(const QString& caminhoBanco)
    {
        m_config->define(QStringLiteral("BancoLocal/caminho"), caminhoBanco);
    }

    // setCurrentIndex does not emit activated, which Qt sends only for user interaction. The
    // signal is emitted by hand so the window's handlers for a user's choice run.
    void escolhe(QComboBox* lista, const QString& item)
    {
        const int indice = lista->findText(item);
        QVERIFY2(indice >= 0, qPrintable(item));
        lista->setCurrentIndex(indice);
        emit lista->activated(indice);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        // The demo reference data with only five local entries (1001-1005).
        const QString dados = qEnvironmentVariable("TESOURARIA_TEST_DATA");
        // The copied CSVs go to a "dados" folder that init hands to bancoDemo for every test.
        QDir().mkpath(m_pasta.filePath(QStringLiteral("dados")));
        for (const QString& nome : QDir(dados).entryList({QStringLiteral("*.csv")}, QDir::Files)) {
            QFile origem(QDir(dados).filePath(nome));
            QVERIFY(origem.open(QIODevice::ReadOnly));
            QByteArray conteudo = origem.readAll();
            // Only the first six lines of caixasetores.csv are kept, which gives the five local
            // entries 1001 to 1005 that the grid tests count on.
            if (nome == QLatin1String("caixasetores.csv")) {
                const QList<QByteArray> linhas = conteudo.split('\n');
                conteudo.clear();
                for (int i = 0; i < 6; ++i)
                    conteudo += linhas.at(i) + '\n';
            }
            QFile destino(m_pasta.filePath(QStringLiteral("dados/") + nome));
            QVERIFY(destino.open(QIODevice::WriteOnly));
            destino.write(conteudo);
        }
        // Created here, before the first init, because escreveIni writes into it.
        m_config = std::make_unique<ConfiguracaoTeste>();
        // Fixes the clock so any date the editor stamps is the same on every run.
        Relogio::fixa(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        clsUsuario u;
        u.usuario = QStringLiteral("maria");
        u.departamento.idDepartamento = 1;
        u.departamento.dsDepartamento = QStringLiteral("SETOR 1 - CENTRO");
        // The logged-in user belongs to department 1, "SETOR 1 - CENTRO".
        // sectorMessageRepeatsUntilOwnCongregation depends on this when it picks a congregation of
        // "SETOR 2 - ZONA LESTE".
        usuarioLogado = u;
    }

    void init()
    {
        // A fresh file per test keeps one test's rows, and the refusing trigger of the
        // failed-write test, out of the next.
        const QString banco = m_pasta.filePath(QStringLiteral("local%1.sqlite").arg(++m_teste));
        bancoDemo(banco, m_pasta.filePath(QStringLiteral("dados")));
        escreveIni(banco);
        m_sessao = std::make_unique<SessaoTeste>();
        m_peer = &m_sessao->peer();
        QString semBanco;
        // The earlier handle is dropped before the new open, so two BancoLocal objects never
        // coexist here.
        m_banco.reset();
        // tentaAbrir returns null on failure and writes the reason into semBanco. The window
        // receives both, and withoutLocalDatabaseTheServerStillWorks and
        // mistypedPathCreatesNoDatabaseAndSaysHowToMakeOne check that it shows that reason.
        m_banco = BancoLocal::tentaAbrir(Configuracao::caminhoBancoLocal(), &semBanco);
        m_janela = new frmPrincipal(m_banco.get(), semBanco);
        m_janela->show();
        // The window must be active for focus assertions, since QApplication::focusWidget only
        // reports focus inside the active window.
        QApplication::setActiveWindow(m_janela);
        QVERIFY(QTest::qWaitForWindowActive(m_janela));
    }

    void cleanup()
    {
        if (m_janela)
            m_janela->close();
        // The window is expected to delete itself once closed. Flushing deferred deletes makes
        // that happen now, which the next line checks through the QPointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_janela);
        // The database and session are released only after the window, which was built holding the
        // database pointer, is gone.
        m_banco.reset();
        m_sessao.reset();
        // What a test left unconfirmed would be taken up by the next one's window.
        QFile::remove(PendenciasGuardadas::arquivoPadrao());
    }

    // Checks the grid shows the five local entries with 1005 on top, its fourteen headers in
    // order, and the Contas browser button (Command3) enabled when the database opened.
    void gridShowsLocalEntriesNewestFirst()
    {
        QVERIFY(m_janela->motivoSemBancoLocal().isEmpty());
        QVERIFY(!controle<QLabel>("lblBancoLocal")->isVisible());
        QVERIFY(qobject_cast<ModeloLancamentosRecentes*>(grade()->model()));
        QCOMPARE(grade()->model()->rowCount(), 5);
        QCOMPARE(numeroNoTopo(), 1005);
        QStringList titulos;
        for (int c = 0; c < grade()->model()->columnCount(); ++c)
            titulos << grade()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{u"Cód."_qs, u"Data"_qs, u"Nº Conta"_qs, u"Histórico"_qs, u"Entrada"_qs,
                                       u"Saída"_qs, u"desc"_qs, u"codcongtxt"_qs, u"congregacao"_qs, u"codhis"_qs,
                                       u"dataconf"_qs, u"cod"_qs, u"USER"_qs, u"DESCRICAOGRUPO"_qs}));
        QVERIFY(controle<QPushButton>("Command3")->isEnabled());
        // The largest amount the editor takes fits its column.
        const int maior = grade()->fontMetrics().horizontalAdvance(u"R$ 9.999.999.999.999,99"_qs);
        // Columns 4 and 5 are "Entrada" and "Saída". Each must be wider than the pixel width of
        // the largest formatted amount.
        QVERIFY(grade()->columnWidth(4) > maior && grade()->columnWidth(5) > maior);
    }

    // A saved new entry appears as a new top row in the grid without reloading: five rows become
    // six, with 1234 on top. With no history typed, both the row's "Histórico" cell and the
    // txtNome box hold "." after the save. Focus then returns to the account code for the next
    // entry.
    void incluirNovoPutsLocalRowOnTop()
    {
        Caixa::Gravador gravador;
        m_peer->respostas << resposta(7, 1234);
        escolhe(controle<QComboBox>("txtIGREJA"), QStringLiteral("Sede - Templo Central"));
        controle<QComboBox>("txtconta")->setEditText(QStringLiteral("011001"));
        controle("txtn")->setText(QStringLiteral("150"));
        aciona("btnIncluir");
        QCOMPARE(m_peer->pedidos.size(), 1);
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("SALVOU"));
        QCOMPARE(numeroNoTopo(), 1234);
        QCOMPARE(grade()->model()->rowCount(), 6);
        QCOMPARE(grade()->model()->index(0, 3).data().toString(), QStringLiteral("."));
        QCOMPARE(grade()->model()->index(0, 8).data().toString(), QStringLiteral("Sede - Templo Central"));
        QCOMPARE(controle("txtNome")->text(), QStringLiteral("."));
        QTRY_COMPARE(focado(), QStringLiteral("txtconta"));
    }

    // The server accepts entry 1235, but the local insert fails. The grid keeps 1005 on top, and
    // the number and history stay in the form so the user can retry.
    void failedLocalWriteIsReportedAndNothingIsLost()
    {
        Caixa::Gravador gravador;
        m_peer->respostas << resposta(7, 1235);
        // The local table refuses new rows, as a full or damaged disk would.
        BancoLocal(m_pasta.filePath(QStringLiteral("local%1.sqlite").arg(m_teste)))
            .executa(QStringLiteral("teste"), QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON caixasetores "
                                                             "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
        escolhe(controle<QComboBox>("txtIGREJA"), QStringLiteral("Sede - Templo Central"));
        controle<QComboBox>("txtconta")->setEditText(QStringLiteral("011001"));
        controle("txtn")->setText(QStringLiteral("150"));
        controle("txtNome")->setText(QStringLiteral("Oferta especial"));
        aciona("btnIncluir");
        // The local copy is written before the save's box, so its warning
        // comes first.
        QCOMPARE(gravador.mostradas.size(), 2);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Cópia Local"));
        QVERIFY(gravador.mostradas[0].texto.contains(u"O lançamento 1235 está salvo no servidor"_qs));
        QVERIFY(gravador.mostradas[0].texto.contains(u"Alterar Cadastro"_qs));
        QCOMPARE(gravador.mostradas[1].titulo, QStringLiteral("SALVOU"));
        QCOMPARE(numeroNoTopo(), 1005);
        QCOMPARE(controle("txtNFicha")->text(), QStringLiteral("1235"));
        QCOMPARE(controle("txtNome")->text(), QStringLiteral("Oferta especial"));
    }

    void confirmedUpdateRewritesItsOwnRow_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("confirmed") << true;
        QTest::newRow("no reply") << false;
    }

    // Runs once with reply 7/1003 queued and once with no reply queued. setCaixasetores loads the
    // record into the form and AtualizaGUI refreshes the controls, then btnSalvar sends one
    // request.
    void confirmedUpdateRewritesItsOwnRow()
    {
        QFETCH(bool, confirma);
        Caixa::Gravador gravador;
        if (confirma)
            m_peer->respostas << resposta(7, 1003);
        clsAgenda r;
        r.numeroFicha = 1003; // not the grid's top row
        r.Data = QDate(2021, 1, 1);
        r.nome = QStringLiteral("Oferta de missões corrigida");
        r.conta = QStringLiteral("011003");
        r.n = QStringLiteral("930,00");
        r.IGREJA = QStringLiteral("Sede - Templo Central");
        r.cidadecong = QStringLiteral("SETOR 1 - CENTRO");
        m_janela->setCaixasetores(r);
        m_janela->AtualizaGUI();
        // Newest first, rows 0, 1 and 2 hold 1005, 1004 and 1003, so row 2 is the entry being
        // changed.
        const int linha = 2;
        QCOMPARE(grade()->model()->index(linha, 0).data().toInt(), 1003);
        const QString antes = grade()->model()->index(linha, 3).data().toString();
        aciona("btnSalvar");
        QCOMPARE(m_peer->pedidos.size(), 1);
        QCOMPARE(gravador.mostradas.last().titulo,
                 confirma ? QStringLiteral("ALTERADO") : QStringLiteral("Alteração Não Confirmada"));
        // An update never adds a row; it stays at five either way.
        QCOMPARE(grade()->model()->rowCount(), 5);
        QCOMPARE(grade()->model()->index(linha, 3).data().toString(),
                 confirma ? QStringLiteral("Oferta de missões corrigida") : antes);
        // Only a confirmed update rewrites the row. "930,00" shows as "R$ 930,00", while an
        // unconfirmed one keeps the demo data's "R$ 925,13".
        QCOMPARE(grade()->model()->index(linha, 4).data().toString(),
                 confirma ? QStringLiteral("R$ 930,00") : QStringLiteral("R$ 925,13"));
    }

    // Account 021221 triggers a warning box asking for a description, fills the description and
    // group label, and sends focus to the history. There Command2 is the default button, so Enter
    // moves on to the congregation. Back in the account code, Command6 takes over as the default.
    void specialAccountFromListThenEnterGoesToCongregation()
    {
        Caixa::Gravador gravador;
        controle<QComboBox>("txtconta")->setFocus();
        escolhe(controle<QComboBox>("txtconta"), QStringLiteral("021221"));
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Advertência"));
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("DESCREVA A OBSERVAÇÃO"));
        QCOMPARE(controle<QComboBox>("txtdescricao2")->currentText(),
                 QStringLiteral("OUTROS PAGAMENTOS A OBREIROS (DESCREVER NO HISTÓRICO)"));
        QCOMPARE(controle<QLabel>("Label14")->text(), QStringLiteral("PESSOAL E MINISTÉRIO"));
        // Longer than its box: its start shows.
        QCOMPARE(controle<QComboBox>("txtdescricao2")->lineEdit()->cursorPosition(), 0);
        QTRY_COMPARE(focado(), QStringLiteral("txtNome"));
        QVERIFY(controle<QPushButton>("Command2")->isDefault());
        QTest::keyClick(controle("txtNome"), Qt::Key_Return);
        QTRY_COMPARE(focado(), QStringLiteral("txtIGREJA"));
        // Back in the account code, Enter looks the account up again.
        controle<QComboBox>("txtconta")->setFocus();
        QTRY_VERIFY(controle<QPushButton>("Command6")->isDefault());
        QVERIFY(!controle<QPushButton>("Command2")->isDefault());
    }

    void enterInAccountCodeLooksItUp_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<bool>("entrada");
        QTest::addColumn<QString>("foco");
        QTest::newRow("expense") << u"020801"_qs << u"ALUGUEL"_qs << false << u"txtIGREJA"_qs;
        QTest::newRow("income") << u"011006"_qs << u"VOTOS"_qs << true << u"txtIGREJA"_qs;
        // For an unknown code nothing is applied. Both value boxes stay visible, as they are with
        // no account chosen, and focus stays in the account code.
        QTest::newRow("unknown code changes nothing") << u"777777"_qs << QString() << true << u"txtconta"_qs;
    }

    void enterInAccountCodeLooksItUp()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, descricao);
        QFETCH(bool, entrada);
        QFETCH(QString, foco);
        Caixa::Gravador gravador;
        auto* conta = controle<QComboBox>("txtconta");
        conta->setFocus();
        QTRY_COMPARE(focado(), QStringLiteral("txtconta"));
        conta->setEditText(codigo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(gravador.mostradas.size(), 0);
        QCOMPARE(controle<QComboBox>("txtdescricao2")->currentText(), descricao);
        QCOMPARE(conta->currentText(), codigo);
        QCOMPARE(controle("txtn")->isVisible(), entrada);
        // An expense shows only txtbairro and an income only txtn. With no description found,
        // txtbairro stays visible as well, so for "777777" both are visible.
        QCOMPARE(controle("txtbairro")->isVisible(), !entrada || descricao.isEmpty());
        // Each value label goes with its box.
        QCOMPARE(controle<QLabel>("lblEntrada")->isVisible(), controle("txtn")->isVisible());
        QCOMPARE(controle<QLabel>("lblSaida")->isVisible(), controle("txtbairro")->isVisible());
        QTRY_COMPARE(focado(), foco);
        // After btnlimpa clears the form, the labels must still match their boxes' visibility.
        aciona("btnlimpa");
        QCOMPARE(controle<QLabel>("lblEntrada")->isVisible(), controle("txtn")->isVisible());
        QCOMPARE(controle<QLabel>("lblSaida")->isVisible(), controle("txtbairro")->isVisible());
    }

    // Tab out of a typed code looks it up as a choice would, each time; an
    // account already applied is not applied again.
    void typedAccountCodeIsLookedUpOnLeaving()
    {
        Caixa::Gravador gravador;
        auto* conta = controle<QComboBox>("txtconta");
        auto* descricao = controle<QComboBox>("txtdescricao2");
        const auto digitaESai = [&](const QString& codigo) {
            conta->setFocus();
            QTRY_COMPARE(focado(), QStringLiteral("txtconta"));
            conta->setEditText(codigo);
            descricao->setFocus(Qt::TabFocusReason);
        };
        // Two rounds of the same code: Command7 clears the account between them, so the second
        // tab-out must apply it again.
        for (int vez = 0; vez < 2; ++vez) {
            digitaESai(u"011001"_qs);
            QCOMPARE(descricao->currentText(), QStringLiteral("DÍZIMOS"));
            QCOMPARE(controle<QLabel>("Label14")->text(), QStringLiteral("RECEITAS ECLESIÁSTICAS"));
            QVERIFY(controle("txtn")->isVisible());
            controle<QToolButton>("Command7")->click();
            QCOMPARE(descricao->currentText(), QString());
        }

        digitaESai(u"021221"_qs);
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("DESCREVA A OBSERVAÇÃO"));
        QTRY_COMPARE(focado(), QStringLiteral("txtNome"));
        // The same special account, still applied, is not applied again. That is why the warning
        // count stays at one.
        digitaESai(u"021221"_qs);
        QCOMPARE(gravador.mostradas.size(), 1);

        // A code that is no account keeps no other account's description,
        // group or type.
        digitaESai(u"777777"_qs);
        QCOMPARE(descricao->currentText(), QString());
        QCOMPARE(controle<QLabel>("Label14")->text(), QString());
        QCOMPARE(conta->currentText(), u"777777"_qs);
        QCOMPARE(gravador.mostradas.size(), 1);
        // A description the local chart lacks (a loaded entry's) stays.
        descricao->setEditText(u"CONTA DE OUTRA EPOCA"_qs);
        digitaESai(u"888888"_qs);
        QCOMPARE(descricao->currentText(), u"CONTA DE OUTRA EPOCA"_qs);
    }

    // Typing opens the completion list, which takes the Enter: it still
    // moves on to the congregation.
    void enterInCompletionListMovesOn()
    {
        Caixa::Gravador gravador;
        auto* conta = controle<QComboBox>("txtconta");
        conta->setFocus();
        QTRY_COMPARE(focado(), QStringLiteral("txtconta"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("011002"));
        // keyClicks types the code one key at a time, which opens the completer's popup; the Enter
        // then goes to the popup, not to the combo box.
        QTRY_VERIFY(conta->completer()->popup()->isVisible());
        QTest::keyClick(conta->completer()->popup(), Qt::Key_Return);
        QCOMPARE(controle<QComboBox>("txtdescricao2")->currentText(), QStringLiteral("OFERTAS DOS CULTOS"));
        QTRY_COMPARE(focado(), QStringLiteral("txtIGREJA"));
        QCOMPARE(gravador.mostradas.size(), 0);

        // The next entry, of the same account: looked up again, by Enter in
        // the list or in the box.
        for (const bool naLista : {true, false}) {
            controle<QToolButton>("Command7")->click();
            QCOMPARE(controle<QComboBox>("txtdescricao2")->currentText(), QString());
            // The list that closed took the window's activation with it.
            QApplication::setActiveWindow(m_janela);
            QVERIFY(QTest::qWaitForWindowActive(m_janela));
            conta->setFocus();
            QTRY_COMPARE(focado(), QStringLiteral("txtconta"));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("011002"));
            if (naLista) {
                QTRY_VERIFY(conta->completer()->popup()->isVisible());
                QTest::keyClick(conta->completer()->popup(), Qt::Key_Return);
            } else {
                conta->completer()->popup()->hide();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            QCOMPARE(controle<QComboBox>("txtdescricao2")->currentText(), QStringLiteral("OFERTAS DOS CULTOS"));
            QTRY_COMPARE(focado(), QStringLiteral("txtIGREJA"));
        }
    }

    void typedCongregationIsLookedUp_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("Enter") << true;
        QTest::newRow("leaving the box") << false;
    }

    // Runs with Enter and with tabbing out. Either way, a congregation name typed over an earlier
    // choice of another sector is looked up, and its sector, code and sector number replace the
    // old ones.
    void typedCongregationIsLookedUp()
    {
        QFETCH(bool, enter);
        Caixa::Gravador gravador;
        auto* igreja = controle<QComboBox>("txtIGREJA");
        // An earlier choice, of another sector.
        escolhe(igreja, QStringLiteral("Congregação Vila Formosa"));
        igreja->setFocus();
        QTRY_COMPARE(focado(), QStringLiteral("txtIGREJA"));
        igreja->setEditText(QStringLiteral("Sede - Templo Central"));
        if (enter)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            controle("txtNome")->setFocus(Qt::TabFocusReason);
        // The fields may be filled from a queued event, hence QTRY_COMPARE for the first of them.
        QTRY_COMPARE(controle("txtcidadecong")->text(), QStringLiteral("SETOR 1 - CENTRO"));
        QCOMPARE(controle("txtcodcong")->text(), QStringLiteral("101"));
        QCOMPARE(controle("txtsetor")->text(), QStringLiteral("1"));
        QTRY_COMPARE(focado(), QStringLiteral("txtNome"));

        // A name that is no congregation leaves none chosen.
        igreja->setFocus();
        QTRY_COMPARE(focado(), QStringLiteral("txtIGREJA"));
        igreja->setEditText(QStringLiteral("Igreja que não existe"));
        controle("txtNome")->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(controle("txtcidadecong")->text(), QString());
        QCOMPARE(controle("txtcodcong")->text(), QString());
        QCOMPARE(igreja->currentText(), QStringLiteral("Igreja que não existe"));
        QCOMPARE(gravador.mostradas.size(), 0);
    }

    // Vila Formosa belongs to "SETOR 2 - ZONA LESTE", not the user's sector. Each time focus
    // enters a value box, the same message appears and focus is sent back to the congregation.
    // Choosing a congregation the window accepts stops that.
    void sectorMessageRepeatsUntilOwnCongregation()
    {
        Caixa::Gravador gravador;
        const QString mensagem = QStringLiteral(" ESTA CONGREGAÇÃO NAO PERTENCE AO SEU SETOR! ");
        escolhe(controle<QComboBox>("txtIGREJA"), QStringLiteral("Congregação Vila Formosa"));
        QCOMPARE(controle("txtcidadecong")->text(), QStringLiteral("SETOR 2 - ZONA LESTE"));
        QCOMPARE(controle("txtcodcong")->text(), QStringLiteral("202"));
        // txtn appears twice to show the message is not shown only once per congregation.
        for (const char* caixa : {"txtn", "txtbairro", "txtn"}) {
            const qsizetype antes = gravador.mostradas.size();
            controle(caixa)->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(gravador.mostradas.size(), antes + 1);
            QCOMPARE(gravador.mostradas.last().texto, mensagem);
            QTRY_COMPARE(focado(), QStringLiteral("txtIGREJA"));
        }
        escolhe(controle<QComboBox>("txtIGREJA"), QStringLiteral("Congregação Vila Esperança"));
        const qsizetype antes = gravador.mostradas.size();
        controle("txtn")->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focado(), QStringLiteral("txtn"));
        // The short wait lets any queued message or focus change run before checking that none
        // came.
        QTest::qWait(20);
        QCOMPARE(gravador.mostradas.size(), antes);
        QCOMPARE(focado(), QStringLiteral("txtn"));
    }

    // The Contas browser hands the double-clicked account back to the form and is then deleted.
    // txtn is hidden first, so its visibility afterwards shows the account's income type was
    // applied.
    void contasBrowserFillsTheAccount()
    {
        Caixa::Gravador gravador;
        controle("txtn")->setVisible(false);
        controle<QPushButton>("Command3")->click();
        QPointer<FRMPLANOCONTASFISCAL> plano = m_janela->planoContas();
        QVERIFY(plano);
        QVERIFY(plano->isVisible());
        auto* lista = plano->findChild<QTableWidget*>(QStringLiteral("Grade2"));
        const QList<QTableWidgetItem*> achados = lista->findItems(QStringLiteral("011002"), Qt::MatchExactly);
        QCOMPARE(achados.size(), 1);
        duploClique(lista, lista->indexFromItem(achados[0]));
        QCOMPARE(controle<QComboBox>("txtconta")->currentText(), QStringLiteral("011002"));
        QCOMPARE(controle<QComboBox>("txtdescricao2")->currentText(), QStringLiteral("OFERTAS DOS CULTOS"));
        QCOMPARE(controle<QLabel>("Label14")->text(), QStringLiteral("RECEITAS ECLESIÁSTICAS"));
        // Label13 holds "011", the first three characters of account 011002.
        QCOMPARE(m_janela->comandos().campos().Label13, QStringLiteral("011"));
        QVERIFY(controle("txtn")->isVisible());
        QVERIFY(!controle("txtbairro")->isVisible());
        QCOMPARE(gravador.mostradas.size(), 0);
        // Flushing deferred deletes shows the browser deleted itself after the choice.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!plano);
    }

    void accountChosenDuringASaveIsApplied()
    {
        // The browser closes on the double-click: a choice made while a
        // save waits for the server is applied once the wait is over.
        Caixa::Gravador gravador;
        controle<QPushButton>("Command3")->click();
        QPointer<FRMPLANOCONTASFISCAL> plano = m_janela->planoContas();
        QVERIFY(plano);
        auto* lista = plano->findChild<QTableWidget*>(QStringLiteral("Grade2"));
        const QList<QTableWidgetItem*> achados = lista->findItems(QStringLiteral("011002"), Qt::MatchExactly);
        QCOMPARE(achados.size(), 1);
        // aoReceber runs when the peer receives the save request, that is, while the window waits
        // for the server. The double-click therefore lands during the save.
        m_peer->aoReceber = [&] { duploClique(lista, lista->indexFromItem(achados[0])); };
        m_peer->respostas << resposta(7, 1236);
        escolhe(controle<QComboBox>("txtIGREJA"), QStringLiteral("Sede - Templo Central"));
        controle<QComboBox>("txtconta")->setEditText(QStringLiteral("011001"));
        controle("txtn")->setText(QStringLiteral("150"));
        aciona("btnIncluir");
        // Cleared at once, because the lambda holds references to this test's locals.
        m_peer->aoReceber = nullptr;
        QCOMPARE(gravador.mostradas.value(0).titulo, QStringLiteral("SALVOU"));
        // The chosen account is applied after the save finishes, possibly through a queued event,
        // hence QTRY_COMPARE.
        QTRY_COMPARE(controle<QComboBox>("txtconta")->currentText(), QStringLiteral("011002"));
        QCOMPARE(controle<QComboBox>("txtdescricao2")->currentText(), QStringLiteral("OFERTAS DOS CULTOS"));
    }

    void gridRowOpensSearchWithItsNumber()
    {
        QString numeroNoDialogo;
        QString titulo;
        // A zero-delay timer fires once the modal dialog's own event loop runs. It reads the
        // dialog's title and number box, then closes the dialog so duploClique returns.
        QTimer::singleShot(0, this, [&] {
            QWidget* dialogo = QApplication::activeModalWidget();
            if (!dialogo)
                return;
            titulo = dialogo->windowTitle();
            if (auto* numero = dialogo->findChild<QLineEdit*>(QStringLiteral("txtNFicha")))
                numeroNoDialogo = numero->text();
            dialogo->close();
        });
        const QString numeroAntes = controle("txtNFicha")->text();
        // Row 1 holds entry 1004, the second newest.
        duploClique(grade(), grade()->model()->index(1, 3));
        QCOMPARE(titulo, QStringLiteral("Localizar"));
        QCOMPARE(numeroNoDialogo, QStringLiteral("1004"));
        // Closed without loading an entry: the number box still belongs to
        // the fields under it.
        QCOMPARE(controle("txtNFicha")->text(), numeroAntes);
        QVERIFY(numeroAntes != QStringLiteral("1004"));
        // Only opening and closing the search dialog sends nothing to the server.
        QCOMPARE(m_peer->pedidos, QStringList());
    }

    // A row whose entry the server no longer has (deleted on another
    // computer): its search finds nothing, and the user may remove the
    // local copy, which the cash-book reports would go on counting.
    void gridRowOfAnEntryGoneFromTheServer()
    {
        Caixa::Gravador gravador;
        // The two queued answers go to the "Nenhum Registro" box and then to the following
        // question, answered Yes, so the local copy is removed.
        gravador.proximaResposta(Caixa::Resposta::Ok); // "Nenhum Registro"
        gravador.proximaResposta(Caixa::Resposta::Sim);
        // The peer's reply to the search; the boxes that follow show the window treats it as
        // finding no entry.
        m_peer->respostas << QStringLiteral("14");
        QTimer::singleShot(0, this, [] {
            QWidget* dialogo = QApplication::activeModalWidget();
            if (!dialogo)
                return;
            if (auto* localizar = dialogo->findChild<QPushButton*>(QStringLiteral("btnLocalizar")))
                localizar->click();
            dialogo->close();
        });
        duploClique(grade(), grade()->model()->index(1, 3));
        QCOMPARE(m_peer->pedidos.size(), 1);
        // The request carries 1004, the number of the double-clicked row, as its second field.
        QVERIFY(m_peer->pedidos[0].startsWith(QLatin1String("12|1004|")));
        QCOMPARE(gravador.mostradas.size(), 2);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Nenhum Registro"));
        QCOMPARE(gravador.mostradas[1].titulo, QStringLiteral("Lançamento Excluído"));
        // The removed entry is gone from the grid: four rows remain, none of them 1004.
        QCOMPARE(grade()->model()->rowCount(), 4);
        for (int linha = 0; linha < 4; ++linha)
            QVERIFY(grade()->model()->index(linha, 0).data().toInt() != 1004);
    }

    void withoutLocalDatabaseTheServerStillWorks()
    {
        m_janela->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A file of 4096 'x' bytes is not a SQLite database, so opening it fails.
        const QString estranho = m_pasta.filePath(QStringLiteral("estranho.sqlite"));
        QFile arquivo(estranho);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(QByteArray(4096, 'x'));
        arquivo.close();
        escreveIni(estranho);

        Caixa::Gravador gravador;
        QString semBanco;
        m_banco.reset();
        m_banco = BancoLocal::tentaAbrir(Configuracao::caminhoBancoLocal(), &semBanco);
        m_janela = new frmPrincipal(m_banco.get(), semBanco);
        m_janela->show();
        QVERIFY(!m_janela->motivoSemBancoLocal().isEmpty());
        auto* aviso = controle<QLabel>("lblBancoLocal");
        QVERIFY(aviso->isVisible());
        QVERIFY(aviso->text().startsWith(u"Banco de dados local indisponível: "_qs));
        QVERIFY(aviso->text().contains(m_janela->motivoSemBancoLocal()));
        // With no local database the Contas browser is disabled and the account list is empty. The
        // congregation fields are therefore typed by hand rather than chosen.
        QVERIFY(!controle<QPushButton>("Command3")->isEnabled());
        QCOMPARE(controle<QComboBox>("txtconta")->count(), 0);

        m_peer->respostas << resposta(7, 1300);
        controle<QComboBox>("txtIGREJA")->setEditText(QStringLiteral("Sede - Templo Central"));
        controle("txtcidadecong")->setText(QStringLiteral("SETOR 1 - CENTRO"));
        controle<QComboBox>("txtconta")->setEditText(QStringLiteral("011001"));
        controle("txtn")->setText(QStringLiteral("150"));
        aciona("btnIncluir");
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("SALVOU"));
        QCOMPARE(controle("txtNFicha")->text(), QStringLiteral("1300"));
        // The unchanged size shows nothing was written into the file that failed to open.
        QCOMPARE(arquivo.size(), 4096);
    }

    void mistypedPathCreatesNoDatabaseAndSaysHowToMakeOne()
    {
        m_janela->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Neither the file nor its "digitado" folder exists.
        const QString errado = m_pasta.filePath(QStringLiteral("digitado/errado.sqlite"));
        escreveIni(errado);

        QString semBanco;
        m_banco.reset();
        m_banco = BancoLocal::tentaAbrir(Configuracao::caminhoBancoLocal(), &semBanco);
        QVERIFY(!m_banco);
        m_janela = new frmPrincipal(m_banco.get(), semBanco);
        m_janela->show();
        const QString motivo = m_janela->motivoSemBancoLocal();
        QVERIFY2(motivo.contains(errado), qPrintable(motivo));
        // The reason names the path and the command line that creates a database there.
        QVERIFY(motivo.contains(QStringLiteral("tesouraria-localdb --banco \"%1\" create").arg(errado)));
        QVERIFY(controle<QLabel>("lblBancoLocal")->isVisible());
        QCOMPARE(controle<QComboBox>("txtconta")->count(), 0);
        // Opening must not create the file or its missing folder.
        QVERIFY(!QFileInfo::exists(errado));
        QVERIFY(!QFileInfo::exists(QFileInfo(errado).absolutePath()));
    }
};

// QTEST_MAIN supplies a main that creates the QApplication the widgets need, and the moc include
// is required because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_frmPrincipalLocal)
#include "tst_frmPrincipalLocal.moc"
