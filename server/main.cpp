/*
 * Entry point of the treasury server program. It reads the command-line options and an optional
 * INI file into one ConfiguracaoServidor. It then either runs one administration command against
 * the store and exits, or starts ServidorTesouraria and runs the event loop until a signal asks it
 * to stop. reconhece() checks a command's arguments and reads any password before anything opens
 * the store; only then does administra() open the store, bring its schema up to date and run the
 * returned task. With --demo, the init-demo task takes that same path before the server starts.
 */
#include "protocol/BrFormat.h"
#include "server/Administracao.h"
#include "server/ArmazemSql.h"
#include "server/CadeiaAuditoria.h"
#include "server/EnderecoBanco.h"
#include "server/EsquemaArmazem.h"
#include "server/LeitorSenha.h"
#include "server/MigracaoArmazem.h"
#include "server/Senhas.h"
#include "server/ServidorTesouraria.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTranslator>

#include <csignal>
#include <functional>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// Both ends of one socket pair: the signal handler writes to [1] and the event loop watches [0].
// Both stay -1 until instalaSinais() makes the pair.
int sinalPipe[2] = {-1, -1};

// Only write() runs here, one of the calls POSIX allows inside a signal handler; the quit itself
// happens later, on the event loop, in the notifier's slot.
void aoSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(sinalPipe[1], &c, 1);
}

// SIGINT, SIGTERM and SIGHUP (the terminal it was started from closed) stop
// the server in order: connections closed, queued writes committed.
void instalaSinais(QCoreApplication& app)
{
    // When the pair cannot be made, no handler is installed, so these signals keep their default
    // action and end the process without the orderly stop.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sinalPipe) != 0)
        return;
    // Parented to the application, so it lives as long as the event loop it wakes.
    auto* notificador = new QSocketNotifier(sinalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notificador, &QSocketNotifier::activated, &app, [] {
        char c;
        // One byte is consumed per wakeup; quit() only makes exec() return, and main() then calls
        // para().
        [[maybe_unused]] const auto n = ::read(sinalPipe[0], &c, 1);
        QCoreApplication::quit();
    });
    // Handlers are set only once the pair and its notifier exist, so a byte written by aoSinal
    // always has a reader.
    std::signal(SIGINT, aoSinal);
    std::signal(SIGTERM, aoSinal);
    std::signal(SIGHUP, aoSinal);
}

// Prints the text to standard error and gives exit status 1, so callers can write return
// erro(...).
int erro(const QString& texto)
{
    QTextStream(stderr) << texto << '\n';
    return 1;
}

// Used as the help description, and appended to the error for an unknown or incomplete command.
const char* uso = R"(Uso:
  tesouraria-server [opções]                      inicia o servidor
  tesouraria-server --demo [opções]               cria o departamento e o usuário de demonstração e inicia
  tesouraria-server init-demo [opções]            só cria o departamento e o usuário de demonstração
      (com --demo-data PASTA, os departamentos, usuários, lançamentos e membros vêm da pasta)
  tesouraria-server department add ID NOME
  tesouraria-server department list
  tesouraria-server department rename ID NOME
  tesouraria-server department remove ID          (só um departamento sem usuários, lançamentos nem auditoria)
  tesouraria-server user add NOME --department ID  (senha pedida no terminal ou lida da entrada padrão)
  tesouraria-server user passwd NOME
  tesouraria-server user list
  tesouraria-server user disable NOME              (encerra as sessões abertas do usuário)
  tesouraria-server user enable NOME
  tesouraria-server user move NOME --department ID (os lançamentos ficam no departamento antigo)
  tesouraria-server user remove NOME               (os lançamentos e a auditoria ficam)
  tesouraria-server audit list [--entry N] [--user NOME] [--from dd/MM/aaaa] [--to dd/MM/aaaa]
  tesouraria-server audit verify                   (confere o encadeamento da auditoria)
  tesouraria-server migrate --from ARQUIVO.sqlite --db postgresql://USUARIO@SERVIDOR:PORTA/BANCO

