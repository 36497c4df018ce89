/*
 * Writes an assembled report as a semicolon-separated CSV file. campo quotes each value and
 * prefixes text that a spreadsheet would take as a formula. conteudo builds the header, the rows
 * and the footer lines into UTF-8 with CRLF line ends. grava checks the target path, writes
 * through QSaveFile and turns any failure into an ErroAplicacao.
 */
#include "reports/CsvRelatorio.h"

#include "protocol/ErroAplicacao.h"
#include "protocol/GravacaoInteira.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>

namespace CsvRelatorio
{

namespace
{

// Leading characters that spreadsheets read as the start of a formula; an empty text has none.
bool pareceFormula(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    const QChar c = texto.front();
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

} // namespace

QString campo(const QString& texto, bool numerico)
{
    // A number we formatted ("-12,30") is a number, not a formula.
    QString t = !numerico && pareceFormula(texto) ? u'\'' + texto : texto;
    // Inner quotes are doubled: a"b becomes "a""b", so every field is fully enclosed in quotes.
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

QByteArray conteudo(const RelatorioMontado& r)
{
    // A group printed as a heading line becomes a column of its own, so
    // that a spreadsheet can filter by it.
    const bool colunaGrupo = !r.tituloGrupo.isEmpty() && !r.grupoImpresso;
    QStringList linhas;
    QStringList cabecalho;
    if (colunaGrupo)
        cabecalho << campo(r.tituloGrupo, false);
    for (const auto& c : r.colunas)
        cabecalho << campo(c.titulo, false);
    linhas << cabecalho.join(u';');
    for (const LinhaRelatorio& l : r.linhas) {
        // Group heading rows are dropped; their group still shows through the group column when
        // one is added.
        if (l.tipo == LinhaRelatorio::Tipo::TituloGrupo)
            continue;
        QStringList campos;
        if (colunaGrupo)
            campos << campo(l.grupo, false);
        for (qsizetype i = 0; i < r.colunas.size(); ++i) {
            const auto formato = r.colunas[i].formato;
            const bool numerico =
                formato == DefinicaoRelatorio::Formato::Valor || formato == DefinicaoRelatorio::Formato::Inteiro;
            // A row with fewer cells than columns gets empty fields for the rest.
            const QString texto = l.celulas.value(i);
            bool ehNumero = false;
            if (numerico) {
                QString simples = texto;
                simples.remove(u'.').replace(u',', u'.');
                simples.toDouble(&ehNumero);
            }
            campos << campo(texto, ehNumero);
        }
        linhas << campos.join(u';');
    }
    // The footer's balances, one line each below the rows.
    for (const QString& rodape : r.rodape)
        linhas << campo(rodape, false);
    // The leading UTF-8 byte order mark lets spreadsheets detect the encoding; the last line also
    // ends with CRLF.
    return QByteArray("\xEF\xBB\xBF") + linhas.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

void grava(const RelatorioMontado& r, const QString& arquivo)
{
    // A refused path throws before anything is opened or written.
    if (const QString motivo = MotivoAlvoRecusado(arquivo); !motivo.isEmpty())
        throw ErroAplicacao(
            QStringLiteral("CsvRelatorio"),
            QStringLiteral("O arquivo \"%1\" não pôde ser gravado: %2").arg(QDir::toNativeSeparators(arquivo), motivo));
    // QSaveFile writes to a temporary file, so a failure before it is committed leaves any
    // existing file at that path in place.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo(r)) < 0 || !ConcluiGravacao(f))
        throw ErroAplicacao(QStringLiteral("CsvRelatorio"),
                            QStringLiteral("O arquivo \"%1\" não pôde ser gravado: %2")
                                .arg(QDir::toNativeSeparators(arquivo), f.errorString()));
}

} // namespace CsvRelatorio
