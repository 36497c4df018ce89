#pragma once

#include <QString>

#include <memory>

class QFileDialog;
class QWidget;

// Every "save as" of the program: Qt's own file dialog, started in the
// reports folder with a name taken from what is being saved.
//
// The dialog never opens a file it lists. Qt's stock icon provider tells a
// file's type from its contents when the name does not decide it, opening and
// closing the file; on Linux closing any descriptor of a file drops every
// POSIX lock this process holds on it, so browsing the folder of the local
// database would silently release SQLite's locks and let another program
// checkpoint and delete the WAL under us. Types and icons here come from the
// name alone.
namespace DialogoArquivo
{

// The folder save dialogs start in: the configured reports folder (created
// when missing), else the user's documents.
QString pastaInicial();

// `nome` (a report's title, say) as a file name in pastaInicial():
// characters a file name cannot hold are dropped; an empty result becomes
// "Relatório". `extensao` without the dot.
QString caminhoSugerido(const QString& nome, const QString& extensao);

// A save dialog (not yet shown) proposing `caminho`, filtered by `filtro`
// ("Arquivos PDF (*.pdf)").
std::unique_ptr<QFileDialog> criaDialogoSalvar(QWidget* pai, const QString& titulo, const QString& caminho,
                                               const QString& filtro);

// Asks where to save, proposing `caminho` (see caminhoSugerido()); the
// chosen path, or empty when the user cancels.
QString salvar(QWidget* pai, const QString& titulo, const QString& caminho, const QString& filtro);

} // namespace DialogoArquivo
