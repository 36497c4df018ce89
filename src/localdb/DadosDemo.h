#pragma once

#include <QString>

class BancoLocal;

// Fills a fresh database with the demo data of a folder (the project's
// data/): planocontas.csv, congregacao.csv, obreiros.csv, caixa.csv,
// pedido1.csv and caixasetores.csv (the editor's fields of each local copy,
// header named after LinhaCopiaLocal's members). All in one transaction; a
// database that already has reference data or entries is refused.
namespace DadosDemo
{

struct Resumo {
    int contas = 0;
    int congregacoes = 0;
    int obreiros = 0;
    int movimentosCaixa = 0;
    int pedidos = 0;
    int copiasLocais = 0;
};

Resumo carrega(BancoLocal& banco, const QString& pasta);

} // namespace DadosDemo
