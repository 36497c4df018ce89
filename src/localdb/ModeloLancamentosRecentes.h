#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>

class BancoLocal;

// The editor's recent-entries grid: every `caixasetores` row that has an
// entry number (`nr_ficha`), highest number first, in the 14 columns of the
// grid. Rows are read a page at a time as the view scrolls (canFetchMore /
// fetchMore), so a large table shows at once; no statement stays open
// between pages.
//
// Display texts: dates "dd/MM/yyyy", amounts "R$ 1.234,50"; Qt::EditRole
// gives the stored value.
class ModeloLancamentosRecentes : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int quantidadeColunas = 14;
    static constexpr int tamanhoPagina = 200;

    // The banco must outlive the model. Call atualiza() to fill it.
    explicit ModeloLancamentosRecentes(BancoLocal& banco, QObject* parent = nullptr);

    // Re-runs the listing from the top (after a new local row or a
    // deletion). Throws ErroAplicacao and leaves the model empty on failure.
    void atualiza();
    // Re-reads, in place, the loaded rows of one entry (after an overwrite).
    // Throws ErroAplicacao.
    void atualizaLancamento(qint32 numeroFicha);

    // The entry number of a row (column "Cód."), 0 outside the rows.
    qint32 numeroFicha(int linha) const;
    // The text of the last failure of a page read, empty when none.
    const QString& ultimoErro() const { return m_ultimoErro; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

private:
    struct Linha {
        qint64 rowid = 0;
        QVariant nrFicha;
        std::array<QVariant, quantidadeColunas> valores;
    };
    QList<Linha> lePagina() const;

    BancoLocal& m_banco;
    QList<Linha> m_linhas;
    bool m_fim = true;
    QString m_ultimoErro;
};
