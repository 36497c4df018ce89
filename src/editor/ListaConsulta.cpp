/*
 * An editable combo box whose items come from a caller-given source. They are reloaded when the
 * source is set and each time the popup opens, and the text typed so far is kept.
 */
#include "editor/ListaConsulta.h"

#include "shell/CompletaPorTrecho.h"

#include <QLineEdit>
#include <QSignalBlocker>

ListaConsulta::ListaConsulta(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // A typed text never becomes an item: the items are the table's rows.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
    CompletaPorTrecho(this);
}

void ListaConsulta::defineFonte(std::function<QStringList()> fonte)
{
    m_fonte = std::move(fonte);
    recarrega();
}

void ListaConsulta::recarrega()
{
    if (!m_fonte)
        return;
    const QStringList itens = m_fonte();
    const QString texto = currentText();
    // The blocker stops clear, addItems and setCurrentIndex from emitting change signals as if the
    // user had chosen.
    const QSignalBlocker bloqueio(this);
    clear();
    addItems(itens);
    const int indice = findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // When the typed text is not an item, the index becomes -1 and nothing is selected.
    // setEditText then restores the text that clear erased.
    setCurrentIndex(indice);
    setEditText(texto);
}

void ListaConsulta::showPopup()
{
    recarrega();
    QComboBox::showPopup();
}
