/*
 * Free drawing functions for the pictures, sharing the palette from the header. Each public
 * function brackets its work in save and restore, so the caller's pen, brush and transforms come
 * back unchanged. janelaArco does not do this, and it is called only from igreja, inside that
 * bracket. Shapes are placed by fractions of the given rectangle or size, so each drawing scales
 * with it.
 */
#include "shell/windows/Ilustracoes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

namespace Ilustracoes
{

namespace
{

// A window with a round top, lit from inside.
void janelaArco(QPainter& p, const QRectF& r, const QColor& luz)
{
    // Straight sides rise to one radius below the top, then a half circle follows: the arc box is
    // width by width, swept from 180 to 0 degrees over the top. The outline pen is the caller's,
    // and the brush stays set to the light afterwards.
    QPainterPath path;
    const double raio = r.width() / 2;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + raio);
    path.arcTo(QRectF(r.left(), r.top(), r.width(), r.width()), 180, -180);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    p.setBrush(luz);
    p.drawPath(path);
}

} // namespace

void ceu(QPainter& p, const QRectF& area, const QPointF& brilho)
{
    p.save();
    // A vertical gradient: azulNoite at the top, azulProfundo at 70% of the height, azulClaro at
    // the bottom.
    QLinearGradient fundo(area.topLeft(), area.bottomLeft());
    fundo.setColorAt(0, azulNoite);
    fundo.setColorAt(0.7, azulProfundo);
    fundo.setColorAt(1, azulClaro);
    p.fillRect(area, fundo);

    // A glow whose radius is 80% of the area's height, with its alpha fading through 110, 30 and 0
    // outwards from the bright point.
    QRadialGradient halo(brilho, area.height() * 0.8);
    halo.setColorAt(0, QColor(0xF4, 0xD7, 0x8F, 110));
    halo.setColorAt(0.45, QColor(0xF4, 0xD7, 0x8F, 30));
    halo.setColorAt(1, QColor(0xF4, 0xD7, 0x8F, 0));
    p.fillRect(area, halo);

    // A few fixed stars; the same sky every time.
    static constexpr std::array<std::array<double, 3>, 12> estrelas{{
        {0.08, 0.12, 1.2},
        {0.21, 0.05, 0.8},
        {0.33, 0.18, 1.0},
        {0.47, 0.07, 0.7},
        {0.58, 0.04, 0.9},
        {0.66, 0.10, 1.3},
        {0.79, 0.06, 0.8},
        {0.91, 0.09, 1.1},
        {0.97, 0.18, 0.7},
        {0.14, 0.30, 0.7},
        {0.40, 0.03, 0.6},
        {0.27, 0.40, 0.6},
    }};
    p.setPen(Qt::NoPen);
    // Each star is given as a fraction of the width, a fraction of the height, and a radius. On an
    // 800 by 500 area, the first star sits at 64, 60 with radius 1.2.
    for (const auto& e : estrelas) {
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(QPointF(area.left() + e[0] * area.width(), area.top() + e[1] * area.height()), e[2], e[2]);
    }
    p.restore();
}

void colina(QPainter& p, const QRectF& area, const QColor& cor)
{
    p.save();
    QPainterPath path;
    path.moveTo(area.left(), area.bottom());
    // The hill starts 55% down the left edge and ends 35% down the right edge. The first control
    // point lies above the top, which lifts the left part into a swell. With a 110-pixel band, the
    // ends fall 60.5 and 38.5 below its top.
    path.lineTo(area.left(), area.top() + area.height() * 0.55);
    path.cubicTo(area.left() + area.width() * 0.3, area.top() - area.height() * 0.1, area.left() + area.width() * 0.65,
                 area.top() + area.height() * 0.9, area.right(), area.top() + area.height() * 0.35);
    path.lineTo(area.right(), area.bottom());
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawPath(path);
    p.restore();
}

