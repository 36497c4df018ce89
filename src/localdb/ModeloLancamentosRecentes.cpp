/*
 * Presents the `caixasetores` rows that have an entry number as a Qt table model that loads one
 * page at a time. lePagina runs a keyset query that resumes below the last loaded row. atualiza
 * resets the list to the first page, and fetchMore appends later pages while m_fim is false. Each
 * loaded row keeps its rowid and nr_ficha for paging and re-reading, plus 14 grid values that
 * data() formats by role. Page-read failures are kept in m_ultimoErro.
 */
#include "localdb/ModeloLancamentosRecentes.h"

#include "localdb/BancoLocal.h"
#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"

#include <QDate>
#include <QSqlQuery>

namespace
{

const QString fonte = QStringLiteral("ModeloLancamentosRecentes");

// Grid column order and index into Linha::valores; it must match the select list from its third
// column on and the header titles.
enum Coluna {
    Cod,
    Data,
    Conta,
    Historico,
    Entrada,
    Saida,
    Desc,
    CodCongTxt,
    Congregacao,
    CodHis,
    DataConf,
    Cod2,
    Usuario,
    DescricaoGrupo
};

// Columns 0 and 1 (rowid, nr_ficha) serve paging; the next 14 line up with Coluna in order, so
// `cod` is selected twice, as Cod and as Cod2. Adding a column means changing this list, Coluna,
// quantidadeColunas and the titles together.
const QString colunas = QStringLiteral(
    "rowid, nr_ficha, cod, data, conta, historico, entrada, saida, descricao2, codcongtxt, congregacao, codhis, "
    "dataconf, cod, usuario, DESCRICAOGRUPO");
// Grid value c is query column c + 2; for example, Cod is column 2 and DescricaoGrupo is column
// 15.
constexpr int primeiraColunaDaGrade = 2;

bool ehValor(int coluna)
{
    return coluna == Entrada || coluna == Saida;
}

bool ehData(int coluna)
{
    return coluna == Data || coluna == DataConf;
}

} // namespace

ModeloLancamentosRecentes::ModeloLancamentosRecentes(BancoLocal& banco, QObject* parent)
    : QAbstractTableModel(parent), m_banco(banco)
{
}

QList<ModeloLancamentosRecentes::Linha> ModeloLancamentosRecentes::lePagina() const
{
    // No row loaded yet, so this is the first page: the highest entry numbers.
    auto consulta = [this] {
        if (m_linhas.isEmpty())
            return m_banco.executa(fonte,
                                   QStringLiteral("SELECT %1 FROM caixasetores WHERE nr_ficha IS NOT NULL "
                                                  "ORDER BY nr_ficha DESC, rowid DESC LIMIT ?")
                                       .arg(colunas),
                                   {tamanhoPagina});
        // Keyset paging: continue below the last row shown.
        const Linha& ultima = m_linhas.constLast();
        // Rows are ordered by (nr_ficha desc, rowid desc), and the next page takes the rows after
        // the last one shown. For example, after (500, rowid 37) it includes (500, 12) and any
        // 499, but excludes (500, 37) and (500, 40).
        return m_banco.executa(
            fonte,
            QStringLiteral("SELECT %1 FROM caixasetores WHERE nr_ficha IS NOT NULL AND nr_ficha <= ? "
                           "AND NOT (nr_ficha = ? AND rowid >= ?) "
                           "ORDER BY nr_ficha DESC, rowid DESC LIMIT ?")
                .arg(colunas),
            {ultima.nrFicha, ultima.nrFicha, ultima.rowid, tamanhoPagina});
    };
    QSqlQuery q = consulta();
    QList<Linha> pagina;
    pagina.reserve(tamanhoPagina);
    while (BancoLocal::proxima(q, fonte)) {
        Linha l;
        // rowid and nr_ficha are kept outside the grid values so the next page can resume from
        // them and atualizaLancamento can re-read by rowid.
        l.rowid = q.value(0).toLongLong();
        l.nrFicha = q.value(1);
        for (int c = 0; c < quantidadeColunas; ++c)
            l.valores[static_cast<size_t>(c)] = q.value(primeiraColunaDaGrade + c);
        pagina << l;
    }
    return pagina;
}

