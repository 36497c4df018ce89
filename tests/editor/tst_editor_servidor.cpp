#include "connection/ConexaoServidor.h"
#include "editor/frmPrincipal.h"
#include "localdb/BancoLocal.h"
#include "server/ServidorTesouraria.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Configuracao.h"
#include "shell/core/Relogio.h"
#include "shell/core/Sessao.h"
#include "tests/support/ConfiguracaoTeste.h"
#include "tests/support/ServidorReal.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace
{

// Sits between the client and the server and passes bytes both ways; told
// to, it swallows a reply of the server, as a network that loses it after
// the server acted, or passes half of it and closes the connection, as a
// server that stops while answering.
class Rele : public QObject
{
public:
    explicit Rele(quint16 portaServidor) : m_portaServidor(portaServidor)
    {
        m_escuta.listen(QHostAddress::LocalHost, 0);
        connect(&m_escuta, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* cliente = m_escuta.nextPendingConnection()) {
                auto* servidor = new QTcpSocket(cliente);
                connect(cliente, &QTcpSocket::readyRead, servidor,
                        [cliente, servidor] { servidor->write(cliente->readAll()); });
                connect(servidor, &QTcpSocket::readyRead, cliente, [this, cliente, servidor] {
                    const QByteArray bytes = servidor->readAll();
                    if (!perdeRespostaCom.isEmpty() && bytes.startsWith(perdeRespostaCom)) {
                        perdeRespostaCom.clear();
                        return;
                    }
                    if (!cortaRespostaCom.isEmpty() && bytes.startsWith(cortaRespostaCom)) {
                        cortaRespostaCom.clear();
                        cliente->write(bytes.left(bytes.size() / 2));
                        cliente->disconnectFromHost();
                        return;
                    }
                    cliente->write(bytes);
                });
                connect(cliente, &QTcpSocket::disconnected, cliente, &QObject::deleteLater);
                connect(servidor, &QTcpSocket::disconnected, cliente, &QTcpSocket::disconnectFromHost);
                servidor->connectToHost(QHostAddress::LocalHost, m_portaServidor);
            }
        });
    }
    quint16 porta() const { return m_escuta.serverPort(); }
    // The next reply that starts with this is lost (none when empty).
    QByteArray perdeRespostaCom;
    // The next reply that starts with this is cut in half by a close.
    QByteArray cortaRespostaCom;

private:
    QTcpServer m_escuta;
    quint16 m_portaServidor;
};

} // namespace

