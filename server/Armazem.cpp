#include "server/Armazem.h"

QString Armazem::chaveDeBusca(const QString& texto)
{
    return texto.toCaseFolded();
}