void ModeloLancamentosRecentes::atualiza()
{
    // The reset brackets the clearing and the reload, so attached views drop their old rows before
    // the list changes.
    beginResetModel();
    m_linhas.clear();
    // m_fim is set before the read, so after a failure canFetchMore is false and the model stays
    // empty.
    m_fim = true;
    m_ultimoErro.clear();
    try {
        m_linhas = lePagina();
        // A short page means the end was reached: 150 rows ends paging, and 200 leaves it open. If
        // exactly 200 rows exist, the next fetchMore reads an empty page and then sets m_fim.
        m_fim = m_linhas.size() < tamanhoPagina;
    } catch (const ErroAplicacao& e) {
        m_ultimoErro = e.description();
        // The reset is closed before rethrowing, so the view is never left inside an unfinished
        // reset.
        endResetModel();
        throw;
    }
    endResetModel();
}

void ModeloLancamentosRecentes::atualizaLancamento(qint32 numeroFicha)
{
    // Every loaded row is checked, because several rows may share one entry number. A row whose
    // rowid no longer exists is left showing its old values.
    for (int i = 0; i < m_linhas.size(); ++i) {
        Linha& l = m_linhas[i];
        if (l.nrFicha.toLongLong() != numeroFicha)
            continue;
        QSqlQuery q = m_banco.executa(fonte, QStringLiteral("SELECT %1 FROM caixasetores WHERE rowid = ?").arg(colunas),
                                      {l.rowid});
        if (!BancoLocal::proxima(q, fonte))
            continue;
        for (int c = 0; c < quantidadeColunas; ++c)
            l.valores[static_cast<size_t>(c)] = q.value(primeiraColunaDaGrade + c);
        // The whole row, columns 0 to 13, is reported as changed.
        emit dataChanged(index(i, 0), index(i, quantidadeColunas - 1));
    }
}

qint32 ModeloLancamentosRecentes::numeroFicha(int linha) const
{
    if (linha < 0 || linha >= m_linhas.size())
        return 0;
    // The number comes from the Cod column; a null or non-numeric value gives 0.
    return m_linhas.at(linha).valores[Cod].toInt();
}

int ModeloLancamentosRecentes::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_linhas.size());
}

int ModeloLancamentosRecentes::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : quantidadeColunas;
}

QVariant ModeloLancamentosRecentes::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_linhas.size() || index.column() >= quantidadeColunas)
        return {};
    const QVariant& v = m_linhas.at(index.row()).valores[static_cast<size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        // A NULL shows as empty text, not as "R$ 0,00" or as a date.
        if (v.isNull())
            return QString();
        if (ehValor(index.column()))
            return QStringLiteral("R$ ") + BrFormat::formatAmount(v.toDouble());
        if (ehData(index.column())) {
            // Only the first 10 characters are parsed, so "2021-03-05 10:00:00" also shows as a
            // date; text that is not ISO is shown as stored.
            const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
            return d.isValid() ? BrFormat::formatDate(d) : v.toString();
        }
        return v.toString();
    case Qt::EditRole:
        // The editor gets the stored value unformatted.
        return v;
    case Qt::TextAlignmentRole:
        if (ehValor(index.column()))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant ModeloLancamentosRecentes::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles keep the base class behaviour.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= quantidadeColunas)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Titles follow the Coluna order, one for each of the 14 columns.
    static const std::array<const char16_t*, quantidadeColunas> titulos = {
        u"Cód.",       u"Data",        u"Nº Conta", u"Histórico", u"Entrada", u"Saída", u"desc",
        u"codcongtxt", u"congregacao", u"codhis",   u"dataconf",  u"cod",     u"USER",  u"DESCRICAOGRUPO",
    };
    return QString::fromUtf16(titulos[static_cast<size_t>(section)]);
}

bool ModeloLancamentosRecentes::canFetchMore(const QModelIndex& parent) const
{
    // A flat table: only the top level can grow.
    return !parent.isValid() && !m_fim;
}

void ModeloLancamentosRecentes::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_fim)
        return;
    QList<Linha> pagina;
    try {
        pagina = lePagina();
    } catch (const ErroAplicacao& e) {
        // A view cannot take an exception: stop paging and keep the rows shown.
        m_ultimoErro = e.description();
        // m_fim is set so the view stops asking for pages after a failure; the rows already loaded
        // stay.
        m_fim = true;
        return;
    }
    m_fim = pagina.size() < tamanhoPagina;
    // An empty page only closes paging; inserting zero rows would be an invalid range.
    if (pagina.isEmpty())
        return;
    const int primeira = static_cast<int>(m_linhas.size());
    // New rows are appended after the loaded ones: with 200 loaded and a page of 50, rows 200 to
    // 249 are inserted.
    beginInsertRows({}, primeira, primeira + static_cast<int>(pagina.size()) - 1);
    m_linhas.append(pagina);
    endInsertRows();
}