void igreja(QPainter& p, const QRectF& a)
{
    const QColor& parede = creme;
    const QColor& contorno = douradoEscuro;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // X and Y map fractions of the area to points, so 0.5, 0.11 is the spire's tip whatever the
    // size.
    const auto X = [&a](double f) { return a.left() + f * a.width(); };
    const auto Y = [&a](double f) { return a.top() + f * a.height(); };
    const QColor luz(0xF2, 0xC1, 0x4E);
    QPen linha(contorno, 1.2);
    linha.setJoinStyle(Qt::RoundJoin);

    // The two wings, behind the tower.
    p.setPen(linha);
    // The wings come first, so the tower drawn later covers their inner edges (0.36 to 0.38 and
    // 0.62 to 0.64).
    p.setBrush(parede.darker(108));
    p.drawPolygon(QPolygonF{QPointF(X(0.04), Y(1)), QPointF(X(0.04), Y(0.66)), QPointF(X(0.21), Y(0.52)),
                            QPointF(X(0.38), Y(0.66)), QPointF(X(0.38), Y(1))});
    p.drawPolygon(QPolygonF{QPointF(X(0.62), Y(1)), QPointF(X(0.62), Y(0.66)), QPointF(X(0.79), Y(0.52)),
                            QPointF(X(0.96), Y(0.66)), QPointF(X(0.96), Y(1))});
    p.setPen(Qt::NoPen);
    for (double centro : {0.13, 0.29, 0.71, 0.87})
        janelaArco(p, QRectF(X(centro - 0.035), Y(0.74), a.width() * 0.07, a.height() * 0.14), luz);

    // The tower and its spire.
    p.setPen(linha);
    p.setBrush(parede);
    p.drawRect(QRectF(QPointF(X(0.36), Y(0.34)), QPointF(X(0.64), Y(1))));
    p.setBrush(parede.darker(115));
    // The spire is slightly wider than the tower, 0.33 to 0.67 against 0.36 to 0.64, so it
    // overhangs the tower.
    p.drawPolygon(QPolygonF{QPointF(X(0.33), Y(0.35)), QPointF(X(0.5), Y(0.11)), QPointF(X(0.67), Y(0.35))});

    // The cross on top.
    QPen cruz(dourado, qMax(1.5, a.width() * 0.018), Qt::SolidLine, Qt::RoundCap);
    // The cross pen is at least 1.5 wide: a 40-wide church would give 0.72 and gets 1.5, while a
    // 270-wide one gives about 4.9.
    p.setPen(cruz);
    p.drawLine(QPointF(X(0.5), Y(0.11)), QPointF(X(0.5), Y(0.0)));
    p.drawLine(QPointF(X(0.465), Y(0.035)), QPointF(X(0.535), Y(0.035)));

    // Rose window, belfry and door.
    p.setPen(QPen(contorno, 1));
    p.setBrush(luz);
    const double raio = a.width() * 0.055;
    p.drawEllipse(QPointF(X(0.5), Y(0.47)), raio, raio);
    p.setPen(QPen(luz.darker(140), 0.8));
    // Four lines through the centre at 0, 45, 90 and 135 degrees make eight spokes. Each turn is
    // undone by restore.
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(X(0.5), Y(0.47));
        p.rotate(45.0 * i);
        p.drawLine(QPointF(-raio, 0), QPointF(raio, 0));
        p.restore();
    }
    p.setPen(Qt::NoPen);
    janelaArco(p, QRectF(X(0.465), Y(0.585), a.width() * 0.07, a.height() * 0.09), luz);
    // The door's bottom is at 0.8 plus 0.2 of the height, which is the area's bottom edge.
    janelaArco(p, QRectF(X(0.44), Y(0.8), a.width() * 0.12, a.height() * 0.2), azulNoite.lighter(160));
    p.restore();
}

void moedas(QPainter& p, const QPointF& base, double largura, int quantas)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // For a 62-wide coin, the face is 19.84 high and the rim 6.82 thick. Each coin is raised one
    // rim above the last, so the fifth sits 27.28 higher than the first.
    const double altura = largura * 0.32;
    const double espessura = largura * 0.11;
    for (int i = 0; i < quantas; ++i) {
        const QRectF face(base.x() - largura / 2, base.y() - altura - i * espessura, largura, altura);
        p.setPen(Qt::NoPen);
        p.setBrush(douradoEscuro);
        // The rim is a band running from the face's middle down by the thickness, plus the face
        // shifted down, giving the coin's edge under its top.
        p.drawRect(QRectF(face.left(), face.center().y(), face.width(), espessura));
        p.drawEllipse(face.translated(0, espessura));
        QLinearGradient brilho(face.topLeft(), face.topRight());
        brilho.setColorAt(0, dourado.darker(110));
        brilho.setColorAt(0.45, QColor(0xFF, 0xE8, 0xA8));
        brilho.setColorAt(1, dourado.darker(115));
        p.setBrush(brilho);
        p.setPen(QPen(douradoEscuro, 0.8));
        p.drawEllipse(face);
        p.drawEllipse(face.adjusted(largura * 0.12, altura * 0.14, -largura * 0.12, -altura * 0.14));
    }
    p.restore();
}

