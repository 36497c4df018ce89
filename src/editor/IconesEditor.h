#pragma once

#include <QIcon>
#include <QString>

// The pictures of the editor's toolbar, drawn here so the program ships no
// image files. Keyed by the toolbar button's key; "Command7" is the
// "NOVO LANÇAMENTO" button and "btnLocalizarcong" the church search.
namespace IconesEditor
{

QIcon icone(const QString& chave);

} // namespace IconesEditor
