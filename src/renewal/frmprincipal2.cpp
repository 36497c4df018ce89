/*
 * The renewal window is frameless and fixed in size. Its top frame shows two member cards as
 * borderless line edits, the member file rides in hidden boxes, and a toolbar and status bar sit
 * at the bottom. Every field-changing command takes one path: leCampos copies the widgets into the
 * ComandosCarteira field sets, the command runs on those sets, mostraCampos copies them back, and
 * the box it names gets the focus. A command running here, or a request pending on the server
 * connection, makes the window busy; a busy window ignores commands and hands that state to the
 * close handling. Printing shrinks the window to the card frame's height.
 */
#include "renewal/frmprincipal2.h"

#include "connection/ConexaoServidor.h"
#include "editor/FechamentoJanela.h"
#include "editor/FichaMembro.h"
#include "editor/IconesEditor.h"
#include "editor/frmlocalizarigreja.h"
#include "protocol/ErroAplicacao.h"
#include "renewal/ImpressaoCarteiras.h"
#include "renewal/frmVisualizaCarteiras.h"
#include "search/frmlocalizarcarteira.h"
#include "shell/ConvencoesTeclado.h"
#include "shell/MostraTexto.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Relogio.h"
#include "shell/core/Sessao.h"
#include "shell/modGlobais.h"
#include "shell/modUtil.h"
#include "shell/windows/Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace
{

// Window and card-frame sizes are in twips and converted through Twips. The frame fills the top
// alturaFicha of the window's height.
constexpr int larguraJanela = 11790;
constexpr int alturaJanela = 3405;
constexpr int alturaFicha = 1695;

// One toolbar button. chave names both the action and its tool button, and acaoBarra finds the
// action by it.
struct BotaoBarra {
    const char* chave;
    QString texto;
    QString rotulo;    // as drawn under the picture, broken into two lines
    const char* icone; // the editor's picture of the same meaning
    // The editor's keys for the same commands, and Ctrl+P to print.
    QKeySequence atalho = {};
};

// The order here is the order on the toolbar. There are eleven entries, matching the eleventh of
// the window width each button gets.
const BotaoBarra botoesBarra[] = {
    {"btnlimpa", QStringLiteral("limpar Cadastro"), QStringLiteral("limpar\nCadastro"), "btnlimpa",
     QKeySequence(Qt::CTRL | Qt::Key_N)},
    {"Membros", QStringLiteral("Membros"), QStringLiteral("Membros\n"), "btnIncluir2"},
    {"BtnImprimi", QStringLiteral("Imprimir"), QStringLiteral("Imprimir\n"), "Relatorio",
     QKeySequence(Qt::CTRL | Qt::Key_P)},
    {"btnIncluir", QStringLiteral("Incluir Cadastro"), QStringLiteral("Incluir\nCadastro"), "btnIncluir",
     QKeySequence(Qt::CTRL | Qt::Key_S)},
    {"btnSalvar", QStringLiteral("Alterar Cadastro"), QStringLiteral("Alterar\nCadastro"), "btnSalvar"},
    {"btnLocalizar", QStringLiteral("Localizar Cadastro"), QStringLiteral("Localizar\nCadastro"), "btnLocalizar",
     QKeySequence(Qt::CTRL | Qt::Key_F)},
    {"btnExcluir", QStringLiteral("Excluir Cadastro"), QStringLiteral("Excluir\nCadastro"), "btnExcluir"},
    {"btnLocalizarcong", QStringLiteral("Localizar Igrejas"), QStringLiteral("Localizar\nIgrejas"), "btnLocalizarcong"},
    {"btnRelatorio", QStringLiteral("Renovar Carteira"), QStringLiteral("Renovar\nCarteira"), "btnRelatorio"},
    {"btnLogoff", QStringLiteral("Logoff"), QStringLiteral("Logoff\n"), "btnLogoff"},
    {"btnSair", QStringLiteral("Sair"), QStringLiteral("Sair\n"), "btnSair"},
};

using Filtro = std::function<int(int)>;

// The key filters of the carried boxes.
int teclaNumerica(int t)
{
    // Each filter hands a typed key to FiltraTeclaNumerica or FiltraTeclaTexto with a fixed set of
    // options; the filters differ only in those options.
    return FiltraTeclaNumerica(t, false, false, false, false, false, false, true, false);
}
int teclaData(int t)
{
    return FiltraTeclaNumerica(t, true, false, false, false, false, false, true, false);
}
int teclaValor(int t)
{
    return FiltraTeclaNumerica(t, false, false, true, false, false, false, true, false);
}
int teclaNome(int t)
{
    return FiltraTeclaTexto(t, false, false, false, false, true, true, true, true, false);
}
int teclaLugar(int t)
{
    return FiltraTeclaTexto(t, true, false, false, false, true, true, true, true, false);
}
int teclaUf(int t)
{
    return FiltraTeclaTexto(t, false, false, false, false, false, false, true, false, true);
}

// One hidden box: its object name, the CamposCarteira member it mirrors, a maximum length (0 keeps
// the default) and an optional key filter.
struct Carregado {
    const char* nome;
    QString CamposCarteira::*campo;
    int maximo = 0;
    int (*filtro)(int) = nullptr;
};

// Every hidden box of the member file. Each one joins m_caixas, so leCampos and mostraCampos carry
// it just like a card box.
const Carregado carregados[] = {
    {"txtDepartamento", &CamposCarteira::txtDepartamento},
    {"txtNome", &CamposCarteira::txtNome, 100, teclaNome},
    {"txtendereco", &CamposCarteira::txtendereco},
    {"txtbairro", &CamposCarteira::txtbairro, 0, teclaLugar},
    {"txtcidade", &CamposCarteira::txtcidade, 0, teclaLugar},
    {"txtcep", &CamposCarteira::txtcep, 0, teclaNumerica},
    {"txtuf", &CamposCarteira::txtuf, 2, teclaUf},
    {"txtTelResDDD", &CamposCarteira::txtTelResDDD, 2, teclaNumerica},
    {"txtTelRes", &CamposCarteira::txtTelRes, 10, teclaNumerica},
    {"txtTelComDDD", &CamposCarteira::txtTelComDDD, 2, teclaNumerica},
    {"txtTelCom", &CamposCarteira::txtTelCom, 10, teclaNumerica},
    {"txtData", &CamposCarteira::txtData, 10, teclaData},
    {"TXTVALOR", &CamposCarteira::TXTVALOR, 0, teclaValor},
    {"txtOcorrencia", &CamposCarteira::txtOcorrencia},
    {"TXTSISTEMA", &CamposCarteira::TXTSISTEMA},
    {"txtficha", &CamposCarteira::txtficha},
    {"txtcivil", &CamposCarteira::txtcivil},
    {"txtn", &CamposCarteira::txtn},
    {"txtfone", &CamposCarteira::txtfone},
    {"txtuf2", &CamposCarteira::txtuf2},
    {"txtnascido", &CamposCarteira::txtnascido},
    {"txtnascidade", &CamposCarteira::txtnascidade},
    {"txtfiliacao", &CamposCarteira::txtfiliacao},
    {"txtfiliacaomae", &CamposCarteira::txtfiliacaomae},
    {"txtconjugue", &CamposCarteira::txtconjugue},
    {"txtdatacas", &CamposCarteira::txtdatacas},
    {"txtfilhos", &CamposCarteira::txtfilhos},
    {"txtmaiores", &CamposCarteira::txtmaiores},
    {"txtmenores", &CamposCarteira::txtmenores},
    {"txtgrau", &CamposCarteira::txtgrau},
    {"txtprofissao", &CamposCarteira::txtprofissao},
    {"txtfirma", &CamposCarteira::txtfirma},
    {"txtend", &CamposCarteira::txtend},
    {"txtrg", &CamposCarteira::txtrg},
    {"txtcic", &CamposCarteira::txtcic},
    {"txttitulo", &CamposCarteira::txttitulo},
    {"txtzona", &CamposCarteira::txtzona},
    {"txtsecao", &CamposCarteira::txtsecao},
    {"txtconsagrado", &CamposCarteira::txtconsagrado},
    {"txtondefoi", &CamposCarteira::txtondefoi},
    {"txtdatacons", &CamposCarteira::txtdatacons},
    {"txtqual", &CamposCarteira::txtqual},
    {"txtdia", &CamposCarteira::txtdia},
    {"txtmes", &CamposCarteira::txtmes},
    {"txtano", &CamposCarteira::txtano},
    {"txtbatismo2", &CamposCarteira::txtbatismo2},
    {"txtlocal1", &CamposCarteira::txtlocal1},
    {"txtlocal2", &CamposCarteira::txtlocal2},
    {"txtadmitido", &CamposCarteira::txtadmitido},
    {"txtem", &CamposCarteira::txtem},
    {"txtjafoimembro", &CamposCarteira::txtjafoimembro},
    {"txtdataadmissao", &CamposCarteira::txtdataadmissao},
    {"txtcodcong", &CamposCarteira::txtcodcong},
    {"txtsetor", &CamposCarteira::txtsetor},
    {"txtusuario", &CamposCarteira::txtusuario},
};

// Builds one card box without a frame. A highlighted box gets bold Arial at Twips' medium point
// size, centred.
QLineEdit* caixaDoCartao(const char* nome, QWidget* pai, const QRect& lugar, bool destaque, bool somenteLeitura)
{
    auto* caixa = new QLineEdit(pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    caixa->setGeometry(lugar);
    caixa->setFrame(false);
    caixa->setReadOnly(somenteLeitura);
    if (destaque) {
        QFont fonte(QStringLiteral("Arial"));
        fonte.setPointSizeF(Twips::pontosMedio);
        fonte.setBold(true);
        caixa->setFont(fonte);
        caixa->setAlignment(Qt::AlignCenter);
    }
    return caixa;
}

} // namespace

// The request channel is given the timeout timer's address, and the commands are given the
// channel's address.
frmprincipal2::frmprincipal2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_canal(&m_timerTimeOut), m_comandos(&m_canal)
{
    setObjectName(QStringLiteral("frmprincipal2"));
    setWindowTitle(QStringLiteral(" Renovação de Carteira de Membro"));
    setAutoFillBackground(true);
    // A white frame with borderless black-on-white boxes, so the printed frame matches what the
    // window shows.
    setStyleSheet(QStringLiteral("QWidget#frmprincipal2, QFrame#frameFicha { background: white; }"
                                 "QFrame#frameFicha QLineEdit { background: white; color: black; border: none; }"
                                 "QToolBar { background: rgb(236, 244, 244); border-top: 1px solid rgb(0, 96, 96); }"
                                 "QStatusBar { background: rgb(236, 244, 244); }"));
    // The size is fixed from twips, and only ImprimeCarteiras changes the height, for the length
    // of printing.
    setFixedSize(Twips::tamanho(larguraJanela, alturaJanela));

    m_timerTimeOut.setObjectName(QStringLiteral("timerTimeOut"));
    // The timer handed to the channel fires once, after 10 seconds.
    m_timerTimeOut.setInterval(10000);
    m_timerTimeOut.setSingleShot(true);

    // The card boxes come first, so m_caixas holds the five left-card boxes before montaCarregados
    // appends the hidden ones.
    montaCartoes();
    montaCarregados();
    montaBarra();
    montaStatus();

    // The status clock refreshes the date and time every second.
    m_relogio.setInterval(1000);
    connect(&m_relogio, &QTimer::timeout, this, &frmprincipal2::atualizaRelogio);
    m_relogio.start();

    // Carrega runs only after every widget exists, because it reads and writes them all.
    RegistraJanela(this);
    Carrega();
    atualizaRelogio();
}

frmprincipal2::~frmprincipal2() = default;

void frmprincipal2::montaCartoes()
{
    using Twips::retangulo;
    m_frameFicha = new QFrame(this);
    m_frameFicha->setObjectName(QStringLiteral("frameFicha"));
    m_frameFicha->setFrameShape(QFrame::NoFrame);
    m_frameFicha->setAutoFillBackground(true);
    m_frameFicha->setGeometry(retangulo(0, 0, larguraJanela, alturaFicha));

    auto* f = m_frameFicha;
    // Each box is paired with the CamposCarteira member it is read into and shown from. txtNFicha
    // is read-only, because the member number comes from the record.
    m_caixas = {
        {caixaDoCartao("txtNFicha", f, retangulo(240, 600, 1695, 375), true, true), &CamposCarteira::txtNFicha},
        {caixaDoCartao("txtvalidade", f, retangulo(3120, 600, 1575, 375), true, false), &CamposCarteira::txtvalidade},
        {caixaDoCartao("txtIGREJA", f, retangulo(240, 1200, 2655, 315), false, true), &CamposCarteira::txtIGREJA},
        {caixaDoCartao("txtcidadecong", f, retangulo(2880, 1200, 1695, 375), false, false),
         &CamposCarteira::txtcidadecong},
        {caixaDoCartao("txtufcong", f, retangulo(4560, 1200, 615, 375), false, false), &CamposCarteira::txtufcong},
    };
    // This is txtIGREJA, read-only but limited to 100 characters.
    m_caixas[2].first->setMaxLength(100);
    // The right card's boxes pair with CartaoDireito, which leCampos fills but no capture reads.
    m_caixasDireitas = {
        {caixaDoCartao("txtNFicha2", f, retangulo(5640, 600, 1695, 375), true, false), &CartaoDireito::txtNFicha2},
        {caixaDoCartao("txtvalidade2", f, retangulo(8400, 600, 1575, 375), true, false), &CartaoDireito::txtvalidade2},
        {caixaDoCartao("txtIGREJA2", f, retangulo(5640, 1200, 2655, 315), false, true), &CartaoDireito::txtIGREJA2},
        {caixaDoCartao("txtcidadecong2", f, retangulo(8280, 1200, 1695, 375), false, false),
         &CartaoDireito::txtcidadecong2},
        {caixaDoCartao("txtufcong2", f, retangulo(9960, 1200, 615, 375), false, false), &CartaoDireito::txtufcong2},
    };
    m_caixasDireitas[2].first->setMaxLength(100);
}

void frmprincipal2::montaCarregados()
{
    // The member file rides along in boxes the user never sees, as it
    // always did; they keep their key filters and lengths.
    m_carregados = new QWidget(this);
    m_carregados->setObjectName(QStringLiteral("carregados"));
    // The parent stays hidden, yet the boxes' text still round-trips through leCampos and
    // mostraCampos.
    m_carregados->hide();
    for (const Carregado& c : carregados) {
        auto* caixa = new QLineEdit(m_carregados);
        caixa->setObjectName(QString::fromLatin1(c.nome));
        // Without focus, Tab never lands in a box the user cannot see.
        caixa->setFocusPolicy(Qt::NoFocus);
        if (c.maximo > 0)
            caixa->setMaxLength(c.maximo);
        if (c.filtro)
            FiltroDeTeclas::instala(caixa, c.filtro);
        // Joining m_caixas is what makes leCampos and mostraCampos carry this field.
        m_caixas.append({caixa, c.campo});
    }
    // These labels only receive text in mostraCampos; leCampos never reads them back.
    m_txtregistro = new QLabel(QStringLiteral("MEMBRO"), m_carregados);
    m_txtregistro->setObjectName(QStringLiteral("txtregistro"));
    m_lblDataErro = new QLabel(m_carregados);
    m_lblDataErro->setObjectName(QStringLiteral("lblDataErro"));
    m_lblValorErro = new QLabel(m_carregados);
    m_lblValorErro->setObjectName(QStringLiteral("lblValorErro"));
    for (QLabel* erro : {m_lblDataErro, m_lblValorErro}) {
        erro->setStyleSheet(QStringLiteral("color: red"));
        MarcaLabelDeErro(erro);
    }
}

void frmprincipal2::montaBarra()
{
    m_barra = new QToolBar(QStringLiteral("Comandos"), this);
    m_barra->setObjectName(QStringLiteral("toolMenu"));
    m_barra->setMovable(false);
    m_barra->setFloatable(false);
    m_barra->setContextMenuPolicy(Qt::PreventContextMenu);
    m_barra->setIconSize(QSize(24, 24));
    m_barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const BotaoBarra& b : botoesBarra) {
        const QString chave = QString::fromLatin1(b.chave);
        // The icon comes from the editor set by b.icone. The action's text is the full name, and
        // its icon text is the two-line label drawn under the picture.
        QAction* acao = m_barra->addAction(IconesEditor::icone(QString::fromLatin1(b.icone)), b.texto);
        acao->setObjectName(chave);
        acao->setIconText(b.rotulo);
        acao->setToolTip(b.texto);
        ConvencoesTeclado::defineAtalho(acao, b.atalho);
        // The tool button takes the action's object name, and its width gives each of the eleven
        // buttons an equal share of the window.
        if (QWidget* botao = m_barra->widgetForAction(acao)) {
            botao->setObjectName(chave);
            botao->setFixedWidth(Twips::pixels(larguraJanela) / 11 - 2);
        }
        m_acoes.append(acao);
    }
    // Commands that change the fields go through executa, which reads the widgets, runs the
    // command and shows the result.
    connect(acaoBarra(QStringLiteral("btnlimpa")), &QAction::triggered, this,
            [this] { executa(&ComandosCarteira::LimpaCadastro); });
    // "Membros" has never done anything.
    connect(acaoBarra(QStringLiteral("BtnImprimi")), &QAction::triggered, this, &frmprincipal2::ImprimeCarteiras);
    connect(acaoBarra(QStringLiteral("btnIncluir")), &QAction::triggered, this,
            [this] { executa(&ComandosCarteira::IncluiMembro); });
    connect(acaoBarra(QStringLiteral("btnSalvar")), &QAction::triggered, this,
            [this] { executa(&ComandosCarteira::AlteraMembro); });
    connect(acaoBarra(QStringLiteral("btnLocalizar")), &QAction::triggered, this,
            &frmprincipal2::localizarCadastroSolicitado);
    connect(acaoBarra(QStringLiteral("btnExcluir")), &QAction::triggered, this,
            [this] { executa(&ComandosCarteira::ConfirmaExclusaoMembro); });
    connect(acaoBarra(QStringLiteral("btnLocalizarcong")), &QAction::triggered, this, &frmprincipal2::LocalizarIgrejas);
    connect(acaoBarra(QStringLiteral("btnRelatorio")), &QAction::triggered, this,
            &frmprincipal2::AbreLocalizarCarteira);
    // "Localizar Igrejas" stays disabled until defineBuscaCongregacoes supplies a search.
    acaoBarra(QStringLiteral("btnLocalizarcong"))->setEnabled(false);
    connect(acaoBarra(QStringLiteral("btnLogoff")), &QAction::triggered, this, &frmprincipal2::EfetuaLogoff);
    connect(acaoBarra(QStringLiteral("btnSair")), &QAction::triggered, this, &frmprincipal2::Sair);
}

