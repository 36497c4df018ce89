#include "shell/CursorDeEspera.h"

#include <QCursor>
#include <QGuiApplication>

void MostraCursorDeEspera(bool aguardando)
{
    if (aguardando)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}