--db (ou banco no arquivo de configuração) é um arquivo SQLite ou postgresql://USUARIO@SERVIDOR:PORTA/BANCO;
a senha do PostgreSQL vem de PGPASSWORD ou de ~/.pgpass, nunca da linha de comando.
)";

// Every option the parser knows, registered once in main() and read back by aplicaOpcoes() and
// reconhece(); --from serves audit list as a date and migrate as a file.
struct Opcoes {
    QCommandLineOption config{QStringLiteral("config"), QStringLiteral("Arquivo INI de configuração."),
                              QStringLiteral("arquivo")};
    QCommandLineOption db{QStringLiteral("db"),
                          QStringLiteral("Arquivo SQLite ou postgresql://USUARIO@SERVIDOR:PORTA/BANCO."),
                          QStringLiteral("banco")};
    QCommandLineOption listen{QStringLiteral("listen"), QStringLiteral("Endereço de escuta (padrão 127.0.0.1)."),
                              QStringLiteral("endereço")};
    QCommandLineOption port{QStringLiteral("port"), QStringLiteral("Porta (padrão 9995)."), QStringLiteral("porta")};
    QCommandLineOption idle{QStringLiteral("idle-timeout"),
                            QStringLiteral("Segundos sem dados até a conexão ser encerrada (padrão 0: nunca)."),
                            QStringLiteral("segundos")};
    QCommandLineOption cost{QStringLiteral("password-cost"),
                            QStringLiteral("Custo dos novos hashes de senha: interativo, moderado ou minimo."),
                            QStringLiteral("custo")};
    QCommandLineOption quiet{QStringLiteral("quiet"), QStringLiteral("Não registra uma linha por requisição.")};
    QCommandLineOption demo{QStringLiteral("demo"),
                            QStringLiteral("Cria o departamento e o usuário de demonstração antes de iniciar.")};
    QCommandLineOption demoData{QStringLiteral("demo-data"),
                                QStringLiteral("Pasta dos dados de demonstração (a pasta data/ do projeto)."),
                                QStringLiteral("pasta")};
    QCommandLineOption department{QStringLiteral("department"), QStringLiteral("Departamento do usuário."),
                                  QStringLiteral("id")};
    QCommandLineOption entry{QStringLiteral("entry"), QStringLiteral("Auditoria: número do lançamento."),
                             QStringLiteral("número")};
    QCommandLineOption user{QStringLiteral("user"), QStringLiteral("Auditoria: usuário."), QStringLiteral("nome")};
    QCommandLineOption from{
        QStringLiteral("from"),
        QStringLiteral("Auditoria: desde a data (dd/MM/aaaa). migrate: o arquivo SQLite de origem."),
        QStringLiteral("data|arquivo")};
    QCommandLineOption to{QStringLiteral("to"), QStringLiteral("Auditoria: até a data (dd/MM/aaaa)."),
                          QStringLiteral("data")};
};

// The INI file is read first, so any option also given on the command line overrides the file's
// value. The demo password comes only from the environment. The merged settings are then checked
// by c.valida(), whose text is returned.
QString aplicaOpcoes(const QCommandLineParser& p, const Opcoes& o, ConfiguracaoServidor& c)
{
    if (p.isSet(o.config)) {
        if (const QString e = c.leArquivo(p.value(o.config)); !e.isEmpty())
            return e;
    }
    if (p.isSet(o.db))
        c.banco = p.value(o.db);
    if (p.isSet(o.listen))
        c.endereco = p.value(o.listen);
    if (p.isSet(o.port)) {
        bool ok = false;
        const uint porta = p.value(o.port).toUInt(&ok);
        // toUInt() accepts values above 65535, so the range is checked before the narrowing cast;
        // otherwise "70000" would become port 4464.
        if (!ok || porta > 65535)
            return QStringLiteral("Porta inválida: %1").arg(p.value(o.port));
        c.porta = static_cast<quint16>(porta);
    }
    if (p.isSet(o.idle)) {
        bool ok = false;
        c.ociosoSegundos = p.value(o.idle).toInt(&ok);
        if (!ok)
            return QStringLiteral("Valor inválido para --idle-timeout: %1 (use um número inteiro de segundos)")
                .arg(p.value(o.idle));
    }
    if (p.isSet(o.cost))
        c.custoSenha = p.value(o.cost);
    if (p.isSet(o.quiet))
        c.registrarRequisicoes = false;
    if (p.isSet(o.demoData))
        c.demoDados = p.value(o.demoData);
    const QByteArray senhaDemo = qgetenv("TESOURARIA_DEMO_PASSWORD");
    // An empty or unset variable leaves the demo password from the file or defaults in place.
    if (!senhaDemo.isEmpty())
        c.demoSenha = QString::fromLocal8Bit(senhaDemo);
    return c.valida();
}

