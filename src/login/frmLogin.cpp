/*
 * The login window. It is built with both boxes and the login area disabled, and it stays so until
 * the server probe emits servidorOnLine and marcaOnLine turns them on. A login goes through
 * EfetuaLogin to LoginUsuario over m_canal. When the login is accepted, the window stores the
 * server address, defines the session, emits loginAceito and hides. Painting is delegated to
 * FiguraLogin::pinta, fed with the enabled and hover state of the three AreaClicavel children, and
 * a hover change repaints only that child's rectangle. Closing takes one of two paths: if the
 * application is already ending, it only closes the connection; otherwise it asks first and then
 * ends the application.
 */
#include "login/frmLogin.h"

#include "connection/ConexaoServidor.h"
#include "connection/EnderecoServidor.h"
#include "connection/LoginUsuario.h"
#include "connection/SondagemServidor.h"
#include "login/AbreSite.h"
#include "login/AreaClicavel.h"
#include "login/FiguraLogin.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Configuracao.h"
#include "shell/core/Sessao.h"
#include "shell/modGlobais.h"
#include "shell/windows/FRMAJUDA.h"
#include "shell/windows/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace
{

// The 38 spaces push the version away from the name in the title bar.
const QString legendaJanela =
    QStringLiteral(" Tramo Online Tesouraria") + QString(38, u' ') + QStringLiteral("Versão 4.0");

const QString textoOffLine = QStringLiteral("SERVIDOR  OFF-LINE");
const QString textoOnLine = QStringLiteral("SERVIDOR ON-LINE");

// Applied to both boxes through setMaxLength.
constexpr int maximoCaracteres = 20;
// Ten seconds; the timer is handed to the connection in the constructor.
constexpr int intervaloTimeOutMs = 10000;

QFont arial(double pontos, bool negrito)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, int esquerda, int topo)
{
    auto* label = new QLabel(texto, pai);
    label->setObjectName(QString::fromLatin1(nome));
    label->setFont(arial(Twips::pontosMedio, true));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: #13315C; background: transparent;"));
    // Right-aligned against the text boxes, which start at 2280 twips; room
    // to the left so the bold caption is never cut.
    const int direita = Twips::pixels(2280) - 6;
    // The caption spans from 20 pixels left of the given position to 6 pixels before the boxes, so
    // its right end is fixed whatever the start.
    const int inicio = Twips::pixels(esquerda) - 20;
    // Fixed 20-pixel height, raised 2 pixels from the given top.
    label->setGeometry(inicio, Twips::pixels(topo) - 2, direita - inicio, 20);
    return label;
}

QLineEdit* caixaTexto(QWidget* pai, const char* nome, const QRect& geometria, const QFont& fonte)
{
    auto* caixa = new QLineEdit(pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    caixa->setGeometry(geometria);
    caixa->setFont(fonte);
    caixa->setMaxLength(maximoCaracteres);
    // Every box starts disabled; marcaOnLine enables it once the server answers.
    caixa->setEnabled(false);
    return caixa;
}

const QString estiloCaixas =
    QStringLiteral("QLineEdit { border: 1px solid #9AA9BC; border-radius: 3px; padding: 0 4px; background: white; }"
                   "QLineEdit:focus { border: 2px solid #1B4965; padding: 0 3px; }"
                   "QLineEdit:disabled { background: #EEF1F5; border-color: #D0D7DF; }"
                   "QLineEdit#txtSenha { color: #C00000; lineedit-password-character: 42; }");

} // namespace

