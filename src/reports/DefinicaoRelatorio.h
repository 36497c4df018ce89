#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One cash-book report as its definition file describes it. The files are
// plain UTF-8 text, one "key = value" per line, "#" starting a comment:
//
//   titulo = Livro Diário
//   origem = caixasetores            table or view the rows come from
//   banco = local                    or contaspagar (the payables database)
//   destino = tela                   or impressora (prints straight away)
//   pagina = retrato                 or paisagem
//   ordem = data, nr_ficha           sort columns (after the group)
//   grupo = data | Dia               group column and its label
//   detalhe = sim                    nao: one summary line per group
//   cabecalho = Período: {DE} a {ATE}
//   coluna = vrentrada | Entrada | valor | 13 | soma
//   rodape = Receita do mês: {RECEITA_MES}
//
// A column is: source column | heading | format (texto, inteiro, data,
// valor) | relative width | "soma" when its total is printed. Headings and
// footers may name {ENTIDADE}, {DE}, {ATE}, {PERIODO}, {MES},
// {RECEITA_MES}, {REGISTROS}, {TOTAL:column}, {SALDO:column} (the month's
// income less that column's total) and {DIFERENCA:column:column} (the first
// column's total less the second's).
struct DefinicaoRelatorio {
    enum class Formato { Texto, Inteiro, Data, Valor };
    enum class Banco { Local, ContasPagar };
    enum class Destino { Tela, Impressora };

    struct Coluna {
        QString campo;
        QString titulo;
        Formato formato = Formato::Texto;
        int largura = 10;
        bool soma = false;
    };

    QString nome; // the report's name (file name without extension)
    QString titulo;
    QString origem;
    Banco banco = Banco::Local;
    Destino destino = Destino::Tela;
    bool paisagem = false;
    QStringList ordem;
    QString grupo;
    QString tituloGrupo;
    bool detalhe = true;
    QStringList cabecalho;
    QList<Coluna> colunas;
    QStringList rodape;

    // Reads a definition; `origemTexto` names it in error messages. Throws
    // ErroAplicacao naming the line of any fault.
    static DefinicaoRelatorio le(const QString& texto, const QString& nome, const QString& origemTexto);
    // Reads a definition file. Throws ErroAplicacao.
    static DefinicaoRelatorio carrega(const QString& caminho);
};
