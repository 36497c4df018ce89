/*
 * Tests the message-box and window helpers of modGlobais. While a Caixa::Gravador is in scope, it
 * records each box instead of showing it and answers with the box's default or a queued reply.
 * Tests can therefore read the title, text, icon, buttons and default of what would have appeared.
 * The window tests cover centering on the parent's top-level window or the screen, size clamping,
 * clearing only error-marked labels, and closing registered windows in registration order at
 * shutdown.
 */
#include "shell/core/CaixaMensagem.h"
#include "shell/modGlobais.h"

#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWidget>

class TstModGlobais : public QObject
{
    Q_OBJECT

private slots:
    void caixaDeErroMostraOrigemEDescricao()
    {
        Caixa::Gravador caixas;
        MostraErroAplicacao(ErroAplicacao(QStringLiteral("frmLogin"), QStringLiteral("Tipo incompatível")));
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].tituloMostrado(), QStringLiteral("Erro no Aplicativo"));
        QCOMPARE(caixas.mostradas[0].texto, QStringLiteral("frmLogin\r\nTipo incompatível"));
        QCOMPARE(caixas.mostradas[0].icone, Caixa::Icone::Critico);
    }

    void caixaSemTituloMostraOTituloDaAplicacao()
    {
        Caixa::Gravador caixas;
        Caixa::mostra(QString(), QStringLiteral("x"));
        QCOMPARE(caixas.mostradas[0].tituloMostrado(), QStringLiteral("TramoOnline"));
    }

    void perguntaTemNaoComoPadrao()
    {
        Caixa::Gravador caixas;
        // With no answer queued, the recorder replies with the box's default, No, which
        // mostradas[0].padrao then confirms.
        QCOMPARE(Caixa::pergunta(QStringLiteral("Sair..."), QStringLiteral("?")), Caixa::Resposta::Nao);
        caixas.proximaResposta(Caixa::Resposta::Sim);
        QCOMPARE(Caixa::pergunta(QStringLiteral("Sair..."), QStringLiteral("?")), Caixa::Resposta::Sim);
        QCOMPARE(caixas.mostradas[0].padrao, Caixa::Resposta::Nao);
        QCOMPARE(caixas.mostradas[0].botoes, Caixa::Botoes::SimNao);
    }

    void confirmaEncerramentoSoComSim()
    {
        Caixa::Gravador caixas;
        QVERIFY(!ConfirmaEncerramento());
        caixas.proximaResposta(Caixa::Resposta::Sim);
        QVERIFY(ConfirmaEncerramento());
        // Both calls showed a box, the one answered No included.
        QCOMPARE(caixas.mostradas.size(), 2);
        QCOMPARE(caixas.mostradas[0].titulo, QStringLiteral("Sair..."));
        QCOMPARE(caixas.mostradas[0].texto, QStringLiteral("Deseja realmente encerrar o programa ?"));
    }

    void centraNaJanelaDoPai()
    {
        QWidget mae;
        mae.setGeometry(100, 80, 600, 400);
        auto* dentro = new QWidget(&mae);
        // The window's parent is an inner widget, yet the expected center is that of the outer
        // top-level window mae.
        QWidget janela(dentro, Qt::Window);
        janela.resize(200, 100);
        CentraJanela(&janela);
        QCOMPARE(janela.geometry().center(), mae.frameGeometry().center());

        // Without a parent: the middle of its screen.
        QWidget solta;
        solta.resize(200, 100);
        CentraJanela(&solta);
        QVERIFY(solta.screen());
        QCOMPARE(solta.geometry().center(), solta.screen()->availableGeometry().center());
    }

    void tamanhoNaTela_data()
    {
        QTest::addColumn<QSize>("disponivel");
        QTest::addColumn<QSize>("minimo");
        QTest::addColumn<QSize>("tamanho");
        QTest::newRow("tela grande: o preferido") << QSize(1920, 1080) << QSize(300, 200) << QSize(900, 1000);
        // Each side is capped at the available size less 60: the height becomes 738 - 60 = 678,
        // while the width 900 fits in 1024 - 60. In the next row, 800 - 60 = 740 and 570 - 60 =
        // 510.
        QTest::newRow("1024x768: cabe com a moldura") << QSize(1024, 738) << QSize(300, 200) << QSize(900, 678);
        QTest::newRow("800x600: menor nos dois") << QSize(800, 570) << QSize(300, 200) << QSize(740, 510);
        // 400 - 60 = 340 and 300 - 60 = 240 both fall below the minimum, so 500x260 wins even
        // though 500 exceeds the available width.
        QTest::newRow("nunca abaixo do mínimo") << QSize(400, 300) << QSize(500, 260) << QSize(500, 260);
    }
    void tamanhoNaTela()
    {
        QFETCH(QSize, disponivel);
        QFETCH(QSize, minimo);
        QFETCH(QSize, tamanho);
        QCOMPARE(TamanhoDentro(QSize(900, 1000), disponivel, minimo), tamanho);

        // On this screen: no larger than what it leaves.
        QWidget janela;
        const QSize tela = janela.screen()->availableGeometry().size();
        const QSize aberta = TamanhoNaTela(&janela, QSize(5000, 5000));
        // Strictly smaller, since the margin comes off even when the preferred size is far too
        // large.
        QVERIFY(aberta.width() < tela.width() && aberta.height() < tela.height());
    }

    void limpaSoOsLabelsDeErro()
    {
        QWidget janela;
        auto* erro = new QLabel(QStringLiteral("Campo obrigatório"), &janela);
        auto* comum = new QLabel(QStringLiteral("Historico:"), &janela);
        // Only the label marked here is cleared; the plain label in the same window keeps its
        // text.
        MarcaLabelDeErro(erro);
        LimpaLabelsDeErro(&janela);
        QVERIFY(erro->text().isEmpty());
        QCOMPARE(comum->text(), QStringLiteral("Historico:"));
    }

    void encerraFechaAsJanelasNaOrdemEmQueForamCarregadas()
    {
        QStringList ordem;
        class Janela : public QWidget
        {
        public:
            Janela(QString nome, QStringList* ordem) : m_nome(std::move(nome)), m_ordem(ordem) {}

        protected:
            void closeEvent(QCloseEvent* e) override
            {
                m_ordem->append(m_nome);
                QWidget::closeEvent(e);
            }

        private:
            QString m_nome;
            QStringList* m_ordem;
        };
        auto* login = new Janela(QStringLiteral("login"), &ordem);
        auto* editor = new Janela(QStringLiteral("editor"), &ordem);
        auto* inicial = new Janela(QStringLiteral("inicial"), &ordem);
        for (QWidget* w :
             {static_cast<QWidget*>(login), static_cast<QWidget*>(editor), static_cast<QWidget*>(inicial)}) {
            // Registration order is login, editor, inicial, and EncerraAplicacao closes them in
            // that order.
            RegistraJanela(w);
            w->show();
        }
        QVERIFY(!AplicacaoEncerrando());
        EncerraAplicacao();
        QVERIFY(AplicacaoEncerrando());
        QCOMPARE(ordem, (QStringList{QStringLiteral("login"), QStringLiteral("editor"), QStringLiteral("inicial")}));
        // The windows are heap-allocated with no parent and not deleted here, so the guarded
        // pointer turning null shows that shutdown also destroys them, possibly later through the
        // event loop; hence QTRY.
        QPointer<QWidget> vigia(login);
        QTRY_VERIFY(vigia.isNull());
    }
};

QTEST_MAIN(TstModGlobais)
#include "tst_modglobais.moc"
