#pragma once

#include <QComboBox>
#include <QStringList>

#include <functional>

// An editable drop-down list of the entry editor whose items are read
// afresh each time it drops down (and once when the source is set, so
// that typing completes from them at once). Choosing an item emits
// QComboBox::activated; completing a typed text only fills the box.
// Enter is left to the window (its default button).
class ListaConsulta : public QComboBox
{
    Q_OBJECT

public:
    explicit ListaConsulta(QWidget* parent = nullptr);

    // Where the items come from; nothing to show when it returns none.
    void defineFonte(std::function<QStringList()> fonte);
    // Re-reads the items, keeping the typed text.
    void recarrega();

    void showPopup() override;

private:
    std::function<QStringList()> m_fonte;
};
