#include "editor/frmPrincipal.h"

#include "localdb/BancoLocal.h"
#include "editor/BuscaCongregacoesLocal.h"
#include "shell/core/CaixaMensagem.h"
#include "editor/CapturaLancamento.h"
#include "connection/ConexaoServidor.h"
#include "localdb/ConsultasReferencia.h"
#include "editor/CopiaLocalNoBanco.h"
#include "search/DestinoLancamento.h"
#include "protocol/ErroAplicacao.h"
#include "editor/FRMPLANOCONTASFISCAL.h"
#include "editor/IconesEditor.h"
#include "editor/ListaConsulta.h"
#include "localdb/ModeloLancamentosRecentes.h"
#include "shell/core/Relogio.h"
#include "shell/core/Sessao.h"
#include "search/frmLocalizar.h"
#include "editor/frmlocalizarigreja.h"
#include "shell/modGlobais.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sizes of the original form, in twips (15 to a pixel).
constexpr int twips(int t)
{
    return t / 15;
}

// What the window shows of its record: widget, field.

struct BotaoBarra {
    const char* chave;
    QString texto;
    QString rotulo; // as drawn under the picture, broken into two lines
};

const BotaoBarra botoesBarra[] = {
    {"btnlimpa", QStringLiteral("limpar Cadastro"), QStringLiteral("limpar\nCadastro")},
    {"btnIncluir", QStringLiteral("Incluir Novo"), QStringLiteral("Incluir\nNovo")},
    {"btnIncluir2", QStringLiteral("Incluir Cadastro"), QStringLiteral("Incluir\nCadastro")},
    {"btnSalvar", QStringLiteral("Alterar Cadastro"), QStringLiteral("Alterar\nCadastro")},
    {"btnLocalizar", QStringLiteral("Localizar Cadastro"), QStringLiteral("Localizar\nCadastro")},
    {"btnExcluir", QStringLiteral("Excluir Cadastro"), QStringLiteral("Excluir\nCadastro")},
    {"Relatorio", QStringLiteral("Relatorio"), QStringLiteral("Relatorio\n")},
    {"btnLocalizarcong", QStringLiteral("Localizar Igrejas"), QStringLiteral("Localizar\nIgrejas")},
    {"btnRelatorio", QStringLiteral("Renovar Carteira"), QStringLiteral("Renovar\nCarteira")},
    {"btnLogoff", QStringLiteral("Logoff"), QStringLiteral("Logoff\n")},
    {"btnSair", QStringLiteral("Sair"), QStringLiteral("Sair\n")},
};

// Commands that only ask other windows to act, and "Contas" (without a local
// database); disabled until answered.
const char* const comandosExternos[] = {"btnLocalizar", "Relatorio", "btnRelatorio", "Command3", "mnuTotais"};

const QString estilo = QStringLiteral(R"(
QMainWindow, QWidget#centro, QFrame#ficha { background: white; }
QFrame#ficha { border: 1px solid rgb(0, 96, 96); border-radius: 4px; }
QLabel { color: rgb(0, 48, 48); }
QLineEdit[entrada="true"], QComboBox[entrada="true"] {
    background: rgb(0, 64, 64); color: yellow; border: 1px solid rgb(0, 40, 40);
    border-radius: 2px; padding: 1px 3px; selection-background-color: yellow; selection-color: rgb(0, 64, 64);
}
QLineEdit[entrada="true"]:focus, QComboBox[entrada="true"]:focus { border: 1px solid rgb(255, 200, 0); }
QComboBox[entrada="true"]::drop-down { border-left: 1px solid rgb(0, 96, 96); width: 16px; background: rgb(0, 88, 88); }
QComboBox[entrada="true"]::down-arrow { image: url(:/editor/seta.png); width: 9px; height: 6px; }
QComboBox[entrada="true"] QAbstractItemView { background: rgb(0, 64, 64); color: yellow;
    selection-background-color: yellow; selection-color: rgb(0, 64, 64); }
QLineEdit[cabecalho="true"] { border: none; background: white; color: rgb(0, 0, 128); font-weight: bold; }
QLineEdit#txtNFicha { border: none; border-bottom: 1px solid rgb(0, 96, 96); background: white;
    color: rgb(0, 0, 128); font-weight: bold; }
