#pragma once

#include <QWidget>

// A click area over a window's picture: hand cursor, a click when the mouse
// is released inside it. It paints nothing; the picture beneath shows what
// it is and asks sobre() to draw the hovered look.
class AreaClicavel : public QWidget
{
    Q_OBJECT

public:
    AreaClicavel(const QString& nome, const QRect& geometria, const QString& dica, QWidget* parent);

    bool sobre() const { return m_sobre; }

signals:
    void clicked();
    void sobreMudou();

protected:
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void defineSobre(bool sobre);

    bool m_sobre = false;
    bool m_pressionada = false;
};
