/*
 * Builds the fixed-size support dialog: three bold plain-text labels placed from Twips positions,
 * the first stretched across the window so it is centred, and the contact lines filled from
 * Configuracao. paintEvent adds two gold rules and an emblem between the title and the contacts.
 */
#include "shell/windows/FRMAJUDA.h"

#include "shell/core/Configuracao.h"
#include "shell/windows/Ilustracoes.h"
#include "shell/windows/Twips.h"

#include <QLabel>
#include <QPainter>

namespace
{

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, const QPoint& posicao)
{
    auto* label = new QLabel(texto, pai);
    label->setObjectName(QString::fromLatin1(nome));
    label->setTextFormat(Qt::PlainText);
    QFont fonte;
    fonte.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    fonte.setPointSizeF(Twips::pontosMedio);
    fonte.setBold(true);
    label->setFont(fonte);
    label->move(posicao);
    // Sizes the label to its text, so the title's height is known when it is widened.
    label->adjustSize();
    return label;
}

} // namespace

FRMAJUDA::FRMAJUDA(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FRMAJUDA"));
    setWindowTitle(QStringLiteral(" HELP DESK"));
    setPalette(QPalette(Qt::white));
    setAutoFillBackground(true);
    // This must come before the title is placed, because the title's width is taken from width().
    setFixedSize(Twips::tamanho(4980, 3105));

    QLabel* titulo =
        rotulo(this, "Label1", QStringLiteral("SUPORTE TRAMO ON-LINE"), Twips::retangulo(360, 240, 0, 0).topLeft());
    // Centred across the window.
    titulo->setGeometry(0, titulo->y(), width(), titulo->height());
    titulo->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    rotulo(this, "Label3", QStringLiteral("FONES : ") + Configuracao::fonesSuporte(),
           Twips::retangulo(360, 2160, 0, 0).topLeft());
    rotulo(this, "Label5", QStringLiteral("EMAIL :   ") + Configuracao::emailSuporte(),
           Twips::retangulo(360, 2640, 0, 0).topLeft());
}

void FRMAJUDA::paintEvent(QPaintEvent*)
{
    // A quiet emblem between the title and the contact lines.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The emblem is centred at y 94. Its circle of radius 32 spans 62 to 126, between the rules at
    // 46 and 134, and the church, 40 by 50, spans 68 to 118.
    const QPointF centro(width() / 2.0, 94);
    p.setPen(QPen(Ilustracoes::dourado, 2));
    p.drawLine(QPointF(40, 46), QPointF(width() - 40, 46));
    p.setPen(Qt::NoPen);
    p.setBrush(Ilustracoes::azulProfundo);
    p.drawEllipse(centro, 32, 32);
    Ilustracoes::igreja(p, QRectF(centro.x() - 20, centro.y() - 26, 40, 50));
    p.setPen(QPen(Ilustracoes::dourado, 1));
    p.drawLine(QPointF(40, 134), QPointF(width() - 40, 134));
}
