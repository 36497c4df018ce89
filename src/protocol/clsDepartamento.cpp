/*
 * Converts a department to pipe text, id then description, and reads the two fields back in that
 * same order.
 */
#include "protocol/clsDepartamento.h"

QString clsDepartamento::toPipeString() const
{
    PipeWriter writer(sourceName);
    writer.addInt(idDepartamento);
    writer.addLastText(dsDepartamento, "dsDepartamento");
    return writer.take();
}

void clsDepartamento::fromPipeString(QStringView text)
{
    PipeReader reader(text, sourceName);
    idDepartamento = reader.nextInt("idDepartamento");
    dsDepartamento = reader.nextText("dsDepartamento");
}
