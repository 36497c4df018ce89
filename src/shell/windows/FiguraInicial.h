#pragma once

#include <QWidget>

// The shell window's picture: the church and the ledger on a night sky,
// with a light strip at the bottom for the banner line.
class FiguraInicial : public QWidget
{
public:
    explicit FiguraInicial(QWidget* parent = nullptr);

    // Where the banner line runs (the strip is drawn behind it).
    static QRect faixaBanner();

protected:
    void paintEvent(QPaintEvent* evento) override;
};