void frmprincipal2::montaStatus()
{
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("sbStatusBar"));
    // No size grip, because the window's size is fixed.
    m_status->setSizeGripEnabled(false);
    m_painelUsuario = new QLabel(m_status);
    m_painelUsuario->setObjectName(QStringLiteral("painelUsuario"));
    m_painelData = new QLabel(m_status);
    m_painelData->setObjectName(QStringLiteral("painelData"));
    m_painelHora = new QLabel(m_status);
    m_painelHora->setObjectName(QStringLiteral("painelHora"));
    // The user panel stretches, while the date and time stay at the right.
    m_status->addWidget(m_painelUsuario, 1);
    m_status->addPermanentWidget(m_painelData);
    m_status->addPermanentWidget(m_painelHora);
}

void frmprincipal2::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Toolbar and status bar sit at the bottom; while the window is only as
    // high as the card frame (printing), they are simply out of sight.
    const int alturaStatus = m_status->sizeHint().height();
    const int alturaBarra = m_barra->sizeHint().height();
    m_status->setGeometry(0, height() - alturaStatus, width(), alturaStatus);
    m_barra->setGeometry(0, height() - alturaStatus - alturaBarra, width(), alturaBarra);
    // The frame is raised above the bars, which overlap it while the window is only as high as the
    // frame.
    m_frameFicha->raise();
}

