/*
 * Draws the editor's toolbar icons with QPainter on a 32-unit square, so each picture is code
 * rather than an image file. Small helpers draw shared parts: a sheet with a folded corner, a
 * round badge carrying a sign, and a magnifying glass. Each icon function combines them, usually
 * painting the sheet first and overlaying the rest. icone maps a key to one drawing function and
 * renders it at 1x and 2x pixel ratio into one QIcon; an unknown key gives a null QIcon.
 */
#include "editor/IconesEditor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace
{

// Logical side of every icon: all coordinates below live in this 32x32 space, and icone scales the
// pixmap for the pixel ratio, so the drawings never change.
constexpr int lado = 32;

const QColor teal(0, 64, 64);
const QColor tealClaro(0, 128, 128);
const QColor papel(255, 255, 250);
const QColor verde(30, 140, 60);
const QColor vermelho(200, 40, 40);
const QColor azul(30, 80, 170);
const QColor amarelo(235, 190, 30);

QPen contorno(const QColor& cor, qreal largura = 1.6)
{
    return QPen(cor, largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Sheet outline: the path goes straight from (20,3) to (26,9), which cuts off the top-right
// corner. The two lines after it draw the fold. The loop draws text lines at y = 13, 17, 21 and
// 25, four in all. It leaves the light pen and the paper brush set, so callers set their own
// before drawing.
void folha(QPainter& p)
{
    QPainterPath path;
    path.moveTo(7, 3);
    path.lineTo(20, 3);
    path.lineTo(26, 9);
    path.lineTo(26, 29);
    path.lineTo(7, 29);
    path.closeSubpath();
    p.setPen(contorno(teal));
    p.setBrush(papel);
    p.drawPath(path);
    p.drawLine(QPointF(20, 3), QPointF(20, 9));
    p.drawLine(QPointF(20, 9), QPointF(26, 9));
    p.setPen(contorno(tealClaro, 1.2));
    for (int y = 13; y <= 25; y += 4)
        p.drawLine(QPointF(10, y), QPointF(22, y));
}

// Badge: a 14-unit circle whose centre is (24,24), overlapping the sheet's lower right. Every sign
// is drawn in white around that centre. "#" switches to a thinner 1.6 pen because it has four
// strokes, and any other sign leaves the badge blank.
void selo(QPainter& p, const QColor& cor, const QString& sinal)
{
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawEllipse(QRectF(17, 17, 14, 14));
    p.setPen(contorno(Qt::white, 2.4));
    if (sinal == QLatin1String("+")) {
        p.drawLine(QPointF(24, 20.5), QPointF(24, 27.5));
        p.drawLine(QPointF(20.5, 24), QPointF(27.5, 24));
    } else if (sinal == QLatin1String("x")) {
        p.drawLine(QPointF(21, 21), QPointF(27, 27));
        p.drawLine(QPointF(27, 21), QPointF(21, 27));
    } else if (sinal == QLatin1String("#")) {
        p.setPen(contorno(Qt::white, 1.6));
        p.drawLine(QPointF(22, 20), QPointF(21, 28));
        p.drawLine(QPointF(26.5, 20), QPointF(25.5, 28));
        p.drawLine(QPointF(19.5, 22.5), QPointF(28.5, 22.5));
        p.drawLine(QPointF(19.5, 25.5), QPointF(28.5, 25.5));
    }
}

// The handle is drawn first so that the filled lens covers its inner end. It runs diagonally from
// 0.7 to 1.7 radii out; with centre (15,15) and radius 6.5 it goes from (19.55,19.55) to
// (26.05,26.05).
void lupa(QPainter& p, QPointF centro, qreal raio)
{
    p.setPen(contorno(teal, 3.0));
    p.drawLine(centro + QPointF(raio * 0.7, raio * 0.7), centro + QPointF(raio * 1.7, raio * 1.7));
    p.setPen(contorno(teal, 2.0));
    p.setBrush(QColor(200, 235, 240));
    p.drawEllipse(centro, raio, raio);
}

void limpar(QPainter& p)
{
    folha(p);
    // An eraser across the sheet.
    p.save();
    // save/restore keep this translate and rotate from affecting anything drawn later. The eraser
    // body spans x -9..3 and its blue cap 3..10, turned 35 degrees about (18,20).
    p.translate(18, 20);
    p.rotate(-35);
    p.setPen(contorno(teal));
    p.setBrush(QColor(240, 120, 140));
    p.drawRoundedRect(QRectF(-9, -4, 12, 8), 1.5, 1.5);
    p.setBrush(azul);
    p.drawRoundedRect(QRectF(3, -4, 7, 8), 1.5, 1.5);
    p.restore();
}

void alterar(QPainter& p)
{
    folha(p);
    p.save();
    // Pencil turned 45 degrees about (21,18): the yellow body spans y -12..5, the tip triangle
    // 5..10, and the red end -14..-11 in rotated coordinates.
    p.translate(21, 18);
    p.rotate(45);
    p.setPen(contorno(teal, 1.2));
    p.setBrush(amarelo);
    p.drawRect(QRectF(-2.5, -12, 5, 17));
    p.setBrush(QColor(240, 200, 160));
    QPolygonF ponta;
    ponta << QPointF(-2.5, 5) << QPointF(2.5, 5) << QPointF(0, 10);
    p.drawPolygon(ponta);
    p.setBrush(vermelho);
    p.drawRect(QRectF(-2.5, -14, 5, 3));
    p.restore();
}

void localizar(QPainter& p)
{
    folha(p);
    lupa(p, QPointF(15, 15), 6.5);
}

void relatorio(QPainter& p)
{
    p.setPen(contorno(teal));
    p.setBrush(papel);
    p.drawRect(QRectF(5, 4, 22, 25));
    p.setPen(Qt::NoPen);
    const QColor cores[] = {verde, azul, amarelo, vermelho};
    const int alturas[] = {8, 14, 11, 17};
    // Bars stand on y = 26 at x = 8 + i*4.5 (8, 12.5, 17, 21.5), each 3.5 wide. Their heights are
    // 8, 14, 11 and 17, so the tallest top reaches y = 9.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(cores[i]);
        p.drawRect(QRectF(8 + i * 4.5, 26 - alturas[i], 3.5, alturas[i]));
    }
}

void igreja(QPainter& p)
{
    p.setPen(contorno(teal));
    p.setBrush(papel);
    QPolygonF corpo;
    corpo << QPointF(4, 29) << QPointF(4, 17) << QPointF(13, 10) << QPointF(22, 17) << QPointF(22, 29);
    p.drawPolygon(corpo);
    p.setBrush(QColor(150, 60, 40));
    p.drawRect(QRectF(10.5, 21, 5, 8));
    p.setPen(contorno(teal, 2.0));
    // The cross's upright meets the roof's apex at (13,10). A small magnifier is added at (23,20)
    // over the building's right side.
    p.drawLine(QPointF(13, 2), QPointF(13, 10));
    p.drawLine(QPointF(10, 5), QPointF(16, 5));
    lupa(p, QPointF(23, 20), 4.5);
}

void carteira(QPainter& p)
{
    p.setPen(contorno(teal));
    p.setBrush(QColor(225, 240, 245));
    // Card: a photo head and shoulders on the left, three text lines on the right, with the last
    // one shorter.
    p.drawRoundedRect(QRectF(2, 7, 28, 19), 3, 3);
    p.setBrush(tealClaro);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(6, 11, 8, 8));
    p.drawRoundedRect(QRectF(5, 19, 10, 5), 2, 2);
    p.setPen(contorno(teal, 1.4));
    p.drawLine(QPointF(17, 13), QPointF(27, 13));
    p.drawLine(QPointF(17, 17), QPointF(27, 17));
    p.drawLine(QPointF(17, 21), QPointF(24, 21));
}

void logoff(QPainter& p)
{
    p.setPen(contorno(teal));
    p.setBrush(QColor(205, 225, 230));
    p.drawRoundedRect(QRectF(12, 3, 16, 26), 1.5, 1.5);
    p.setPen(contorno(azul, 2.6));
    // An arrow pointing left out of the panel; its head is two strokes meeting at (3,16).
    p.drawLine(QPointF(3, 16), QPointF(18, 16));
    p.drawLine(QPointF(8, 11), QPointF(3, 16));
    p.drawLine(QPointF(8, 21), QPointF(3, 16));
}

void sair(QPainter& p)
{
    p.setPen(contorno(vermelho, 3.0));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree. Starting at 120 degrees and sweeping 300
    // counter-clockwise ends at 60 degrees, which leaves a gap centred at the top where the line
    // at x = 16 stands.
    p.drawArc(QRectF(5, 6, 22, 22), 120 * 16, 300 * 16);
    p.drawLine(QPointF(16, 3), QPointF(16, 15));
}

void novoLancamento(QPainter& p)
{
    folha(p);
    selo(p, verde, QStringLiteral("+"));
    // The kept header, marked on top of the sheet.
    p.setPen(Qt::NoPen);
    p.setBrush(amarelo);
    p.drawRect(QRectF(8, 4.5, 11, 4));
}

} // namespace

