#pragma once

#include "reports/DefinicaoRelatorio.h"
#include "reports/RelatorioMontado.h"

#include <QHash>
#include <QString>

class BancoLocal;

// Where each report's definition file is: a path set for that report, else
// NAME.rel in the reports folder, else the copy built into the program.
class CatalogoRelatorios
{
public:
    CatalogoRelatorios() = default;
    CatalogoRelatorios(QString pasta, QHash<QString, QString> caminhos)
        : m_pasta(std::move(pasta)), m_caminhos(std::move(caminhos))
    {
    }

    QString caminho(const QString& nome) const;
    // Throws ErroAplicacao for an unknown report or a faulty file.
    DefinicaoRelatorio definicao(const QString& nome) const;

private:
    QString m_pasta;
    QHash<QString, QString> m_caminhos;
};

// Runs one report: reads the rows the selection formula chooses from the
// definition's source (the local database, or the payables package's own
// file) and builds the printed lines with their totals. Throws
// ErroAplicacao for a refused formula, a formula on another table than the
// report's, a missing database or column.
RelatorioMontado executaRelatorio(const DefinicaoRelatorio& definicao, const QString& formula, BancoLocal& banco,
                                  const QString& caminhoContasPagar, const ContextoRelatorio& contexto);