void frmprincipal2::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Centred only on the first show, so a later show does not move the window back.
    if (m_centralizada)
        return;
    m_centralizada = true;
    CentraJanela(this);
}

QAction* frmprincipal2::acaoBarra(const QString& chave) const
{
    // A linear search by object name; it returns nullptr for an unknown key.
    for (QAction* acao : m_acoes) {
        if (acao->objectName() == chave)
            return acao;
    }
    return nullptr;
}

// Widgets to fields: every card and hidden box into CamposCarteira, and the right card into
// CartaoDireito. Labels and the status panel are not read.
void frmprincipal2::leCampos()
{
    CamposCarteira& c = m_comandos.campos();
    for (const auto& [caixa, campo] : std::as_const(m_caixas))
        c.*campo = caixa->text();
    CartaoDireito& d = m_comandos.cartaoDireito();
    for (const auto& [caixa, campo] : std::as_const(m_caixasDireitas))
        d.*campo = caixa->text();
}

// The reverse of leCampos, plus the registro label, the two error labels and the user panel, which
// only ever flow in this direction.
void frmprincipal2::mostraCampos()
{
    const CamposCarteira& c = m_comandos.campos();
    for (const auto& [caixa, campo] : std::as_const(m_caixas))
        MostraTexto(caixa, c.*campo);
    const CartaoDireito& d = m_comandos.cartaoDireito();
    for (const auto& [caixa, campo] : std::as_const(m_caixasDireitas))
        MostraTexto(caixa, d.*campo);
    m_txtregistro->setText(c.txtregistro);
    m_lblDataErro->setText(c.lblDataErro);
    m_lblValorErro->setText(c.lblValorErro);
    m_painelUsuario->setText(c.painelUsuario);
}

