#pragma once

#include <QObject>

class QAction;
class QCoreApplication;
class QKeySequence;

// Keyboard habits every window shares, as users know them from Windows:
// - Enter presses the button that has the focus, not the window's default
//   one;
// - Enter on a row of a list or grid does what a double-click on it does
//   (drop-down and completion lists keep their own Enter);
// - Ctrl+End in a list or grid that reads its rows a page at a time goes
//   to its very last row, reading the pages not read yet;
// - a one-line box never keeps a line break, tab or other control
//   character pasted into it: each becomes a blank, so a record never
//   carries one into lists and printed rows.
class ConvencoesTeclado : public QObject
{
public:
    // Watches every widget of the application; the filter lives as long as
    // `aplicacao`.
    static void instala(QCoreApplication* aplicacao);

    // `texto` with each control character turned into a blank.
    static QString semControles(const QString& texto);

    // Gives a command its key (none: nothing) and names the key in its tip,
    // "Incluir Novo (Ctrl+S)".
    static void defineAtalho(QAction* acao, const QKeySequence& atalho);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    using QObject::QObject;
};
