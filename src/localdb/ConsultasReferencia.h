#pragma once

#include "localdb/RegistrosReferencia.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class BancoLocal;

// The choosers' reads of `planocontas`, `congregacao` and `obreiros`.
// Every value is bound as a parameter. Errors throw ErroAplicacao; the
// windows catch it and leave their fields as they were.
class ConsultasReferencia
{
public:
    explicit ConsultasReferencia(BancoLocal& banco) : m_banco(banco) {}

    // Every row, in the table's stored order (chooser lists).
    QStringList codigosConta() const;     // planocontas.CODTEXTO
    QStringList descricoesConta() const;  // planocontas.Descricao
    QStringList gruposConta() const;      // planocontas.descricaogrupo, one per account
    QStringList nomesCongregacao() const; // congregacao.congregacao
    QStringList nomesObreiro() const;     // obreiros.nome

    // The first row whose column equals the value exactly (letter case
    // included); nothing when there is none.
    std::optional<ContaPlano> contaPorCodigo(const QString& codtexto) const;
    std::optional<ContaPlano> contaPorDescricao(const QString& descricao) const;
    std::optional<ContaPlano> contaPorGrupo(const QString& descricaogrupo) const;
    std::optional<Congregacao> congregacaoPorNome(const QString& nome) const;
    // By the code the report filters use (`cod2`).
    std::optional<Congregacao> congregacaoPorCodigoRelatorio(const QString& cod2) const;
    std::optional<Obreiro> obreiroPorNome(const QString& nome) const;

    // The chart-of-accounts browser's searches: the accounts whose column
    // begins with, or contains, the keyword, letter case ignored; "%" and "_"
    // in the keyword are plain characters; an empty keyword matches every
    // account. Rows come ordered by `ordem` (then stored order).
    enum class Campo { Codigo, Descricao, Tipo, Familia };
    enum class Modo { ComecaCom, Contem };
    QList<ContaPlano> pesquisaContas(Campo campo, Modo modo, const QString& palavra, Campo ordem) const;

private:
    QStringList coluna(const QString& sql) const;

    BancoLocal& m_banco;
};
