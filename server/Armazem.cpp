/*
 * Base new-number save: reserves a number, builds the wire text as that number plus campos, then
 * stores the entry.
 */
#include "server/Armazem.h"

void Armazem::incluiComNovoNumero(LancamentoArmazenado& lancamento, const QString& campos, qint32 evitar)
{
    lancamento.numero = reservaNumero(evitar);
    lancamento.texto = QString::number(lancamento.numero) + campos;
    incluiLancamento(lancamento);
}

QString Armazem::chaveDeBusca(const QString& texto)
{
    return texto.toCaseFolded();
}
