#pragma once

#include "protocol/clsAgenda.h"
#include "protocol/clsDepartamento.h"
#include "server/Armazem.h"
#include "server/Senhas.h"

#include <QList>
#include <QString>

// The demo treasury of the project's data folder, as the server keeps it. It
// is the same data the demo local database is loaded from, so the two agree:
// - the departments are the sectors of congregacao.csv (`setor`,
//   `setornome`), so a demo user's department is the sector text the
//   congregations carry;
// - the users of usuarios.csv (`usuario`, `setor`), all with the demo
//   password;
// - every row of caixasetores.csv (the local copy of the demo database) as
//   the entry that the editor sent for it, with its amount as `Valor`
//   (income less expense), so each row can be found by its sector's user;
// - the member files of membros.csv, whose columns are named after the
//   record's fields.
namespace DadosDemoServidor
{

struct Usuario {
    QString nome;
    qint32 departamento = 0;
};

struct Dados {
    QList<clsDepartamento> departamentos;
    QList<Usuario> usuarios;
    QList<clsAgenda> registros; // entries and member files, with their department
};

// Throws ErroAplicacao naming the file and line of anything that does not fit.
Dados le(const QString& pasta);

// Creates the departments and the users that are missing. The entries and
// member files go in only with the first user, so a store is filled once
// and what the users change later stays changed. All in one transaction.
// Returns an error text for the operator, empty on success; a store whose
// department carries another name (an older demo) is refused.
QString carrega(Armazem& armazem, const Dados& dados, const QString& senha, Senhas::Custo custo);

} // namespace DadosDemoServidor