QLabel[destaque="true"] { color: rgb(0, 0, 128); font-weight: bold; }
QLabel[erro="true"] { color: rgb(200, 0, 0); }
QLabel#lblBancoLocal { color: rgb(160, 0, 0); background: rgb(255, 244, 230); border: 1px solid rgb(220, 160, 120);
    padding: 3px; }
QTableView#DBGrid1 { gridline-color: rgb(200, 216, 216); selection-background-color: rgb(0, 64, 64);
    selection-color: yellow; alternate-background-color: rgb(240, 248, 248); }
QHeaderView::section { background: rgb(236, 244, 244); color: rgb(0, 48, 48); border: none;
    border-right: 1px solid rgb(200, 216, 216); border-bottom: 1px solid rgb(0, 96, 96); padding: 2px 4px; }
QToolBar { background: rgb(236, 244, 244); border-bottom: 1px solid rgb(0, 96, 96); spacing: 0px; }
QToolButton { color: rgb(0, 48, 48); padding: 2px 1px; }
QToolButton:disabled { color: rgb(150, 160, 160); }
QToolButton#Command7 { background: rgb(236, 244, 244); border: 1px solid rgb(0, 96, 96); border-radius: 4px;
    color: rgb(0, 64, 64); font-weight: bold; }
QToolButton#Command7:hover { background: rgb(210, 232, 232); }
QGroupBox { color: rgb(0, 64, 64); font-weight: bold; }
QStatusBar { background: rgb(236, 244, 244); border-top: 1px solid rgb(0, 96, 96); }
)");

QLabel* rotulo(const QString& texto, QWidget* pai)
{
    auto* label = new QLabel(texto, pai);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* entrada(const char* nome, QWidget* pai, int largura = 0)
{
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->setProperty("entrada", true);
    if (largura > 0)
        campo->setFixedWidth(largura);
    return campo;
}

QLineEdit* cabecalho(const char* nome, QWidget* pai, int largura)
{
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->setProperty("cabecalho", true);
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::NoFocus);
    campo->setAlignment(Qt::AlignCenter);
    campo->setFixedWidth(largura);
    return campo;
}

ListaConsulta* lista(const char* nome, QWidget* pai, int largura)
{
    auto* combo = new ListaConsulta(pai);
    combo->setObjectName(QString::fromLatin1(nome));
    combo->setProperty("entrada", true);
    combo->setFixedWidth(largura);
    return combo;
}

// A hidden button that only exists to be the default (Enter) button.
QPushButton* botaoOculto(const char* nome, QWidget* pai)
{
    auto* botao = new QPushButton(pai);
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setAutoDefault(false);
    botao->setVisible(false);
    return botao;
}

// A value box keeps its place while the account type hides it, so the
// other one does not slide under the wrong label.
void guardaLugar(QWidget* campo)
{
    QSizePolicy politica = campo->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    campo->setSizePolicy(politica);
}

QLabel* erro(const char* nome, QWidget* pai)
{
    auto* label = new QLabel(pai);
    label->setObjectName(QString::fromLatin1(nome));
    label->setProperty("erro", true);
    MarcaLabelDeErro(label);
    return label;
}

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
    setStyleSheet(estilo);

    m_timerTimeOut.setObjectName(QStringLiteral("timerTimeOut"));
    m_timerTimeOut.setInterval(10000);
    m_timerTimeOut.setSingleShot(true);

    for (const char* chave : comandosExternos)
        m_disponivel.insert(QString::fromLatin1(chave), false);

    montaBarra();
    montaMenu();
    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("centro"));
    auto* layout = new QVBoxLayout(centro);
    layout->setContentsMargins(8, 6, 8, 4);
    layout->setSpacing(6);
    layout->addWidget(montaFicha());
    layout->addWidget(montaRecentes(), 1);
    setCentralWidget(centro);

    m_painelUsuario = new QLabel(this);
    m_painelUsuario->setObjectName(QStringLiteral("painelUsuario"));
    statusBar()->addWidget(m_painelUsuario, 1);
    statusBar()->setSizeGripEnabled(false);

    setFixedSize(twips(12180), twips(9555));

    if (banco)
        ligaBancoLocal(*banco);
    else
        desligaBancoLocal(motivoSemBanco);
    tornaPadrao(false);
    // "Alterar Cadastro" looks the account up first; its fields are already
    // read and are shown when the command ends.
    m_comandos.defineConsultaConta(
        [this] { aplicaEfeito(m_consultas.ConsultaConta(m_comandos.campos(), false)); });

    if (ConexaoServidor* conexao = conexaoServidor())
        connect(conexao, &ConexaoServidor::ocupadoMudou, this, &frmPrincipal::atualizaHabilitacao);

    RegistraJanela(this);
    m_comandos.AtualizaGUI();
    m_comandos.campos().txtusuario =
        QStringLiteral("Usuario OnLine: ") + (usuarioLogado ? usuarioLogado->usuario : QString());
    m_comandos.campos().txtdatausuario = Relogio::agora();
    mostraCampos();
    atualizaHabilitacao();
}

