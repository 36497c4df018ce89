#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The drawings of the program's pictures (login and shell windows), painted
// in logical coordinates so they stay sharp at any screen scale.
namespace Ilustracoes
{

// The palette shared by the pictures.
inline const QColor azulNoite(0x0B, 0x25, 0x45);
inline const QColor azulProfundo(0x13, 0x31, 0x5C);
inline const QColor azulClaro(0x1B, 0x49, 0x65);
inline const QColor dourado(0xE9, 0xC4, 0x6A);
inline const QColor douradoEscuro(0xB8, 0x86, 0x2B);
inline const QColor creme(0xF7, 0xEF, 0xDC);

// A night sky with a soft glow, filling `area`.
void ceu(QPainter& p, const QRectF& area, const QPointF& brilho);
// A church front (tower with spire and cross, two wings) standing on the
// bottom edge of `area`, lit windows.
void igreja(QPainter& p, const QRectF& area);
// A stack of `quantas` gold coins whose bottom coin sits on `base`.
void moedas(QPainter& p, const QPointF& base, double largura, int quantas);
// An open ledger with ruled pages and figures.
void livroCaixa(QPainter& p, const QRectF& area);
// A gentle hill along the bottom of `area`.
void colina(QPainter& p, const QRectF& area, const QColor& cor);

// Small line icons of `lado` pixels.
void iconeUsuario(QPainter& p, const QPointF& canto, double lado, const QColor& cor);
void iconeCadeado(QPainter& p, const QPointF& canto, double lado, const QColor& cor);
void iconeGlobo(QPainter& p, const QPointF& canto, double lado, const QColor& cor);

} // namespace Ilustracoes
