/*
 * One application-wide event filter applies the shared keyboard habits. On each widget's Polish it
 * hooks one-line boxes so edited text loses control characters; on a key press it reads all
 * pending rows before Ctrl+End, and turns a plain Enter into a click on the focused button or a
 * double-click on a list's current row. Every other event passes through.
 */
#include "shell/ConvencoesTeclado.h"

#include "shell/CursorDeEspera.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace
{

// Marks a box already hooked: Polish can reach a widget more than once, and each would otherwise
// add another textEdited connection.
const char* const propriedadeVigiada = "convencoesTecladoVigiada";

bool ehControle(QChar c)
{
    // C0 controls such as tab and line feed, DEL, and the Unicode line and paragraph separators.
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool ehEnter(const QKeyEvent* tecla)
{
    // Keypad Enter carries KeypadModifier, so it is masked off; Shift+Enter or Ctrl+Enter is not
    // taken as Enter.
    return (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
           (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void leTudo(QAbstractItemView* vista)
{
    QAbstractItemModel* modelo = vista->model();
    const QModelIndex raiz = vista->rootIndex();
    // A model with nothing left to fetch returns at once, without flashing the busy cursor.
    if (!modelo->canFetchMore(raiz))
        return;
    MostraCursorDeEspera(true);
    while (modelo->canFetchMore(raiz))
        modelo->fetchMore(raiz);
    MostraCursorDeEspera(false);
}

void vigia(QLineEdit* campo)
{
    if (campo->property(propriedadeVigiada).toBool())
        return;
    campo->setProperty(propriedadeVigiada, true);
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString& texto) {
        const QString limpo = ConvencoesTeclado::semControles(texto);
        if (limpo == texto)
            return;
        // setText moves the cursor to the end; the old position still fits because each character
        // is replaced one for one.
        const int cursor = campo->cursorPosition();
        campo->setText(limpo);
        campo->setCursorPosition(cursor);
    });
}

} // namespace

void ConvencoesTeclado::instala(QCoreApplication* aplicacao)
{
    aplicacao->installEventFilter(new ConvencoesTeclado(aplicacao));
}

QString ConvencoesTeclado::semControles(const QString& texto)
{
    QString limpo = texto;
    for (QChar& c : limpo) {
        if (ehControle(c))
            c = u' ';
    }
    return limpo;
}

void ConvencoesTeclado::defineAtalho(QAction* acao, const QKeySequence& atalho)
{
    if (atalho.isEmpty())
        return;
    acao->setShortcut(atalho);
    acao->setToolTip(acao->text() + QStringLiteral(" (") + atalho.toString(QKeySequence::NativeText) + u')');
}

bool ConvencoesTeclado::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::Polish) {
        if (auto* campo = qobject_cast<QLineEdit*>(alvo))
            vigia(campo);
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    if (static_cast<QKeyEvent*>(evento)->matches(QKeySequence::MoveToEndOfDocument)) {
        if (auto* vista = qobject_cast<QAbstractItemView*>(alvo); vista && vista->model())
            leTudo(vista);
        return false; // the view then goes to its last row
    }
    if (!ehEnter(static_cast<QKeyEvent*>(evento)))
        return false;
    if (qobject_cast<QPushButton*>(alvo) || qobject_cast<QToolButton*>(alvo)) {
        auto* botao = static_cast<QAbstractButton*>(alvo);
        if (botao->isEnabled())
            botao->click();
        // Consumed even when disabled, so Enter never falls through to the window's default
        // button.
        return true;
    }
    if (auto* vista = qobject_cast<QAbstractItemView*>(alvo)) {
        // A drop-down or completion list keeps its own Enter: it takes the
        // row and closes.
        if (vista->window()->windowType() == Qt::Popup)
            return false;
        const QModelIndex atual = vista->currentIndex();
        if (!atual.isValid())
            return false;
        // The row with the focus frame is the one meant, chosen or not yet.
        if (vista->selectionModel() && !vista->selectionModel()->isSelected(atual))
            vista->setCurrentIndex(atual);
        // Emitting the view's doubleClicked runs whatever the window connected for a double-click,
        // with no mouse event.
        emit vista->doubleClicked(atual);
        return true;
    }
    return false;
}
