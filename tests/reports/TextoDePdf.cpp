/*
 * Runs poppler's pdftotext and pdfinfo as child processes and parses their output, so tests can
 * compare a printed PDF's text, page count and title with what a report should hold. Every call
 * goes through executa, which turns any failure into an empty string. Callers therefore get empty
 * text, an empty title or 0 pages instead of an error.
 */
#include "tests/reports/TextoDePdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace
{

// Waits up to 30 seconds; a timeout, a crash or a non-zero exit code all give an empty string.
QString executa(const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(30000) || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        return QString();
    return QString::fromUtf8(processo.readAllStandardOutput());
}

} // namespace

namespace TextoDePdf
{

QStringList linhasNaoVazias(const QString& texto)
{
    // Form feed is also a break because pdftotext separates pages with it. CRLF comes first so it
    // counts as one break.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n|\f"));
    QStringList saida;
    const QStringList linhas = texto.split(quebra);
    for (const QString& linha : linhas) {
        const QString simples = linha.simplified();
        if (!simples.isEmpty())
            saida << simples;
    }
    return saida;
}

bool ferramentasDisponiveis()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

QString texto(const QString& arquivo)
{
    // The "-" output sends the text to standard output, where executa reads it.
    return executa(QStringLiteral("pdftotext"),
                   {QStringLiteral("-q"), QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
}

QString textoDaPagina(const QString& arquivo, int pagina)
{
    const QString numero = QString::number(pagina);
    // Setting first and last page to the same number extracts just that page.
    return executa(QStringLiteral("pdftotext"), {QStringLiteral("-q"), QStringLiteral("-layout"), QStringLiteral("-f"),
                                                 numero, QStringLiteral("-l"), numero, arquivo, QStringLiteral("-")});
}

int paginas(const QString& arquivo)
{
    // Multiline mode lets ^ match the "Pages:" line anywhere in pdfinfo's report.
    static const QRegularExpression linhaPaginas(QStringLiteral("^Pages:\\s+(\\d+)"),
                                                 QRegularExpression::MultilineOption);
    const auto achado = linhaPaginas.match(executa(QStringLiteral("pdfinfo"), {arquivo}));
    return achado.hasMatch() ? achado.captured(1).toInt() : 0;
}

QString titulo(const QString& arquivo)
{
    static const QRegularExpression linhaTitulo(QStringLiteral("^Title:\\s+(.*)$"),
                                                QRegularExpression::MultilineOption);
    // The tool is asked for UTF-8 because executa decodes its output as UTF-8.
    const auto achado = linhaTitulo.match(
        executa(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), arquivo}));
    return achado.hasMatch() ? achado.captured(1).trimmed() : QString();
}

// Matches lines in order, each search starting after the previous hit. With report lines A, B, C
// and extracted A, C, B: A is found at 0 and B at 2, so C is searched from 3 and returned as
// missing.
QString primeiraLinhaFaltando(const QString& relatorio, const QString& extraido)
{
    const QStringList procuradas = linhasNaoVazias(relatorio);
    const QStringList achadas = linhasNaoVazias(extraido);
    qsizetype de = 0;
    for (const QString& linha : procuradas) {
        const qsizetype em = achadas.indexOf(linha, de);
        if (em < 0)
            return linha;
        de = em + 1;
    }
    return QString();
}

} // namespace TextoDePdf
