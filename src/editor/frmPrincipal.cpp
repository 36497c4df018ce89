#include "editor/frmPrincipal.h"

#include "connection/ConexaoServidor.h"
#include "editor/BuscaCongregacoesLocal.h"
#include "editor/CapturaLancamento.h"
#include "editor/CopiaLocalNoBanco.h"
#include "editor/FRMPLANOCONTASFISCAL.h"
#include "editor/FechamentoJanela.h"
#include "editor/FichaMembro.h"
#include "editor/IconesEditor.h"
#include "editor/ListaConsulta.h"
#include "editor/frmlocalizarigreja.h"
#include "localdb/BancoLocal.h"
#include "localdb/ConsultasReferencia.h"
#include "localdb/ModeloLancamentosRecentes.h"
#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "search/DestinoLancamento.h"
#include "search/frmLocalizar.h"
#include "shell/core/Relogio.h"
#include "shell/core/Sessao.h"
#include "shell/modGlobais.h"
#include "shell/windows/Twips.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace
{

// The window's style sheet, kept as a resource of its own.
QString estiloDaJanela()
{
    QFile arquivo(QStringLiteral(":/editor/frmPrincipal.qss"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(arquivo.readAll());
}

// Commands that only ask other windows to act, and "Contas" (without a local
// database); disabled until answered.
const char* const comandosExternos[] = {"btnLocalizar", "Relatorio", "btnRelatorio", "Command3", "mnuTotais"};

} // namespace

frmPrincipal::frmPrincipal(BancoLocal* banco, const QString& motivoSemBanco, QWidget* parent)
    : QMainWindow(parent), m_canal(&m_timerTimeOut), m_comandos(&m_canal)
{
    // The resources of a static library are not registered on their own.
    Q_INIT_RESOURCE(editor);
    setObjectName(QStringLiteral("frmPrincipal"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Lançamento dos Livros de Congregação  - VERSÃO SETORIAL"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(8.25);
    setFont(fonte);
    setStyleSheet(estiloDaJanela());

    m_timerTimeOut.setObjectName(QStringLiteral("timerTimeOut"));
    m_timerTimeOut.setInterval(10000);
    m_timerTimeOut.setSingleShot(true);

    for (const char* chave : comandosExternos)
        m_disponivel.insert(QString::fromLatin1(chave), false);

    m_acoes = montaBarra(this);
    ligaBarra();
    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("centro"));
    auto* layout = new QVBoxLayout(centro);
    layout->setContentsMargins(8, 6, 8, 4);
    layout->setSpacing(6);
    QWidget* ficha = montaFicha(this);
    layout->addWidget(ficha);
    layout->addWidget(montaRecentes(this), 1);
    ligaFicha(ficha);
    setCentralWidget(centro);

    m_painelUsuario = new QLabel(this);
    m_painelUsuario->setObjectName(QStringLiteral("painelUsuario"));
    statusBar()->addWidget(m_painelUsuario, 1);
    statusBar()->setSizeGripEnabled(false);

    setFixedSize(Twips::pixels(12180), Twips::pixels(9555));

    if (banco)
        ligaBancoLocal(*banco);
    else
        desligaBancoLocal(motivoSemBanco);
    tornaPadrao(false);
    // "Alterar Cadastro" looks the account up first; its fields are already
    // read and are shown when the command ends.
    m_comandos.defineConsultaConta([this] { aplicaEfeito(m_consultas.ConsultaConta(m_comandos.campos(), false)); });

    if (ConexaoServidor* conexao = conexaoServidor())
        connect(conexao, &ConexaoServidor::ocupadoMudou, this, &frmPrincipal::atualizaHabilitacao);

    RegistraJanela(this);
    m_comandos.AtualizaGUI();
    FichaMembro::MarcaAutoria(m_comandos.campos(), usuarioLogado, Relogio::agora());
    mostraCampos();
    atualizaHabilitacao();
    // What an earlier run left unconfirmed (it ended before its next contact
    // with the server) is settled as soon as the window shows.
    if (!m_comandos.AssumeGuardadas(m_guardadas)) {
        if (usuarioLogado)
            QTimer::singleShot(0, this, [this] { m_comandos.AvisaOutraCopia(); });
        return;
    }
    if (m_comandos.RetomaPendencias())
        QTimer::singleShot(0, this, [this] { executa(&ComandosLancamento::ConferePendencias); });
}

frmPrincipal::~frmPrincipal()
{
    // The congregation box, losing the focus as it goes, must not call back
    // into a window already half gone.
    txtIGREJA->lineEdit()->disconnect(this);
    // The browser reads through this window's lookups.
    delete m_plano;
}

void frmPrincipal::ligaBancoLocal(BancoLocal& banco)
{
    m_buscaPadrao = std::make_unique<BuscaCongregacoesLocal>(banco);
    m_busca = m_buscaPadrao.get();
    m_referencia = std::make_unique<ConsultasReferencia>(banco);
    m_consultas.defineReferencia(m_referencia.get());
    m_modelo = std::make_unique<ModeloLancamentosRecentes>(banco);
    m_copiaLocal = std::make_unique<CopiaLocalNoBanco>(banco, m_modelo.get());
    m_comandos.defineCopiaLocal(m_copiaLocal.get());
    m_disponivel.insert(QStringLiteral("Command3"), true);

    txtconta->defineFonte([this] { return m_consultas.itensConta(); });
    txtdescricao2->defineFonte([this] { return m_consultas.itensDescricao(); });
    txtIGREJA->defineFonte([this] { return m_consultas.itensCongregacao(); });

    QAbstractItemModel* colunas = m_grade->model();
    m_grade->setModel(m_modelo.get());
    delete colunas;
    m_grade->setColumnWidth(0, 55);
    m_grade->setColumnWidth(1, 82);
    m_grade->setColumnWidth(2, 65);
    m_grade->setColumnWidth(3, 220);
    // Any amount the editor takes shows whole, not cut to "R$ ...".
    const int valor = m_grade->fontMetrics().horizontalAdvance(QStringLiteral("R$ ") +
                                                               BrFormat::formatAmount(CapturaLancamento::maiorValor)) +
                      16;
    m_grade->setColumnWidth(4, valor);
    m_grade->setColumnWidth(5, valor);
    m_grade->setColumnWidth(6, 200);
    m_grade->setColumnWidth(8, 180);
    AtualizaListaRecentes();
}

void frmPrincipal::desligaBancoLocal(const QString& motivo)
{
    m_motivoSemBanco = motivo;
    QString frase = motivo.trimmed();
    if (!frase.endsWith(u'.'))
        frase += u'.';
    lblBancoLocal->setText(
        QStringLiteral(
            "Banco de dados local indisponível: %1 Os lançamentos continuam sendo gravados no servidor; "
            "as listas de contas e igrejas, o plano de contas, a cópia local e esta lista ficam indisponíveis.")
            .arg(frase));
    lblBancoLocal->setVisible(true);
}

void frmPrincipal::AtualizaListaRecentes()
{
    if (!m_modelo)
        return;
    try {
        m_modelo->atualiza();
    } catch (const ErroAplicacao& erro) {
        lblBancoLocal->setText(QStringLiteral("A lista de lançamentos recentes não pôde ser lida: ") +
                               erro.description());
        lblBancoLocal->setVisible(true);
        return;
    }
    lblBancoLocal->setVisible(!m_motivoSemBanco.isEmpty());
}

void frmPrincipal::ligaBarra()
{
    connect(acaoBarra(QStringLiteral("btnlimpa")), &QAction::triggered, this,
            [this] { executa(&ComandosLancamento::LimpaCadastro); });
    connect(acaoBarra(QStringLiteral("btnIncluir")), &QAction::triggered, this,
            [this] { executa(&ComandosLancamento::IncluiLancamento); });
    connect(acaoBarra(QStringLiteral("btnIncluir2")), &QAction::triggered, this,
            [this] { executa(&ComandosLancamento::IncluiCadastro); });
    connect(acaoBarra(QStringLiteral("btnSalvar")), &QAction::triggered, this,
            [this] { executa(&ComandosLancamento::AlteraCadastro); });
    // A search must find what a save or an update left unconfirmed stored.
    connect(acaoBarra(QStringLiteral("btnLocalizar")), &QAction::triggered, this, [this] {
        if (ocupado())
            return;
        // Run as a command, so that an entry it settles shows its number.
        const QPointer<frmPrincipal> vivo(this);
        executa(&ComandosLancamento::ConferePendencias);
        if (vivo)
            emit localizarCadastroSolicitado();
    });
    connect(acaoBarra(QStringLiteral("btnExcluir")), &QAction::triggered, this,
            [this] { executa(&ComandosLancamento::ConfirmaExclusao); });
    connect(acaoBarra(QStringLiteral("Relatorio")), &QAction::triggered, this, &frmPrincipal::relatorioSolicitado);
    connect(acaoBarra(QStringLiteral("btnLocalizarcong")), &QAction::triggered, this, &frmPrincipal::LocalizarIgrejas);
    // Leaving the editor first settles a save left unconfirmed.
    for (const auto& [chave, sai] :
         {std::pair{"btnRelatorio", &frmPrincipal::AbreRenovacaoCarteira},
          std::pair{"btnLogoff", &frmPrincipal::EfetuaLogoff}, std::pair{"btnSair", &frmPrincipal::fechaPorComando}}) {
        connect(acaoBarra(QString::fromLatin1(chave)), &QAction::triggered, this, [this, sai = sai] {
            if (podeSair())
                (this->*sai)();
        });
    }
    connect(acaoBarra(QStringLiteral("mnuTotais")), &QAction::triggered, this, &frmPrincipal::totaisSolicitados);
}

void frmPrincipal::ligaFicha(QWidget* ficha)
{
    connect(Command3, &QPushButton::clicked, this, &frmPrincipal::AbrePlanoContas);
    connect(Command6, &QPushButton::clicked, this, [this] {
        if (ocupado())
            return;
        leCampos();
        const auto efeito = m_consultas.ConsultaConta(m_comandos.campos(), true);
        mostraCampos();
        aplicaEfeito(efeito);
    });
    // Enter in a completion list never reaches its box.
    for (ListaConsulta* lista : {txtconta, txtIGREJA})
        lista->completer()->popup()->installEventFilter(this);
    connect(Command2, &QPushButton::clicked, this, [this] { aplicaFoco(QStringLiteral("txtIGREJA")); });
    for (ListaConsulta* escolha : {txtconta, txtdescricao2, txtIGREJA})
        connect(escolha, &QComboBox::activated, this, [this, escolha] { consultaLista(escolha); });
    // A typed congregation name counts as chosen when the box is left.
    connect(txtIGREJA->lineEdit(), &QLineEdit::editingFinished, this, &frmPrincipal::consultaIgrejaDigitada);
    // So does a typed account code, not to save an entry under an account
    // whose description was never looked up.
    connect(txtconta->lineEdit(), &QLineEdit::editingFinished, this, &frmPrincipal::consultaContaDigitada);
    connect(Command7, &QToolButton::clicked, this, [this] { executa(&ComandosLancamento::NovoLancamento); });
    connect(btnLimparFormulario, &QPushButton::clicked, this, [this] { executa(&ComandosLancamento::LimpaCadastro); });
    connect(Command1, &QPushButton::clicked, this, [this] { executa(&ComandosLancamento::VerificaNumero); });
    // A number's error speaks of the text that was there: it goes once the
    // text changes.
    connect(txtNFicha, &QLineEdit::textEdited, this, [this] {
        m_comandos.campos().lblNFichaErro.clear();
        lblNFichaErro->clear();
    });
    connect(txtnficha2, &QLineEdit::textEdited, this, [this] {
        m_comandos.campos().lblNFicha2Erro.clear();
        lblNFicha2Erro->clear();
    });
    connect(m_grade, &QTableView::doubleClicked, this, &frmPrincipal::DBGrid1_DblClick);

    // Enter runs the default button from any box of the card; the account
    // code makes the account lookup the default; the value boxes check the
    // congregation's sector; entering the history formats the values.
    for (QWidget* campo : ficha->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(campo) || qobject_cast<QComboBox*>(campo))
            campo->installEventFilter(this);
    }
}

QAction* frmPrincipal::acaoBarra(const QString& chave) const
{
    for (QAction* acao : m_acoes) {
        if (acao->objectName() == chave)
            return acao;
    }
    return nullptr;
}

void frmPrincipal::defineComandoDisponivel(const QString& chave, bool disponivel)
{
    m_disponivel.insert(chave, disponivel);
    atualizaHabilitacao();
}

void frmPrincipal::atualizaHabilitacao()
{
    const bool espera = ocupado();
    for (QAction* acao : std::as_const(m_acoes))
        acao->setEnabled(!espera && m_disponivel.value(acao->objectName(), true));
    Command3->setEnabled(!espera && m_disponivel.value(QStringLiteral("Command3")));
    for (QWidget* botao :
         {static_cast<QWidget*>(Command7), static_cast<QWidget*>(btnLimparFormulario), static_cast<QWidget*>(Command1)})
        botao->setEnabled(!espera);
}

bool frmPrincipal::ocupado() const
{
    const ConexaoServidor* conexao = conexaoServidor();
    return m_emComando || (conexao && conexao->requisicaoEmAndamento());
}

// The text boxes and the field each one shows, for both directions.
void frmPrincipal::leCampos()
{
    leFicha(m_comandos.campos());
}

void frmPrincipal::ConsultaConta()
{
    if (ocupado())
        return;
    leCampos();
    const auto efeito = m_consultas.ConsultaConta(m_comandos.campos(), false);
    mostraCampos();
    aplicaEfeito(efeito);
}

void frmPrincipal::consultaLista(ListaConsulta* lista)
{
    if (ocupado())
        return;
    leCampos();
    CamposLancamento& c = m_comandos.campos();
    if (lista == txtconta) {
        const bool porEnter = std::exchange(m_enterNaLista, nullptr) == txtconta;
        if (!porEnter && m_consultas.ContaJaAplicada(c))
            return;
        auto efeito = m_consultas.ConsultaConta(c, porEnter);
        mostraCampos();
        // The completion list is still closing and would take the focus
        // back: move it once that is done.
        const QString foco = std::exchange(efeito.foco, QString());
        aplicaEfeito(efeito);
        if (!foco.isEmpty())
            QMetaObject::invokeMethod(
                this, [this, foco] { aplicaFoco(foco); }, Qt::QueuedConnection);
    } else if (lista == txtdescricao2) {
        if (m_consultas.ContaJaAplicada(c))
            return;
        const auto efeito = m_consultas.ConsultaContaPorDescricao(c);
        mostraCampos();
        aplicaEfeito(efeito);
    } else {
        m_consultas.ConsultaCongregacao(c);
        mostraCampos();
        // Enter in the completion list goes on to the history, as Enter in the box does.
        if (std::exchange(m_enterNaLista, nullptr) == txtIGREJA)
            QMetaObject::invokeMethod(
                this, [this] { aplicaFoco(QStringLiteral("txtNome")); }, Qt::QueuedConnection);
    }
}

void frmPrincipal::consultaIgrejaDigitada()
{
    if (ocupado())
        return;
    leCampos();
    m_consultas.ConsultaCongregacaoDigitada(m_comandos.campos());
    mostraCampos();
}

void frmPrincipal::consultaContaDigitada()
{
    // Enter in the completion list on the code the box already held: the
    // box reports no choice, but Enter asks for the lookup and moves on.
    if (m_enterNaLista == txtconta) {
        consultaLista(txtconta);
        return;
    }
    if (ocupado())
        return;
    leCampos();
    const ConsultasLancamento::Efeito efeito = m_consultas.ConsultaContaDigitada(m_comandos.campos());
    mostraCampos();
    aplicaEfeito(efeito);
}

void frmPrincipal::aplicaEfeito(const ConsultasLancamento::Efeito& efeito)
{
    using CaixaValor = ConsultasLancamento::CaixaValor;
    if (efeito.mostraHistorico) {
        txtNome->setVisible(true);
        Label15->setVisible(true);
    }
    if (efeito.caixaValor != CaixaValor::Mantem) {
        txtn->setVisible(efeito.caixaValor == CaixaValor::Entrada);
        txtbairro->setVisible(efeito.caixaValor == CaixaValor::Saida);
        lblEntrada->setVisible(txtn->isVisibleTo(txtn->parentWidget()));
        lblSaida->setVisible(txtbairro->isVisibleTo(txtbairro->parentWidget()));
    }
    if (efeito.padraoCommand2)
        tornaPadrao(true);
    aplicaFoco(efeito.foco);
}

void frmPrincipal::tornaPadrao(bool command2)
{
    m_padraoCommand2 = command2;
    Command2->setDefault(command2);
    Command6->setDefault(!command2);
}

void frmPrincipal::executaPadrao()
{
    (m_padraoCommand2 ? Command2 : Command6)->click();
}

void frmPrincipal::VerificaSetor()
{
    if (ocupado())
        return;
    leCampos();
    if (!ConsultasLancamento::VerificaSetor(m_comandos.campos()))
        aplicaFoco(QStringLiteral("txtIGREJA"));
}

void frmPrincipal::AbrePlanoContas()
{
    if (!m_referencia)
        return;
    if (m_plano) {
        m_plano->raise();
        m_plano->activateWindow();
        return;
    }
    m_plano = new FRMPLANOCONTASFISCAL(*m_referencia, this);
    connect(m_plano, &FRMPLANOCONTASFISCAL::contaEscolhida, this, &frmPrincipal::contaDoPlano);
    m_plano->show();
}

void frmPrincipal::contaDoPlano(const ContaPlano& conta)
{
    // The browser has closed already: a choice made while a request waits
    // for the server is applied when the wait is over, not lost.
    if (ocupado()) {
        QTimer::singleShot(std::chrono::milliseconds(50), this, [this, conta] { contaDoPlano(conta); });
        return;
    }
    leCampos();
    const auto efeito = ConsultasLancamento::AplicaContaDoPlano(m_comandos.campos(), conta);
    mostraCampos();
    aplicaEfeito(efeito);
}

void frmPrincipal::DBGrid1_DblClick(const QModelIndex& indice)
{
    if (!m_modelo || !indice.isValid() || ocupado())
        return;
    const qint32 numero = m_modelo->numeroFicha(indice.row());
    if (numero <= 0)
        return;
    // Only the dialog gets the row's number: the number box keeps showing
    // the loaded entry's until the dialog loads another one.
    AbreLocalizarPorNumero(QString::number(numero));
}

void frmPrincipal::AbreLocalizarPorNumero(const QString& numeroFicha)
{
    const QPointer<frmPrincipal> vivo(this);
    DestinoLancamento destino = DestinoLancamento::daJanela(this, [vivo] {
        if (vivo)
            vivo->ConsultaConta();
    });
    destino.naoEncontrado = [vivo](qint32 numero) {
        if (vivo)
            vivo->m_comandos.OfereceRetirarCopia(numero);
    };
    frmLocalizar::abre(destino, this, numeroFicha);
}

void frmPrincipal::mostraCampos()
{
    mostraFicha(m_comandos.campos());
    m_painelUsuario->setText(m_comandos.campos().painelUsuario);
}

void frmPrincipal::AtualizaGUI()
{
    leCampos();
    m_comandos.AtualizaGUI();
    mostraCampos();
    // A loaded entry shows its amount whatever account came before it.
    if (m_comandos.caixasetores().numeroFicha > 0) {
        ConsultasLancamento::Efeito efeito;
        efeito.caixaValor = ConsultasLancamento::caixaDoLancamento(m_comandos.campos());
        aplicaEfeito(efeito);
    }
}

void frmPrincipal::AtualizaGUI2()
{
    leCampos();
    m_comandos.AtualizaGUI2();
    mostraCampos();
}

void frmPrincipal::AtualizaGUI3()
{
    leCampos();
    m_comandos.AtualizaGUI3();
    mostraCampos();
}

void frmPrincipal::executa(void (ComandosLancamento::*comando)())
{
    if (m_emComando)
        return; // a command is waiting for the server: refuse the second one
    const ConexaoServidor* conexao = conexaoServidor();
    if (conexao && conexao->requisicaoEmAndamento())
        return;
    QPointer<frmPrincipal> vivo(this);
    m_emComando = true;
    atualizaHabilitacao();
    leCampos();
    (m_comandos.*comando)();
    if (!vivo)
        return;
    m_emComando = false;
    mostraCampos();
    atualizaHabilitacao();
    aplicaFoco(m_comandos.tomaFoco());
}

void frmPrincipal::aplicaFoco(const QString& nomeControle)
{
    if (nomeControle.isEmpty())
        return;
    if (auto* controle = findChild<QWidget*>(nomeControle)) {
        controle->setFocus(Qt::OtherFocusReason);
        if (auto* caixa = qobject_cast<QLineEdit*>(controle))
            caixa->selectAll();
    }
}

bool frmPrincipal::eventFilter(QObject* alvo, QEvent* evento)
{
    for (ListaConsulta* lista : {txtconta, txtIGREJA}) {
        if (alvo != lista->completer()->popup())
            continue;
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            m_enterNaLista = (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) ? lista : nullptr;
        }
        return QMainWindow::eventFilter(alvo, evento);
    }
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) &&
            (static_cast<QKeyEvent*>(evento)->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Enter in the congregation box takes the typed name as chosen.
            if (alvo == txtIGREJA || alvo == txtIGREJA->lineEdit()) {
                consultaIgrejaDigitada();
                aplicaFoco(QStringLiteral("txtNome"));
            } else
                executaPadrao();
            return true;
        }
    }
    if (evento->type() == QEvent::FocusIn) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        // Coming back from a box or a popup is not entering the field.
        const bool entrou = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
        if (alvo == txtconta || alvo == txtconta->lineEdit())
            tornaPadrao(false);
        if (entrou && (alvo == txtn || alvo == txtbairro))
            QMetaObject::invokeMethod(this, &frmPrincipal::VerificaSetor, Qt::QueuedConnection);
    }
    // Entering the history shows both values in the money format.
    if (alvo == txtNome && evento->type() == QEvent::FocusIn) {
        txtn->setText(CapturaLancamento::FormataValor(txtn->text()));
        txtbairro->setText(CapturaLancamento::FormataValor(txtbairro->text()));
    }
    return QMainWindow::eventFilter(alvo, evento);
}

