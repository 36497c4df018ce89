#pragma once

#include <QStringList>

class QListWidget;

// Fills a result list with one line per record, in one batch, and shows it
// from its first line. Lines are never cut: the list takes the widest
// line's width, and a horizontal scroll bar shows the rest.
void PreencheListaResultados(QListWidget* lista, const QStringList& linhas);
