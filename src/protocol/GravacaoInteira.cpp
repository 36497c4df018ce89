#include "protocol/GravacaoInteira.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

QString MotivoAlvoRecusado(const QString& caminho)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(caminho).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("é uma pasta; indique o nome de um arquivo");
    return QStringLiteral("não é um arquivo comum (é um dispositivo ou um canal); indique o nome de um arquivo");
}

bool ConcluiGravacao(QSaveFile& arquivo)
{
    // Not cancelled: the error of the write stays for the message, and an
    // uncommitted file is thrown away all the same.
    if (arquivo.error() != QFileDevice::NoError || !arquivo.flush())
        return false;
    return arquivo.commit();
}