// Three outcomes: an empty QDate when the option is absent (no bound), the parsed date, or nullopt
// with falha set when the text does not parse.
std::optional<QDate> dataOpcional(const QCommandLineParser& p, const QCommandLineOption& o, QString* falha)
{
    if (!p.isSet(o))
        return QDate();
    const auto d = BrFormat::parseDate(p.value(o));
    if (!d)
        *falha = QStringLiteral("Data inválida: %1 (use dd/mm/aaaa)").arg(p.value(o));
    return d;
}

// Bringing an earlier store up to date links its audit rows for good, with
// the key of the settings given: a command typed without the server's
// settings would link them without its key. Empty when `armazem` may be
// brought up to date (or need not be), else why not.
QString atualizacaoRecusada(ArmazemSql& armazem, const QString& banco, bool comConfiguracoes)
{
    // Nothing is refused with the settings at hand, at version 0, or at versaoAtual or above; only
    // an older nonzero version without them is refused.
    const int versao = armazem.versaoEsquema();
    if (comConfiguracoes || versao == 0 || versao >= EsquemaArmazem::versaoAtual)
        return {};
    return QStringLiteral("O banco %1 é de uma versão anterior do servidor e precisa ser atualizado, o que encadeia a "
                          "auditoria com a chave do servidor. Inicie o servidor uma vez com as configurações dele, ou "
                          "rode o comando com --config apontando para elas.")
        .arg(banco);
}

// Why the SQLite store `origem` cannot be copied, or empty. Checked before
// the target is opened, so that a refused copy makes no empty target.
QString origemRecusada(const QString& origem, bool comConfiguracoes)
{
    // Opening a missing SQLite file would create an empty one and copy nothing.
    if (origem.isEmpty())
        return QStringLiteral("Informe com --from o arquivo SQLite existente a copiar.");
    // isFile() is false for a missing path and for a folder alike.
    if (!QFileInfo(origem).isFile())
        return QStringLiteral("O arquivo de origem %1 não existe; informe com --from o arquivo SQLite a copiar.")
            .arg(QDir::toNativeSeparators(origem));
    try {
        // Opened without a key and without criaEsquema(), only to read its schema version.
        ArmazemSql fonte(QStringLiteral("QSQLITE"), origem);
        return atualizacaoRecusada(fonte, origem, comConfiguracoes);
    } catch (const ErroArmazem& e) {
        return QStringLiteral("Banco %1: %2").arg(origem, QString::fromStdString(e.what()));
    }
}

// `origem` passed origemRecusada() before the target was opened.
QString migra(const QString& origem, const QByteArray& chave, ArmazemSql& destino, QTextStream& saida)
{
    try {
        ArmazemSql fonte(QStringLiteral("QSQLITE"), origem);
        // An older source gets its audit rows linked with the server's key.
        fonte.defineChaveAuditoria(chave);
        // Runs before copia(), so a source of an older version is brought up to date, with the key
        // set above, before anything is read from it.
        fonte.criaEsquema();
        return MigracaoArmazem::copia(fonte, destino, chave, saida);
    } catch (const ErroArmazem& e) {
        return QStringLiteral("Banco %1: %2").arg(origem, QString::fromStdString(e.what()));
    }
}

