/*
 * Paints the whole login window picture with one QPainter, back to front: a white ground, the
 * header band, the login panel, the two button faces, the site link and the version line. Only
 * pinta is called from outside. The helpers draw at fixed pixel positions or at the click-area
 * rectangles of the header, so each face lands under the widget placed on the same rectangle.
 * Estado chooses the enabled and hover looks. pinta saves and restores the painter, so the
 * caller's pen, font and hints come back unchanged.
 */
#include "login/FiguraLogin.h"

#include "shell/windows/Ilustracoes.h"

#include <QPainter>
#include <QPainterPath>

namespace FiguraLogin
{

namespace
{

using namespace Ilustracoes;

// Height in pixels of the header band: the hill (200 + 56) ends on it, and the closing gold rule
// is drawn along it.
constexpr int alturaCabecalho = 256;

QFont fonte(const QString& familia, double pontos, bool negrito)
{
    // The point size may be fractional (8.25, 7.5), hence setPointSizeF.
    QFont f(familia);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// Later strokes cover earlier ones, so the sky goes first and the gold rule last, over the hill's
// lower edge.
void cabecalho(QPainter& p)
{
    const QRectF area(0, 0, tamanho.width(), alturaCabecalho);
    ceu(p, area, QPointF(100, 170));
    colina(p, QRectF(0, 200, area.width(), 56), azulNoite.lighter(120));
    igreja(p, QRectF(34, 52, 136, 190));

    QFont marca = fonte(QStringLiteral("Arial"), 9, true);
    // Adds 3 pixels between letters, whatever the font size.
    marca.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(marca);
    p.setPen(QColor(0xD6, 0xE2, 0xF0));
    p.drawText(QPointF(196, 92), QStringLiteral("TRAMO ONLINE"));

    p.setFont(fonte(QStringLiteral("DejaVu Serif"), 24, true));
    p.setPen(dourado);
    p.drawText(QPointF(192, 132), QStringLiteral("Tesouraria"));

    p.setFont(fonte(QStringLiteral("Arial"), 9, false));
    p.setPen(Qt::white);
    p.drawText(QPointF(196, 154), QStringLiteral("Livros de Congregação"));
    p.setPen(QPen(dourado, 1.5));
    p.drawLine(QPointF(196, 166), QPointF(306, 166));

    moedas(p, QPointF(338, 240), 44, 4);
    moedas(p, QPointF(384, 244), 34, 2);

    p.setPen(QPen(dourado, 2));
    p.drawLine(QPointF(0, alturaCabecalho), QPointF(area.width(), alturaCabecalho));
}

void painel(QPainter& p)
{
    p.setPen(azulProfundo);
    p.setFont(fonte(QStringLiteral("Arial"), 11, true));
    p.drawText(QPointF(24, 290), QStringLiteral("Acesso ao sistema"));
    p.setPen(QColor(0x6B, 0x77, 0x85));
    p.setFont(fonte(QStringLiteral("Arial"), 8.25, false));
    p.drawText(QPointF(24, 310), QStringLiteral("Informe seu usuário e sua senha."));

    // Both icons take Image4's left edge and width, so they line up and match in size; the lock
    // sits at 6120 twips, the row of the password caption.
    iconeUsuario(p, Image4.topLeft(), Image4.width(), azulClaro);
    iconeCadeado(p, QPointF(Image4.left(), Twips::pixels(6120)), Image4.width(), azulClaro);

    p.setPen(QPen(QColor(0xE3, 0xE8, 0xEE), 1));
    // Divider across the panel, 24 pixels in from each side.
    p.drawLine(QPointF(24, 450), QPointF(tamanho.width() - 24, 450));
}

// Three looks: disabled overrides everything, hover included; an enabled main button is filled and
// lighter on hover; a secondary one is white with a pale hover fill.
void botao(QPainter& p, const QRect& area, const QString& texto, bool principal, bool habilitado, bool sobre)
{
    // Inset by one pixel so the 1-pixel border stays inside the area, which is all that is
    // repainted when its hover state changes.
    const QRectF r = QRectF(area).adjusted(1, 1, -1, -1);
    QColor fundo;
    QColor borda;
    QColor letra;
    if (!habilitado) {
        fundo = QColor(0xDD, 0xE2, 0xE8);
        borda = QColor(0xC4, 0xCB, 0xD3);
        letra = QColor(0x9A, 0xA3, 0xAE);
    } else if (principal) {
        fundo = sobre ? azulClaro.lighter(125) : azulClaro;
        borda = azulProfundo;
        letra = Qt::white;
    } else {
        fundo = sobre ? QColor(0xEE, 0xF3, 0xF8) : Qt::white;
        borda = azulClaro;
        letra = azulClaro;
    }
    p.setPen(QPen(borda, 1));
    p.setBrush(fundo);
    p.drawRoundedRect(r, 5, 5);
    if (habilitado && principal) {
        // A gold rule along the foot marks the main action.
        p.setPen(QPen(dourado, 2));
        // Drawn 1.5 pixels above the bottom edge and 6 pixels in from each side, inside the
        // rounded border.
        p.drawLine(QPointF(r.left() + 6, r.bottom() - 1.5), QPointF(r.right() - 6, r.bottom() - 1.5));
    }
    p.setPen(letra);
    p.setFont(fonte(QStringLiteral("Arial"), 9, true));
    p.drawText(r, Qt::AlignCenter, texto);
}

void site(QPainter& p, bool sobre)
{
    const QColor azulLink(0x00, 0x00, 0xFF);
    // The 15-pixel globe sits 2 pixels in from the area's left edge; the text box below starts 22
    // pixels in so it clears the globe.
    iconeGlobo(p, QPointF(Image5.left() + 2, Image5.top() + 5), 15, azulLink);
    QFont f = fonte(QStringLiteral("Arial"), 8.25, true);
    // The link is underlined only while the pointer is over it.
    f.setUnderline(sobre);
    p.setFont(f);
    p.setPen(azulLink);
    p.drawText(QRectF(Image5).adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Visite nosso site"));
}

} // namespace

void pinta(QPainter& p, const Estado& estado)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Every pixel is covered here because the window paints opaquely and its background is not
    // cleared first.
    p.fillRect(QRect(QPoint(0, 0), tamanho), Qt::white);
    cabecalho(p);
    painel(p);
    botao(p, Image2, QStringLiteral("ENTRAR"), true, estado.loginHabilitado, estado.sobreLogin);
    // The help face is always drawn enabled; only the login face follows Estado.
    botao(p, Image3, QStringLiteral("AJUDA"), false, true, estado.sobreAjuda);
    site(p, estado.sobreSite);

    p.setPen(QColor(0x9A, 0xA3, 0xAE));
    p.setFont(fonte(QStringLiteral("Arial"), 7.5, false));
    // A box from 40 pixels left of Image3 to its right edge, on the site link's row, with the text
    // pushed to its right end.
    p.drawText(QRectF(Image3.left() - 40, Image5.top(), Image3.right() - Image3.left() + 40, Image5.height()),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Versão 4.0"));
    p.restore();
}

} // namespace FiguraLogin
