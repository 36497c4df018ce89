/*
 * Keeps the fields of the cash report window in campos and moves them to and from the database
 * through TabelasRelatorio: the period, its printed texts and the month's income. executa runs one
 * window command, writing what that command writes before and after the report in a fixed order.
 * It returns either a warning with the field to focus or the built report.
 */
#include "reports/SessaoRelatorioCaixa.h"

#include "localdb/BancoLocal.h"
#include "localdb/RotuloMes.h"
#include "localdb/TabelasRelatorio.h"
#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "reports/EtiquetaDia.h"
#include "reports/TextosPeriodo.h"

#include <QScopeGuard>

SessaoRelatorioCaixa::SessaoRelatorioCaixa(BancoLocal& banco, AjustesRelatorioCaixa ajustes)
    : m_banco(banco), m_ajustes(std::move(ajustes))
{
    // The entity chosen at start is the configured code.
    campos.escolhas.entidade = m_ajustes.entidadeCodigo;
}

void SessaoRelatorioCaixa::abre(const QDate& hoje)
{
    TabelasRelatorio tabelas(m_banco);
    const PeriodoRelatorio p = tabelas.lePeriodo();
    const QString hojeTexto = hoje.toString(QStringLiteral("dd/MM/yy"));
    // When both stored ends are blank, both boxes show today as dd/MM/yy. Otherwise the stored
    // ends are shown as they are, even if one of them is blank.
    const bool temPeriodo = !p.periodoInicial.trimmed().isEmpty() || !p.periodoFinal.trimmed().isEmpty();
    campos.txtdatade = temPeriodo ? p.periodoInicial : hojeTexto;
    campos.txtdataate = temPeriodo ? p.periodoFinal : hojeTexto;
    campos.txtdatadedt = p.periodo;
    campos.txtdataatedt = p.mes;
    campos.TXTVALOR = BrFormat::formatAmount(tabelas.leValorSaidasEnc());
}

void SessaoRelatorioCaixa::gravaPeriodo()
{
    // The four boxes are stored as typed, with no check on the dates.
    TabelasRelatorio(m_banco).gravaPeriodo(
        {campos.txtdatade, campos.txtdataate, campos.txtdatadedt, campos.txtdataatedt});
}

void SessaoRelatorioCaixa::gravaPeriodoDigitado()
{
    constexpr int esperaAoDigitarMs = 100;
    // While the user types, a locked database is waited on for 100 ms only. The guard restores the
    // default wait even when gravaPeriodo throws.
    m_banco.defineEsperaPorTravaMs(esperaAoDigitarMs);
    const auto restaura = qScopeGuard([this] {
        try {
            m_banco.defineEsperaPorTravaMs(BancoLocal::esperaPadraoPorTravaMs);
        } catch (const ErroAplicacao&) {
            // Only a closed database refuses a pragma; it waits for nothing.
        }
    });
    gravaPeriodo();
}

void SessaoRelatorioCaixa::gravaReceita()
{
    // The box holds what GravaReceitaDoMes put there; anything else counts as 0.
    TabelasRelatorio(m_banco).gravaValorSaidasEnc(BrFormat::parseAmount(campos.TXTVALOR).value_or(0.0));
}

void SessaoRelatorioCaixa::gravaTextosDoPeriodo()
{
    const TextosPeriodo::Textos t =
        TextosPeriodo::textos(TextosPeriodo::leData(campos.txtdatade), TextosPeriodo::leData(campos.txtdataate));
    campos.TXTMES01 = t.mes01;
    campos.TXTMES02 = t.mes01;
    campos.TXTMES01MAI = t.mes01Mai;
    campos.TXTMES02MAI = t.mes02Mai;
    campos.txtdatadedt = t.periodo;
    campos.txtdataatedt = t.mes;
    // The new texts are stored together with the period straight away.
    gravaPeriodo();
}

void SessaoRelatorioCaixa::leReceitaDoMes()
{
    const std::optional<QDate> inicio = TextosPeriodo::leData(campos.txtdatade);
    // An unreadable start date clears the month label and shows an income of 0.
    campos.TXTCONVERTE = inicio ? RotuloMes::rotulo(*inicio) : QString();
    const std::optional<double> receita =
        inicio ? TabelasRelatorio(m_banco).receitaDoMes(*inicio) : std::optional<double>();
    // A month without movement has no income row: its income is zero.
    campos.TXTVALOR = BrFormat::formatAmount(receita.value_or(0.0));
}

void SessaoRelatorioCaixa::gravaReceitaDoMes()
{
    leReceitaDoMes();
    gravaReceita();
}

void SessaoRelatorioCaixa::gravaPeriodoEReceitaDoMes()
{
    // The period texts are stored first, then the income in the box. Last, the income for the
    // start date is read again and stored over it.
    gravaTextosDoPeriodo();
    gravaReceita();
    gravaReceitaDoMes();
}

ContextoRelatorio SessaoRelatorioCaixa::contexto() const
{
    ContextoRelatorio c;
    c.entidade = m_ajustes.entidadeNome;
    c.periodo = campos.txtdatadedt;
    c.mes = campos.txtdataatedt;
    // An income box that cannot be read gives no income, which the header templates print as 0.
    c.receitaDoMes = BrFormat::parseAmount(campos.TXTVALOR);
    return c;
}

RelatorioMontado SessaoRelatorioCaixa::roda(const ComandosRelatorio::Comando& comando, const QString& formula)
{
    return executaRelatorio(m_ajustes.catalogo.definicao(comando.relatorio), formula, m_banco,
                            m_ajustes.bancoContasPagar, contexto());
}

SessaoRelatorioCaixa::Resultado SessaoRelatorioCaixa::executa(const QString& controle)
{
    Resultado resultado;
    // Command11 only reloads the month's income. It builds no report and needs no command entry.
    if (controle == u"Command11") {
        leReceitaDoMes();
        return resultado;
    }
    const ComandosRelatorio::Comando* comando = ComandosRelatorio::porControle(controle);
    if (!comando)
        throw ErroAplicacao(QStringLiteral("frmrelatoriocaixa"),
                            QStringLiteral("Comando desconhecido: %1").arg(controle));

    const bool balancete = controle == u"Command6" || controle == u"Command10";
    const bool entradas = controle == u"Command20";
    const bool saidas = controle == u"Command21";
    // What these reports write comes before the checks, so it happens even
    // when a date is missing.
    if (balancete)
        gravaPeriodo();
    if (entradas)
        gravaTextosDoPeriodo();
    if (saidas) {
        gravaTextosDoPeriodo();
        gravaReceita();
        gravaReceitaDoMes();
    }

    const ComandosRelatorio::Preparo preparo =
        ComandosRelatorio::prepara(*comando, campos.txtdatade, campos.txtdataate, campos.escolhas);
    // When preparation is not ready, the warning and the field to focus go back and no report
    // runs.
    if (!preparo.pronto) {
        resultado.aviso = preparo.aviso;
        resultado.foco = preparo.foco;
        return resultado;
    }
    if (saidas)
        gravaReceita();
    // An exception from the report propagates, and the writes after it do not happen.
    resultado.relatorio = roda(*comando, preparo.formula);
    if (balancete || saidas)
        gravaPeriodo();
    if (entradas) {
        gravaPeriodo();
        gravaPeriodoEReceitaDoMes();
    }
    return resultado;
}

void SessaoRelatorioCaixa::enviaEtiqueta()
{
    // The label's date is the start box text as typed.
    EtiquetaDia::envia(m_ajustes.impressoraEtiqueta, m_ajustes.cabecalhoIgreja, campos.txtdatade);
}
