#pragma once

// Fixed-width ISO 8601 digits written by hand: the per-save paths format a
// date or a moment each time, and Qt's formatter goes through printf.
namespace DigitosIso
{

// `quantos` digits of `valor`, zero-padded.
inline void digitos(char* destino, int valor, int quantos)
{
    for (int i = quantos - 1; i >= 0; --i, valor /= 10)
        destino[i] = char('0' + valor % 10);
}

// yyyy-MM-dd: ten characters.
inline void data(char* destino, int ano, int mes, int dia)
{
    digitos(destino, ano, 4);
    destino[4] = '-';
    digitos(destino + 5, mes, 2);
    destino[7] = '-';
    digitos(destino + 8, dia, 2);
}

} // namespace DigitosIso
