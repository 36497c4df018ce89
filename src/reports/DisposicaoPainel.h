#pragma once

#include <QBoxLayout>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the reports window's extra panel goes and where the window then
// stands, so that the whole window stays on the screen (1024×768 included).
namespace DisposicaoPainel
{

// Beside the visible area (to its right) when the window, `extra` included
// (frame, margins and spacing between the two), fits the available width
// that way; under the visible area otherwise.
QBoxLayout::Direction direcao(const QSize& areaVisivel, const QSize& painel, int extra, const QRect& disponivel);

// The top-left corner that keeps `janela` (its frame) inside `disponivel`,
// moving it as little as possible. A window larger than the available area
// keeps its top or left edge on the area's.
QPoint posicaoDentro(const QRect& janela, const QRect& disponivel);

} // namespace DisposicaoPainel
