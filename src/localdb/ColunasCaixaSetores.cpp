/*
 * Describes the caixasetores table as one fixed list of column names and SQL types, kept in the
 * order their positions are used. colunas returns the whole list and nome looks up one name by
 * position. definicaoTabela turns the list into the CREATE TABLE statement, one line per column in
 * the same order, with each type mapped by tipoSql.
 */
#include "localdb/ColunasCaixaSetores.h"

#include <QStringList>

namespace ColunasCaixaSetores
{

namespace
{

using enum Tipo;

// Positions the editor does not write carry the member-file fields of the
// entry record, since the wider system shares one record for both.
constexpr std::array<Coluna, quantidade> tabela = {{
    {"cod", Inteiro},          // 0
    {"setor", Inteiro},        // 1
    {"endereco", Texto},       // 2
    {"bairro", Texto},         // 3
    {"data", Data},            // 4
    {"valor", Valor},          // 5
    {"ocorrencia", Texto},     // 6
    {"nr_ficha", Inteiro},     // 7
    {"livro", Texto},          // 8
    {"numero", Inteiro},       // 9
    {"congregacao", Texto},    // 10
    {"nome", Texto},           // 11
    {"sistema", Texto},        // 12
    {"registro", Texto},       // 13
    {"entrada", Valor},        // 14
    {"civil", Texto},          // 15
    {"saida", Valor},          // 16
    {"fone", Texto},           // 17
    {"uf", Texto},             // 18
    {"uf2", Texto},            // 19
    {"nascido", Data},         // 20
    {"niver", Texto},          // 21
    {"nascidade", Texto},      // 22
    {"filiacao", Texto},       // 23
    {"filiacaomae", Texto},    // 24
    {"conjugue", Texto},       // 25
    {"datacas", Texto},        // 26
    {"filhos", Texto},         // 27
    {"maiores", Texto},        // 28
    {"menores", Texto},        // 29
    {"grau", Texto},           // 30
    {"profissao", Texto},      // 31
    {"firma", Texto},          // 32
    {"endfirma", Texto},       // 33
    {"rg", Texto},             // 34
    {"cic", Texto},            // 35
    {"titulo", Texto},         // 36
    {"zona", Texto},           // 37
    {"secao", Texto},          // 38
    {"consagrado", Texto},     // 39
    {"ondefoi", Texto},        // 40
    {"datacons", Texto},       // 41
    {"qual", Texto},           // 42
    {"dia", Texto},            // 43
    {"mes", Texto},            // 44
    {"ano", Texto},            // 45
    {"batismo2", Texto},       // 46
    {"local1", Texto},         // 47
    {"local2", Texto},         // 48
    {"admitidopor", Texto},    // 49
    {"em", Texto},             // 50
    {"jafoimembro", Texto},    // 51
    {"datalanc", Data},        // 52
    {"dataconf", Data},        // 53
    {"obs", Texto},            // 54
    {"codcong", Inteiro},      // 55
    {"codsetor", Inteiro},     // 56
    {"setornome", Texto},      // 57
    {"cidadecong", Texto},     // 58
    {"ufcong", Texto},         // 59
    {"codent", Inteiro},       // 60
    {"codenttxt", Texto},      // 61
    {"entidade", Texto},       // 62
    {"usuario", Texto},        // 63
    {"datausuario", DataHora}, // 64
    {"codhis", Inteiro},       // 65
    {"dataentrada", Data},     // 66
    {"conta", Texto},          // 67
    {"historico", Texto},      // 68
    {"vrentrada", Texto},      // 69
    {"vrsaida", Texto},        // 70
    {"conferido", Texto},      // 71
    {"descricao2", Texto},     // 72
    {"codcongtxt", Texto},     // 73
    {"igreja", Texto},         // 74
    {"cnpj", Texto},           // 75
    {"cadusuario", Texto},     // 76
    {"altusuario", Texto},     // 77
    {"coduser", Texto},        // 78
    {"setortxt", Texto},       // 79
    {"datahora", Texto},       // 80
    {"pago", Inteiro},         // 81
    {"tipo", Texto},           // 82
    {"tipoid", Texto},         // 83
    {"codconta", Texto},       // 84
    {"codgrupo", Texto},       // 85
    {"DESCRICAOGRUPO", Texto}, // 86
}};

const char* tipoSql(Tipo tipo)
{
    // Maps each Tipo to a declared SQLite type; DATE and DATETIME are not SQLite storage types, so
    // under SQLite's affinity rules such columns get numeric affinity.
    switch (tipo) {
    case Texto:
        return "TEXT";
    case Inteiro:
        return "INTEGER";
    case Valor:
        return "REAL";
    case Data:
        return "DATE";
    case DataHora:
        return "DATETIME";
    }
    // Reached only for a value outside the listed enumerators, which then gets TEXT.
    return "TEXT";
}

} // namespace

// The reference is to the constexpr table itself, valid for the whole run.
const std::array<Coluna, quantidade>& colunas()
{
    return tabela;
}

// Positions follow the table's order: 0 is "cod", 5 is "valor" and 86 is "DESCRICAOGRUPO", so
// inserting or reordering entries shifts every later position.
QString nome(int posicao)
{
    // at() checks the position: -1, cast to size_t, or anything past the last entry throws
    // std::out_of_range instead of reading outside the table.
    return QString::fromLatin1(tabela.at(static_cast<size_t>(posicao)).nome);
}

QString definicaoTabela()
{
    QStringList partes;
    // Names and types are inserted unquoted, so each name is used exactly as written in the table.
    for (const Coluna& c : tabela)
        partes << QStringLiteral("    %1 %2").arg(QLatin1String(c.nome), QLatin1String(tipoSql(c.tipo)));
    // The parts are joined by ",\n", so no comma follows the last column; the result starts
    // "CREATE TABLE caixasetores (\n    cod INTEGER,\n    setor INTEGER," and ends "
    // DESCRICAOGRUPO TEXT\n)".
    return QStringLiteral("CREATE TABLE caixasetores (\n") + partes.join(QStringLiteral(",\n")) + QStringLiteral("\n)");
}

} // namespace ColunasCaixaSetores
