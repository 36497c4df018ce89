#pragma once

#include "reports/ComandosRelatorio.h"
#include "reports/ExecutaRelatorio.h"
#include "reports/RelatorioMontado.h"

#include <QDate>
#include <QString>

#include <optional>

class BancoLocal;

// The settings the cash-book reports window works with.
struct AjustesRelatorioCaixa {
    QString entidadeNome;                         // page headers
    QString entidadeCodigo = QStringLiteral("1"); // the {caixa.codent} conditions
    CatalogoRelatorios catalogo;
    QString bancoContasPagar;   // the payables package's database
    QString impressoraEtiqueta; // the label printer's path
    QString cabecalhoIgreja;    // first line of the day label
};

// The fields of the reports window that the reports read or write, as
// texts, the way the window's boxes hold them.
struct CamposRelatorioCaixa {
    QString txtdatade;
    QString txtdataate;
    QString txtdatadedt;  // Periodo.PERIODO
    QString txtdataatedt; // Periodo.MES
    QString TXTMES01;
    QString TXTMES02;
    QString TXTMES01MAI;
    QString TXTMES02MAI;
    QString TXTCONVERTE; // month label of the start date
    QString TXTVALOR;    // SAIDASENC.VALOR, "1.234,50"
    ComandosRelatorio::Escolhas escolhas;
};

// Everything the cash-book reports window does besides showing itself: the
// period kept in `Periodo`, the period texts and the month's income written
// before and after some reports, the launch steps of every report command,
// and the day label. Database and engine failures throw ErroAplicacao.
class SessaoRelatorioCaixa
{
public:
    SessaoRelatorioCaixa(BancoLocal& banco, AjustesRelatorioCaixa ajustes);

    CamposRelatorioCaixa campos;

    // Binds to the `Periodo` row: its period when it holds one, else
    // `hoje` (dd/mm/yy) in both boxes; its heading texts; SAIDASENC.VALOR.
    void abre(const QDate& hoje);

    // Saving the bound boxes into their one-row tables.
    void gravaPeriodo();
    // The same as the user types: waits only briefly for a lock another
    // program holds (the next change or the report saves it again).
    void gravaPeriodoDigitado();
    void gravaReceita();

    void gravaTextosDoPeriodo();
    // Steps 1 to 3: the start date's month label and that month's income
    // ("0,00" when the month has no movement) into TXTVALOR.
    void leReceitaDoMes();
    // Steps 1 to 3, then the income row saved.
    void gravaReceitaDoMes();
    void gravaPeriodoEReceitaDoMes();

    struct Resultado {
        QString aviso; // for the box "Advertência"; empty when the report ran
        ComandosRelatorio::Foco foco = ComandosRelatorio::Foco::Nenhum;
        std::optional<RelatorioMontado> relatorio; // nothing for a command that runs no report
    };
    // Runs the command of that control name ("Command1", "Option2", ...),
    // with the writes its report needs before and after.
    Resultado executa(const QString& controle);

    // "ETIQUETA": the day label to the label printer.
    void enviaEtiqueta();

private:
    ContextoRelatorio contexto() const;
    RelatorioMontado roda(const ComandosRelatorio::Comando& comando, const QString& formula);

    BancoLocal& m_banco;
    AjustesRelatorioCaixa m_ajustes;
};