frmPrincipal::~frmPrincipal()
{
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
    m_grade->setColumnWidth(4, 90);
    m_grade->setColumnWidth(5, 90);
    m_grade->setColumnWidth(6, 200);
    m_grade->setColumnWidth(8, 180);
    AtualizaListaRecentes();
}

void frmPrincipal::desligaBancoLocal(const QString& motivo)
{
    m_motivoSemBanco = motivo;
    lblBancoLocal->setText(
        QStringLiteral("Banco de dados local indisponível: %1 Os lançamentos continuam sendo gravados no servidor; "
                       "as listas de contas e igrejas, o plano de contas, a cópia local e esta lista ficam desligados.")
            .arg(motivo));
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

void frmPrincipal::montaBarra()
{
    auto* barra = addToolBar(QStringLiteral("Comandos"));
    barra->setObjectName(QStringLiteral("Toolbar1"));
    barra->setMovable(false);
    barra->setFloatable(false);
    barra->setContextMenuPolicy(Qt::PreventContextMenu);
    barra->setIconSize(QSize(32, 32));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const BotaoBarra& b : botoesBarra) {
        const QString chave = QString::fromLatin1(b.chave);
        QAction* acao = barra->addAction(IconesEditor::icone(chave), b.texto);
        acao->setObjectName(chave);
        acao->setIconText(b.rotulo);
        acao->setToolTip(b.texto);
        if (QWidget* botao = barra->widgetForAction(acao)) {
            botao->setObjectName(chave);
            botao->setFixedWidth(twips(12180) / 11 - 2);
        }
        m_acoes.append(acao);
    }
    connect(acaoBarra(QStringLiteral("btnlimpa")), &QAction::triggered, this,
            [this] { executa(&ComandosLancamento::LimpaCadastro); });
    connect(acaoBarra(QStringLiteral("btnIncluir")), &QAction::triggered, this,
            [this] { executa(&ComandosLancamento::IncluiLancamento); });
    connect(acaoBarra(QStringLiteral("btnIncluir2")), &QAction::triggered, this,
            [this] { executa(&ComandosLancamento::IncluiCadastro); });
    connect(acaoBarra(QStringLiteral("btnSalvar")), &QAction::triggered, this,
            [this] { executa(&ComandosLancamento::AlteraCadastro); });
    connect(acaoBarra(QStringLiteral("btnLocalizar")), &QAction::triggered, this,
            &frmPrincipal::localizarCadastroSolicitado);
    connect(acaoBarra(QStringLiteral("btnExcluir")), &QAction::triggered, this,
            [this] { executa(&ComandosLancamento::ConfirmaExclusao); });
    connect(acaoBarra(QStringLiteral("Relatorio")), &QAction::triggered, this, &frmPrincipal::relatorioSolicitado);
    connect(acaoBarra(QStringLiteral("btnLocalizarcong")), &QAction::triggered, this,
            &frmPrincipal::LocalizarIgrejas);
    connect(acaoBarra(QStringLiteral("btnRelatorio")), &QAction::triggered, this,
            &frmPrincipal::AbreRenovacaoCarteira);
    connect(acaoBarra(QStringLiteral("btnLogoff")), &QAction::triggered, this, &frmPrincipal::EfetuaLogoff);
    connect(acaoBarra(QStringLiteral("btnSair")), &QAction::triggered, this, &frmPrincipal::fechaPorComando);
}

