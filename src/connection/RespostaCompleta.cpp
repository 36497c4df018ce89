#include "connection/RespostaCompleta.h"

#include "protocol/Enquadramento.h"

#include <QByteArray>

bool RespostaCompleta(QByteArrayView bytes, qint32 comandoEnviado)
{
    if (bytes.isEmpty())
        return false;
    const qsizetype barra = bytes.indexOf('|');
    if (barra < 0)
        return true; // a bare code (or text that is no code at all: the reader will say so)

    bool ok = false;
    const qint32 codigo = bytes.first(barra).toByteArray().toInt(&ok);
    if (!ok)
        return true;

    const Enquadramento::Forma* pedido = Enquadramento::forma(comandoEnviado);
    const Enquadramento::Forma* resposta = Enquadramento::forma(codigo);
    if (!pedido || !resposta || !pedido->respostas.contains(codigo) || resposta->nua())
        return true; // only the answers of the request sent are read with their shape

    const QByteArrayView carga = bytes.sliced(barra + 1);
    if (resposta->colecao) {
        if (carga.isEmpty())
            return true; // an empty collection
        // No record may end in "@" (the writer refuses it), so a trailing
        // "@" is a separator still on its way.
        if (carga.endsWith('@'))
            return false;
        // Earlier records are closed by their "@@@"; the last one must have
        // all its separators.
        const qsizetype ultimo = carga.lastIndexOf(QByteArrayView("@@@"));
        const QByteArrayView registro = ultimo < 0 ? carga : carga.sliced(ultimo + 3);
        return registro.count('|') >= resposta->campos - 1;
    }
    return carga.count('|') >= resposta->campos - 1;
}
