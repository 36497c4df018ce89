/*
 * Gives a combo box a completer over its own model that pops up every item containing the typed
 * text, case ignored.
 */
#include "shell/CompletaPorTrecho.h"

#include <QComboBox>
#include <QCompleter>

void CompletaPorTrecho(QComboBox* lista)
{
    auto* completa = new QCompleter(lista->model(), lista);
    completa->setCaseSensitivity(Qt::CaseInsensitive);
    completa->setCompletionMode(QCompleter::PopupCompletion);
    completa->setFilterMode(Qt::MatchContains);
    lista->setCompleter(completa);
}
