#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The payables package's own database, read by two cash-book reports. It
// belongs to that package: opened read-only, never created or changed. Its
// report sources are the tables (or views) `pagar` and `Pagar_1`.
// Errors throw ErroAplicacao with a message fit to show the user.
class BancoContasPagar
{
public:
    explicit BancoContasPagar(const QString& caminho);
    ~BancoContasPagar();
    BancoContasPagar(const BancoContasPagar&) = delete;
    BancoContasPagar& operator=(const BancoContasPagar&) = delete;

    static QStringList origens();

    const QString& caminho() const { return m_caminho; }
    QSqlDatabase conexao() const;

private:
    QString m_caminho;
    QString m_nomeConexao;
};
