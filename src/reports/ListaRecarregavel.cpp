#include "reports/ListaRecarregavel.h"

#include <QFocusEvent>
#include <QSignalBlocker>

#include <exception>

ListaRecarregavel::ListaRecarregavel(std::function<QStringList()> fonte, bool recarregaNoFoco, QWidget* pai)
    : QComboBox(pai), m_fonte(std::move(fonte)), m_recarregaNoFoco(recarregaNoFoco)
{
}

void ListaRecarregavel::recarrega()
{
    QStringList itens;
    try {
        itens = m_fonte();
    } catch (const std::exception&) {
        return; // the lists of a missing database stay as they were
    }
    const QString texto = currentText();
    const QSignalBlocker bloqueio(this);
    clear();
    addItems(itens);
    // The item of the text shown is the current one, so that Down goes on
    // from it rather than from the first item.
    setCurrentIndex(findText(texto, Qt::MatchExactly));
    if (isEditable())
        setEditText(texto);
}

void ListaRecarregavel::showPopup()
{
    recarrega();
    QComboBox::showPopup();
}

void ListaRecarregavel::focusInEvent(QFocusEvent* evento)
{
    // The focus coming back from the open list is not a new visit: refilled
    // now, the list would lose the item being clicked.
    if (m_recarregaNoFoco && evento->reason() != Qt::PopupFocusReason)
        recarrega();
    QComboBox::focusInEvent(evento);
}
