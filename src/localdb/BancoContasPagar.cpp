/*
 * Opens another package's SQLite file for reading, under a connection name of its own, and closes
 * it again on destruction. The constructor checks three things in order: that the path names a
 * regular file, that the file can be read, and that its first 16 bytes are the SQLite header. Only
 * then does it register a read-only QSQLITE connection. origens lists the report sources, and
 * conexao returns the registered connection by name.
 */
#include "localdb/BancoContasPagar.h"

#include "localdb/ErroBanco.h"
#include "protocol/ErroAplicacao.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

namespace
{

const QString fonte = QStringLiteral("BancoContasPagar");

QString nomeNovaConexao()
{
    static QAtomicInteger<quint64> contador;
    // Each call yields a new name ("tesouraria_contaspagar_1", then "_2"), so two open instances
    // never share a Qt connection.
    return QStringLiteral("tesouraria_contaspagar_%1").arg(++contador);
}

ErroAplicacao naoAbre(const QString& caminho, const QString& motivo)
{
    return ErroAplicacao(fonte, QStringLiteral("O banco de dados de contas a pagar \"%1\" não pôde ser aberto: %2")
                                    .arg(QDir::toNativeSeparators(caminho), motivo));
}

} // namespace

BancoContasPagar::BancoContasPagar(const QString& caminho)
    : m_caminho(QFileInfo(caminho).absoluteFilePath()), m_nomeConexao(nomeNovaConexao())
{
    const QFileInfo info(m_caminho);
    if (caminho.trimmed().isEmpty() || !info.isFile())
        throw naoAbre(m_caminho, QStringLiteral("o arquivo não existe."));
    QFile f(m_caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw naoAbre(m_caminho, f.errorString());
    // Checked by hand so that a foreign file never reaches the engine.
    if (f.read(16) != QByteArray("SQLite format 3\0", 16))
        throw naoAbre(m_caminho, QStringLiteral("o arquivo não é um banco de dados SQLite."));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nomeConexao);
    db.setDatabaseName(m_caminho);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QString erro = DescricaoErroBanco(db.lastError());
        // The local handle is dropped before removeDatabase, because Qt treats a connection still
        // held by a QSqlDatabase object as in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nomeConexao);
        throw naoAbre(m_caminho, erro);
    }
}

BancoContasPagar::~BancoContasPagar()
{
    {
        // This copy is scoped so that it is gone before removeDatabase runs below.
        QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_nomeConexao);
}

QStringList BancoContasPagar::origens()
{
    return {QStringLiteral("pagar"), QStringLiteral("Pagar_1")};
}

QSqlDatabase BancoContasPagar::conexao() const
{
    return QSqlDatabase::database(m_nomeConexao, false);
}
