#include "reports/clsRelatorios.h"

#include "protocol/BrFormat.h"
#include "reports/clsImpressora.h"

#include <QStringList>

#include <algorithm>

namespace
{

const QString margem = QStringLiteral("       ");

enum Largura : qint16 { Data = 12, Departamento = 20, NFicha = 8, Nome = 30, Valor = 10 };

QString regua()
{
    return margem + QString(80, u'-');
}

QString cabecalho()
{
    return margem + clsRelatorios::AjustaColuna(QStringLiteral("Data"), Data) +
           clsRelatorios::AjustaColuna(QStringLiteral("Departamento"), Departamento) +
           clsRelatorios::AjustaColuna(QStringLiteral("N.Ficha"), NFicha) +
           clsRelatorios::AjustaColuna(QStringLiteral("Nome"), Nome) +
           clsRelatorios::AjustaColuna(QStringLiteral("Valor"), Valor);
}

// A ledger entry carries its income and expense as the editor captured
// them (its Valor stays 0); Valor is read only for records that carry
// neither amount (older records, other callers). The date printed is the
// record's Data, the one the server selected the range by.
double valorDoLancamento(const clsAgenda& registro)
{
    const std::optional<double> entrada = BrFormat::parseAmount(registro.n.trimmed());
    const std::optional<double> saida = BrFormat::parseAmount(registro.saida.trimmed());
    if (!entrada && !saida)
        return registro.Valor;
    return BrFormat::roundToCents(entrada.value_or(0.0) - saida.value_or(0.0));
}

// Text columns are cut to their width, but a cut number would print a
// different entry number or a wrong amount. A longer entry number takes its
// extra room from the history column, so the value column stays in place;
// a longer amount, being the last column, simply runs on.
QString linha(const clsAgenda& registro)
{
    const QString numero = QString::number(registro.numeroFicha);
    const auto larguraNumero = static_cast<qint16>(std::max<qsizetype>(NFicha, numero.size()));
    const auto larguraNome = static_cast<qint16>(Nome - (larguraNumero - NFicha));
    const QString valor = BrFormat::formatAmount(valorDoLancamento(registro));
    return margem + clsRelatorios::AjustaColuna(BrFormat::formatDate(registro.Data), Data) +
           clsRelatorios::AjustaColuna(registro.departamento.dsDepartamento, Departamento) +
           clsRelatorios::AjustaColuna(numero, larguraNumero) +
           clsRelatorios::AjustaColuna(registro.nome, larguraNome) +
           (valor.size() > Valor ? valor : clsRelatorios::AjustaColuna(valor, Valor));
}

} // namespace

clsRelatorios::clsRelatorios() : m_impressora(&impressora()) {}

clsRelatorios::clsRelatorios(clsImpressora& impressora) : m_impressora(&impressora) {}

QString clsRelatorios::AjustaColuna(const QString& texto, qint16 largura)
{
    if (largura <= 0)
        return QString();
    if (texto.size() >= largura)
        return texto.left(largura);
    return texto + QString(largura - texto.size(), u' ');
}

QString clsRelatorios::monta(const QList<clsAgenda>& registros, const QString& rotuloTotal)
{
    QStringList linhas;
    linhas.reserve(registros.size() + 15);
    for (int i = 0; i < 4; ++i)
        linhas << QString();
    linhas << regua() << cabecalho() << regua() << QString();
    // Summed in whole cents: a double sum drifts a cent on large totals.
    qint64 total = 0;
    for (const clsAgenda& registro : registros) {
        linhas << linha(registro);
        total += BrFormat::wholeCents(valorDoLancamento(registro));
    }
    linhas << QString() << regua();
    linhas << margem + rotuloTotal + QStringLiteral("R$ ") + BrFormat::formatCents(total);
    linhas << regua();
    return linhas.join(QStringLiteral("\r\n"));
}

QString clsRelatorios::textoTotalPorIntervaloDeData(const QList<clsAgenda>& caixasetoresCollection)
{
    return monta(caixasetoresCollection, QStringLiteral("Total: "));
}

QString clsRelatorios::textoTotalDoDia(const QList<clsAgenda>& caixasetoresCollection)
{
    return monta(caixasetoresCollection, QStringLiteral("Total do Dia: "));
}

bool clsRelatorios::totalPorIntervaloDeData(const QList<clsAgenda>& caixasetoresCollection)
{
    return imprime(textoTotalPorIntervaloDeData(caixasetoresCollection));
}

bool clsRelatorios::totalDoDia(const QList<clsAgenda>& caixasetoresCollection)
{
    return imprime(textoTotalDoDia(caixasetoresCollection));
}

bool clsRelatorios::imprime(const QString& texto)
{
    try {
        m_impressora->Imprime(texto);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