void livroCaixa(QPainter& p, const QRectF& a)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double meio = a.center().x();
    const QColor capa(0x7A, 0x1F, 0x1F);
    const QColor papel(0xFF, 0xFB, 0xF0);

    // Cover behind the pages.
    p.setPen(Qt::NoPen);
    p.setBrush(capa);
    // The cover shows 4 pixels beyond each side and 6 below the pages.
    p.drawRoundedRect(a.adjusted(-4, 6, 4, 6), 3, 3);

    // Two pages bowing towards the spine.
    const auto pagina = [&](bool esquerda) {
        // Each page runs from the spine, 6 below the area's top, out to its edge, with its upper
        // edge curving towards a control point 4 above the area. It then goes down and returns
        // along a lower curve to the spine's foot.
        QPainterPath path;
        const double borda = esquerda ? a.left() : a.right();
        path.moveTo(meio, a.top() + 6);
        path.quadTo((meio + borda) / 2, a.top() - 4, borda, a.top() + 2);
        path.lineTo(borda, a.bottom() - 2);
        path.quadTo((meio + borda) / 2, a.bottom() - 8, meio, a.bottom());
        path.closeSubpath();
        p.setBrush(papel);
        p.setPen(QPen(QColor(0xC9, 0xB9, 0x93), 0.8));
        p.drawPath(path);
    };
    pagina(true);
    pagina(false);

    // Ruled lines and a column of figures on each page.
    const double passo = a.height() / 9;
    for (int i = 1; i < 8; ++i) {
        const double y = a.top() + 6 + i * passo;
        p.setPen(QPen(QColor(0x9D, 0xB4, 0xC8), 0.7));
        p.drawLine(QPointF(a.left() + 8, y), QPointF(meio - 6, y + 1));
        p.drawLine(QPointF(meio + 6, y + 1), QPointF(a.right() - 8, y));
        p.setPen(QPen(QColor(0x55, 0x5F, 0x6B), 1.1));
        // Stroke lengths cycle with i: for a 220-wide ledger, i 1 to 3 give 19.8, 26.4 and 13.2.
        // The right page's strokes are 80% of those.
        const double traco = (i % 3 + 2) * a.width() * 0.03;
        p.drawLine(QPointF(a.left() + 10, y - 2.5), QPointF(a.left() + 10 + traco, y - 2.5));
        p.drawLine(QPointF(meio + 10, y - 2), QPointF(meio + 10 + traco * 0.8, y - 2));
        // The figure at each line's right end alternates colour between odd and even i.
        p.setPen(QPen(i % 2 ? QColor(0x1E, 0x7B, 0x3A) : QColor(0xA3, 0x23, 0x23), 1.1));
        p.drawLine(QPointF(meio - 10 - a.width() * 0.08, y - 2.5), QPointF(meio - 10, y - 2.5));
        p.drawLine(QPointF(a.right() - 10 - a.width() * 0.08, y - 2), QPointF(a.right() - 10, y - 2));
    }
    p.setPen(QPen(QColor(0xC9, 0xB9, 0x93), 1));
    p.drawLine(QPointF(meio, a.top() + 6), QPointF(meio, a.bottom()));
    p.restore();
}

void iconeUsuario(QPainter& p, const QPointF& c, double lado, const QColor& cor)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    // The head is an ellipse 0.4 by 0.42 of the side, centred across. The body is a curve from the
    // bottom corners rising to 0.45 of the side, closed along the bottom.
    p.drawEllipse(QRectF(c.x() + lado * 0.3, c.y(), lado * 0.4, lado * 0.42));
    QPainterPath corpo;
    corpo.moveTo(c.x() + lado * 0.05, c.y() + lado);
    corpo.cubicTo(c.x() + lado * 0.05, c.y() + lado * 0.45, c.x() + lado * 0.95, c.y() + lado * 0.45,
                  c.x() + lado * 0.95, c.y() + lado);
    corpo.closeSubpath();
    p.drawPath(corpo);
    p.restore();
}

void iconeCadeado(QPainter& p, const QPointF& c, double lado, const QColor& cor)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(cor, lado * 0.12));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, so 0 to 180×16 draws the shackle's upper half.
    p.drawArc(QRectF(c.x() + lado * 0.25, c.y() + lado * 0.02, lado * 0.5, lado * 0.6), 0, 180 * 16);
    p.drawLine(QPointF(c.x() + lado * 0.25, c.y() + lado * 0.32), QPointF(c.x() + lado * 0.25, c.y() + lado * 0.45));
    p.drawLine(QPointF(c.x() + lado * 0.75, c.y() + lado * 0.32), QPointF(c.x() + lado * 0.75, c.y() + lado * 0.45));
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawRoundedRect(QRectF(c.x() + lado * 0.1, c.y() + lado * 0.42, lado * 0.8, lado * 0.58), 2, 2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(c.x() + lado * 0.5, c.y() + lado * 0.68), lado * 0.08, lado * 0.08);
    p.restore();
}

void iconeGlobo(QPainter& p, const QPointF& c, double lado, const QColor& cor)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the 1.1-wide pen stays inside the square. The narrower ellipse, 28% in
    // at each side, is a meridian.
    const QRectF r(c.x() + 1, c.y() + 1, lado - 2, lado - 2);
    p.setPen(QPen(cor, 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r);
    p.drawEllipse(r.adjusted(r.width() * 0.28, 0, -r.width() * 0.28, 0));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.restore();
}

} // namespace Ilustracoes
