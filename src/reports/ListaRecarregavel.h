#pragma once

#include <QComboBox>
#include <QStringList>

#include <functional>

// A chooser that refills itself from its source each time it drops down
// (and, when asked, each time it gets the focus), keeping the text shown.
// A source that throws leaves the items already there.
class ListaRecarregavel : public QComboBox
{
    Q_OBJECT

public:
    explicit ListaRecarregavel(std::function<QStringList()> fonte, bool recarregaNoFoco = false,
                               QWidget* pai = nullptr);

    void recarrega();
    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent* evento) override;

private:
    std::function<QStringList()> m_fonte;
    bool m_recarregaNoFoco;
};