// The toolbar keeps its eleven commands; the totals report lives in a menu.
void frmPrincipal::montaMenu()
{
    QMenu* relatorios = menuBar()->addMenu(QStringLiteral("&Relatórios"));
    relatorios->setObjectName(QStringLiteral("mnuRelatorios"));
    QAction* totais = relatorios->addAction(QStringLiteral("&Totais por Período..."));
    totais->setObjectName(QStringLiteral("mnuTotais"));
    totais->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    m_acoes.append(totais);
    connect(totais, &QAction::triggered, this, &frmPrincipal::totaisSolicitados);
}

QWidget* frmPrincipal::montaFicha()
{
    auto* ficha = new QFrame(this);
    ficha->setObjectName(QStringLiteral("ficha"));
    auto* grade = new QGridLayout(ficha);
    grade->setContentsMargins(10, 8, 10, 8);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(5);

    // Header: number, book and sector.
    txtNFicha = new QLineEdit(ficha);
    txtNFicha->setObjectName(QStringLiteral("txtNFicha"));
    QFont numero(QStringLiteral("Arial"));
    numero.setPointSizeF(9.75);
    numero.setBold(true);
    txtNFicha->setFont(numero);
    txtNFicha->setFixedWidth(twips(1350));
    lblNFichaErro = erro("lblNFichaErro", ficha);
    txtregistro = new QLabel(ficha);
    txtregistro->setObjectName(QStringLiteral("txtregistro"));
    txtregistro->setProperty("destaque", true);
    txtDepartamento = cabecalho("txtDepartamento", ficha, twips(3600));
    txtDepartamento->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* topo = new QHBoxLayout;
    topo->addWidget(rotulo(QStringLiteral("N. Lanc:"), ficha));
    topo->addWidget(txtNFicha);
    topo->addWidget(lblNFichaErro, 1);
    topo->addWidget(txtregistro);
    topo->addSpacing(4);
    topo->addWidget(rotulo(QStringLiteral("-  SETOR:"), ficha));
    topo->addWidget(txtDepartamento);
    grade->addLayout(topo, 0, 0, 1, 6);

    auto* linha = new QFrame(ficha);
    linha->setFrameShape(QFrame::HLine);
    linha->setStyleSheet(QStringLiteral("color: rgb(0, 96, 96);"));
    grade->addWidget(linha, 1, 0, 1, 6);

    // Dates.
    txtdataadmissao = entrada("txtdataadmissao", ficha, twips(1400));
    txtvalidade = entrada("txtvalidade", ficha, twips(1400));
    txtnascido = entrada("txtnascido", ficha, twips(1100));
    auto* datas = new QHBoxLayout;
    datas->addWidget(txtdataadmissao);
    datas->addSpacing(12);
    datas->addWidget(rotulo(QStringLiteral("Data Conf. :"), ficha));
    datas->addWidget(txtvalidade);
    datas->addSpacing(12);
    datas->addWidget(rotulo(QStringLiteral("Mes Referente:"), ficha));
    datas->addWidget(txtnascido);
    datas->addStretch(1);
    grade->addWidget(rotulo(QStringLiteral("Data de Lanc.  :"), ficha), 2, 0);
    grade->addLayout(datas, 2, 1, 1, 5);

    // Account.
    txtconta = lista("txtconta", ficha, twips(1400));
    txtdescricao2 = lista("txtdescricao2", ficha, twips(4600));
    Command3 = new QPushButton(QStringLiteral("Contas"), ficha);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setAutoDefault(false);
    Command3->setToolTip(QStringLiteral("Plano de Contas"));
    connect(Command3, &QPushButton::clicked, this, &frmPrincipal::AbrePlanoContas);
    Command6 = botaoOculto("Command6", ficha);
    Command2 = botaoOculto("Command2", ficha);
    connect(Command6, &QPushButton::clicked, this, [this] {
        if (ocupado())
            return;
        leCampos();
        const auto efeito = m_consultas.ConsultaConta(m_comandos.campos(), true);
        mostraCampos();
        aplicaEfeito(efeito);
    });
    connect(Command2, &QPushButton::clicked, this, [this] { aplicaFoco(QStringLiteral("txtIGREJA")); });
    for (ListaConsulta* escolha : {txtconta, txtdescricao2})
        connect(escolha, &QComboBox::activated, this, [this, escolha] { consultaLista(escolha); });
    Label14 = new QLabel(ficha);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->setProperty("destaque", true);
    auto* conta = new QHBoxLayout;
    conta->addWidget(txtconta);
    conta->addWidget(txtdescricao2);
    conta->addWidget(Command3);
    conta->addStretch(1);
    grade->addWidget(rotulo(QStringLiteral("Conta :"), ficha), 3, 0);
    grade->addLayout(conta, 3, 1, 1, 5);
    grade->addWidget(Label14, 4, 1, 1, 5);

    // Congregation.
    txtIGREJA = lista("txtIGREJA", ficha, twips(6075));
    connect(txtIGREJA, &QComboBox::activated, this, [this] { consultaLista(txtIGREJA); });
    txtcodcong = cabecalho("txtcodcong", ficha, twips(900));
    txtcidadecong = cabecalho("txtcidadecong", ficha, twips(3600));
    txtsetor = cabecalho("txtsetor", ficha, twips(700));
    auto* igreja = new QHBoxLayout;
    igreja->addWidget(txtIGREJA);
    igreja->addStretch(1);
    auto* congregacao = new QHBoxLayout;
    congregacao->addWidget(txtcodcong);
    congregacao->addWidget(txtcidadecong);
    congregacao->addWidget(txtsetor);
    congregacao->addStretch(1);
    grade->addWidget(rotulo(QStringLiteral("Igreja :"), ficha), 5, 0);
    grade->addLayout(igreja, 5, 1, 1, 5);
    grade->addLayout(congregacao, 6, 1, 1, 5);

    // History and values, with "NOVO LANÇAMENTO" at the right.
    txtNome = entrada("txtNome", ficha);
    txtNome->setMaxLength(100);
    txtNome->installEventFilter(this);
    Label15 = rotulo(QStringLiteral("Historico:"), ficha);
    Label15->setObjectName(QStringLiteral("Label15"));
    txtn = entrada("txtn", ficha, twips(1700));
    txtbairro = entrada("txtbairro", ficha, twips(1700));
    txtn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtbairro->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    guardaLugar(txtn);
    guardaLugar(txtbairro);
    auto* valores = new QHBoxLayout;
    valores->addWidget(txtn);
    valores->addSpacing(12);
    valores->addWidget(rotulo(QStringLiteral("VR - Saida :"), ficha));
    valores->addWidget(txtbairro);
    valores->addStretch(1);
    grade->addWidget(Label15, 7, 0);
    grade->addWidget(txtNome, 7, 1, 1, 4);
    grade->addWidget(rotulo(QStringLiteral("VR. - Entrada :"), ficha), 8, 0);
    grade->addLayout(valores, 8, 1, 1, 4);

    Command7 = new QToolButton(ficha);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setText(QStringLiteral("NOVO LANÇAMENTO"));
    Command7->setIcon(IconesEditor::icone(QStringLiteral("Command7")));
    Command7->setIconSize(QSize(32, 32));
    Command7->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Command7->setFixedSize(twips(2700), twips(900));
    connect(Command7, &QToolButton::clicked, this, [this] { executa(&ComandosLancamento::NovoLancamento); });
    grade->addWidget(Command7, 7, 5, 2, 1, Qt::AlignRight | Qt::AlignVCenter);

    // The hidden date and value of the record report here when they fail.
    lblDataErro = erro("lblDataErro", ficha);
    lblValorErro = erro("lblValorErro", ficha);

    // Clearing, and the check whether a number is free for "Incluir Cadastro".
    btnLimparFormulario = new QPushButton(QStringLiteral("Limpar Formulario"), ficha);
    btnLimparFormulario->setObjectName(QStringLiteral("btnLimparFormulario"));
    btnLimparFormulario->setAutoDefault(false);
    connect(btnLimparFormulario, &QPushButton::clicked, this,
            [this] { executa(&ComandosLancamento::LimpaCadastro); });
    txtnficha2 = entrada("txtnficha2", ficha, twips(1200));
    Command1 = new QPushButton(QStringLiteral("Verificar"), ficha);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Command1->setToolTip(QStringLiteral("Verifica se o número está livre para \"Incluir Cadastro\""));
    connect(Command1, &QPushButton::clicked, this, [this] { executa(&ComandosLancamento::VerificaNumero); });
    lblNFicha2Erro = erro("lblNFicha2Erro", ficha);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(btnLimparFormulario);
    rodape->addWidget(lblDataErro);
    rodape->addWidget(lblValorErro);
    rodape->addStretch(1);
    rodape->addWidget(lblNFicha2Erro);
    rodape->addWidget(rotulo(QStringLiteral("Número livre para cadastro?"), ficha));
    rodape->addWidget(txtnficha2);
    rodape->addWidget(Command1);
    grade->addLayout(rodape, 9, 0, 1, 6);

    grade->setColumnStretch(4, 1);

    // Enter runs the default button from any box of the card; the account
    // code makes the account lookup the default; the value boxes check the
    // congregation's sector.
    for (QWidget* campo : ficha->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(campo) || qobject_cast<QComboBox*>(campo))
            campo->installEventFilter(this);
    }
    return ficha;
}