void frmprincipal2::AtualizaGUI()
{
    // The widgets are read first so the binding starts from what is on screen, then everything it
    // changed is shown.
    leCampos();
    m_comandos.AtualizaGUI();
    mostraCampos();
}

void frmprincipal2::Carrega()
{
    leCampos();
    m_comandos.Carrega();
    mostraCampos();
}

// The right card's record replaces the stored one before AtualizaGUI2 fills the five right-card
// boxes.
void frmprincipal2::CarregaCarteiraDireita(const clsAgenda& registro)
{
    leCampos();
    m_comandos.setRegistroDireito(registro);
    m_comandos.AtualizaGUI2();
    mostraCampos();
}

// Busy while a command runs here or the server connection has a request pending; with no
// connection, only the first counts.
bool frmprincipal2::ocupado() const
{
    const ConexaoServidor* conexao = conexaoServidor();
    return m_emComando || (conexao && conexao->requisicaoEmAndamento());
}

// m_emComando stays set for the whole call, so any command reaching executa before this one
// returns finds the window busy and does nothing.
void frmprincipal2::executa(void (ComandosCarteira::*comando)())
{
    if (ocupado())
        return;
    m_emComando = true;
    m_barra->setEnabled(false);
    leCampos();
    (m_comandos.*comando)();
    mostraCampos();
    m_barra->setEnabled(true);
    m_emComando = false;
    // tomaFoco empties the name, so an old request never applies to a later command. Only boxes
    // inside the card frame are searched, so naming a hidden box leaves the focus where it is.
    const QString foco = m_comandos.tomaFoco();
    if (!foco.isEmpty()) {
        if (auto* caixa = m_frameFicha->findChild<QLineEdit*>(foco))
            caixa->setFocus();
    }
}

