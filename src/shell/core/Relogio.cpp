/*
 * Returns the fixed moment when one is set and valid, otherwise the current local time.
 */
#include "shell/core/Relogio.h"

namespace Relogio
{

namespace
{
QDateTime g_fixo;
}

QDateTime agora()
{
    return g_fixo.isValid() ? g_fixo : QDateTime::currentDateTime();
}

QDate hoje()
{
    return agora().date();
}

void fixa(const QDateTime& momento)
{
    g_fixo = momento;
}

} // namespace Relogio
