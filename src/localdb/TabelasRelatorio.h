#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class BancoLocal;

// The report period kept in the one row of `Periodo`.
struct PeriodoRelatorio {
    QString periodoInicial; // PERIODOINICIAL, the start date as typed
    QString periodoFinal;   // PERIODOFINAL, the end date as typed
    QString periodo;        // PERIODO, "Periodo de 01 à 31 de Março de 2021"
    QString mes;            // MES, "RELATÓRIO FINANCEIRO MARÇO 2021"

    friend bool operator==(const PeriodoRelatorio&, const PeriodoRelatorio&) = default;
};

// One row of the month totals view `caixaBALANCETE`.
struct LinhaBalancete {
    QString dataPorMes;     // DATAPORMES, "março 2021"
    int pago = 0;           // 0: money received, 1: money paid out
    double somaEntrada = 0; // "Soma De entrada"
    double somaSaida = 0;   // "Soma De saida"
};

// What the cash-book reports window reads and writes besides the report
// selections: the one-row tables `Periodo` and `SAIDASENC`, and the month
// totals. Every write is one short statement, so readers of the shared
// file never see half a row. Errors throw ErroAplicacao.
class TabelasRelatorio
{
public:
    explicit TabelasRelatorio(BancoLocal& banco) : m_banco(banco) {}

    PeriodoRelatorio lePeriodo() const;
    // Writes the row only when it differs from what is stored (the window
    // saves it every few milliseconds). Returns whether it wrote.
    bool gravaPeriodo(const PeriodoRelatorio& periodo);

    double leValorSaidasEnc() const; // SAIDASENC.VALOR
    void gravaValorSaidasEnc(double valor);

    // The rows of `caixaBALANCETE` whose DATAPORMES equals the label,
    // money received first.
    QList<LinhaBalancete> balanceteDoMes(const QString& rotuloMes) const;
    // "Soma De entrada" of the first row of the month of `inicio` (label
    // "março 2021"), nothing when the month has no movement.
    std::optional<double> receitaDoMes(const QDate& inicio) const;

private:
    BancoLocal& m_banco;
};
