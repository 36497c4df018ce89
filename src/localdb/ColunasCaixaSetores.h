#pragma once

#include <QString>

#include <array>

// The columns of the local entry table `caixasetores`, by position. The
// editor writes this table by position, so the order here IS the file
// layout: never insert or reorder, only append (with a schema migration).
namespace ColunasCaixaSetores
{

enum class Tipo {
    Texto,
    Inteiro,  // whole numbers (entry number, sector and congregation codes)
    Valor,    // an amount as a number, so reports can add it
    Data,     // 'yyyy-MM-dd'
    DataHora, // 'yyyy-MM-dd HH:mm:ss'
};

struct Coluna {
    const char* nome;
    Tipo tipo;
};

inline constexpr int quantidade = 87;

// Positions the editor writes.
namespace Pos
{
inline constexpr int cod = 0;             // entry number
inline constexpr int setor = 1;           // sector code
inline constexpr int data = 4;            // entry date
inline constexpr int nrFicha = 7;         // entry number (listing key)
inline constexpr int livro = 8;           // the constant "LIVRO"
inline constexpr int numero = 9;          // entry number
inline constexpr int congregacao = 10;    // congregation name
inline constexpr int nome = 11;           // history
inline constexpr int entrada = 14;        // income, as a number
inline constexpr int saida = 16;          // expense, as a number
inline constexpr int nascido = 20;        // reference month, first day
inline constexpr int datalanc = 52;       // "Data de Lanc."
inline constexpr int dataconf = 53;       // "Data Conf."
inline constexpr int codcong = 55;        // congregation code
inline constexpr int codsetor = 56;       // sector code
inline constexpr int setornome = 57;      // sector name
inline constexpr int usuario = 63;        // "Usuario OnLine: ..."
inline constexpr int datausuario = 64;    // user date-time
inline constexpr int codhis = 65;         // entry number
inline constexpr int dataentrada = 66;    // entry date
inline constexpr int conta = 67;          // account code
inline constexpr int historico = 68;      // history
inline constexpr int vrentrada = 69;      // income, as written ("1.234,50")
inline constexpr int vrsaida = 70;        // expense, as written
inline constexpr int descricao2 = 72;     // account description
inline constexpr int codcongtxt = 73;     // congregation code, as typed
inline constexpr int igreja = 74;         // congregation name
inline constexpr int setortxt = 79;       // sector code, as typed
inline constexpr int codconta = 84;       // account code
inline constexpr int codgrupo = 85;       // group code
inline constexpr int descricaogrupo = 86; // group description
} // namespace Pos

const std::array<Coluna, quantidade>& colunas();
QString nome(int posicao);

// "CREATE TABLE caixasetores (...)".
QString definicaoTabela();

} // namespace ColunasCaixaSetores