QWidget* frmPrincipal::montaRecentes()
{
    auto* grupo = new QGroupBox(QStringLiteral("Lançamentos recentes"), this);
    grupo->setObjectName(QStringLiteral("areaLancamentosRecentes"));
    auto* layout = new QVBoxLayout(grupo);
    layout->setContentsMargins(6, 4, 6, 6);
    m_grade = new QTableView(grupo);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setAlternatingRowColors(true);
    m_grade->verticalHeader()->setVisible(false);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->verticalHeader()->setDefaultSectionSize(20);
    m_grade->setToolTip(QStringLiteral("Duplo clique: localiza o lançamento no servidor"));
    connect(m_grade, &QTableView::doubleClicked, this, &frmPrincipal::DBGrid1_DblClick);
    lblBancoLocal = new QLabel(grupo);
    lblBancoLocal->setObjectName(QStringLiteral("lblBancoLocal"));
    lblBancoLocal->setWordWrap(true);
    lblBancoLocal->setVisible(false);
    layout->addWidget(lblBancoLocal);
    // The columns of the local copy; its rows come with the local copy.
    auto* colunas = new QStandardItemModel(0, 14, m_grade);
    colunas->setHorizontalHeaderLabels({QStringLiteral("Cód."), QStringLiteral("Data"), QStringLiteral("Nº Conta"),
                                        QStringLiteral("Histórico"), QStringLiteral("Entrada"), QStringLiteral("Saída"),
                                        QStringLiteral("desc"), QStringLiteral("codcongtxt"),
                                        QStringLiteral("congregacao"), QStringLiteral("codhis"),
                                        QStringLiteral("dataconf"), QStringLiteral("cod"), QStringLiteral("USER"),
                                        QStringLiteral("DESCRICAOGRUPO")});
    m_grade->setModel(colunas);
    m_grade->setColumnWidth(0, 55);
    m_grade->setColumnWidth(1, 75);
    m_grade->setColumnWidth(2, 65);
    m_grade->setColumnWidth(3, 220);
    layout->addWidget(m_grade);
    return grupo;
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
    for (QWidget* botao : {static_cast<QWidget*>(Command7), static_cast<QWidget*>(btnLimparFormulario),
                           static_cast<QWidget*>(Command1)})
        botao->setEnabled(!espera);
}

