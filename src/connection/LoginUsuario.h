#pragma once

#include <QString>

class CanalRequisicao;

// The login request (command 3) with its boxes. On an accepted login the
// server's copy of the user becomes usuarioLogado (the caller keeps the
// server's address); on anything else usuarioLogado is cleared. The
// connection stays open either way.
namespace LoginUsuario
{

enum class Resultado {
    CamposVazios, // "Usuario e Senha são obrigatórios" shown; nothing sent
    Aceito,
    Recusado, // refused, failed, timed out or not connected: its box was shown
};

Resultado EfetuaLogin(const QString& usuario, const QString& senha, CanalRequisicao& canal);

} // namespace LoginUsuario