frmLogin::frmLogin(ConexaoServidor* conexao, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_conexao(conexao), m_timerTimeOut(new QTimer(this)), m_canal(m_timerTimeOut),
      m_sondagem(new SondagemServidor(m_conexao, this))
{
    // Checked only in debug builds; every method dereferences m_conexao.
    Q_ASSERT(m_conexao);
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(legendaJanela);
    setFixedSize(FiguraLogin::tamanho);
    setFont(arial(Twips::pontosPequeno, false));
    // No background is erased before paintEvent; FiguraLogin::pinta fills the whole window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setStyleSheet(estiloCaixas);

    m_timerTimeOut->setObjectName(QStringLiteral("timerTimeOut"));
    m_timerTimeOut->setInterval(intervaloTimeOutMs);
    // The connection and the login channel share this one timer.
    m_conexao->defineTimerTimeOut(m_timerTimeOut);

    rotulo(this, "lblUsuario", QStringLiteral("Usuario:"), 1440, 5400);
    rotulo(this, "lblSenha", QStringLiteral("Senha:"), 1440, 6120);
    m_txtUsuario = caixaTexto(this, "txtUsuario", Twips::retangulo(2280, 5280, 2895, 405), arial(12, true));
    m_txtSenha = caixaTexto(this, "txtSenha", Twips::retangulo(2280, 6000, 2895, 435), arial(15.75, true));
    m_txtSenha->setEchoMode(QLineEdit::Password);
    m_txtSenha->setAlignment(Qt::AlignCenter);
    // The password shows "*": the style sheet sets that character, but a
    // line edit only reads it again on a style change.
    m_txtSenha->ensurePolished();
    QEvent estiloMudou(QEvent::StyleChange);
    QCoreApplication::sendEvent(m_txtSenha, &estiloMudou);
    setTabOrder(m_txtUsuario, m_txtSenha);

    // Starts as off-line in dark red; marcaOnLine changes both text and colour.
    m_Label2 = new QLabel(textoOffLine, this);
    m_Label2->setObjectName(QStringLiteral("Label2"));
    m_Label2->setGeometry(Twips::retangulo(3840, 4080, 2295, 375));
    m_Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_Label2->setFont(arial(Twips::pontosMedio, true));
    m_Label2->setStyleSheet(QStringLiteral("color: #800000; background: transparent;"));

    m_Image2 = new AreaClicavel(QStringLiteral("Image2"), FiguraLogin::Image2, QStringLiteral("Entrar"), this);
    // The login face is painted from this flag, so it looks disabled until marcaOnLine.
    m_Image2->setEnabled(false);
    m_Image3 = new AreaClicavel(QStringLiteral("Image3"), FiguraLogin::Image3, QStringLiteral("Suporte"), this);
    m_Image5 = new AreaClicavel(QStringLiteral("Image5"), FiguraLogin::Image5, Configuracao::siteInternet(), this);
    for (AreaClicavel* area : {m_Image2, m_Image3, m_Image5})
        connect(area, &AreaClicavel::sobreMudou, this, [this, area] { update(area->geometry()); });

    // Enter in either box is the default button: it logs in.
    connect(m_txtUsuario, &QLineEdit::returnPressed, this, &frmLogin::EfetuaLogin);
    connect(m_txtSenha, &QLineEdit::returnPressed, this, &frmLogin::EfetuaLogin);
    connect(m_Image2, &AreaClicavel::clicked, this, &frmLogin::EfetuaLogin);
    connect(m_Image3, &AreaClicavel::clicked, this, &frmLogin::MostraAjuda);
    connect(m_Image5, &AreaClicavel::clicked, this, &frmLogin::AbreSiteInternet);
    connect(m_sondagem, &SondagemServidor::servidorOnLine, this, &frmLogin::marcaOnLine);

    RegistraJanela(this);
    // Started after servidorOnLine is connected, so even an immediate signal reaches marcaOnLine.
    m_sondagem->inicia();
}

frmLogin::~frmLogin() = default;

void frmLogin::ConectaNoServidor()
{
    m_conexao->ConectaNoServidor();
}

void frmLogin::EncerraConexaoNoServidor()
{
    m_conexao->EncerraConexaoNoServidor();
}

void frmLogin::marcaOnLine()
{
    // Replacing the style sheet is what turns the caption green.
    m_Label2->setText(textoOnLine);
    m_Label2->setStyleSheet(QStringLiteral("color: #008000; background: transparent;"));
    m_txtUsuario->setEnabled(true);
    m_txtSenha->setEnabled(true);
    m_Image2->setEnabled(true);
    // A full repaint, because the login face drawn under m_Image2 follows its enabled state.
    update();
    m_txtUsuario->setFocus();
}

void frmLogin::EfetuaLogin()
{
    // Enter pressed again while the reply is awaited must not send twice.
    if (m_logando)
        return;
    m_logando = true;
    // The window can be gone when the login call returns; vivo guards every member access after
    // it.
    QPointer<frmLogin> vivo(this);
    const LoginUsuario::Resultado resultado =
        LoginUsuario::EfetuaLogin(m_txtUsuario->text(), m_txtSenha->text(), m_canal);
    if (!vivo)
        return;
    m_logando = false;

    switch (resultado) {
    case LoginUsuario::Resultado::CamposVazios:
        // Empty fields: nothing is sent, and the cursor goes back to the user box.
        m_txtUsuario->setFocus();
        break;
    case LoginUsuario::Resultado::Aceito:
        // The server address is stored only after an accepted login.
        GuardaEnderecoServidor(m_conexao->host(), m_conexao->porta());
        m_conexao->defineSessao(m_txtUsuario->text(), m_txtSenha->text(),
                                usuarioLogado ? usuarioLogado->departamento.idDepartamento : 0);
        emit loginAceito();
        // Checked again because the receiver of loginAceito may have destroyed the window.
        if (vivo)
            hide();
        break;
    case LoginUsuario::Resultado::Recusado:
        // A refused login keeps both texts as typed.
        break;
    }
}

void frmLogin::MostraAjuda()
{
    // Modal: exec returns when the help window closes, and the stack object is destroyed here.
    FRMAJUDA ajuda(this);
    ajuda.exec();
}

void frmLogin::AbreSiteInternet()
{
    const QString texto = Configuracao::siteInternet();
    const QUrl url = AbreSite::enderecoDoSite(texto);
    // An empty URL means the setting is not a web address; a browser failure below gets its own
    // message showing the address.
    if (url.isEmpty()) {
        Caixa::mostra(
            QStringLiteral("Site"),
            QStringLiteral("O endereço do site nas configurações não é um endereço da internet: \"%1\"").arg(texto),
            Caixa::Icone::Exclamacao);
        return;
    }
    if (!AbreSite::abre(url))
        Caixa::mostra(
            QStringLiteral("Site"),
            QStringLiteral("Não foi possível abrir o navegador. O endereço do site é:\n%1").arg(url.toDisplayString()),
            Caixa::Icone::Exclamacao);
}

void frmLogin::MostraAposLogoff()
{
    // The previous password is cleared before the window returns.
    m_txtSenha->clear();
    show();
    raise();
    activateWindow();
    (m_txtUsuario->text().isEmpty() ? m_txtUsuario : m_txtSenha)->setFocus();
}

void frmLogin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    FiguraLogin::Estado estado;
    estado.loginHabilitado = m_Image2->isEnabled();
    estado.sobreLogin = m_Image2->sobre();
    estado.sobreAjuda = m_Image3->sobre();
    estado.sobreSite = m_Image5->sobre();
    FiguraLogin::pinta(p, estado);
}

void frmLogin::closeEvent(QCloseEvent* evento)
{
    // The application is already ending, so no question is asked.
    if (AplicacaoEncerrando()) {
        EncerraConexaoNoServidor();
        evento->accept();
        return;
    }
    if (!ConfirmaEncerramento()) {
        // The user declined, so the window stays open and nothing is closed.
        evento->ignore();
        return;
    }
    evento->accept();
    EncerraConexaoNoServidor();
    EncerraAplicacao();
}

void frmLogin::showEvent(QShowEvent* evento)
{
    // Centred only on the first show; later shows, such as after a logoff, keep the current
    // position.
    if (!m_centralizada) {
        m_centralizada = true;
        // Without a primary screen the window is not moved.
        if (const QScreen* tela = QGuiApplication::primaryScreen())
            move(tela->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(evento);
}
