#include "server/Administracao.h"
#include "server/ArmazemSql.h"
#include "shell/core/CaixaMensagem.h"
#include "connection/ConexaoServidor.h"
#include "tests/support/ConfiguracaoTeste.h"
#include "connection/CicloRequisicao.h"
#include "server/ServidorTesouraria.h"
#include "shell/core/Sessao.h"
#include "editor/frmPrincipal.h"
#include "localdb/BancoLocal.h"
#include "shell/core/Configuracao.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// The editor against the real treasury server, in this process: log in,
// save a new entry, change it, find it by number, delete it.
class tst_editor_servidor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ConfiguracaoTeste> m_config;
    std::unique_ptr<ServidorTesouraria> m_servidor;
    std::unique_ptr<ConexaoServidor> m_conexao;

private slots:
    void initTestCase()
    {
        m_config = std::make_unique<ConfiguracaoTeste>();
        m_config->define(QStringLiteral("Conexao/timeOutSegundos"), 5);

        QVERIFY(Senhas::inicializa());
        const QString banco = m_config->arquivo(QStringLiteral("servidor.db"));
        {
            ArmazemSql armazem(QStringLiteral("QSQLITE"), banco);
            armazem.criaEsquema();
            QCOMPARE(Administracao::incluiDepartamento(armazem, 1, QStringLiteral("SETOR CENTRAL")), QString());
            QCOMPARE(Administracao::incluiUsuario(armazem, QStringLiteral("ana"), 1, QStringLiteral("senha-ana"),
                                                  Senhas::Custo::Minimo),
                     QString());
        }
        ConfiguracaoServidor config;
        config.porta = 0;
        config.banco = banco;
        config.custoSenha = QStringLiteral("minimo");
        config.registrarRequisicoes = false;
        m_servidor = std::make_unique<ServidorTesouraria>(config);
        QCOMPARE(m_servidor->inicia(), QString());

        m_conexao = std::make_unique<ConexaoServidor>();
        defineConexaoServidor(m_conexao.get());
        m_conexao->defineEndereco(QStringLiteral("127.0.0.1"), QString::number(m_servidor->porta()));

        clsUsuario login;
        login.usuario = QStringLiteral("ana");
        login.senha = QStringLiteral("senha-ana");
        const ResultadoRequisicao entrada = Requisita(login.toPipeStringWithCommand(3), nullptr, {4});
        QVERIFY(entrada.esperado());
        clsUsuario aceito;
        aceito.fromPipeStringWithCommand(entrada.resposta);
        QCOMPARE(aceito.departamento.idDepartamento, 1);
        usuarioLogado = aceito;
    }

    void cleanupTestCase()
    {
        defineConexaoServidor(nullptr);
        m_conexao.reset();
        m_servidor.reset();
    }

    void saveUpdateSearchDelete()
    {
        Caixa::Gravador gravador;
        QString semBanco;
        const std::unique_ptr<BancoLocal> banco = BancoLocal::tentaAbrir(Configuracao::caminhoBancoLocal(), &semBanco);
        QPointer<frmPrincipal> janela = new frmPrincipal(banco.get(), semBanco);
        auto caixa = [&](const char* nome) { return janela->findChild<QLineEdit*>(QString::fromLatin1(nome)); };
        auto aciona = [&](const char* chave) { janela->acaoBarra(QString::fromLatin1(chave))->trigger(); };

        // New entry.
        caixa("txtNome")->setText(QStringLiteral("Oferta do culto de domingo"));
        caixa("txtn")->setText(QStringLiteral("1234,5"));
        aciona("btnIncluir");
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Registro SALVO com sucesso"));
        const qint32 numero = caixa("txtNFicha")->text().toInt();
        QVERIFY(numero > 0);

        // Update it.
        caixa("txtNome")->setText(QStringLiteral("Oferta do culto de domingo à noite"));
        aciona("btnSalvar");
        QCOMPARE(gravador.mostradas.size(), 2);
        QCOMPARE(gravador.mostradas[1].texto, QStringLiteral("Registro ALTERADO com sucesso"));
        QCOMPARE(caixa("txtNFicha")->text(), QString());

        // The number check finds it.
        caixa("txtnficha2")->setText(QString::number(numero));
        janela->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCOMPARE(gravador.mostradas.size(), 3);
        QCOMPARE(gravador.mostradas[2].texto, QStringLiteral("Membro já cadastrado."));

        // Load it as the search dialog does, and delete it.
        clsFiltroBusca filtro;
        filtro.numeroFicha = numero;
        filtro.departamento.idDepartamento = 1;
        const auto encontrados = janela->comandos().ConsultaNumeroFicha(filtro);
        QVERIFY(encontrados);
        QCOMPARE(encontrados->size(), 1);
        QCOMPARE(encontrados->first().nome, QStringLiteral("Oferta do culto de domingo à noite"));
        QCOMPARE(encontrados->first().n, QStringLiteral("1.234,50"));
        QCOMPARE(encontrados->first().registro, QStringLiteral("LIVRO"));
        janela->setCaixasetores(encontrados->first());
        janela->AtualizaGUI();
        QCOMPARE(caixa("txtNFicha")->text(), QString::number(numero));
        gravador.proximaResposta(Caixa::Resposta::Sim);
        aciona("btnExcluir");
        QCOMPARE(gravador.mostradas.size(), 5);
        QCOMPARE(gravador.mostradas[4].texto, QStringLiteral("Registro excluido com sucesso"));
        QCOMPARE(caixa("txtNFicha")->text(), QString());

        // Now the number is free.
        caixa("txtnficha2")->setText(QString::number(numero));
        janela->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCOMPARE(gravador.mostradas.size(), 6);
        QCOMPARE(gravador.mostradas[5].texto, QStringLiteral("Ficha Autorizada para Cadastro."));

        janela->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!janela);
    }
};

QTEST_MAIN(tst_editor_servidor)
#include "tst_editor_servidor.moc"
