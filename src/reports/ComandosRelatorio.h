#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The report commands of the cash-book reports window: which report each
// runs, the date field of its period, its further conditions and the
// choice it needs; and the launch steps that check the window's inputs and
// build the selection formula. Window-free, so the window and the local
// database tool launch reports the same way.
namespace ComandosRelatorio
{

// Where a condition's code comes from.
enum class Codigo {
    Congregacao, // txtcod2, congregacao.cod2
    Setor,       // txtcodsetor, the chosen congregation's sector
    Conta,       // txtconta, planocontas.CODTEXTO
    Grupo,       // txtcodgrupo, planocontas.codgrupo
    Obreiro,     // txtficha3, the worker code
    Entidade,    // the entity code (a setting, 1 by default)
    Zero,        // txtnao, txttipo, txtcodstatus
    Um,          // txtsim, TXTTIPOSAI
};

// The choice a report needs, and where the cursor goes when it is missing.
enum class Escolha { Nenhuma, Congregacao, Conta, Grupo, Obreiro };
enum class Foco { Nenhum, DataInicial, DataFinal, Congregacao, Conta, Grupo, Obreiro };

struct Condicao {
    QString campo; // "caixa.codcong"
    Codigo codigo;
};

struct Comando {
    QString controle;     // "Command1"
    QString legenda;      // "Livro Diário"
    QString relatorio;    // "Pagar2"
    QString campoPeriodo; // "caixasetores.nascido"; empty: the dates are required but not used
    QList<Condicao> condicoes;
    Escolha escolha = Escolha::Nenhuma;
    QString mensagemEscolha;
};

const QList<Comando>& comandos();
// nullptr when unknown. Report names are matched without regard to case.
const Comando* porControle(const QString& controle);
const Comando* porRelatorio(const QString& relatorio);

// The window's choices, as its fields hold them.
struct Escolhas {
    QString congregacao; // txtcod2
    QString setor;       // txtcodsetor
    QString conta;       // txtconta
    QString grupo;       // txtcodgrupo
    QString obreiro;     // TXTFICHA2, the record number
    QString entidade = QStringLiteral("1");
};

// The outcome of the launch steps: a formula to run, or a warning for the
// box "Advertência" and the field that gets the cursor.
struct Preparo {
    bool pronto = false;
    QString aviso;
    Foco foco = Foco::Nenhum;
    QString formula;
    QDate de;
    QDate ate;
};

inline const QString tituloAviso = QStringLiteral("Advertência");

// Start date, end date (empty, then not a date), the required choice, then
// the formula; every code must be made of digits.
Preparo prepara(const Comando& comando, const QString& textoDe, const QString& textoAte, const Escolhas& escolhas);

} // namespace ComandosRelatorio
