/*
 * Turns the rows a report query returns into formatted printed lines. celula and centavos format
 * each value by its column's kind. monta walks the rows once, opening and closing groups as the
 * key changes and adding totals per group and overall. preenche then fills the header and footer
 * templates from those totals and the ContextoRelatorio. The rows must be sorted by the group key
 * and laid out in colunasLidas's order, since cells are read by position.
 */
#include "reports/RelatorioMontado.h"

#include "protocol/BrFormat.h"

#include <QRegularExpression>

namespace MontaRelatorio
{

namespace
{

using Formato = DefinicaoRelatorio::Formato;

// Fills {NAME}, {NAME:column} and {NAME:column:column} from the report's own figures only: the
// definitions are text, never code.
QString preenche(const QString& modelo, const DefinicaoRelatorio& d, const ContextoRelatorio& ctx, const QDate& de,
                 const QDate& ate, int registros, const QList<qint64>& totais)
{
    // A marker has an upper-case name and up to two column names. A marker that is unknown, or
    // that has the wrong columns, is copied out as written.
    static const QRegularExpression marcador(
        QStringLiteral("\\{([A-Z_]+)(?::([A-Za-z0-9_]+))?(?::([A-Za-z0-9_]+))?\\}"));
    QString saida;
    qsizetype ultimo = 0;
    auto it = marcador.globalMatch(modelo);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        saida += modelo.mid(ultimo, m.capturedStart() - ultimo);
        ultimo = m.capturedEnd();
        const QString nome = m.captured(1);
        const QString coluna = m.captured(2);
        const QString outra = m.captured(3);
        auto totalDe = [&](const QString& campo) -> std::optional<qint64> {
            for (qsizetype i = 0; i < d.colunas.size(); ++i) {
                if (d.colunas[i].campo.compare(campo, Qt::CaseInsensitive) == 0)
                    return totais.value(i);
            }
            return std::nullopt;
        };
        // TOTAL and SALDO take exactly one column. With a second column they stay as written.
        auto total = [&] { return outra.isEmpty() ? totalDe(coluna) : std::nullopt; };
        // No income in the context counts as 0. Example: an income of 1500.00 is 150000 cents, and
        // with a column total of 120000, {SALDO:col} prints 30000 cents as an amount.
        const qint64 receita = BrFormat::wholeCents(ctx.receitaDoMes.value_or(0.0));
        if (nome == u"ENTIDADE" && coluna.isEmpty())
            saida += ctx.entidade;
        else if (nome == u"DE" && coluna.isEmpty())
            saida += de.isValid() ? BrFormat::formatDate(de) : QString();
        else if (nome == u"ATE" && coluna.isEmpty())
            saida += ate.isValid() ? BrFormat::formatDate(ate) : QString();
        else if (nome == u"PERIODO" && coluna.isEmpty())
            saida += ctx.periodo;
        else if (nome == u"MES" && coluna.isEmpty())
            saida += ctx.mes;
        else if (nome == u"RECEITA_MES" && coluna.isEmpty())
            saida += BrFormat::formatCents(receita);
        else if (nome == u"REGISTROS" && coluna.isEmpty())
            saida += QString::number(registros);
        else if (nome == u"TOTAL" && total())
            saida += BrFormat::formatCents(*total());
        else if (nome == u"SALDO" && total())
            saida += BrFormat::formatCents(receita - *total());
        else if (nome == u"DIFERENCA" && totalDe(coluna) && totalDe(outra))
            saida += BrFormat::formatCents(*totalDe(coluna) - *totalDe(outra));
        else
            saida += m.captured(0);
    }
    saida += modelo.mid(ultimo);
    return saida;
}

} // namespace

std::optional<qint64> centavos(const QVariant& valor)
{
    if (valor.isNull())
        return 0;
    // Only these numeric types are taken as numbers. Any other value is read as Brazilian amount
    // text.
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::LongLong ||
        valor.typeId() == QMetaType::Int)
        return BrFormat::wholeCents(valor.toDouble());
    const QString texto = valor.toString();
    if (texto.trimmed().isEmpty())
        return 0;
    const std::optional<double> lido = BrFormat::parseAmount(texto);
    // Text that cannot be read gives no value. monta counts it as 0, and celula prints it as it
    // came.
    if (!lido)
        return std::nullopt;
    return BrFormat::wholeCents(*lido);
}

QString celula(const DefinicaoRelatorio::Coluna& coluna, const QVariant& valor)
{
    if (valor.isNull())
        return QString();
    switch (coluna.formato) {
    case Formato::Texto:
        return valor.toString();
    case Formato::Inteiro: {
        bool ok = false;
        const qint64 n = valor.toLongLong(&ok);
        return ok ? QString::number(n) : valor.toString();
    }
    case Formato::Data: {
        const QString texto = valor.toString();
        const std::optional<QDate> d = BrFormat::parseDate(texto);
        return d ? BrFormat::formatDate(*d) : texto;
    }
    case Formato::Valor: {
        const std::optional<qint64> c = centavos(valor);
        return c ? BrFormat::formatCents(*c) : valor.toString();
    }
    }
    return valor.toString();
}

QStringList colunasLidas(const DefinicaoRelatorio& d)
{
    QStringList lidas;
    for (const auto& c : d.colunas)
        lidas << c.campo;
    // The group field is added once, at the end, when no column already reads it in any letter
    // case. Its index is then n.
    if (!d.grupo.isEmpty() && !lidas.contains(d.grupo, Qt::CaseInsensitive))
        lidas << d.grupo;
    return lidas;
}

