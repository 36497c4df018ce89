#pragma once

#include "BuscaCongregacoes.h"

#include <QString>

// The congregation search over the local database named by the settings,
// opened for each search as the other local reads are.
class BuscaCongregacoesLocal : public BuscaCongregacoes
{
public:
    explicit BuscaCongregacoesLocal(QString caminhoBanco) : m_caminho(std::move(caminhoBanco)) {}

    QList<Congregacao> busca(const QString& trecho) override;

    // The text compared: lower case, without accents.
    static QString chaveDeBusca(const QString& texto);

private:
    QString m_caminho;
};
