#pragma once

#include <QRect>
#include <QSize>

// The windows were laid out in twips; 15 twips make one (logical) pixel.
namespace Twips
{

constexpr int pixels(int twips)
{
    return twips / 15;
}

constexpr QRect retangulo(int esquerda, int topo, int largura, int altura)
{
    return QRect(pixels(esquerda), pixels(topo), pixels(largura), pixels(altura));
}

constexpr QSize tamanho(int largura, int altura)
{
    return QSize(pixels(largura), pixels(altura));
}

// Font sizes in points, as the windows were designed.
inline constexpr double pontosPequeno = 8.25;
inline constexpr double pontosMedio = 9.75;

} // namespace Twips