bool frmPrincipal::ocupado() const
{
    const ConexaoServidor* conexao = conexaoServidor();
    return m_emComando || (conexao && conexao->requisicaoEmAndamento());
}

// The text boxes and the field each one shows, for both directions.
auto frmPrincipal::caixasDeTexto() const -> std::array<std::pair<QLineEdit*, CampoTexto>, 12>
{
    return {{
        {txtNFicha, &CamposLancamento::txtNFicha},
        {txtDepartamento, &CamposLancamento::txtDepartamento},
        {txtdataadmissao, &CamposLancamento::txtdataadmissao},
        {txtvalidade, &CamposLancamento::txtvalidade},
        {txtnascido, &CamposLancamento::txtnascido},
        {txtcodcong, &CamposLancamento::txtcodcong},
        {txtcidadecong, &CamposLancamento::txtcidadecong},
        {txtsetor, &CamposLancamento::txtsetor},
        {txtNome, &CamposLancamento::txtNome},
        {txtn, &CamposLancamento::txtn},
        {txtbairro, &CamposLancamento::txtbairro},
        {txtnficha2, &CamposLancamento::txtnficha2},
    }};
}

void frmPrincipal::leCampos()
{
    CamposLancamento& c = m_comandos.campos();
    const auto caixas = caixasDeTexto();
    for (const auto& [caixa, campo] : caixas)
        c.*campo = caixa->text();
    c.txtconta = txtconta->currentText();
    c.txtdescricao2 = txtdescricao2->currentText();
    c.txtIGREJA = txtIGREJA->currentText();
    c.txtregistro = txtregistro->text();
    c.Label14 = Label14->text();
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
        const auto efeito = m_consultas.ConsultaConta(c, false);
        mostraCampos();
        aplicaEfeito(efeito);
    } else if (lista == txtdescricao2) {
        const auto efeito = m_consultas.ConsultaContaPorDescricao(c);
        mostraCampos();
        aplicaEfeito(efeito);
    } else {
        m_consultas.ConsultaCongregacao(c);
        mostraCampos();
    }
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
    if (ocupado())
        return;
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
    txtNFicha->setText(QString::number(numero));
    m_comandos.campos().txtNFicha = txtNFicha->text();
    AbreLocalizarPorNumero(txtNFicha->text());
}

