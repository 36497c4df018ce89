#pragma once

#include "editor/BuscaCongregacoes.h"

#include <QString>

class BancoLocal;

// The congregation search over the program's local database.
class BuscaCongregacoesLocal : public BuscaCongregacoes
{
public:
    explicit BuscaCongregacoesLocal(BancoLocal& banco) : m_banco(banco) {}

    QList<Congregacao> busca(const QString& trecho) override;

    // The text compared: lower case, without accents.
    static QString chaveDeBusca(const QString& texto);

private:
    BancoLocal& m_banco;
};