// The editor against the real treasury server, in this process: log in,
// save a new entry, change it, find it by number, delete it.
class tst_editor_servidor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ConfiguracaoTeste> m_config;
    std::unique_ptr<ServidorTesouraria> m_servidor;
    std::unique_ptr<ConexaoServidor> m_conexao;
    std::unique_ptr<Rele> m_rele;

    // What every save needs: an account, a congregation of the user's
    // sector and an amount.
    static void preencheLancamento(frmPrincipal* janela)
    {
        janela->findChild<QComboBox*>(QStringLiteral("txtconta"))->setEditText(QStringLiteral("011002"));
        janela->findChild<QComboBox*>(QStringLiteral("txtIGREJA"))->setEditText(QStringLiteral("VILA NOVA"));
        janela->findChild<QLineEdit*>(QStringLiteral("txtcidadecong"))
            ->setText(janela->findChild<QLineEdit*>(QStringLiteral("txtDepartamento"))->text());
    }

    // The editor window over the test settings' local database (none
    // here), with its boxes and toolbar commands at hand.
    struct Janela {
        QString semBanco;
        std::unique_ptr<BancoLocal> banco = BancoLocal::tentaAbrir(Configuracao::caminhoBancoLocal(), &semBanco);
        QPointer<frmPrincipal> janela = new frmPrincipal(banco.get(), semBanco);

        QLineEdit* caixa(const char* nome) const { return janela->findChild<QLineEdit*>(QString::fromLatin1(nome)); }
        void aciona(const char* chave) const { janela->acaoBarra(QString::fromLatin1(chave))->trigger(); }
    };

    // An entry typed as every save needs it, with this history and income.
    static void digita(const Janela& j, const QString& historico, const QString& entrada)
    {
        preencheLancamento(j.janela);
        j.caixa("txtNome")->setText(historico);
        j.caixa("txtn")->setText(entrada);
    }

    // A new entry saved with this history; its number.
    static qint32 salva(const Janela& j, const QString& historico)
    {
        digita(j, historico, QStringLiteral("20,00"));
        j.aciona("btnIncluir");
        return j.caixa("txtNFicha")->text().toInt();
    }

    // The command of `chave` while the relay loses the server's reply that
    // starts with `inicio`; it waits one second for it.
    void semResposta(const Janela& j, const char* chave, const QByteArray& inicio)
    {
        m_config->define(QStringLiteral("Conexao/timeOutSegundos"), 1);
        m_rele->perdeRespostaCom = inicio;
        j.aciona(chave);
        m_config->define(QStringLiteral("Conexao/timeOutSegundos"), 5);
    }

    int lancamentosCom(const QString& historico)
    {
        const QString nome = QStringLiteral("contagem");
        int quantos = -1;
        {
            QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            banco.setDatabaseName(m_config->arquivo(QStringLiteral("servidor.db")));
            if (banco.open()) {
                QSqlQuery consulta(banco);
                consulta.prepare(QStringLiteral("SELECT COUNT(*) FROM lancamentos WHERE registro LIKE ?"));
                consulta.addBindValue(QStringLiteral("%|") + historico + QStringLiteral("|%"));
                if (consulta.exec() && consulta.next())
                    quantos = consulta.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase(nome);
        return quantos;
    }

private slots:
    void initTestCase()
    {
        m_config = std::make_unique<ConfiguracaoTeste>();
        m_config->define(QStringLiteral("Conexao/timeOutSegundos"), 5);

        QCOMPARE(ServidorReal::inicia(m_config->arquivo(QStringLiteral("servidor.db")), m_servidor), QString());

        m_rele = std::make_unique<Rele>(m_servidor->porta());
        m_conexao = std::make_unique<ConexaoServidor>();
        defineConexaoServidor(m_conexao.get());
        m_conexao->defineEndereco(QStringLiteral("127.0.0.1"), QString::number(m_rele->porta()));

        const std::optional<clsUsuario> aceito = ServidorReal::entra();
        QVERIFY(aceito);
        QCOMPARE(aceito->departamento.idDepartamento, 1);
        usuarioLogado = aceito;
        m_conexao->defineSessao(ServidorReal::usuario, ServidorReal::senha, aceito->departamento.idDepartamento);
    }

    void cleanupTestCase()
    {
        defineConexaoServidor(nullptr);
        m_conexao.reset();
        m_rele.reset();
        m_servidor.reset();
    }

    void saveUpdateSearchDelete()
    {
        Caixa::Gravador gravador;
        Janela j;
        QPointer<frmPrincipal>& janela = j.janela;

        // New entry.
        digita(j, QStringLiteral("Oferta do culto de domingo"), QStringLiteral("1234,5"));
        j.aciona("btnIncluir");
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Registro SALVO com sucesso"));
        const qint32 numero = j.caixa("txtNFicha")->text().toInt();
        QVERIFY(numero > 0);

        // Update it.
        j.caixa("txtNome")->setText(QStringLiteral("Oferta do culto de domingo à noite"));
        j.aciona("btnSalvar");
        QCOMPARE(gravador.mostradas.size(), 2);
        QCOMPARE(gravador.mostradas[1].texto, QStringLiteral("Registro ALTERADO com sucesso"));
        QCOMPARE(j.caixa("txtNFicha")->text(), QString());

        // The number check finds it.
        j.caixa("txtnficha2")->setText(QString::number(numero));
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
        QCOMPARE(j.caixa("txtNFicha")->text(), QString::number(numero));
        gravador.proximaResposta(Caixa::Resposta::Sim);
        j.aciona("btnExcluir");
        QCOMPARE(gravador.mostradas.size(), 5);
        QCOMPARE(gravador.mostradas[4].texto, QStringLiteral("Registro excluido com sucesso"));
        QCOMPARE(j.caixa("txtNFicha")->text(), QString());

        // Now the number is free.
        j.caixa("txtnficha2")->setText(QString::number(numero));
        janela->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCOMPARE(gravador.mostradas.size(), 6);
        QCOMPARE(gravador.mostradas[5].texto, QStringLiteral("Ficha Autorizada para Cadastro."));

        janela->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!janela);
    }

    // "Sair" with a save left unconfirmed: it is settled first; while it
    // cannot be, the user is asked and may stay.
    void sairComLancamentoPendente()
    {
        Caixa::Gravador gravador;
        Janela j;
        QPointer<frmPrincipal>& janela = j.janela;
        janela->show();
        m_config->define(QStringLiteral("Conexao/timeOutSegundos"), 1);

        const QString historico = QStringLiteral("Oferta pendente ao sair");
        digita(j, historico, QStringLiteral("12,34"));
        m_rele->perdeRespostaCom = "7|";
        j.aciona("btnIncluir");
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("Lançamento Não Confirmado"));
        QVERIFY(janela->comandos().temSalvamentoPendente());

        // Still no answer (to the search that looks for it first): asked,
        // and staying keeps the window and the save.
        m_rele->perdeRespostaCom = "13|";
        gravador.proximaResposta(Caixa::Resposta::Nao);
        j.aciona("btnSair");
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("Lançamento Não Confirmado"));
        QVERIFY(gravador.mostradas.last().texto.contains(historico));
        QVERIFY(janela->isVisible());
        QVERIFY(janela->comandos().temSalvamentoPendente());

        // Answered now: settled, and the window goes.
        m_config->define(QStringLiteral("Conexao/timeOutSegundos"), 5);
        const qsizetype antes = gravador.mostradas.size();
        j.aciona("btnSair");
        QCOMPARE(gravador.mostradas.size(), antes + 1);
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("SALVOU"));
        QVERIFY(!janela->isVisible());
        QVERIFY(!janela->comandos().temSalvamentoPendente());
        QCOMPARE(lancamentosCom(historico), 1);
        delete janela;
    }

    // An update or a delete whose reply was lost is settled before the
    // search window opens: the update is there, or sent again; the delete
    // is done. The user is told (the local copy then follows, as the
    // commands' own test shows).
    void pendenciaConferidaAntesDeLocalizar_data()
    {
        QTest::addColumn<QByteArray>("comando");
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QString>("naoConfirmada");
        QTest::addColumn<QString>("conferida");
        QTest::newRow("update") << QByteArray("btnSalvar") << QByteArray("7|") << u"Alteração Não Confirmada"_qs
                                << u"ALTERADO"_qs;
        QTest::newRow("delete") << QByteArray("btnExcluir") << QByteArray("11") << u"Exclusão Não Confirmada"_qs
                                << u"Excluiu"_qs;
    }
    void pendenciaConferidaAntesDeLocalizar()
    {
        QFETCH(QByteArray, comando);
        QFETCH(QByteArray, resposta);
        QFETCH(QString, naoConfirmada);
        QFETCH(QString, conferida);
        Caixa::Gravador gravador;
        Janela j;
        QPointer<frmPrincipal>& janela = j.janela;
        const QString historico =
            QStringLiteral("Oferta antes da busca, %1").arg(QLatin1String(QTest::currentDataTag()));
        const qint32 numero = salva(j, historico);
        QVERIFY(numero > 0);

        j.caixa("txtNome")->setText(historico + QStringLiteral(" alterada"));
        gravador.proximaResposta(Caixa::Resposta::Sim); // the delete's question
        semResposta(j, comando.constData(), resposta);
        QCOMPARE(gravador.mostradas.last().titulo, naoConfirmada);
        const bool exclusao = comando == "btnExcluir";
        if (exclusao)
            QCOMPARE(lancamentosCom(historico), 0); // done on the server; only the reply was lost

        QSignalSpy localizar(janela.data(), &frmPrincipal::localizarCadastroSolicitado);
        janela->defineComandoDisponivel(QStringLiteral("btnLocalizar"), true);
        j.aciona("btnLocalizar");
        QCOMPARE(localizar.size(), 1);
        QCOMPARE(gravador.mostradas.last().titulo, conferida);
        QVERIFY(gravador.mostradas.last().texto.contains(QString::number(numero)));
        QVERIFY(!janela->comandos().temAlteracaoPendente());
        QVERIFY(!janela->comandos().temExclusaoPendente());
        if (exclusao)
            QCOMPARE(j.caixa("txtNFicha")->text(), QString());
        delete janela;
    }

    // The program ends (a power cut) while a save is unconfirmed: the
    // editor of the next run settles it as it opens and shows its number.
    void lancamentoPendenteConferidoNaProximaExecucao()
    {
        Caixa::Gravador gravador;
        {
            Janela j;
            digita(j, QStringLiteral("Oferta antes da queda de energia"), QStringLiteral("20,00"));
            semResposta(j, "btnIncluir", "7|");
            QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("Lançamento Não Confirmado"));
            delete j.janela; // no "Sair": nothing is settled
        }
        QCOMPARE(lancamentosCom(QStringLiteral("Oferta antes da queda de energia")), 1);
        Janela j;
        QTRY_COMPARE(gravador.mostradas.last().titulo, QStringLiteral("SALVOU"));
        QVERIFY(gravador.mostradas.last().texto.contains(QStringLiteral("sem confirmação está salvo com o número")));
        QVERIFY(!j.janela->comandos().temSalvamentoPendente());
        QCOMPARE(lancamentosCom(QStringLiteral("Oferta antes da queda de energia")), 1);
        delete j.janela;
    }

    // An update without a reply that the server stored, then changed on
    // another computer: at the next contact it is not sent again, which
    // would undo the other change, and the user is told.
    void alteracaoPendenteNaoDesfazOutra()
    {
        Caixa::Gravador gravador;
        Janela j;
        const qint32 numero = salva(j, QStringLiteral("Oferta de dois computadores"));
        QVERIFY(numero > 0);

        j.caixa("txtNome")->setText(QStringLiteral("Oferta mudada aqui"));
        semResposta(j, "btnSalvar", "7|");
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("Alteração Não Confirmada"));
        QCOMPARE(lancamentosCom(QStringLiteral("Oferta mudada aqui")), 1);

        // The other computer's change, straight into the store.
        {
            QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
            banco.setDatabaseName(m_config->arquivo(QStringLiteral("servidor.db")));
            QVERIFY(banco.open());
            QSqlQuery q(banco);
            QVERIFY(q.prepare(QStringLiteral("UPDATE lancamentos SET registro = replace(registro, '|Oferta mudada "
                                             "aqui|', '|Oferta mudada no outro|') WHERE numero = ?")));
            q.addBindValue(numero);
            QVERIFY(q.exec());
            QCOMPARE(q.numRowsAffected(), 1);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outro"));

        j.janela->defineComandoDisponivel(QStringLiteral("btnLocalizar"), true);
        j.aciona("btnLocalizar");
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("Alteração Não Enviada"));
        QVERIFY(gravador.mostradas.last().texto.contains(QString::number(numero)));
        QCOMPARE(lancamentosCom(QStringLiteral("Oferta mudada no outro")), 1);
        QCOMPARE(lancamentosCom(QStringLiteral("Oferta mudada aqui")), 0);
        QVERIFY(!j.janela->comandos().temAlteracaoPendente());
        delete j.janela;
    }

    // A save without a reply settled by "Localizar Cadastro": the screen
    // shows the entry under its number, so "Incluir Novo" cannot store it
    // a second time.
    void lancamentoPendenteConferidoMostraONumero()
    {
        Caixa::Gravador gravador;
        Janela j;
        const QString historico = QStringLiteral("Oferta conferida pela busca");
        digita(j, historico, QStringLiteral("31,00"));
        semResposta(j, "btnIncluir", "7|");
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("Lançamento Não Confirmado"));

        j.janela->defineComandoDisponivel(QStringLiteral("btnLocalizar"), true);
        j.aciona("btnLocalizar");
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("SALVOU"));
        const QString numero = j.caixa("txtNFicha")->text();
        QVERIFY(numero.toInt() > 0);
        QVERIFY(gravador.mostradas.last().texto.contains(numero));

        j.aciona("btnIncluir");
        QCOMPARE(lancamentosCom(historico), 1);
        delete j.janela;
    }

    // Two entries typed alike, one after the other: two entries, not one
    // taken for a repeat of the other.
    void doisLancamentosIguaisSeguidos()
    {
        Caixa::Gravador gravador;
        const QDateTime inicio = QDateTime::currentDateTime();
        Relogio::fixa(inicio);
        Janela j;
        QPointer<frmPrincipal>& janela = j.janela;
        const QString historico = QStringLiteral("Dízimo igual");
        QList<qint32> numeros;
        for (int i = 0; i < 2; ++i) {
            Relogio::fixa(inicio.addSecs(60 * (i + 1)));
            janela->comandos().NovoLancamento();
            janela->AtualizaGUI();
            digita(j, historico, QStringLiteral("50,00"));
            janela->acaoBarra(QStringLiteral("btnIncluir"))->trigger();
            QCOMPARE(gravador.mostradas.size(), i + 1);
            QCOMPARE(gravador.mostradas.last().texto, QStringLiteral("Registro SALVO com sucesso"));
            numeros << j.caixa("txtNFicha")->text().toInt();
        }
        Relogio::fixa(QDateTime());
        QVERIFY(numeros[0] > 0 && numeros[1] > numeros[0]);
        QCOMPARE(lancamentosCom(historico), 2);

        janela->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!janela);
    }

    // The server stores a new entry and its reply is lost, or cut short by
    // the connection closing: the user is told the outcome is unknown;
    // "Incluir Novo" again (on a new connection, logged in again by itself)
    // finds the stored entry: one entry, its number on screen and in the
    // local copy.
    void respostaPerdidaDepoisDeGravar_data()
    {
        QTest::addColumn<bool>("cortada");
        QTest::addColumn<QString>("primeiraCaixa");
        QTest::newRow("lost") << false << QStringLiteral("Sem Resposta");
        QTest::newRow("cut by a close") << true << QStringLiteral("Erro no Socket");
    }
    void respostaPerdidaDepoisDeGravar()
    {
        QFETCH(bool, cortada);
        QFETCH(QString, primeiraCaixa);
        Caixa::Gravador gravador;
        Janela j;
        QPointer<frmPrincipal>& janela = j.janela;
        m_config->define(QStringLiteral("Conexao/timeOutSegundos"), 1);

        const QString historico = QStringLiteral("Oferta com resposta %1").arg(QLatin1String(QTest::currentDataTag()));
        digita(j, historico, QStringLiteral("75,00"));
        (cortada ? m_rele->cortaRespostaCom : m_rele->perdeRespostaCom) = "7|";
        j.aciona("btnIncluir");
        QCOMPARE(gravador.mostradas.size(), 2);
        QCOMPARE(gravador.mostradas[0].titulo, primeiraCaixa);
        QCOMPARE(gravador.mostradas[1].titulo, QStringLiteral("Lançamento Não Confirmado"));
        QCOMPARE(j.caixa("txtNFicha")->text(), QString());
        QTRY_COMPARE(lancamentosCom(historico), 1);

        j.aciona("btnIncluir");
        m_config->define(QStringLiteral("Conexao/timeOutSegundos"), 5);
        QCOMPARE(gravador.mostradas.size(), 3);
        QCOMPARE(gravador.mostradas[2].titulo, QStringLiteral("SALVOU"));
        const qint32 numero = j.caixa("txtNFicha")->text().toInt();
        QVERIFY(numero > 0);
        QCOMPARE(gravador.mostradas[2].texto,
                 QStringLiteral("O lançamento que ficou sem confirmação está salvo com o número %1.").arg(numero));
        QCOMPARE(lancamentosCom(historico), 1);
        QVERIFY(!janela->comandos().temSalvamentoPendente());

        janela->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!janela);
    }
};

QTEST_MAIN(tst_editor_servidor)
#include "tst_editor_servidor.moc"
