/*
 * Paints the shell's picture in one pass: the sky, hill, church, title text, ledger and coins
 * above, then the strip for the banner below. The strip's place comes from faixaBanner, a fixed
 * rectangle around the spot where the shell window puts its banner label.
 */
#include "shell/windows/FiguraInicial.h"

#include "shell/windows/Ilustracoes.h"
#include "shell/windows/Twips.h"

#include <QPainter>

FiguraInicial::FiguraInicial(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image2"));
    // Drawn across the whole window, so no white seam shows beside it.
    setGeometry(0, 0, Twips::pixels(12150), Twips::pixels(9000));
    // No background is cleared before painting, so paintEvent must cover every pixel. The sky
    // reaches the strip's top, and the strip fills from there to the bottom.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The label's rectangle, padded by 8 pixels at each side and by 10 above and below.
QRect FiguraInicial::faixaBanner()
{
    // The banner label sits at 360, 8160 of the window.
    return QRect(Twips::pixels(360) - 8, Twips::pixels(8160) - 10, Twips::pixels(11535) + 16, Twips::pixels(255) + 20);
}

void FiguraInicial::paintEvent(QPaintEvent*)
{
    using namespace Ilustracoes;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area = rect();
    const QRect faixa = faixaBanner();

    // The sky stops where the strip begins. The glow sits at 26% of the width and 45% of the
    // height.
    ceu(p, QRectF(0, 0, area.width(), faixa.top()), QPointF(area.width() * 0.26, area.height() * 0.45));
    // The hill's 110-pixel band ends exactly on the strip's top edge.
    colina(p, QRectF(0, faixa.top() - 110, area.width(), 110), azulNoite.lighter(115));
    igreja(p, QRectF(70, 120, 270, 400));

    // Title block.
    QFont fonte(QStringLiteral("Arial"));
    fonte.setBold(true);
    fonte.setPointSizeF(11);
    fonte.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(fonte);
    p.setPen(QColor(0xD6, 0xE2, 0xF0));
    p.drawText(QPointF(400, 120), QStringLiteral("TRAMOSYSTEM ON-LINE 3.4"));

    QFont titulo(QStringLiteral("DejaVu Serif"));
    titulo.setBold(true);
    titulo.setPointSizeF(40);
    p.setFont(titulo);
    p.setPen(dourado);
    p.drawText(QPointF(396, 180), QStringLiteral("Tesouraria"));

    QFont subtitulo(QStringLiteral("Arial"));
    subtitulo.setPointSizeF(13);
    p.setFont(subtitulo);
    p.setPen(Qt::white);
    p.drawText(QPointF(400, 212), QStringLiteral("Livros de Congregação"));
    p.setPen(QPen(dourado, 2));
    p.drawLine(QPointF(400, 228), QPointF(560, 228));

    livroCaixa(p, QRectF(470, 300, 220, 130));
    moedas(p, QPointF(430, 470), 62, 5);
    moedas(p, QPointF(735, 476), 54, 3);

    QFont dica(QStringLiteral("Arial"));
    dica.setPointSizeF(9.75);
    p.setFont(dica);
    p.setPen(QColor(0xD6, 0xE2, 0xF0));
    p.drawText(QPointF(400, 258), QStringLiteral("Entradas e saídas das congregações:"));
    p.drawText(QPointF(400, 278), QStringLiteral("menu Tesouraria › Lançamentos."));

    // The strip the banner runs over, and the foot of the picture.
    p.fillRect(QRectF(0, faixa.top(), area.width(), area.height() - faixa.top()), creme);
    p.setPen(QPen(dourado, 2));
    p.drawLine(QPointF(0, faixa.top() + 1), QPointF(area.width(), faixa.top() + 1));
    p.setPen(QPen(douradoEscuro, 1));
    // QRect's bottom is its last row, so +1 puts the dark rule just under the padded strip.
    p.drawLine(QPointF(0, faixa.bottom() + 1), QPointF(area.width(), faixa.bottom() + 1));
}
