#pragma once

#include "editor/CamposMembro.h"
#include "localdb/RegistrosReferencia.h"
#include "protocol/clsAgenda.h"
#include "protocol/clsUsuario.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <span>

// What the entry editor and the renewal window do alike with the member
// file, without a window. Each side binds, fills, checks and captures
// through here and keeps only what it does its own way.
namespace FichaMembro
{

// Record to fields, as both sides show them: the department's name, the
// history, the date (`hoje` for a fresh record), the value, the member
// number, the phones split into area code and number, the remark (obs) and
// the member's own undated fields. Left to each side: the number box, the
// book label, the congregation, txtficha, txtbairro and the dated fields.
void Vincula(const clsAgenda& registro, CamposMembro& campos, const QDate& hoje);

// The congregation boxes (church, code, sector, sector name, state) from
// the record / from a chosen congregation.
void VinculaCongregacao(const clsAgenda& registro, CamposMembro& campos);
void AplicaCongregacao(CamposMembro& campos, const Congregacao& congregacao);

// Fields to record, as both sides capture them: the member file and the
// card, the values and the phones as typed, the CEP without its dash, the
// date and the value read (ValidaDataEValor must have passed), the month
// typed into both nascido and niver, the remark into both ocorrencia and
// obs. Left to each side: the number, sistema and setornome.
void Captura(const CamposMembro& campos, clsAgenda& registro);

// A new member's defaults: "." in every empty text field of the member
// file, the church and the remark; "0" in txtn, "0,00" in txtbairro and
// "00000-000" in the CEP when empty.
void AplicaPadroes(CamposMembro& campos);

// Writes both error labels; true when txtData is a date and TXTVALOR an
// amount.
bool ValidaDataEValor(CamposMembro& campos);

// A box the user types into, with the label its error box names.
struct Digitado {
    const QString* valor;
    const char* nome;
    QString rotulo;
};

// The first box whose text the record cannot carry ("|", "@@@", a
// character outside Windows-1252) is refused with a box naming it as a
// field of `janela`; returns its name, empty when every text can travel.
QString RecusaTextoQueNaoViaja(std::span<const Digitado> digitados, const QString& janela);

// The first box holding a date the server would refuse (written as day,
// month and year but no day of the calendar, "31/02/2031") is refused with
// a "Data inválida" box naming it; returns its name, empty when every date
// can be kept. Free texts such as "dez/2031" pass.
QString RecusaDataInexistente(std::span<const Digitado> datas);

// The binding without a logged-in user: the error box of `janela`.
void AvisaSemUsuario(const QString& janela);

// The status panel names the logged-in user: "Usuario: <name>".
void MostraUsuario(CamposMembro& campos, const clsUsuario& usuario);

// Who captures and when: the audit line "Usuario OnLine: <name>" (no name
// without a user) and the moment.
void MarcaAutoria(CamposMembro& campos, const std::optional<clsUsuario>& usuario, const QDateTime& agora);

} // namespace FichaMembro
