#pragma once

#include <QDate>
#include <QDateTime>

// "Today" and "now" for every date rule of the program; tests fix them.
namespace Relogio
{

QDateTime agora();
QDate hoje();

// Fixes the clock at a moment (for tests); an invalid moment frees it.
void fixa(const QDateTime& momento);

} // namespace Relogio
