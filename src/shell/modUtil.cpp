/*
 * Key filters for line edits. The two pure functions decide, for each key code, whether a
 * character passes, is dropped (0) or is replaced. FiltroDeTeclas applies such a function inside a
 * line edit's event stream, to single keys, to multi-character key text and to input-method
 * commits alike. The date check and the telephone split are plain helpers beside them.
 */
#include "shell/modUtil.h"

#include "protocol/BrFormat.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

int FiltraTeclaNumerica(int tecla, bool barra, bool hifen, bool virgula, bool ponto, bool espaco, bool doisPontos,
                        bool copiar, bool colar)
{
    if ((tecla >= '0' && tecla <= '9') || tecla == Tecla::Backspace)
        return tecla;
    const bool admitida = (barra && tecla == '/') || (hifen && tecla == '-') || (virgula && tecla == ',') ||
                          (ponto && tecla == '.') || (espaco && tecla == ' ') || (doisPontos && tecla == ':') ||
                          (copiar && tecla == Tecla::CtrlC) || (colar && tecla == Tecla::CtrlV);
    return admitida ? tecla : 0;
}

int FiltraTeclaTexto(int tecla, bool digitos, bool barra, bool hifen, bool virgula, bool ponto, bool espaco,
                     bool copiar, bool colar, bool maiusculas)
{
    const bool letra = (tecla >= 'A' && tecla <= 'Z') || (tecla >= 'a' && tecla <= 'z');
    const bool admitida = letra || tecla == Tecla::Backspace || (digitos && tecla >= '0' && tecla <= '9') ||
                          (barra && tecla == '/') || (hifen && tecla == '-') || (virgula && tecla == ',') ||
                          (ponto && tecla == '.') || (espaco && tecla == ' ') || (copiar && tecla == Tecla::CtrlC) ||
                          (colar && tecla == Tecla::CtrlV);
    if (!admitida)
        return 0;
    // Only lower-case letters change: 'b' (98) becomes 66, 'B'. Digits and punctuation come back
    // as they were.
    if (maiusculas && tecla >= 'a' && tecla <= 'z')
        return tecla - ('a' - 'A');
    return tecla;
}

bool ValidaData(const QString& texto)
{
    return BrFormat::isBoxDate(texto);
}

QString ObtemDDD(const QString& telefone)
{
    // For "1133334444" this gives "11", and the next function gives "33334444". With shorter text
    // each returns what there is, so the rest is then empty.
    return telefone.left(2);
}

QString ObtemTelefoneSemDDD(const QString& telefone)
{
    return telefone.mid(2);
}

// The line edit is the filter's parent, so Qt deletes the filter along with the field. That is why
// instala keeps no pointer.
FiltroDeTeclas::FiltroDeTeclas(QLineEdit* campo, Filtro filtro) : QObject(campo), m_filtro(std::move(filtro))
{
    campo->installEventFilter(this);
}

void FiltroDeTeclas::instala(QLineEdit* campo, Filtro filtro)
{
    new FiltroDeTeclas(campo, std::move(filtro));
}

QString FiltroDeTeclas::filtraTexto(const QString& texto) const
{
    QString filtrado;
    for (const QChar c : texto) {
        const int resultado = c.isPrint() ? m_filtro(c.unicode()) : 0;
        if (resultado != 0)
            filtrado += QChar(resultado);
    }
    return filtrado;
}

bool FiltroDeTeclas::eventFilter(QObject* alvo, QEvent* evento)
{
    // Returning false lets the edited commit string go on to the line edit, so composed input is
    // filtered rather than blocked.
    if (evento->type() == QEvent::InputMethod) {
        auto* metodo = static_cast<QInputMethodEvent*>(evento);
        if (!metodo->commitString().isEmpty())
            metodo->setCommitString(filtraTexto(metodo->commitString()), metodo->replacementStart(),
                                    metodo->replacementLength());
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return QObject::eventFilter(alvo, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    int codigo = 0;
    // Each key is reduced to one code before the filter sees it. Cut reaches the filter as 24,
    // which neither filter of this file admits, so it is dropped.
    if (tecla->key() == Qt::Key_Backspace)
        codigo = Tecla::Backspace;
    else if (tecla->matches(QKeySequence::Copy))
        codigo = Tecla::CtrlC;
    else if (tecla->matches(QKeySequence::Paste))
        codigo = Tecla::CtrlV;
    else if (tecla->matches(QKeySequence::Cut))
        codigo = Tecla::CtrlX;
    else if ((tecla->modifiers() & Qt::ControlModifier) && tecla->key() >= Qt::Key_A && tecla->key() <= Qt::Key_Z)
        // The control character the key types (Ctrl+Z is 26): only the
        // filter's own Ctrl+C and Ctrl+V may pass.
        codigo = tecla->key() - Qt::Key_A + 1;
    else if (tecla->text().size() == 1 && tecla->text()[0].isPrint())
        codigo = tecla->text()[0].unicode();
    else if (tecla->text().size() > 1) {
        // Several characters from one key are filtered together and inserted by hand, and the key
        // itself is consumed.
        if (auto* campo = qobject_cast<QLineEdit*>(alvo))
            campo->insert(filtraTexto(tecla->text()));
        return true;
    } else
        return false; // navigation, Enter, Tab and the like are not typed characters

    const int resultado = m_filtro(codigo);
    if (resultado == 0)
        return true;
    // Unchanged keys go on to the line edit, so backspace, copy and paste keep their own handling.
    if (resultado == codigo)
        return false;
    // A changed code, such as an upper-cased letter, is inserted in place of the key, which is
    // then consumed.
    if (auto* campo = qobject_cast<QLineEdit*>(alvo))
        campo->insert(QString(QChar(resultado)));
    return true;
}
