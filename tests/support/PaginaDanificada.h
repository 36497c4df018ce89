#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// Overwrites with 0xFF a leaf page halfway through the table `tabela` of
// the SQLite file `arquivo` (no connection open on it), as a bad sector
// would: a read of the table fails when it reaches that page. Empty, or why
// it could not.
inline QString danificaPaginaDoMeio(const QString& arquivo, const QString& tabela)
{
    const QString conexao = QStringLiteral("pagina-danificada");
    qint64 posicao = 0;
    int tamanho = 0;
    QString erro;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(arquivo);
        QSqlQuery q(db);
        if (!db.open() || !q.exec(QStringLiteral("PRAGMA page_size")) || !q.next()) {
            erro = QStringLiteral("tamanho da página: ") + db.lastError().text() + q.lastError().text();
        } else {
            tamanho = q.value(0).toInt();
            q.prepare(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno"));
            q.addBindValue(tabela);
            QList<int> folhas;
            if (q.exec()) {
                while (q.next())
                    folhas << q.value(0).toInt();
            }
            if (folhas.size() < 3)
                erro = QStringLiteral("a tabela %1 tem poucas páginas: %2").arg(tabela, q.lastError().text());
            else
                posicao = qint64(folhas.at(folhas.size() / 2) - 1) * tamanho;
        }
    }
    QSqlDatabase::removeDatabase(conexao);
    if (!erro.isEmpty())
        return erro;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(posicao) || f.write(QByteArray(tamanho, '\xff')) != tamanho)
        return f.errorString();
    return {};
}
