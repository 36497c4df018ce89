/*
 * Opens, checks, creates and backs up the program's SQLite file through a Qt connection registered
 * under a name unique to each instance. The constructor runs abre, which screens the path and the
 * header, opens the connection and records the file's device and inode. It then lets
 * verificaOuCria check or lay down the schema, and registraFuncoes attach a case-folding function
 * and an alphabetical collation to the raw handle. Every statement then goes through executa,
 * which first runs confereArquivo: a different database put at the path is reopened the same way,
 * unless a transaction is open. inicia, confirma and desfaz bracket transactions and keep
 * m_emTransacao in step.
 */
#include "localdb/BancoLocal.h"

#include "localdb/ErroBanco.h"
#include "localdb/EsquemaLocal.h"
#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "protocol/GravacaoInteira.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QStandardPaths>
#include <QUuid>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{

const QString fonteBanco = QStringLiteral("BancoLocal");

QString nomeNovaConexao()
{
    // The counter is atomic, so instances made on different threads still get distinct names.
    static QAtomicInteger<quint64> contador;
    // Successive calls give "tesouraria_localdb_1", then "tesouraria_localdb_2", and so on.
    return QStringLiteral("tesouraria_localdb_%1").arg(++contador);
}

// True when the file starts with the SQLite header; read by hand so that a
// foreign file is never handed to the engine at all.
bool temCabecalhoSqlite(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroAplicacao(fonteBanco, QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                                            .arg(QDir::toNativeSeparators(caminho), f.errorString()));
    // The comparison covers all 16 bytes, including the final zero byte; a shorter file reads
    // fewer bytes and fails it.
    static const QByteArray cabecalho("SQLite format 3\0", 16);
    return f.read(16) == cabecalho;
}

ErroAplicacao naoEhNosso(const QString& caminho)
{
    return ErroAplicacao(fonteBanco, QStringLiteral("O arquivo \"%1\" não é um banco de dados local da Tesouraria. "
                                                    "Ele não foi alterado; indique outro arquivo nas configurações.")
                                         .arg(QDir::toNativeSeparators(caminho)));
}

// Letter case ignored in every alphabet, not only ASCII as SQLite's LIKE
// does: "missões" must find "MISSÕES".
void dobraMaiusculas(sqlite3_context* contexto, int, sqlite3_value** argumentos)
{
    // SQL NULL in gives NULL out, so the fold never turns a missing value into empty text.
    if (sqlite3_value_type(argumentos[0]) == SQLITE_NULL) {
        sqlite3_result_null(contexto);
        return;
    }
    const auto* texto = static_cast<const char16_t*>(sqlite3_value_text16(argumentos[0]));
    // The byte count is halved to get UTF-16 units: "ÕES" is 6 bytes, so 3 units.
    const int bytes = sqlite3_value_bytes16(argumentos[0]);
    const QString dobrado = QString::fromUtf16(texto, bytes / 2).toCaseFolded();
    // The length goes back in bytes (3 units become 6), and SQLITE_TRANSIENT makes SQLite copy the
    // text before the local string is destroyed at return.
    sqlite3_result_text16(contexto, dobrado.utf16(), static_cast<int>(dobrado.size() * 2), SQLITE_TRANSIENT);
}

// Alphabetical order as a Brazilian reader expects it: "Água" among the
// A's, letter case ignored.
int comparaAlfabetica(void* collator, int bytesA, const void* a, int bytesB, const void* b)
{
    // Lengths arrive as bytes of UTF-16 text, because the collation is registered as
    // SQLITE_UTF16_ALIGNED, so they are halved into character counts.
    const QStringView ta(static_cast<const char16_t*>(a), bytesA / 2);
    const QStringView tb(static_cast<const char16_t*>(b), bytesB / 2);
    // SQLite reads only the sign of the result (negative, zero or positive), which is what
    // QCollator::compare returns.
    return static_cast<QCollator*>(collator)->compare(ta, tb);
}

void apagaCollator(void* collator)
{
    delete static_cast<QCollator*>(collator);
}

