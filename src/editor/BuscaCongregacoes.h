#pragma once

#include "localdb/RegistrosReferencia.h"

#include <QList>
#include <QString>

// The congregation search of " Localizar Congregações".
class BuscaCongregacoes
{
public:
    virtual ~BuscaCongregacoes() = default;

    // The congregations whose name contains `trecho`, letter case and
    // accents ignored, in name order; every one for an empty text. Throws
    // ErroAplicacao when the local database cannot be read.
    virtual QList<Congregacao> busca(const QString& trecho) = 0;
};
