/*
 * A transparent widget that turns a left-button press and release inside its rectangle into
 * clicked(). It reports hover changes, and enable changes, through sobreMudou() so the picture
 * beneath can redraw.
 */
#include "login/AreaClicavel.h"

#include <QEvent>
#include <QMouseEvent>

AreaClicavel::AreaClicavel(const QString& nome, const QRect& geometria, const QString& dica, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(nome);
    setGeometry(geometria);
    setCursor(Qt::PointingHandCursor);
    setToolTip(dica);
    setAccessibleName(dica);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
}

void AreaClicavel::enterEvent(QEnterEvent*)
{
    defineSobre(true);
}

void AreaClicavel::leaveEvent(QEvent*)
{
    defineSobre(false);
}

void AreaClicavel::mousePressEvent(QMouseEvent* evento)
{
    // A press with any other button clears the flag, so a left release alone does not click.
    m_pressionada = evento->button() == Qt::LeftButton;
}

void AreaClicavel::mouseReleaseEvent(QMouseEvent* evento)
{
    // The release must be a left one, follow a left press and land inside the area; dragging out
    // before releasing cancels the click.
    const bool clicou =
        m_pressionada && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint());
    m_pressionada = false;
    if (clicou && isEnabled())
        emit clicked();
}

void AreaClicavel::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::EnabledChange) {
        // A disabled area shows no hand, as it takes no click.
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Enabling or disabling also emits sobreMudou, so the picture can redraw the area's look.
        emit sobreMudou();
    }
    QWidget::changeEvent(evento);
}

void AreaClicavel::defineSobre(bool sobre)
{
    // An unchanged hover state emits nothing.
    if (m_sobre == sobre)
        return;
    m_sobre = sobre;
    emit sobreMudou();
}
