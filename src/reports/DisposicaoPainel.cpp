#include "reports/DisposicaoPainel.h"

#include <algorithm>

namespace DisposicaoPainel
{

QBoxLayout::Direction direcao(const QSize& areaVisivel, const QSize& painel, int extra, const QRect& disponivel)
{
    const int larguraAoLado = areaVisivel.width() + painel.width() + extra;
    return larguraAoLado <= disponivel.width() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
}

QPoint posicaoDentro(const QRect& janela, const QRect& disponivel)
{
    // Right and bottom first, then left and top: a window too large for the
    // screen shows its title bar and its first controls.
    int x = std::min(janela.left(), disponivel.left() + disponivel.width() - janela.width());
    int y = std::min(janela.top(), disponivel.top() + disponivel.height() - janela.height());
    x = std::max(x, disponivel.left());
    y = std::max(y, disponivel.top());
    return QPoint(x, y);
}

} // namespace DisposicaoPainel
