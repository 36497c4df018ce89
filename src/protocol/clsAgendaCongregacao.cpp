/*
 * Writes and reads a congregation record as pipe text: number, name, then the nested department.
 */
#include "protocol/clsAgendaCongregacao.h"

QString clsAgendaCongregacao::toPipeString() const
{
    PipeWriter writer(sourceName);
    writer.addInt(numeroFicha);
    writer.addText(nome, "nome");
    writer.addNested(departamento.toPipeString());
    return writer.take();
}

void clsAgendaCongregacao::fromPipeString(QStringView text)
{
    PipeReader reader(text, sourceName);
    numeroFicha = reader.nextInt("numeroFicha");
    nome = reader.nextText("nome");
    // The department parses all the remaining text, so it must stay the last field written and
    // read.
    departamento.fromPipeString(reader.rest());
}
