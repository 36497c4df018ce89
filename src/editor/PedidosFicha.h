#pragma once

#include "connection/CanalRequisicao.h"
#include "protocol/clsAgenda.h"

#include <QString>

#include <optional>

// The requests the entry editor and the renewal window make alike with a
// record: send it, read the record a reply carries, tell how a save went,
// confirm a delete, and the warning of a command that cannot run.
namespace PedidosFicha
{

// Sends `registro` with `comando` through `canal` and returns the reply
// whose code is `esperado`. A record holding a value that would corrupt it
// on the wire is not sent: the error box, and nothing.
std::optional<QString> Envia(CanalRequisicao& canal, const clsAgenda& registro, qint32 comando, qint32 esperado);

// The record in a reply; the error box, and nothing, when it cannot be read.
std::optional<clsAgenda> LeResposta(const QString& resposta);

// After a save: a number other than the record's means the server stored
// a new record, which takes that number; the same number, that it updated
// the record. True for a new record.
bool RegistraNumero(clsAgenda& registro, qint32 numeroSalvo);
// The box of a save: "SALVOU" for a new record, "ALTERADO" for an update.
void AnunciaSalvamento(bool novo);
// Both, for a window that keeps nothing of its own after a save.
void AnunciaSalvamento(clsAgenda& registro, qint32 numeroSalvo);

// A command that cannot run as things are: the "Opção Inválida" box.
void AvisaOpcaoInvalida(const QString& texto);

// Before a delete: with no record loaded (number 0) the warning "Primeiro
// localize um cadastro"; otherwise "Confirmar Exclusão...", `pergunta`
// followed by the number and " ?". True on Yes.
bool ConfirmaExclusao(qint32 numero, const QString& pergunta);

} // namespace PedidosFicha
