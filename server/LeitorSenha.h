#pragma once

#include <QString>

#include <cstdio>
#include <optional>

// Reads a password for the administration commands: from the terminal
// with echo off (asked twice), or as the first line of standard input when
// that is not a terminal. Never from the command line.
namespace LeitorSenha
{

std::optional<QString> le(const QString& pergunta, FILE* entrada = stdin);

} // namespace LeitorSenha
