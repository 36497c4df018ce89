#include "reports/EtiquetaDia.h"

#include "protocol/ErroAplicacao.h"
#include "protocol/Windows1252.h"

#include <QDir>
#include <QFile>

namespace EtiquetaDia
{

QString centraliza(const QString& texto)
{
    const QString cortado = texto.left(largura);
    const auto sobra = largura - cortado.size();
    auto antes = sobra / 2;
    if (sobra % 2 != 0 && antes % 2 != 0)
        ++antes;
    return QString(antes, u' ') + cortado;
}

QByteArray conteudo(const QString& cabecalho, const QString& textoDataInicial)
{
    const QString fim = QStringLiteral("\r\n");
    QString t;
    t += centraliza(cabecalho) + fim;
    t += centraliza(QStringLiteral("LANCAMENTOS DO DIA")) + fim;
    t += QString(16, u' ') + textoDataInicial + fim;
    t += QString(2, QChar(2)) + fim;
    t += QString(largura, u' ') + fim;
    t += QString(largura, u' ') + fim;
    return Windows1252::encode(t);
}

void envia(const QString& caminho, const QString& cabecalho, const QString& textoDataInicial)
{
    QFile f(caminho);
    const QByteArray bytes = conteudo(cabecalho, textoDataInicial);
    if (caminho.trimmed().isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(bytes) != bytes.size() || !f.flush())
        throw ErroAplicacao(QStringLiteral("EtiquetaDia"),
                            QStringLiteral("A etiqueta não pôde ser enviada para a impressora \"%1\": %2")
                                .arg(QDir::toNativeSeparators(caminho), f.errorString()));
}

} // namespace EtiquetaDia
