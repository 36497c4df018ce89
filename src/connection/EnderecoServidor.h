#pragma once

#include <QString>

// The address and port of the server of the last accepted login.
extern QString hostRemoto;
extern QString portaRemota;

// Keeps the address of an accepted login and writes it into the settings
// file, section "Cliente", keys "hostRemoto" and "portaRemota". When the
// file cannot be written the user is told once per run (the login goes on).
void GuardaEnderecoServidor(const QString& host, const QString& porta);
