#include "shell/CursorDeEspera.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

void MostraCursorDeEspera(bool aguardando)
{
    if (aguardando)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

CursorDeEspera::CursorDeEspera()
{
    MostraCursorDeEspera(true);
    // No typing or clicks are taken here: only the painting that is due.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

CursorDeEspera::~CursorDeEspera()
{
    MostraCursorDeEspera(false);
}