// What an administration command does once the store is open; its error
// text, empty on success.
using Tarefa = std::function<QString(ArmazemSql&, QTextStream&)>;

// The command the arguments name, with its own inputs read and checked, so
// that a mistyped command or value opens (or makes) no store. Without a
// task, `falha` says why.
Tarefa reconhece(const QStringList& args, const QCommandLineParser& p, const Opcoes& o, const ConfiguracaoServidor& c,
                 const QByteArray& chave, QString* falha)
{
    // Read here so that a password hashed inside a task uses the cost from the settings.
    const Senhas::Custo custo = Senhas::custoDoNome(c.custoSenha);
    const QString grupo = args.value(0);
    const QString acao = args.value(1);
    // e(g, a, n) holds when the group is g, the action is a (any when a is null) and exactly n
    // words were given; "user list x" therefore matches nothing and ends at the unknown-command
    // error.
    const auto e = [&](const char* g, const char* a, qsizetype n) {
        return grupo == QLatin1String(g) && (!a || acao == QLatin1String(a)) && args.size() == n;
    };
    // c is captured by reference; it refers to main()'s settings, which outlive the task.
    if (e("init-demo", nullptr, 1))
        return [&c](ArmazemSql& a, QTextStream&) { return Administracao::preparaDemo(a, c); };
    // Both helpers set falha and return nullopt on a bad number, so each caller only has to return
    // {}.
    const auto departamentoDoArgumento = [&]() {
        const auto id = BrFormat::parseInt32(args.value(2));
        if (!id)
            *falha = QStringLiteral("Número de departamento inválido: %1").arg(args.value(2));
        return id;
    };
    const auto departamentoDaOpcao = [&]() {
        const auto id = BrFormat::parseInt32(p.value(o.department));
        if (!id)
            *falha = p.isSet(o.department)
                         ? QStringLiteral("Número de departamento inválido: %1").arg(p.value(o.department))
                         : QStringLiteral("Informe o departamento com --department ID.");
        return id;
    };
    // The password is read and checked now, before the store is opened, so a mistyped or refused
    // password touches no store.
    const auto senhaLida = [&](const QString& pergunta) {
        auto senha = LeitorSenha::le(pergunta);
        if (!senha)
            *falha = QStringLiteral("Nenhuma senha lida, ou as duas digitações não conferiram.");
        else if (const QString erro = Administracao::erroDeSenha(*senha); !erro.isEmpty()) {
            *falha = erro;
            senha.reset();
        }
        return senha;
    };
    if (e("department", "add", 4) || e("department", "rename", 4) || e("department", "remove", 3)) {
        const auto id = departamentoDoArgumento();
        if (!id)
            return {};
        // remove takes no name; add and rename have their ID and name checked here.
        if (acao != QLatin1String("remove")) {
            if (QString erro = Administracao::erroDeDepartamento(*id, args[3]); !erro.isEmpty()) {
                *falha = std::move(erro);
                return {};
            }
        }
        if (acao == QLatin1String("remove"))
            return [id = *id](ArmazemSql& a, QTextStream&) { return Administracao::removeDepartamento(a, id); };
        if (acao == QLatin1String("rename")) {
            return [id = *id, nome = args[3]](ArmazemSql& a, QTextStream&) {
                return Administracao::renomeiaDepartamento(a, id, nome);
            };
        }
        return [id = *id, nome = args[3]](ArmazemSql& a, QTextStream&) {
            return Administracao::incluiDepartamento(a, id, nome);
        };
    }
    if (e("department", "list", 2))
        return [](ArmazemSql& a, QTextStream& saida) { return Administracao::listaDepartamentos(a, saida); };
    if (e("user", "add", 3) || e("user", "move", 3)) {
        const auto depto = departamentoDaOpcao();
        if (!depto)
            return {};
        if (acao == QLatin1String("add")) {
            if (QString erro = Administracao::erroDeUsuario(args[2]); !erro.isEmpty()) {
                *falha = std::move(erro);
                return {};
            }
        }
        if (acao == QLatin1String("move")) {
            return [nome = args[2], depto = *depto](ArmazemSql& a, QTextStream&) {
                return Administracao::mudaDepartamento(a, nome, depto);
            };
        }
        // Asked only after the department option and the user name passed, so a mistake there
        // costs no typed password.
        const auto senha = senhaLida(QStringLiteral("Senha de %1: ").arg(args[2]));
        if (!senha)
            return {};
        return [nome = args[2], depto = *depto, senha = *senha, custo](ArmazemSql& a, QTextStream&) {
            return Administracao::incluiUsuario(a, nome, depto, senha, custo);
        };
    }
    if (e("user", "passwd", 3)) {
        const auto senha = senhaLida(QStringLiteral("Nova senha de %1: ").arg(args[2]));
        if (!senha)
            return {};
        return [nome = args[2], senha = *senha, custo](ArmazemSql& a, QTextStream&) {
            return Administracao::alteraSenha(a, nome, senha, custo);
        };
    }
    if (e("user", "list", 2))
        return [](ArmazemSql& a, QTextStream& saida) { return Administracao::listaUsuarios(a, saida); };
    if (e("user", "disable", 3) || e("user", "enable", 3)) {
        // One task serves both actions: ativo is true only for enable.
        return [nome = args[2], ativo = acao == QLatin1String("enable")](ArmazemSql& a, QTextStream&) {
            return Administracao::defineAtivo(a, nome, ativo);
        };
    }
    if (e("user", "remove", 3))
        return [nome = args[2]](ArmazemSql& a, QTextStream&) { return Administracao::removeUsuario(a, nome); };
    if (e("audit", "verify", 2))
        return [chave](ArmazemSql& a, QTextStream& saida) { return Administracao::verificaAuditoria(a, chave, saida); };
    if (e("audit", "list", 2)) {
        FiltroAuditoria filtro;
        if (p.isSet(o.entry)) {
            const auto n = BrFormat::parseInt32(p.value(o.entry));
            if (!n) {
                *falha = QStringLiteral("Número de lançamento inválido: %1").arg(p.value(o.entry));
                return {};
            }
            filtro.numero = *n;
        }
        filtro.usuario = p.value(o.user);
        // Both dates are parsed before either is tested; when both are bad, falha ends with the
        // message for --to, the later call.
        const auto de = dataOpcional(p, o.from, falha);
        const auto ate = dataOpcional(p, o.to, falha);
        if (!de || !ate)
            return {};
        filtro.de = *de;
        filtro.ate = *ate;
        return [filtro](ArmazemSql& a, QTextStream& saida) { return Administracao::listaAuditoria(a, filtro, saida); };
    }
    if (e("migrate", nullptr, 1)) {
        // Giving --config counts as having the server's settings, which lets an older source be
        // brought up to date with its key.
        if (*falha = origemRecusada(p.value(o.from), p.isSet(o.config)); !falha->isEmpty())
            return {};
        return [origem = p.value(o.from), chave](ArmazemSql& a, QTextStream& saida) {
            return migra(origem, chave, a, saida);
        };
    }
    *falha =
        QStringLiteral("Comando desconhecido ou incompleto: %1\n\n%2").arg(args.join(u' '), QString::fromUtf8(uso));
    return {};
}

