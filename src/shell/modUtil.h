#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;

// Key codes the filters know besides printable characters.
namespace Tecla
{
inline constexpr int Backspace = 8;
inline constexpr int CtrlC = 3;
inline constexpr int CtrlV = 22;
inline constexpr int CtrlX = 24;
} // namespace Tecla

// Digits and backspace always pass; each flag admits one more key:
// "/", "-", ",", ".", blank, ":", Ctrl+C, Ctrl+V. Returns the key or 0.
int FiltraTeclaNumerica(int tecla, bool barra, bool hifen, bool virgula, bool ponto, bool espaco, bool doisPontos,
                        bool copiar, bool colar);

// Letters A-Z, a-z and backspace always pass (no accented letters); the
// flags admit digits, "/", "-", ",", ".", blank, Ctrl+C, Ctrl+V, and the
// last turns an admitted key to upper case. Returns the key or 0.
int FiltraTeclaTexto(int tecla, bool digitos, bool barra, bool hifen, bool virgula, bool ponto, bool espaco,
                     bool copiar, bool colar, bool maiusculas);

// "dd/mm/yyyy" by fixed positions: day 1-2, month 4-5, year 7-10; the
// separators are not looked at. Full Gregorian leap years.
bool ValidaData(const QString& texto);

// The area code (first two characters) and the rest of a telephone text.
QString ObtemDDD(const QString& telefone);
QString ObtemTelefoneSemDDD(const QString& telefone);

// Applies a key filter to a line edit: each typed character goes through
// the filter; 0 drops it, another code replaces it.
class FiltroDeTeclas : public QObject
{
public:
    using Filtro = std::function<int(int)>;
    static void instala(QLineEdit* campo, Filtro filtro);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    FiltroDeTeclas(QLineEdit* campo, Filtro filtro);
    // Text typed in one go (a dead key's accented letter from the input
    // method, a key with several characters), each character filtered.
    QString filtraTexto(const QString& texto) const;
    Filtro m_filtro;
};