// Forces a file (or a folder's entries) to the disk: the engine does not
// sync the file VACUUM INTO writes, and a rename is durable only once its
// folder is. Empty, or the system's reason; a file system that cannot sync
// (EINVAL, ENOTSUP) has nothing to force.
QString sincroniza(const QString& caminho)
{
    // O_CLOEXEC keeps the descriptor from passing into any child process started meanwhile.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const int r = ::fsync(fd);
    // errno is saved before close, because close may overwrite it.
    const int erro = errno;
    ::close(fd);
    if (r == 0 || erro == EINVAL || erro == ENOTSUP)
        return {};
    return QString::fromLocal8Bit(std::strerror(erro));
}

} // namespace

BancoLocal::BancoLocal(const QString& caminho, Abertura abertura)
    : m_caminho(QFileInfo(caminho).absoluteFilePath()), m_nomeConexao(nomeNovaConexao())
{
    // A path made only of blanks is refused before any file is touched.
    if (caminho.trimmed().isEmpty())
        throw ErroAplicacao(fonteBanco, QStringLiteral("O caminho do banco de dados local não foi informado."));
    try {
        abre(abertura);
    } catch (...) {
        // A constructor that throws runs no destructor, so any connection abre registered is
        // closed and removed here before the error propagates.
        QSqlDatabase::database(m_nomeConexao, false).close();
        QSqlDatabase::removeDatabase(m_nomeConexao);
        throw;
    }
}

BancoLocal::~BancoLocal()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_nomeConexao);
}

QString BancoLocal::caminhoPadrao()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("tesouraria.sqlite"));
}

QSqlDatabase BancoLocal::conexao() const
{
    return QSqlDatabase::database(m_nomeConexao, false);
}

void BancoLocal::abre(Abertura abertura)
{
    const QFileInfo info(m_caminho);
    if (info.isDir())
        throw naoEhNosso(m_caminho);
    // A zero-byte file counts as new. Under CriaSeFaltar the schema is laid down in it; under
    // SoExistente it is reported as empty rather than as missing.
    const bool arquivoNovo = !info.exists() || info.size() == 0;
    // Both SoExistente refusals share arquivoNovo; exists() is what separates an empty file,
    // reported here, from a missing one, reported next.
    if (arquivoNovo && abertura == Abertura::SoExistente && info.exists())
        throw ErroAplicacao(fonteBanco,
                            QStringLiteral("O banco de dados local \"%1\" está vazio (0 bytes). Crie o banco com o "
                                           "comando:\ntesouraria-localdb --banco \"%1\" create")
                                .arg(QDir::toNativeSeparators(m_caminho)));
    if (arquivoNovo && abertura == Abertura::SoExistente)
        throw ErroAplicacao(
            fonteBanco,
            QStringLiteral("O banco de dados local \"%1\" não existe. Confira o caminho na chave \"caminho\" da "
                           "seção [BancoLocal] do arquivo de configurações, ou crie o banco com o comando:\n"
                           "tesouraria-localdb --banco \"%1\" create")
                .arg(QDir::toNativeSeparators(m_caminho)));
    // Only a non-empty file has a header to check, and a foreign non-empty file is refused before
    // the engine opens it.
    if (!arquivoNovo && !temCabecalhoSqlite(m_caminho))
        throw naoEhNosso(m_caminho);
    // Only a missing file needs its folder made; an existing empty file already has one.
    if (!info.exists() && !QDir().mkpath(info.absolutePath()))
        throw ErroAplicacao(fonteBanco, QStringLiteral("Não foi possível criar a pasta \"%1\".")
                                            .arg(QDir::toNativeSeparators(info.absolutePath())));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nomeConexao);
    db.setDatabaseName(m_caminho);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(esperaPadraoPorTravaMs));
    if (!db.open())
        throw ErroAplicacao(fonteBanco,
                            QStringLiteral("Não foi possível abrir o banco de dados local \"%1\": %2")
                                .arg(QDir::toNativeSeparators(m_caminho), DescricaoErroBanco(db.lastError())));
    // This must come before verificaOuCria. Its statements go through executa, whose file check
    // compares the path with this identity and would otherwise try to reopen.
    m_arquivoAberto = arquivoNoCaminho();
    try {
        verificaOuCria(arquivoNovo);
        registraFuncoes();
    } catch (const ErroAplicacao& erro) {
        // The user must learn which file it is about.
        const QString caminho = QDir::toNativeSeparators(m_caminho);
        // An error that already names the file passes unchanged; any other is wrapped once, so the
        // path never appears twice in the message.
        if (erro.description().contains(caminho))
            throw;
        throw ErroAplicacao(
            erro.source(),
            QStringLiteral("Não foi possível usar o banco de dados local \"%1\": %2").arg(caminho, erro.description()));
    }
}