void frmprincipal2::atualizaRelogio()
{
    // Date and time come from Relogio, the same clock the commands use for their stamps.
    const QDateTime agora = Relogio::agora();
    m_painelData->setText(agora.date().toString(QStringLiteral("dd/MM/yyyy")));
    m_painelHora->setText(agora.time().toString(QStringLiteral("HH:mm:ss")));
}

void frmprincipal2::ImprimeCarteiras()
{
    if (ocupado())
        return;
    // Only the card frame is printed; the window gets its height back
    // however printing ends.
    struct Altura {
        QWidget* janela;
        // Restores the full height on every way out: return, caught error, or an exception that
        // escapes.
        ~Altura() { janela->setFixedHeight(Twips::pixels(alturaJanela)); }
    } altura{this};
    // With the window only as high as the frame, the toolbar and status bar are out of sight while
    // previewing and printing.
    setFixedHeight(Twips::pixels(alturaFicha));
    try {
        // The preview draws m_frameFicha itself; an accepted dialog means "Imprimir" was pressed.
        frmVisualizaCarteiras visualizacao(m_frameFicha, this);
        if (visualizacao.exec() != QDialog::Accepted)
            return;
        // Errors while drawing the preview are swallowed, so a drawing failure is reported only by
        // this real print.
        ImpressaoCarteiras::Imprime(m_frameFicha, QStringLiteral("Carteiras de Membro"));
    } catch (const ErroAplicacao& erro) {
        Caixa::mostra(QStringLiteral("Erro de Impressão"), erro.description(), Caixa::Icone::Critico);
    } catch (const std::exception& erro) {
        Caixa::mostra(QStringLiteral("Erro de Impressão"),
                      QStringLiteral("As carteiras não foram impressas: %1").arg(QString::fromLocal8Bit(erro.what())),
                      Caixa::Icone::Critico);
    }
}

