#pragma once

#include "protocol/clsAgenda.h"

#include <QLockFile>
#include <QString>

#include <memory>

#include <optional>

// What the editor left unconfirmed by the server: the new entry whose save
// got no reply, the update that got none (with the entry as it was loaded)
// and the number of a delete that got none.
struct Pendencias {
    std::optional<clsAgenda> salvamento;
    std::optional<clsAgenda> alteracao;
    clsAgenda alteracaoAntes;
    qint32 exclusao = 0;

    bool vazia() const { return !salvamento && !alteracao && exclusao <= 0; }
};

// Keeps the pending requests on disk, so that a program ended before its
// next contact with the server (a power cut, a crash) settles them at its
// next start, for the same user and sector. One small file for every user
// of the computer; a file or an item that cannot be read counts as empty,
// and an unreadable file is renamed aside, never written over.
class PendenciasGuardadas
{
public:
    explicit PendenciasGuardadas(QString arquivo) : m_arquivo(std::move(arquivo)) {}

    // Beside the local database of the settings.
    static QString arquivoPadrao();

    // Taken by the editor of a user and sector for as long as it runs: a
    // second copy of the program for the same user on this computer would
    // write over its notes. False when a running copy holds it (one that
    // died leaves it free).
    bool reserva(const QString& usuario, qint32 departamento);

    Pendencias le(const QString& usuario, qint32 departamento) const;
    // Replaces what the user has kept (nothing, for empty ones); the file is
    // on disk when it returns true.
    bool grava(const QString& usuario, qint32 departamento, const Pendencias& pendencias) const;

private:
    QString m_arquivo;
    std::unique_ptr<QLockFile> m_reserva;
};
