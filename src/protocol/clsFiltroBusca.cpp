/*
 * Writes and reads a search filter as pipe text: number, name, start and end dates, then the
 * nested department.
 */
#include "protocol/clsFiltroBusca.h"

QString clsFiltroBusca::toPipeString() const
{
    PipeWriter writer(sourceName);
    writer.addInt(numeroFicha);
    writer.addText(nome, "nome");
    writer.addDate(dataInicial);
    writer.addDate(dataFinal);
    writer.addNested(departamento.toPipeString());
    return writer.take();
}

void clsFiltroBusca::fromPipeString(QStringView text)
{
    PipeReader reader(text, sourceName);
    numeroFicha = reader.nextInt("numeroFicha");
    nome = reader.nextText("nome");
    dataInicial = reader.nextDate("dataInicial");
    dataFinal = reader.nextDate("dataFinal");
    // The department reads all the remaining text, so it must be written last.
    departamento.fromPipeString(reader.rest());
}
