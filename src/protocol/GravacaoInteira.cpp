#include "protocol/GravacaoInteira.h"

#include <QSaveFile>

bool ConcluiGravacao(QSaveFile& arquivo)
{
    // Not cancelled: the error of the write stays for the message, and an
    // uncommitted file is thrown away all the same.
    if (arquivo.error() != QFileDevice::NoError || !arquivo.flush())
        return false;
    return arquivo.commit();
}
