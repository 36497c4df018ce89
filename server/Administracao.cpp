/*
 * Administrative operations over an Armazem, each returning an error text for the operator that is
 * empty on success. Checks that need no store run first: department id and name, user name and
 * password. Store work runs inside protegido, which turns ErroArmazem and any other std::exception
 * into that same kind of text. Listings write tab-separated or labelled lines to the given
 * QTextStream, with stored names passed through TextoVisivel::escapa. preparaDemo either hands
 * over to DadosDemoServidor or builds the demo department and user with incluiDepartamento and
 * incluiUsuario.
 */
#include "server/Administracao.h"

#include "protocol/BrFormat.h"
#include "protocol/PipeText.h"
#include "protocol/Windows1252.h"
#include "server/CadeiaAuditoria.h"
#include "server/ConfiguracaoServidor.h"
#include "server/DadosDemoServidor.h"
#include "server/Enquadrador.h"
#include "server/TextoVisivel.h"

namespace
{

// Names travel to the client in the login reply and in every entry, so
// they must be something the wire format can carry.
QString erroDeTexto(const QString& texto, const QString& campo)
{
    // PipeText::checkText reports a bad text by throwing ErroAplicacao, and its description
    // becomes the returned error, so callers only need to test for an empty result.
    try {
        PipeText::checkText(texto, campo, QStringLiteral("administração"));
    } catch (const ErroAplicacao& e) {
        return e.description();
    }
    return QString();
}

// Labels the command numbers the audit listing names. Any other number is printed bare, so 5
// prints as "5".
QString comando(qint32 c)
{
    switch (c) {
    case 3:
        return QStringLiteral("3 (login recusado)");
    case 6:
        return QStringLiteral("6 (salvar)");
    case 8:
        return QStringLiteral("8 (salvar com número)");
    case 10:
        return QStringLiteral("10 (excluir)");
    default:
        return QString::number(c);
    }
}

// Runs a store action and converts its failures into the operator's error text. ErroArmazem gets a
// "Falha no banco" prefix; any other std::exception gives its what() unchanged. ErroArmazem
// derives from std::runtime_error, so its handler has to come first or the generic one would catch
// it.
template <class F> QString protegido(F f)
{
    try {
        return f();
    } catch (const ErroArmazem& e) {
        return QStringLiteral("Falha no banco: %1").arg(QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
}

} // namespace

namespace Administracao
{

// The checks run in order and the first failure is returned: positive id, non-blank name, text the
// wire can carry, no trailing '@', encoded length within the limit.
QString erroDeDepartamento(qint32 id, const QString& nome)
{
    if (id <= 0)
        return QStringLiteral("O número do departamento deve ser maior que zero.");
    if (nome.trimmed().isEmpty())
        return QStringLiteral("O nome do departamento não pode ser vazio.");
    if (const QString erro = erroDeTexto(nome, QStringLiteral("nome do departamento")); !erro.isEmpty())
        return erro;
    if (nome.endsWith(u'@'))
        return QStringLiteral("O nome do departamento não pode terminar com \"@\".");
    // The limit counts Windows-1252 bytes, the form the name takes on the wire, not QString
    // characters.
    if (Windows1252::encode(nome).size() > Enquadrador::nomeMaximo)
        return QStringLiteral("O nome do departamento pode ter até %1 caracteres.").arg(Enquadrador::nomeMaximo);
    return QString();
}

QString erroDeUsuario(const QString& nome)
{
    // Refuses " Ana" and "Ana " as well as an empty name. A name made only of spaces fails too,
    // because it differs from its trimmed form.
    if (nome.isEmpty() || nome != nome.trimmed())
        return QStringLiteral("O nome do usuário não pode ser vazio nem começar ou terminar com espaço.");
    return erroDeTexto(nome, QStringLiteral("nome do usuário"));
}

QString erroDeSenha(const QString& senha)
{
    if (senha.isEmpty())
        return QStringLiteral("A senha não pode ser vazia.");
    // The client cannot send these, so such a password could never log in.
    if (senha.contains(u'|') || !Windows1252::canEncode(senha))
        return QStringLiteral("A senha não pode conter \"|\" nem caracteres fora do Windows-1252.");
    return QString();
}

QString incluiDepartamento(Armazem& armazem, qint32 id, const QString& nome)
{
    // Validation runs before the store is touched, so a bad id or name never reaches the database.
    if (const QString erro = erroDeDepartamento(id, nome); !erro.isEmpty())
        return erro;
    return protegido([&] {
        // The existing id is looked up first, so a duplicate gets a readable message instead of
        // reaching incluiDepartamento.
        if (armazem.departamento(id))
            return QStringLiteral("O departamento %1 já existe.").arg(id);
        clsDepartamento d;
        d.idDepartamento = id;
        d.dsDepartamento = nome;
        armazem.incluiDepartamento(d);
        return QString();
    });
}

QString renomeiaDepartamento(Armazem& armazem, qint32 id, const QString& nome)
{
    if (const QString erro = erroDeDepartamento(id, nome); !erro.isEmpty())
        return erro;
    return protegido([&] {
        if (!armazem.departamento(id))
            return QStringLiteral("O departamento %1 não existe.").arg(id);
        armazem.renomeiaDepartamento(id, nome);
        return QString();
    });
}

QString removeDepartamento(Armazem& armazem, qint32 id)
{
    return protegido([&] {
        if (!armazem.departamento(id))
            return QStringLiteral("O departamento %1 não existe.").arg(id);
        // The store deletes only an unreferenced department. Since existence was just confirmed,
        // false here means references remain.
        if (!armazem.removeDepartamento(id))
            return QStringLiteral(
                       "O departamento %1 não foi removido: ainda tem usuários, lançamentos ou linhas de auditoria.")
                .arg(id);
        return QString();
    });
}

QString listaDepartamentos(Armazem& armazem, QTextStream& saida)
{
    return protegido([&] {
        // Writes one line per department, in the order the store returns them: the id, a tab, then
        // the escaped name.
        for (const clsDepartamento& d : armazem.departamentos())
            saida << d.idDepartamento << '\t' << TextoVisivel::escapa(d.dsDepartamento) << '\n';
        return QString();
    });
}

QString incluiUsuario(Armazem& armazem, const QString& nome, qint32 departamento, const QString& senha,
                      Senhas::Custo custo)
{
    if (const QString erro = erroDeUsuario(nome); !erro.isEmpty())
        return erro;
    if (const QString erro = erroDeSenha(senha); !erro.isEmpty())
        return erro;
    return protegido([&] {
        // The whole department record is kept, so the stored user carries both its id and its
        // name.
        const std::optional<clsDepartamento> d = armazem.departamento(departamento);
        if (!d)
            return QStringLiteral("O departamento %1 não existe.").arg(departamento);
        if (armazem.usuario(nome))
            return QStringLiteral("O usuário %1 já existe.").arg(TextoVisivel::escapa(nome));
        // "Ana" beside "ana" would be two accounts that people take for one.
        for (const UsuarioArmazenado& u : armazem.usuarios()) {
            if (u.nome.compare(nome, Qt::CaseInsensitive) == 0)
                return QStringLiteral("Já existe o usuário %1, que só difere de %2 em maiúsculas e minúsculas.")
                    .arg(TextoVisivel::escapa(u.nome), TextoVisivel::escapa(nome));
        }
        // Only the hash from Senhas::gera at the chosen cost is stored. The new user is active
        // through UsuarioArmazenado's default.
        armazem.incluiUsuario({nome, Senhas::gera(senha, custo), *d});
        return QString();
    });
}

QString alteraSenha(Armazem& armazem, const QString& nome, const QString& senha, Senhas::Custo custo)
{
    if (const QString erro = erroDeSenha(senha); !erro.isEmpty())
        return erro;
    return protegido([&] {
        if (!armazem.usuario(nome))
            return QStringLiteral("O usuário %1 não existe.").arg(TextoVisivel::escapa(nome));
        // Only the hash is replaced; the user's department and active flag are untouched.
        armazem.alteraSenha(nome, Senhas::gera(senha, custo));
        return QString();
    });
}

QString listaUsuarios(Armazem& armazem, QTextStream& saida)
{
    return protegido([&] {
        for (const UsuarioArmazenado& u : armazem.usuarios()) {
            // Columns are the escaped name, the department id and the escaped department name. A
            // fourth column, "(desativado)", appears for disabled users only.
            saida << TextoVisivel::escapa(u.nome) << '\t' << u.departamento.idDepartamento << '\t'
                  << TextoVisivel::escapa(u.departamento.dsDepartamento) << (u.ativo ? "" : "\t(desativado)") << '\n';
        }
        return QString();
    });
}

QString defineAtivo(Armazem& armazem, const QString& nome, bool ativo)
{
    return protegido([&] {
        if (!armazem.usuario(nome))
            return QStringLiteral("O usuário %1 não existe.").arg(TextoVisivel::escapa(nome));
        armazem.defineAtivo(nome, ativo);
        return QString();
    });
}

QString mudaDepartamento(Armazem& armazem, const QString& nome, qint32 departamento)
{
    return protegido([&] {
        if (!armazem.usuario(nome))
            return QStringLiteral("O usuário %1 não existe.").arg(TextoVisivel::escapa(nome));
        if (!armazem.departamento(departamento))
            return QStringLiteral("O departamento %1 não existe.").arg(departamento);
        armazem.mudaDepartamento(nome, departamento);
        return QString();
    });
}

QString removeUsuario(Armazem& armazem, const QString& nome)
{
    return protegido([&] {
        if (!armazem.usuario(nome))
            return QStringLiteral("O usuário %1 não existe.").arg(TextoVisivel::escapa(nome));
        armazem.removeUsuario(nome);
        return QString();
    });
}

QString listaAuditoria(Armazem& armazem, const FiltroAuditoria& filtro, QTextStream& saida)
{
    return protegido([&] {
        // Each row begins with a header line: id, local time, user, department, labelled command
        // and number. The peer address is added only when one is stored.
        for (const EntradaAuditoria& e : armazem.auditoria(filtro)) {
            saida << '#' << e.id << ' ' << BrFormat::formatDateTime(e.momento.toLocalTime())
                  << " usuario=" << TextoVisivel::escapa(e.usuario) << " departamento=" << e.departamento
                  << " comando=" << comando(e.comando) << " numero=" << e.numero;
            if (!e.endereco.isEmpty())
                saida << " endereco=" << TextoVisivel::escapa(e.endereco);
            saida << '\n';
            // Refused logins therefore take one line each, and every other row takes three.
            if (e.comando == 3)
                continue; // a refused login has no record
            // An empty before or after text prints as "(nenhum)", as in the "antes" line of a new
            // entry.
            saida << "  antes:  " << (e.antes.isEmpty() ? QStringLiteral("(nenhum)") : TextoVisivel::escapa(e.antes))
                  << '\n';
            saida << "  depois: " << (e.depois.isEmpty() ? QStringLiteral("(nenhum)") : TextoVisivel::escapa(e.depois))
                  << '\n';
        }
        return QString();
    });
}

QString verificaAuditoria(Armazem& armazem, const QByteArray& chave, QTextStream& saida)
{
    return protegido([&] {
        // The whole audit table, unfiltered, is checked in id order with the given key. A missing
        // or wrong key makes a link fail, which is why an empty key adds a hint about the server's
        // config.
        const CadeiaAuditoria::Verificacao v = CadeiaAuditoria::verifica(chave, armazem.auditoria(FiltroAuditoria()));
        if (v.primeiraQuebra) {
            return QStringLiteral("Auditoria adulterada: o primeiro elo quebrado é o da linha #%1 (de %2 linhas)%3.")
                .arg(*v.primeiraQuebra)
                .arg(v.linhas)
                .arg(chave.isEmpty()
                         ? QStringLiteral(
                               "; se o servidor usa chave da auditoria, rode o comando com o --config do servidor, "
                               "cuja chave arquivoChaveAuditoria aponta para ela")
                         : QString());
        }
        saida << "Auditoria íntegra: " << v.linhas << " linhas; último elo " << v.ultimoElo << '\n';
        return QString();
    });
}

QString preparaDemo(Armazem& armazem, const ConfiguracaoServidor& config)
{
    // When a demo data folder is set, loading from it replaces the single-user setup below. Its
    // failures come back as the ErroAplicacao description.
    if (!config.demoDados.isEmpty()) {
        try {
            return DadosDemoServidor::carrega(armazem, DadosDemoServidor::le(config.demoDados), config.demoSenha,
                                              Senhas::custoDoNome(config.custoSenha));
        } catch (const ErroAplicacao& e) {
            return e.description();
        }
    }
    return protegido([&] {
        // An existing demo user ends the setup, so its password stays as it is even if demoSenha
        // has since changed.
        if (armazem.usuario(config.demoUsuario))
            return QString();
        if (config.demoSenha.isEmpty())
            return QStringLiteral("Defina a senha de demonstração em TESOURARIA_DEMO_PASSWORD ou na chave demo/senha "
                                  "do arquivo de configuração.");
        // The department is created only when it is missing, and its validation error stops the
        // setup before any user is attempted.
        if (!armazem.departamento(config.demoDepartamento)) {
            const QString erro = incluiDepartamento(armazem, config.demoDepartamento, config.demoNomeDepartamento);
            if (!erro.isEmpty())
                return erro;
        }
        // The same checks as the admin commands apply here, so an invalid demo name or password is
        // reported, not stored.
        return incluiUsuario(armazem, config.demoUsuario, config.demoDepartamento, config.demoSenha,
                             Senhas::custoDoNome(config.custoSenha));
    });
}

} // namespace Administracao