void frmPrincipal::LocalizarIgrejas()
{
    if (!m_busca) {
        MostraErroAplicacao(ErroAplicacao(QStringLiteral("LocalizarIgrejas"),
                                          QStringLiteral("Banco de dados local indisponível: ") + m_motivoSemBanco));
        return;
    }
    frmlocalizarigreja dialogo(m_busca, this);
    if (dialogo.exec() != QDialog::Accepted || !dialogo.escolhida())
        return;
    const Congregacao congregacao = *dialogo.escolhida();
    leCampos();
    FichaMembro::AplicaCongregacao(m_comandos.campos(), congregacao);
    mostraCampos();
    aplicaFoco(QStringLiteral("txtNome"));
}

void frmPrincipal::fechaPorComando()
{
    m_fechandoPorComando = true;
    close();
}

void frmPrincipal::EfetuaLogoff()
{
    usuarioLogado.reset();
    emit logoffEfetuado();
    FechamentoJanela::EncerraConexao();
    fechaPorComando();
}

void frmPrincipal::AbreRenovacaoCarteira()
{
    fechaPorComando();
    emit renovarCarteiraSolicitada();
}

bool frmPrincipal::podeSair()
{
    return !ocupado() && m_comandos.PodeSair();
}

void frmPrincipal::closeEvent(QCloseEvent* evento)
{
    const bool peloUsuario = evento->spontaneous() && !m_fechandoPorComando;
    if (peloUsuario && !AplicacaoEncerrando() && !podeSair()) {
        evento->ignore();
        return;
    }
    // A close the user did not start (a command, the program) asks nothing.
    if (!FechamentoJanela::Fecha(evento, ocupado(), m_fechandoPorComando || !evento->spontaneous()))
        m_fechandoPorComando = false;
}

void frmPrincipal::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    if (m_centralizada)
        return;
    m_centralizada = true;
    CentraJanela(this);
}
