/*
 * Reads the numeric code at the front of a reply, and turns a bare command code into its decimal
 * text.
 */
#include "protocol/modCommands.h"

#include "protocol/PipeText.h"

qint32 ObtemCodigoResposta(QStringView resposta)
{
    const qsizetype bar = resposta.indexOf(u'|');
    return PipeText::commandValue(bar < 0 ? resposta : resposta.left(bar), "modCommands.ObtemCodigoResposta");
}

QString ComandoParaTexto(qint32 comando)
{
    return QString::number(comando);
}
