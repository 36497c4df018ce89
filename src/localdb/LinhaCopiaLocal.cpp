#include "localdb/LinhaCopiaLocal.h"

namespace {

void padrao(QString& campo, const QString& valor)
{
    if (campo.trimmed().isEmpty())
        campo = valor;
}

} // namespace

void LinhaCopiaLocal::aplicaPadroes()
{
    const QString dataVazia = QStringLiteral("__/__/____");
    const QString ponto = QStringLiteral(".");
    const QString zeroValor = QStringLiteral("0,00");
    const QString zero = QStringLiteral("0");
    padrao(dataLancamento, dataVazia);
    padrao(dataConferencia, dataVazia);
    padrao(conta, ponto);
    padrao(descricaoConta, ponto);
    padrao(historico, ponto);
    padrao(congregacao, ponto);
    padrao(nomeSetor, ponto);
    padrao(entrada, zeroValor);
    padrao(saida, zeroValor);
    padrao(codigoCongregacao, zero);
    padrao(codigoSetor, zero);
}
