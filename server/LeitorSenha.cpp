/*
 * Reads a password line from a FILE: as plain text when the input is not a terminal, or, on a
 * terminal, with echo off and typed twice. linha gathers bytes up to the newline and drops a
 * trailing carriage return. semEco wraps linha between switching echo off and restoring the saved
 * terminal settings.
 */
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
    // The bytes are kept as they come; QString::fromStdString reads them as UTF-8.
    while ((c = std::fgetc(entrada)) != EOF && c != '\n')
        texto += static_cast<char>(c);
    // End of input with nothing read gives no answer. An empty line gives an empty string, and a
    // final line without a newline is still returned.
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
    // Echo goes off before the question: what is typed after it is kept.
    tcsetattr(fd, TCSAFLUSH, &semEco);
    // The prompt goes to stderr, so stdout stays free.
    std::fprintf(stderr, "%s", pergunta.toLocal8Bit().constData());
    std::fflush(stderr);
    const std::optional<QString> texto = linha(entrada);
    // The terminal is restored even when input has ended; the printed newline stands in for the
    // Enter that was not echoed.
    tcsetattr(fd, TCSAFLUSH, &antes);
    std::fprintf(stderr, "\n");
    return texto;
}

} // namespace

namespace LeitorSenha
{

std::optional<QString> le(const QString& pergunta, FILE* entrada)
{
    // Piped input is read once, with no confirmation.
    if (!isatty(fileno(entrada)))
        return linha(entrada);
    // A slip of the finger is typed again, as passwd does.
    constexpr int tentativas = 3;
    for (int tentativa = 1; tentativa <= tentativas; ++tentativa) {
        const std::optional<QString> primeira = semEco(pergunta, entrada);
        if (!primeira)
            return std::nullopt;
        const std::optional<QString> segunda = semEco(QStringLiteral("Repita a senha: "), entrada);
        if (!segunda)
            return std::nullopt;
        if (*segunda == *primeira)
            return primeira;
        std::fprintf(stderr, tentativa < tentativas ? "As senhas não conferem. Digite-as de novo.\n"
                                                    : "As senhas não conferem.\n");
    }
    // Three mismatches in a row give no password.
    return std::nullopt;
}

} // namespace LeitorSenha