void frmprincipal2::AbreLocalizarCarteira()
{
    if (ocupado())
        return;
    leCampos();
    // Each callback holds a QPointer, so once this window is destroyed it does nothing, or returns
    // 0 or nullptr.
    const QPointer<frmprincipal2> janela(this);
    DestinoCarteira destino;
    // The search is limited to the left record's department, which AtualizaGUI sets to the user's.
    destino.idDepartamento = [janela]() -> qint32 {
        return janela ? janela->caixasetores().departamento.idDepartamento : 0;
    };
    destino.canal = [janela]() -> CanalRequisicao* { return janela ? janela->canal() : nullptr; };
    // A record chosen for the left card replaces caixasetores and refills the left card and the
    // hidden boxes.
    destino.carregaEsquerda = [janela](const clsAgenda& registro) {
        if (!janela)
            return;
        janela->setCaixasetores(registro);
        janela->AtualizaGUI();
    };
    destino.carregaDireita = [janela](const clsAgenda& registro) {
        if (janela)
            janela->CarregaCarteiraDireita(registro);
    };
    destino.descarregaEditor = [janela] {
        if (janela)
            emit janela->descarregarEditorSolicitado();
    };
    frmlocalizarcarteira::abre(destino, this);
}

void frmprincipal2::LocalizarIgrejas()
{
    // Without a congregation search nothing opens, and the button is disabled in that case too.
    if (ocupado() || !m_busca)
        return;
    frmlocalizarigreja dialogo(m_busca, this);
    if (dialogo.exec() != QDialog::Accepted || !dialogo.escolhida())
        return;
    // The church box is read-only: this is how a card gets its church.
    const Congregacao congregacao = *dialogo.escolhida();
    // The widgets are read after the dialog closes, so edits made before it are kept when the
    // church is applied.
    leCampos();
    FichaMembro::AplicaCongregacao(m_comandos.campos(), congregacao);
    mostraCampos();
}

void frmprincipal2::defineBuscaCongregacoes(BuscaCongregacoes* busca)
{
    m_busca = busca;
    // A null search disables the button again.
    acaoBarra(QStringLiteral("btnLocalizarcong"))->setEnabled(busca != nullptr);
}

void frmprincipal2::Sair()
{
    // The flag marks this close as a command for closeEvent and is cleared right after.
    // sairSolicitado is emitted only when the close was not refused.
    m_fechandoPorComando = true;
    const bool fechou = close();
    m_fechandoPorComando = false;
    if (fechou)
        emit sairSolicitado();
}

void frmprincipal2::EfetuaLogoff()
{
    // Does nothing while busy.
    if (ocupado())
        return;
    // The session user is cleared before logoffEfetuado is emitted. The window then closes as a
    // command and is deleted later.
    usuarioLogado.reset();
    emit logoffEfetuado();
    m_fechandoPorComando = true;
    close();
    deleteLater();
}

void frmprincipal2::closeEvent(QCloseEvent* evento)
{
    // FechamentoJanela decides what happens to the event from the busy state and whether a command
    // asked for the close.
    FechamentoJanela::Fecha(evento, ocupado(), m_fechandoPorComando);
}
