#pragma once

#include "shell/windows/Twips.h"

#include <QRect>
#include <QSize>

class QPainter;

// The login window's picture, painted at any screen scale: the church and
// its treasury on a night sky, the login panel, and the faces of the three
// click areas at their places.
namespace FiguraLogin
{

// The window, 6210 × 7845 twips.
inline constexpr QSize tamanho = Twips::tamanho(6210, 7845);

// The click areas: log in, help, web site.
inline constexpr QRect Image2 = Twips::retangulo(3600, 6960, 1095, 495);
inline constexpr QRect Image3 = Twips::retangulo(4920, 6960, 1095, 495);
inline constexpr QRect Image5 = Twips::retangulo(480, 7440, 1695, 375);
// The small user icon beside the user box.
inline constexpr QRect Image4 = Twips::retangulo(840, 5400, 240, 240);

struct Estado {
    bool loginHabilitado = false;
    bool sobreLogin = false;
    bool sobreAjuda = false;
    bool sobreSite = false;
};

void pinta(QPainter& p, const Estado& estado);

} // namespace FiguraLogin
