#pragma once

#include "server/Armazem.h"
#include "server/Senhas.h"

#include <QTextStream>

struct ConfiguracaoServidor;

// The administration commands over the store. Each returns an error text
// for the operator, empty on success; listings go to `saida`.
namespace Administracao
{

// The checks that need no store, made before one is opened too, so that a
// command they refuse opens (or makes) none.
QString erroDeDepartamento(qint32 id, const QString& nome);
QString erroDeUsuario(const QString& nome);
QString erroDeSenha(const QString& senha);

QString incluiDepartamento(Armazem& armazem, qint32 id, const QString& nome);
QString renomeiaDepartamento(Armazem& armazem, qint32 id, const QString& nome);
// Only a department that no user, entry or audit row names.
QString removeDepartamento(Armazem& armazem, qint32 id);
QString listaDepartamentos(Armazem& armazem, QTextStream& saida);

QString incluiUsuario(Armazem& armazem, const QString& nome, qint32 departamento, const QString& senha,
                      Senhas::Custo custo);
QString alteraSenha(Armazem& armazem, const QString& nome, const QString& senha, Senhas::Custo custo);
QString listaUsuarios(Armazem& armazem, QTextStream& saida);
// A running server ends the user's open sessions within seconds.
QString defineAtivo(Armazem& armazem, const QString& nome, bool ativo);
// The entries stay in the department that made them. A running server ends
// the user's open sessions within seconds; the next login is in the new one.
QString mudaDepartamento(Armazem& armazem, const QString& nome, qint32 departamento);
// The user's entries and audit rows stay.
QString removeUsuario(Armazem& armazem, const QString& nome);

QString listaAuditoria(Armazem& armazem, const FiltroAuditoria& filtro, QTextStream& saida);
// Checks the chain of the audit rows (keyed with the store's key); the
// first broken link is an error.
QString verificaAuditoria(Armazem& armazem, const QByteArray& chave, QTextStream& saida);

// Creates the demo department and user of the settings when missing; an
// existing demo user keeps the password it has. With a demo data folder in
// the settings, the departments, users, entries and member files come from
// it instead (see DadosDemoServidor).
QString preparaDemo(Armazem& armazem, const ConfiguracaoServidor& config);

} // namespace Administracao
