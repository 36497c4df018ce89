#include "server/LeitorSenha.h"

#include <termios.h>
#include <unistd.h>

#include <string>

namespace
{

std::optional<QString> linha(FILE* entrada)
{
    std::string texto;
    int c;
    while ((c = std::fgetc(entrada)) != EOF && c != '\n')
        texto += static_cast<char>(c);
    if (c == EOF && texto.empty())
        return std::nullopt;
    if (!texto.empty() && texto.back() == '\r')
        texto.pop_back();
    return QString::fromStdString(texto);
}

std::optional<QString> semEco(const QString& pergunta, FILE* entrada)
{
    const int fd = fileno(entrada);
    termios antes{};
    tcgetattr(fd, &antes);
    termios semEco = antes;
    semEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::fprintf(stderr, "%s", pergunta.toLocal8Bit().constData());
    std::fflush(stderr);
    tcsetattr(fd, TCSAFLUSH, &semEco);
    const std::optional<QString> texto = linha(entrada);
    tcsetattr(fd, TCSAFLUSH, &antes);
    std::fprintf(stderr, "\n");
    return texto;
}

} // namespace

namespace LeitorSenha
{

std::optional<QString> le(const QString& pergunta, FILE* entrada)
{
    if (!isatty(fileno(entrada)))
        return linha(entrada);
    const std::optional<QString> primeira = semEco(pergunta, entrada);
    if (!primeira)
        return std::nullopt;
    const std::optional<QString> segunda = semEco(QStringLiteral("Repita a senha: "), entrada);
    if (!segunda || *segunda != *primeira) {
        std::fprintf(stderr, "As senhas não conferem.\n");
        return std::nullopt;
    }
    return primeira;
}

} // namespace LeitorSenha
