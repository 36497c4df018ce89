#pragma once

#include <QByteArray>
#include <QString>

// Salted, slow password hashes (Argon2id through libsodium). The hash text
// carries its own salt and cost, so a stored hash is checked with the cost
// it was made with whatever the current setting is.
namespace Senhas
{

enum class Custo {
    Interativo, // libsodium's interactive limits: the default
    Moderado,
    Minimo, // only for tests: hashing in a fraction of a millisecond
};

// False when the library cannot be used (the server must not start then).
bool inicializa();
// "interativo" | "moderado" | "minimo"
Custo custoDoNome(const QString& nome);

// Throws std::runtime_error when out of memory.
QByteArray gera(const QString& senha, Custo custo);
bool confere(const QByteArray& hash, const QString& senha);
// A hash made with the memory and time cost written in `modelo` (a stored
// hash), or with `reserva` when that cannot be read: checking it costs what
// checking `modelo` costs.
QByteArray geraComoModelo(const QString& senha, const QByteArray& modelo, Custo reserva);

} // namespace Senhas