void frmPrincipal::AbreLocalizarPorNumero(const QString& numeroFicha)
{
    const QPointer<frmPrincipal> vivo(this);
    frmLocalizar::abre(DestinoLancamento::daJanela(this,
                                                   [vivo] {
                                                       if (vivo)
                                                           vivo->ConsultaConta();
                                                   }),
                       this, numeroFicha);
}

void frmPrincipal::mostraCampos()
{
    const CamposLancamento& c = m_comandos.campos();
    const auto caixas = caixasDeTexto();
    for (const auto& [caixa, campo] : caixas) {
        if (caixa->text() != c.*campo)
            caixa->setText(c.*campo);
    }
    txtconta->setEditText(c.txtconta);
    txtdescricao2->setEditText(c.txtdescricao2);
    txtIGREJA->setEditText(c.txtIGREJA);
    txtregistro->setText(c.txtregistro);
    Label14->setText(c.Label14);
    lblNFichaErro->setText(c.lblNFichaErro);
    lblNFicha2Erro->setText(c.lblNFicha2Erro);
    lblDataErro->setText(c.lblDataErro);
    lblValorErro->setText(c.lblValorErro);
    m_painelUsuario->setText(c.painelUsuario);
}

void frmPrincipal::AtualizaGUI()
{
    leCampos();
    m_comandos.AtualizaGUI();
    mostraCampos();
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
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) &&
            (static_cast<QKeyEvent*>(evento)->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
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
    CamposLancamento& c = m_comandos.campos();
    c.txtcodcong = congregacao.cod;
    c.txtIGREJA = congregacao.congregacao;
    c.txtsetor = congregacao.setor;
    c.txtcidadecong = congregacao.setornome;
    c.txtufcong = congregacao.uf;
    mostraCampos();
    aplicaFoco(QStringLiteral("txtNome"));
}

void frmPrincipal::encerraConexao()
{
    if (ConexaoServidor* conexao = conexaoServidor())
        conexao->EncerraConexaoNoServidor();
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
    encerraConexao();
    fechaPorComando();
}

void frmPrincipal::AbreRenovacaoCarteira()
{
    fechaPorComando();
    emit renovarCarteiraSolicitada();
}

void frmPrincipal::closeEvent(QCloseEvent* evento)
{
    const ConexaoServidor* conexao = conexaoServidor();
    const bool aguardando = m_emComando || (conexao && conexao->requisicaoEmAndamento());
    if (aguardando && !AplicacaoEncerrando()) {
        // The command waiting for its reply still needs this window.
        m_fechandoPorComando = false;
        evento->ignore();
        return;
    }
    if (m_fechandoPorComando || AplicacaoEncerrando() || !evento->spontaneous()) {
        encerraConexao();
        evento->accept();
        return;
    }
    if (Caixa::pergunta(QStringLiteral("Sair..."), QStringLiteral("Deseja realmente encerrar o programa ?")) !=
        Caixa::Resposta::Sim) {
        evento->ignore();
        return;
    }
    encerraConexao();
    evento->accept();
    EncerraAplicacao();
}

void frmPrincipal::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    if (m_centralizada)
        return;
    m_centralizada = true;
    const QRect area = parentWidget() ? parentWidget()->window()->frameGeometry()
                                      : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
}
