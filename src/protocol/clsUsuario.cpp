/*
 * Writes a user as pipe text in a fixed order (usuario, senha, then the department nested last)
 * and reads it back in that same order.
 */
#include "protocol/clsUsuario.h"

QString clsUsuario::toPipeString() const
{
    PipeWriter writer(sourceName);
    writer.addText(usuario, "usuario");
    writer.addText(senha, "senha");
    writer.addNested(departamento.toPipeString());
    return writer.take();
}

void clsUsuario::fromPipeString(QStringView text)
{
    PipeReader reader(text, sourceName);
    usuario = reader.nextText("usuario");
    senha = reader.nextText("senha");
    departamento.fromPipeString(reader.rest());
}