namespace IconesEditor
{

QIcon icone(const QString& chave)
{
    // Holds either a plain drawing function or a captureless lambda. The keys are compared
    // exactly, letter case included.
    std::function<void(QPainter&)> desenho;
    if (chave == QLatin1String("btnlimpa"))
        desenho = limpar;
    else if (chave == QLatin1String("btnIncluir"))
        desenho = [](QPainter& p) {
            folha(p);
            selo(p, verde, QStringLiteral("+"));
        };
    else if (chave == QLatin1String("btnIncluir2"))
        desenho = [](QPainter& p) {
            folha(p);
            selo(p, azul, QStringLiteral("#"));
        };
    else if (chave == QLatin1String("btnSalvar"))
        desenho = alterar;
    else if (chave == QLatin1String("btnLocalizar"))
        desenho = localizar;
    else if (chave == QLatin1String("btnExcluir"))
        desenho = [](QPainter& p) {
            folha(p);
            selo(p, vermelho, QStringLiteral("x"));
        };
    else if (chave == QLatin1String("Relatorio"))
        desenho = relatorio;
    else if (chave == QLatin1String("btnLocalizarcong"))
        desenho = igreja;
    else if (chave == QLatin1String("btnRelatorio"))
        desenho = carteira;
    else if (chave == QLatin1String("btnLogoff"))
        desenho = logoff;
    else if (chave == QLatin1String("btnSair"))
        desenho = sair;
    else if (chave == QLatin1String("Command7"))
        desenho = novoLancamento;
    else
        return QIcon();

    QIcon icone;
    // At 2.0 the pixmap is 64x64 pixels with ratio 2, so the painter still works in the 32 logical
    // units. QIcon then picks whichever pixmap suits the screen.
    for (const qreal escala : {1.0, 2.0}) {
        QPixmap imagem(QSize(lado, lado) * escala);
        imagem.setDevicePixelRatio(escala);
        // A new QPixmap's contents are undefined, so it is cleared to transparent before painting.
        imagem.fill(Qt::transparent);
        QPainter p(&imagem);
        p.setRenderHint(QPainter::Antialiasing);
        desenho(p);
        // Painting is ended before the pixmap is handed to the icon.
        p.end();
        icone.addPixmap(imagem);
    }
    return icone;
}

} // namespace IconesEditor
