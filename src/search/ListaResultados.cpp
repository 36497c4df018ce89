#include "search/ListaResultados.h"

#include <QListWidget>
#include <QScrollBar>

#include <algorithm>

namespace
{

// Lines this much shorter than the longest are not measured: only a
// handful can be the widest, and measuring ten thousand lines would show.
constexpr double parteDoMaisLongo = 0.8;
constexpr int maisMedidas = 500;

} // namespace

void PreencheListaResultados(QListWidget* lista, const QStringList& linhas)
{
    lista->clear();
    // One batch: a long result fills the list without a repaint per line.
    lista->addItems(linhas);
    lista->scrollToTop();
    lista->horizontalScrollBar()->setValue(0);
    if (linhas.isEmpty())
        return;

    // The list gives every line the size of its last (that keeps ten
    // thousand lines quick); the last is given the widest line's width.
    qsizetype maisLongo = 0;
    for (const QString& l : linhas)
        maisLongo = std::max(maisLongo, l.size());
    QSize tamanho = lista->sizeHintForIndex(lista->model()->index(lista->count() - 1, 0));
    int medidas = 0;
    for (int i = 0; i < linhas.size() && medidas < maisMedidas; ++i) {
        if (linhas[i].size() < maisLongo * parteDoMaisLongo)
            continue;
        ++medidas;
        tamanho.setWidth(std::max(tamanho.width(), lista->sizeHintForIndex(lista->model()->index(i, 0)).width()));
    }
    lista->item(lista->count() - 1)->setSizeHint(tamanho);
}