void BancoLocal::verificaOuCria(bool arquivoNovo)
{
    QSqlDatabase db = conexao();
    const EsquemaLocal::Identificacao id = EsquemaLocal::identifica(db);
    // When all three are zero, the file holds nothing yet and is filled below like a new one; any
    // other file must carry this program's marks.
    const bool vazio = id.objetos == 0 && id.idAplicacao == 0 && id.versao == 0;
    if (!arquivoNovo && !vazio) {
        if (id.idAplicacao != EsquemaLocal::idAplicacao || !id.temMarcador)
            throw naoEhNosso(m_caminho);
        // A newer schema is refused with both numbers shown, for example "esquema 3; este programa
        // conhece até o 2".
        if (id.versao > EsquemaLocal::versaoAtual)
            throw ErroAplicacao(
                fonteBanco,
                QStringLiteral("O banco de dados local \"%1\" foi gravado por uma versão mais nova da "
                               "Tesouraria (esquema %2; este programa conhece até o %3). Atualize o programa.")
                    .arg(QDir::toNativeSeparators(m_caminho))
                    .arg(id.versao)
                    .arg(EsquemaLocal::versaoAtual));
        // Migration steps from older versions go here as the schema grows.
        if (id.versao < EsquemaLocal::versaoAtual)
            throw naoEhNosso(m_caminho);
    }

    // With WAL, readers in other programs can go on while this connection writes.
    executa(fonteBanco, QStringLiteral("PRAGMA journal_mode = WAL"));
    // Each commit on disk before it returns: the local copy of an entry the
    // user was just told is saved survives a power cut. One user's saves
    // make few commits; imports and reports commit once for all their rows.
    executa(fonteBanco, QStringLiteral("PRAGMA synchronous = FULL"));
    if (arquivoNovo || vazio)
        EsquemaLocal::cria(db);
}

