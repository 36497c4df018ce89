#include "RespostaCompleta.h"

#include "clsAgenda.h"
#include "clsUsuario.h"
#include "modCommands.h"

#include <QByteArray>

namespace
{

// Fields after the code that the expected reply carries, or 0 when the
// payload is ignored.
qsizetype camposEsperados(qint32 comandoEnviado, qint32 codigo)
{
    if (comandoEnviado == Codigo::Login && codigo == Codigo::LoginAceito)
        return 2 + clsDepartamento::wireFieldCount; // usuario, senha, department
    if ((comandoEnviado == Codigo::Salvar && codigo == Codigo::Salvo) ||
        (comandoEnviado == Codigo::SalvarComNumero && codigo == Codigo::SalvoComNumero))
        return clsAgenda::wireFieldCount;
    return 0;
}

bool ehColecao(qint32 comandoEnviado, qint32 codigo)
{
    return comandoEnviado == Codigo::Buscar && codigo == Codigo::Encontrados;
}

} // namespace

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

    const QByteArrayView carga = bytes.sliced(barra + 1);
    if (ehColecao(comandoEnviado, codigo)) {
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
        return registro.count('|') >= clsAgenda::wireFieldCount - 1;
    }
    const qsizetype campos = camposEsperados(comandoEnviado, codigo);
    return campos == 0 || carga.count('|') >= campos - 1;
}
