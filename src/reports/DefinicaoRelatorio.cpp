/*
 * Turns a report definition's text into a DefinicaoRelatorio, one line at a time. carrega reads
 * the file, requires UTF-8, drops a leading BOM and every CR, and passes the text to le with the
 * file's base name and its native path for messages. le skips blank and "#" lines and splits each
 * other line at its first "=". It fills the struct by key, checking names against a
 * letters-digits-underscore pattern and options against fixed word lists. Any fault throws
 * ErroAplicacao naming the source and the line, and after the last line an origin and at least one
 * column are required.
 */
#include "reports/DefinicaoRelatorio.h"

#include "protocol/ErroAplicacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace
{

const QString fonte = QStringLiteral("DefinicaoRelatorio");

// Column and table names: letters, digits and "_" only, so nothing else can
// ever reach a statement.
bool ehNome(const QString& nome)
{
    // Built once and shared by every call; the anchors make the whole name match, so "data x" or
    // "a;b" is refused.
    static const QRegularExpression padrao(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return padrao.match(nome).hasMatch();
}

} // namespace

DefinicaoRelatorio DefinicaoRelatorio::le(const QString& texto, const QString& nome, const QString& origemTexto)
{
    DefinicaoRelatorio d;
    d.nome = nome;
    // Lines are counted before blank and comment lines are skipped, so "linha N" in a message
    // matches the line an editor shows.
    const QStringList linhas = texto.split(u'\n');
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString linha = linhas[i].trimmed();
        // Only whole-line comments exist: in "titulo = A # B" the value keeps "# B".
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        auto erro = [&](const QString& motivo) {
            return ErroAplicacao(fonte, QStringLiteral("%1, linha %2: %3").arg(origemTexto).arg(i + 1).arg(motivo));
        };
        const qsizetype igual = linha.indexOf(u'=');
        // -1 (no "=") and 0 (an empty key) are both refused; splitting at the first "=" lets a
        // value hold more "=" signs.
        if (igual <= 0)
            throw erro(QStringLiteral("esperava \"chave = valor\"."));
        const QString chave = linha.left(igual).trimmed().toLower();
        const QString valor = linha.mid(igual + 1).trimmed();
        auto nomeValido = [&](const QString& n) {
            if (!ehNome(n))
                throw erro(QStringLiteral("\"%1\" não é um nome de coluna ou tabela.").arg(n));
            return n;
        };
        // Matches case-insensitively and returns the index in the list, which the branches below
        // turn into an enum or flag, e.g. "Paisagem" gives 1, so paisagem becomes true.
        auto opcao = [&](const QStringList& aceitas) {
            const qsizetype k = aceitas.indexOf(valor.toLower());
            if (k < 0)
                throw erro(QStringLiteral("\"%1\" não é aceito em %2 (use %3).").arg(valor, chave, aceitas.join(u'/')));
            return k;
        };

        // A repeated single-valued key keeps its last value; ordem, cabecalho, rodape and coluna
        // append instead.
        if (chave == u"titulo") {
            d.titulo = valor;
        } else if (chave == u"origem") {
            d.origem = nomeValido(valor);
        } else if (chave == u"banco") {
            d.banco = opcao({QStringLiteral("local"), QStringLiteral("contaspagar")}) == 0 ? Banco::Local
                                                                                           : Banco::ContasPagar;
        } else if (chave == u"destino") {
            d.destino = opcao({QStringLiteral("tela"), QStringLiteral("impressora")}) == 0 ? Destino::Tela
                                                                                           : Destino::Impressora;
        } else if (chave == u"pagina") {
            d.paisagem = opcao({QStringLiteral("retrato"), QStringLiteral("paisagem")}) == 1;
        } else if (chave == u"detalhe") {
            d.detalhe = opcao({QStringLiteral("sim"), QStringLiteral("nao")}) == 0;
        } else if (chave == u"ordem") {
            // Empty pieces are skipped, so "data,,nr_ficha," gives two names; each piece must
            // still pass nomeValido.
            for (const QString& c : valor.split(u',', Qt::SkipEmptyParts))
                d.ordem << nomeValido(c.trimmed());
        } else if (chave == u"grupo") {
            // Without "|" the label is empty; an empty or missing column name fails nomeValido and
            // throws.
            const QStringList partes = valor.split(u'|');
            d.grupo = nomeValido(partes.value(0).trimmed());
            d.tituloGrupo = partes.value(1).trimmed();
        } else if (chave == u"cabecalho") {
            d.cabecalho << valor;
        } else if (chave == u"rodape") {
            d.rodape << valor;
        } else if (chave == u"coluna") {
            const QStringList partes = valor.split(u'|');
            if (partes.size() < 4 || partes.size() > 5)
                throw erro(QStringLiteral("uma coluna é \"campo | título | formato | largura [| soma]\"."));
            Coluna c;
            c.campo = nomeValido(partes[0].trimmed());
            c.titulo = partes[1].trimmed();
            const QString formato = partes[2].trimmed().toLower();
            if (formato == u"texto")
                c.formato = Formato::Texto;
            else if (formato == u"inteiro")
                c.formato = Formato::Inteiro;
            else if (formato == u"data")
                c.formato = Formato::Data;
            else if (formato == u"valor")
                c.formato = Formato::Valor;
            else
                throw erro(
                    QStringLiteral("formato \"%1\" desconhecido (use texto, inteiro, data ou valor).").arg(formato));
            bool ok = false;
            // toInt takes only a whole number, so "13" passes while "13.5" or "" sets ok to false.
            c.largura = partes[3].trimmed().toInt(&ok);
            if (!ok || c.largura < 1 || c.largura > 200)
                throw erro(QStringLiteral("a largura \"%1\" não é um número de 1 a 200.").arg(partes[3].trimmed()));
            if (partes.size() == 5) {
                if (partes[4].trimmed().toLower() != u"soma")
                    throw erro(QStringLiteral("o quinto campo de uma coluna só pode ser \"soma\"."));
                if (c.formato != Formato::Valor)
                    throw erro(QStringLiteral("só colunas de valor podem ser somadas."));
                c.soma = true;
            }
            d.colunas << c;
        } else {
            throw erro(QStringLiteral("chave \"%1\" desconhecida.").arg(chave));
        }
    }
    // These checks wait for the whole text, so the keys may come in any order.
    if (d.origem.isEmpty())
        throw ErroAplicacao(fonte, QStringLiteral("%1: falta a origem dos dados (origem = ...).").arg(origemTexto));
    if (d.colunas.isEmpty())
        throw ErroAplicacao(fonte, QStringLiteral("%1: o relatório não tem colunas.").arg(origemTexto));
    if (d.titulo.isEmpty())
        d.titulo = nome;
    return d;
}

DefinicaoRelatorio DefinicaoRelatorio::carrega(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroAplicacao(fonte, QStringLiteral("O arquivo do relatório \"%1\" não pôde ser lido: %2")
                                       .arg(QDir::toNativeSeparators(caminho), f.errorString()));
    // The whole file is decoded in one call, and hasError reports any invalid byte sequence in it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(f.readAll());
    if (utf8.hasError())
        throw ErroAplicacao(
            fonte,
            QStringLiteral("O arquivo do relatório \"%1\" não está em UTF-8.").arg(QDir::toNativeSeparators(caminho)));
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    // With CRs gone, CRLF files split on "\n" into the same lines as LF files; the name comes from
    // completeBaseName, so "livro.diario.txt" gives "livro.diario".
    texto.remove(u'\r');
    return le(texto, QFileInfo(caminho).completeBaseName(), QDir::toNativeSeparators(caminho));
}