RelatorioMontado monta(const DefinicaoRelatorio& d, const QList<QVariantList>& linhas, const ContextoRelatorio& ctx,
                       const QDate& de, const QDate& ate)
{
    RelatorioMontado r;
    r.nome = d.nome;
    r.titulo = d.titulo;
    r.tituloJanela = d.titulo;
    r.paisagem = d.paisagem;
    r.destino = d.destino;
    r.colunas = d.colunas;
    r.registros = static_cast<int>(linhas.size());
    const qsizetype n = d.colunas.size();
    r.totaisCentavos = QList<qint64>(n, 0);

    qsizetype colGrupo = -1;
    if (!d.grupo.isEmpty()) {
        // Example: with three columns and a group field that is none of them, the index is 3 and
        // grupoImpresso is false. A group equal to the second column gives index 1.
        colGrupo = colunasLidas(d).indexOf(d.grupo, Qt::CaseInsensitive);
        r.tituloGrupo = d.tituloGrupo.isEmpty() ? d.grupo : d.tituloGrupo;
        r.grupoImpresso = colGrupo < n;
    }
    // A group column that is not printed shows its key as plain text.
    const DefinicaoRelatorio::Coluna formatoGrupo;
    const QCollator ordem = BrFormat::ordemAlfabetica();

    QList<qint64> doGrupo(n, 0);
    QStringList primeiraDoGrupo;
    QString chaveAtual;
    bool grupoAberto = false;

    auto linhaDeTotais = [&](LinhaRelatorio::Tipo tipo, const QList<qint64>& totais, const QString& rotulo) {
        LinhaRelatorio l;
        l.tipo = tipo;
        for (qsizetype i = 0; i < n; ++i)
            l.celulas << (d.colunas[i].soma ? BrFormat::formatCents(totais[i]) : QString());
        // The label goes into the first column that carries no total.
        for (qsizetype i = 0; i < n; ++i) {
            // Example: with columns date, text and amount, where only amount is summed, the label
            // lands in date. If every column is summed, the label is dropped.
            if (!d.colunas[i].soma) {
                l.celulas[i] = rotulo;
                break;
            }
        }
        return l;
    };
    auto fechaGrupo = [&] {
        // This does nothing when no group is open, so the call after the loop is harmless in an
        // ungrouped report.
        if (!grupoAberto)
            return;
        if (d.detalhe) {
            r.linhas << linhaDeTotais(LinhaRelatorio::Tipo::TotalGrupo, doGrupo, QStringLiteral("Total ") + chaveAtual);
            r.linhas.last().grupo = chaveAtual;
        } else {
            // A summary line: the group's first row for the plain columns,
            // its totals for the summed ones.
            LinhaRelatorio l;
            l.tipo = LinhaRelatorio::Tipo::Detalhe;
            for (qsizetype i = 0; i < n; ++i)
                l.celulas << (d.colunas[i].soma ? BrFormat::formatCents(doGrupo[i]) : primeiraDoGrupo.value(i));
            l.grupo = chaveAtual;
            r.linhas << l;
        }
        doGrupo.fill(0);
        grupoAberto = false;
    };

    for (const QVariantList& linha : linhas) {
        QStringList celulas;
        celulas.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            celulas << celula(d.colunas[i], linha.at(i));
        if (colGrupo >= 0) {
            // The key is the printed cell text, so formatted values are compared. A group field
            // that is not printed is formatted as plain text.
            const QString chave = colGrupo < n ? celulas[colGrupo] : celula(formatoGrupo, linha.at(colGrupo));
            // The same letters in another case are the same group: the rows
            // are sorted with case ignored.
            if (!grupoAberto || ordem.compare(chave, chaveAtual) != 0) {
                // The first row opens a group without closing one. Each later change of key closes
                // the previous group first.
                fechaGrupo();
                chaveAtual = chave;
                grupoAberto = true;
                primeiraDoGrupo = celulas;
                // Only detail reports get a title line. Summary reports show each group as one
                // line, built when the group closes.
                if (d.detalhe) {
                    LinhaRelatorio titulo;
                    titulo.tipo = LinhaRelatorio::Tipo::TituloGrupo;
                    titulo.celulas << (r.tituloGrupo + QStringLiteral(": ") + chave);
                    titulo.grupo = chave;
                    r.linhas << titulo;
                }
            }
        }
        for (qsizetype i = 0; i < n; ++i) {
            if (d.colunas[i].soma) {
                // An amount that cannot be read counts as 0, in both the grand and the group
                // totals.
                const qint64 c = centavos(linha.at(i)).value_or(0);
                r.totaisCentavos[i] += c;
                doGrupo[i] += c;
            }
        }
        // Without detail no row is printed on its own, only the group summaries and the grand
        // total.
        if (d.detalhe) {
            LinhaRelatorio l;
            l.celulas = std::move(celulas);
            if (grupoAberto)
                l.grupo = chaveAtual;
            r.linhas << std::move(l);
        }
    }
    fechaGrupo();
    // The grand total line is added even when no row was read, holding zeros.
    r.linhas << linhaDeTotais(LinhaRelatorio::Tipo::TotalGeral, r.totaisCentavos, QStringLiteral("Total geral"));

    // Headers and footers are filled last, so {TOTAL} and {SALDO} see the finished grand totals.
    for (const QString& c : d.cabecalho)
        r.cabecalho << preenche(c, d, ctx, de, ate, r.registros, r.totaisCentavos);
    for (const QString& c : d.rodape)
        r.rodape << preenche(c, d, ctx, de, ate, r.registros, r.totaisCentavos);
    return r;
}

} // namespace MontaRelatorio