void BancoLocal::registraFuncoes()
{
    // The driver handle arrives as a QVariant; its type name is checked before the cast, so a
    // driver that is not SQLite fails with a message instead of a bad cast.
    const QVariant handle = conexao().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw ErroAplicacao(fonteBanco, QStringLiteral("O driver SQLite não está disponível."));
    sqlite3* sqlite = *static_cast<sqlite3* const*>(handle.constData());
    // Functions belong to one connection handle, so reabre runs this again on the new handle;
    // SQLITE_DETERMINISTIC lets SQLite use tes_dobra in index expressions.
    if (sqlite3_create_function_v2(sqlite, "tes_dobra", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                   &dobraMaiusculas, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw ErroAplicacao(fonteBanco, QStringLiteral("Não foi possível preparar as pesquisas do banco local."));
    auto* collator = new QCollator(BrFormat::ordemAlfabetica());
    // SQLite owns the collator from here and frees it with the connection.
    if (sqlite3_create_collation_v2(sqlite, "tes_alfabetica", SQLITE_UTF16_ALIGNED, collator, &comparaAlfabetica,
                                    &apagaCollator) != SQLITE_OK) {
        // When registration fails, SQLite does not call the destructor, so the collator is still
        // this code's to free.
        delete collator;
        throw ErroAplicacao(fonteBanco, QStringLiteral("Não foi possível preparar as pesquisas do banco local."));
    }
}

void BancoLocal::defineEsperaPorTravaMs(int ms) const
{
    // Negative values are clamped: -5 becomes 0, which means no wait at all.
    executa(fonteBanco, QStringLiteral("PRAGMA busy_timeout = %1").arg(std::max(0, ms)));
}

std::optional<std::pair<quint64, quint64>> BancoLocal::arquivoNoCaminho() const
{
    struct stat info {
    };
    // Device plus inode identifies the file itself: a copy or another file renamed to the same
    // path gives a different pair, and no file gives nullopt.
    if (::stat(QFile::encodeName(m_caminho).constData(), &info) != 0)
        return std::nullopt;
    return std::pair<quint64, quint64>(info.st_dev, info.st_ino);
}

// While reabre's own statements run, m_reabrindo skips the check, since m_arquivoAberto still
// holds the old file until reabre finishes.
void BancoLocal::confereArquivo(const QString& fonte) const
{
    // A file deleted, moved or replaced while open would still take every
    // write, and lose them all when the program ends.
    if (m_reabrindo || arquivoNoCaminho() == m_arquivoAberto)
        return;
    const ErroAplicacao foraDoLugar(fonte,
                                    QStringLiteral("O banco de dados local \"%1\" não está mais no seu lugar: foi "
                                                   "apagado, movido ou trocado com o programa aberto. Feche o "
                                                   "programa e confira o arquivo.")
                                        .arg(QDir::toNativeSeparators(m_caminho)));
    // Within a transaction its first statements went to the other file.
    if (m_emTransacao)
        throw foraDoLugar;
    // Any failure to reopen is reported as the same out-of-place message, naming the caller's
    // source.
    try {
        // Objects of this class are never const themselves: only the
        // statements' interface is.
        const_cast<BancoLocal*>(this)->reabre();
    } catch (const ErroAplicacao&) {
        throw foraDoLugar;
    }
}

void BancoLocal::reabre()
{
    const std::optional<std::pair<quint64, quint64>> novo = arquivoNoCaminho();
    // A missing file, or one without the SQLite header, is not opened, so a foreign file at the
    // path is never handed to the engine.
    if (!novo || !temCabecalhoSqlite(m_caminho))
        throw ErroAplicacao(fonteBanco, QStringLiteral("não há banco no lugar"));
    QSqlDatabase db = conexao();
    db.close();
    m_reabrindo = true;
    // The guard clears m_reabrindo on every exit, whether reabre returns or throws.
    const auto fim = qScopeGuard([this] { m_reabrindo = false; });
    if (!db.open())
        throw ErroAplicacao(fonteBanco, DescricaoErroBanco(db.lastError()));
    try {
        // The file is checked as an existing database, so a foreign or older schema is refused and
        // the connection is left closed.
        verificaOuCria(false);
        registraFuncoes();
    } catch (const ErroAplicacao&) {
        db.close();
        throw;
    }
    // The identity is updated only after everything succeeded, so after a failed reopen the next
    // statement checks again.
    m_arquivoAberto = novo;
}

QSqlQuery BancoLocal::executa(const QString& fonte, const QString& sql, const QVariantList& valores) const
{
    confereArquivo(fonte);
    QSqlQuery q(conexao());
    // Forward-only: rows are read once and in order, so the driver need not keep earlier rows.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw ErroAplicacao(fonte,
                            QStringLiteral("Falha no banco de dados local: %1").arg(DescricaoErroBanco(q.lastError())));
    // Values bind to the "?" markers in list order.
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw ErroAplicacao(fonte,
                            QStringLiteral("Falha no banco de dados local: %1").arg(DescricaoErroBanco(q.lastError())));
    return q;
}

bool BancoLocal::proxima(QSqlQuery& q, const QString& fonte)
{
    return ProximaLinha(q, fonte, QStringLiteral("Falha no banco de dados local"));
}

void BancoLocal::inicia(const QString& fonte)
{
    // IMMEDIATE takes the write lock at the start, so a lock held by another program shows up at
    // BEGIN, after the busy wait, rather than midway through the work.
    executa(fonte, QStringLiteral("BEGIN IMMEDIATE"));
    // The flag is set only after BEGIN succeeded; a failed BEGIN leaves it false.
    m_emTransacao = true;
}

void BancoLocal::confirma(const QString& fonte)
{
    executa(fonte, QStringLiteral("COMMIT"));
    // If COMMIT throws, the flag stays set until emTransacao's handler calls desfaz, which clears
    // it.
    m_emTransacao = false;
}

void BancoLocal::desfaz()
{
    // ROLLBACK goes straight to the connection rather than through executa, so no file check or
    // reopen happens here and a failed ROLLBACK throws nothing.
    m_emTransacao = false;
    QSqlQuery q(conexao());
    q.exec(QStringLiteral("ROLLBACK"));
}

void BancoLocal::copiaDeSeguranca(const QString& destino) const
{
    const QFileInfo alvo(destino);
    const QString absoluto = alvo.absoluteFilePath();
    if (absoluto == m_caminho)
        throw ErroAplicacao(fonteBanco,
                            QStringLiteral("A cópia de segurança não pode ser gravada sobre o próprio banco."));
    if (alvo.isDir())
        throw ErroAplicacao(fonteBanco, QStringLiteral("\"%1\" é uma pasta; indique o nome do arquivo da cópia.")
                                            .arg(QDir::toNativeSeparators(absoluto)));
    // Renamed over the target at the end: never over a device or a pipe.
    if (const QString motivo = MotivoAlvoRecusado(absoluto); !motivo.isEmpty())
        throw ErroAplicacao(fonteBanco, QStringLiteral("\"%1\" %2.").arg(QDir::toNativeSeparators(absoluto), motivo));
    if (!QDir().mkpath(alvo.absolutePath()))
        throw ErroAplicacao(fonteBanco, QStringLiteral("Não foi possível criar a pasta \"%1\".")
                                            .arg(QDir::toNativeSeparators(alvo.absolutePath())));
    // The temporary sits beside the destination, so the final rename stays within one folder; the
    // random suffix keeps two backups from clashing.
    const QString temporario = absoluto + QStringLiteral(".tmp-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        executa(fonteBanco, QStringLiteral("VACUUM INTO ?"), {temporario});
    } catch (const ErroAplicacao& e) {
        // The partial temporary is removed before reporting, and the earlier backup at the
        // destination is left as it was.
        QFile::remove(temporario);
        throw ErroAplicacao(fonteBanco, QStringLiteral("A cópia de segurança para \"%1\" falhou: %2")
                                            .arg(QDir::toNativeSeparators(absoluto), e.description()));
    }
    // The earlier copy is replaced only by one that is on the disk.
    if (const QString motivo = sincroniza(temporario); !motivo.isEmpty()) {
        QFile::remove(temporario);
        throw ErroAplicacao(
            fonteBanco, QStringLiteral("A cópia de segurança para \"%1\" falhou: não foi possível gravá-la no disco "
                                       "(%2).")
                            .arg(QDir::toNativeSeparators(absoluto), motivo));
    }
    std::error_code erro;
    // The rename replaces any existing destination in one step, so the path holds either the old
    // copy or the new one.
    std::filesystem::rename(QFile::encodeName(temporario).toStdString(), QFile::encodeName(absoluto).toStdString(),
                            erro);
    if (erro) {
        QFile::remove(temporario);
        throw ErroAplicacao(fonteBanco,
                            QStringLiteral("A cópia de segurança para \"%1\" falhou: %2")
                                .arg(QDir::toNativeSeparators(absoluto), QString::fromLocal8Bit(erro.message())));
    }
    // The folder is synced so that the rename itself is on the disk.
    sincroniza(alvo.absolutePath());
}

std::unique_ptr<BancoLocal> BancoLocal::tentaAbrir(const QString& caminho, QString* motivo)
{
    try {
        // Only ErroAplicacao becomes nullptr; any other exception still reaches the caller.
        return std::make_unique<BancoLocal>(caminho, Abertura::SoExistente);
    } catch (const ErroAplicacao& erro) {
        // motivo may be null when the caller does not need the reason.
        if (motivo)
            *motivo = erro.description();
        return nullptr;
    }
}
