#include "shell/core/SobrescritaNoLugar.h"

#include <QFile>

bool SobrescreveNoLugar(const QString& caminho, const QByteArray& antigo, const QByteArray& novo)
{
    QFile arquivo(caminho);
    if (!arquivo.exists() || !arquivo.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    if (arquivo.write(novo) == novo.size() && arquivo.resize(novo.size()))
        return true;
    // The old bytes fit where they were: only a longer text needs new room.
    arquivo.seek(0);
    arquivo.write(antigo);
    arquivo.resize(antigo.size());
    return false;
}
