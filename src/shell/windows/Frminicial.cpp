/*
 * Builds the main window: a fixed frame holding the picture, with the banner label laid over its
 * strip, plus a menu and a status panel. Carrega fills in the user name and the banner and starts
 * a timer. Each tick rotates the BannerRotativo and shows its new text. The entry editor is
 * obtained through the callback set with defineEditor. Closing the window stops the timer and ends
 * the event loop.
 */
#include "shell/windows/Frminicial.h"

#include "shell/core/CaixaMensagem.h"
#include "shell/core/Configuracao.h"
#include "shell/core/Sessao.h"
#include "shell/modGlobais.h"
#include "shell/windows/FiguraInicial.h"
#include "shell/windows/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace
{

// One banner step per tick: a 13-character text plus its 137 blanks takes 150 ticks, 22.5 seconds,
// to come round.
constexpr int intervaloBannerMs = 150;

} // namespace

Frminicial::Frminicial(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      m_Label3(nullptr), m_painelStatus(new QLabel), m_Timer3(new QTimer(this))
{
    setObjectName(QStringLiteral("Frminicial"));
    setWindowTitle(QStringLiteral(" TramoSystem On-Line 3.4 - Tesouraria"));
    setPalette(QPalette(Qt::white));
    setAutoFillBackground(true);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(Twips::pontosPequeno);
    setFont(fonte);

    // The frame holds the picture and the banner; it is wider than the
    // window, as designed, and simply clipped.
    auto* quadro = new QWidget;
    quadro->setFixedSize(Twips::tamanho(12150, 9015));
    auto* figura = new FiguraInicial(quadro);
    m_Label3 = new QLabel(quadro);
    m_Label3->setObjectName(QStringLiteral("Label3"));
    m_Label3->setGeometry(Twips::retangulo(360, 8160, 11535, 255));
    // Transparent, so the strip painted by FiguraInicial shows behind the running text.
    m_Label3->setAttribute(Qt::WA_TranslucentBackground);
    m_Label3->setStyleSheet(QStringLiteral("color: #800000; background: transparent;"));
    QFont fonteBanner(QStringLiteral("Arial"));
    fonteBanner.setPointSizeF(Twips::pontosMedio);
    fonteBanner.setBold(true);
    m_Label3->setFont(fonteBanner);
    m_Label3->setTextFormat(Qt::PlainText);
    // Keeps the picture beneath the banner label in the frame's stacking order.
    figura->lower();
    setCentralWidget(quadro);

    auto* mnuSecretaria = menuBar()->addMenu(QStringLiteral("&Tesouraria"));
    mnuSecretaria->setObjectName(QStringLiteral("mnuSecretaria"));
    QAction* mnumembros = mnuSecretaria->addAction(QStringLiteral("&Lançamentos"));
    mnumembros->setObjectName(QStringLiteral("mnumembros"));
    connect(mnumembros, &QAction::triggered, this, &Frminicial::mnumembros_Click);
    QAction* mnusair = menuBar()->addAction(QStringLiteral("&Sair"));
    mnusair->setObjectName(QStringLiteral("mnusair"));
    connect(mnusair, &QAction::triggered, this, &Frminicial::mnusair_Click);

    auto* sbStatusBar = statusBar();
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar->setSizeGripEnabled(false);
    m_painelStatus->setObjectName(QStringLiteral("sbStatusBarPainel1"));
    // addWidget gives the parentless status label the status bar as its parent. The stretch of 1
    // lets it take the bar's width.
    sbStatusBar->addWidget(m_painelStatus, 1);

    m_Timer3->setObjectName(QStringLiteral("Timer3"));
    connect(m_Timer3, &QTimer::timeout, this, &Frminicial::Timer3_Timer);

    // The window takes exactly the size its layout needs and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    RegistraJanela(this);
    Carrega();

    // Centred by its real size: before the layout has run, the window would
    // be placed as if it had Qt's default size.
    adjustSize();
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void Frminicial::Carrega()
{
    // With no logged-in user, the panel shows the prefix alone.
    m_painelStatus->setText(QStringLiteral("Usuario OnLine: ") + (usuarioLogado ? usuarioLogado->usuario : QString()));
    m_banner.defineTexto(BannerRotativo::comIntervalo(Configuracao::textoBanner()));
    m_Label3->setText(m_banner.texto());
    // Starting a running timer restarts it, so repeated loads leave a single timer running.
    m_Timer3->start(intervaloBannerMs);
}

QString Frminicial::textoBanner() const
{
    return m_Label3->text();
}

QString Frminicial::textoStatus() const
{
    return m_painelStatus->text();
}

void Frminicial::Timer3_Timer()
{
    m_banner.gira();
    m_Label3->setText(m_banner.texto());
}

void Frminicial::mnumembros_Click()
{
    // If no source is set, or the source yields nothing, the menu item has no effect.
    QWidget* editor = m_editor ? m_editor() : nullptr;
    if (!editor)
        return;
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void Frminicial::mnusair_Click()
{
    // Only Yes closes the window; close() then runs closeEvent.
    if (Caixa::pergunta(QStringLiteral("TramoSystem On-Line"), QStringLiteral("Quer sair do sistema ?"),
                        Caixa::Icone::Nenhum) == Caixa::Resposta::Sim)
        close();
}

void Frminicial::closeEvent(QCloseEvent* evento)
{
    // The shell is the program: closing it ends the run at once.
    evento->accept();
    m_Timer3->stop();
    // exit only asks the event loop to return. The signal below is still emitted, and directly
    // connected receivers run before this handler returns.
    QCoreApplication::exit(0);
    emit programaEncerrando();
}
