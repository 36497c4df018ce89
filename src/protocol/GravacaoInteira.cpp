#include "protocol/GravacaoInteira.h"

#include <QSaveFile>

bool ConcluiGravacao(QSaveFile& arquivo)
{
    if (arquivo.error() != QFileDevice::NoError || !arquivo.flush()) {
        arquivo.cancelWriting();
        return false;
    }
    return arquivo.commit();
}