// `naPartida`: run by the server's own start (--demo), with its settings.
int administra(const QStringList& args, const QCommandLineParser& p, const Opcoes& o, const ConfiguracaoServidor& c,
               bool naPartida = false)
{
    // Needed before reconhece(), whose add and passwd tasks hash passwords.
    if (!Senhas::inicializa())
        return erro(QStringLiteral("libsodium não pôde ser iniciada."));
    QByteArray chave;
    // With no key file set, chave stays empty; a key file that is set but cannot be read stops the
    // command.
    if (!c.arquivoChaveAuditoria.isEmpty()) {
        QString erroChave;
        chave = CadeiaAuditoria::leChave(c.arquivoChaveAuditoria, &erroChave);
        if (chave.isEmpty())
            return erro(erroChave);
    }
    QString falha;
    const Tarefa tarefa = reconhece(args, p, o, c, chave, &falha);
    if (!tarefa)
        return erro(falha);
    // A command that only reads must not make a new, empty store of a
    // mistyped path and then list nothing as if all were well.
    const bool soLe = args.value(0) == QLatin1String("audit") || args.value(1) == QLatin1String("list");
    // soLe covers both audit commands, verify included, and every list. Only a SQLite path is
    // checked for existence, since a PostgreSQL address is no file; an address that does not parse
    // is not refused here.
    QString invalido;
    if (const auto endereco = EnderecoBanco::le(c.banco, &invalido);
        soLe && endereco && !endereco->postgres() && !QFileInfo::exists(endereco->arquivo))
        return erro(QStringLiteral("O banco %1 não existe.").arg(c.banco));
    std::unique_ptr<ArmazemSql> armazem;
    try {
        armazem = std::make_unique<ArmazemSql>(c.banco);
        armazem->defineChaveAuditoria(chave);
        // naPartida or --config means the server's own settings are in use, so an older store may
        // be updated with their key.
        if (const QString recusa = atualizacaoRecusada(*armazem, c.banco, naPartida || p.isSet(o.config));
            !recusa.isEmpty())
            return erro(recusa);
        // Runs only after the version check, since this is the step that updates an older store.
        armazem->criaEsquema();
    } catch (const ErroArmazem& e) {
        return erro(QStringLiteral("Banco %1: %2").arg(c.banco, QString::fromStdString(e.what())));
    }
    QTextStream saida(stdout);
    // The task writes its listing to the stream; its returned text, not the stream, says whether
    // the command itself failed.
    falha = tarefa(*armazem, saida);
    // Flushed before the status is read, so a write that only fails at the flush is still caught.
    saida.flush();
    // A listing kept in a file on a full disk must not end as if whole.
    if (falha.isEmpty() && saida.status() != QTextStream::Ok)
        falha = QStringLiteral("A saída do comando não pôde ser gravada por inteiro (disco cheio?).");
    return falha.isEmpty() ? 0 : erro(falha);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tesouraria-server"));
    // The command-line parser's own messages ("unknown option", the help's
    // headings) in Portuguese, as every other text of the program.
    QTranslator traducao;
    // When the translation file is not found, the parser's messages stay in English and nothing
    // else changes.
    if (traducao.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traducao);
    // Each log line gets a timestamp, and warnings and critical messages get a Portuguese tag.
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{if-warning}AVISO %{endif}%{if-critical}ERRO "
                                      "%{endif}%{message}"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(uso));
    parser.addHelpOption();
    const Opcoes o;
    parser.addOptions({o.config, o.db, o.listen, o.port, o.idle, o.cost, o.quiet, o.demo, o.demoData, o.department,
                       o.entry, o.user, o.from, o.to});
    // process() ends the program by itself on --help or on an unknown option.
    parser.process(app);

    ConfiguracaoServidor config;
    // Applied before either path, so administration commands and the server read the same settings
    // and the same store.
    if (const QString e = aplicaOpcoes(parser, o, config); !e.isEmpty())
        return erro(e);

    const QStringList args = parser.positionalArguments();
    // Any positional word makes this an administration run, and the server is not started.
    if (!args.isEmpty())
        return administra(args, parser, o, config);

    if (parser.isSet(o.demo)) {
        // Runs with naPartida true, so an older store may be updated with the server's key; a
        // failure stops here, before anything listens.
        if (const int r = administra({QStringLiteral("init-demo")}, parser, o, config, true); r != 0)
            return r;
    }
    ServidorTesouraria servidor(config);
    if (const QString e = servidor.inicia(); !e.isEmpty())
        return erro(e);
    // Wired only after a successful start; until then these signals keep their default action.
    instalaSinais(app);
    const int r = QCoreApplication::exec();
    // Reached once exec() returns, after a signal or otherwise. para() runs here explicitly, and
    // the destructor at the end of scope calls it again.
    servidor.para();
    qInfo().noquote() << QStringLiteral("servidor parado");
    return r;
}
