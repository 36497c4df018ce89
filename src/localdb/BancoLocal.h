#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>
#include <utility>

// One connection to the local SQLite database.
//
// Opening a path that does not exist (or an empty file) creates the file
// with the whole schema, unless only an existing database may be opened (the
// program: a mistyped path must not turn into a new empty database). A file that is not a Tesouraria database, or that
// a newer version made, is refused with an ErroAplicacao and left untouched. The file is shared with the report engine
// and other programs: it runs in WAL mode with a busy timeout, and every write is one short transaction.
//
// Each instance has its own Qt connection name, so several instances (and
// threads, one instance per thread) may coexist. An instance must be used on
// the thread that made it, and it must outlive every object that uses it
// (ConsultasReferencia, TabelaCopiaLocal, TabelasRelatorio, the listing model).
//
// Every error is an ErroAplicacao whose description is a Portuguese message
// fit to show the user.
class BancoLocal
{
public:
    enum class Abertura { CriaSeFaltar, SoExistente };

    explicit BancoLocal(const QString& caminho, Abertura abertura = Abertura::CriaSeFaltar);
    // Opens the program's database once for the whole run, only if it
    // exists; nothing (and why, in `motivo`) when it cannot be opened, as the
    // program then goes on without it.
    static std::unique_ptr<BancoLocal> tentaAbrir(const QString& caminho, QString* motivo);
    ~BancoLocal();
    BancoLocal(const BancoLocal&) = delete;
    BancoLocal& operator=(const BancoLocal&) = delete;

    // The per-user default: the application data folder + "tesouraria.sqlite".
    // The program uses its setting when one is given.
    static QString caminhoPadrao();

    const QString& caminho() const { return m_caminho; }
    QSqlDatabase conexao() const;

    // How long a statement waits for another program's lock before it fails
    // ("em uso por outro programa"); a save repeated while the user types
    // waits less, so the window never stops.
    static constexpr int esperaPadraoPorTravaMs = 5000;
    void defineEsperaPorTravaMs(int ms) const;

    // Prepares `sql`, binds `valores` in order (positional "?") and runs it.
    // Throws ErroAplicacao naming `fonte` on any failure.
    QSqlQuery executa(const QString& fonte, const QString& sql, const QVariantList& valores = {}) const;
    // QSqlQuery::next(), telling the end of the rows from a failure (a
    // damaged page met halfway): the latter throws, so a partial read is
    // never taken for the whole.
    static bool proxima(QSqlQuery& q, const QString& fonte);

    // Runs `trabalho` between BEGIN IMMEDIATE and COMMIT; rolls back and
    // rethrows when it throws. Not reentrant.
    template <typename F> decltype(auto) emTransacao(const QString& fonte, F&& trabalho)
    {
        inicia(fonte);
        try {
            if constexpr (std::is_void_v<decltype(trabalho())>) {
                std::forward<F>(trabalho)();
                confirma(fonte);
            } else {
                auto resultado = std::forward<F>(trabalho)();
                confirma(fonte);
                return resultado;
            }
        } catch (...) {
            desfaz();
            throw;
        }
    }

    // A consistent copy of the whole database into `destino` while other
    // programs may be using it (VACUUM INTO a temporary file beside the
    // destination, then renamed over it). Throws ErroAplicacao.
    void copiaDeSeguranca(const QString& destino) const;

private:
    void abre(Abertura abertura);
    void verificaOuCria(bool arquivoNovo);
    void registraFuncoes();
    void inicia(const QString& fonte);
    void confirma(const QString& fonte);
    void desfaz();
    // Before each statement: the file at the path must be the one open. A
    // database put in its place (a backup brought back) is opened instead,
    // outside a transaction; a file gone fails the statement.
    void confereArquivo(const QString& fonte) const;
    void reabre();
    std::optional<std::pair<quint64, quint64>> arquivoNoCaminho() const;

    QString m_caminho;
    QString m_nomeConexao;
    // The file opened (device and inode).
    std::optional<std::pair<quint64, quint64>> m_arquivoAberto;
    bool m_emTransacao = false;
    bool m_reabrindo = false;
};
