#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// Slows password guessing down. After a few failed logins of an account, or
// from an address, further attempts are refused without a password check
// until a back-off has passed that doubles with each new failure. It is a
// back-off, never a lock: it ends by itself, and failures are forgotten
// after a quiet spell. An address where the account has logged in before
// is not held back by the account's failures elsewhere, so strangers
// guessing at an account do not keep its owner out.
class GuardaLogin
{
public:
    struct Regras {
        int livres = 5;        // failures without any back-off
        qint64 passoMs = 1000; // back-off after the first failure past those
        qint64 maximoEnderecoMs = 60 * 1000;
        qint64 maximoContaMs = 15 * 1000;
        qint64 esquecimentoMs = 15 * 60 * 1000; // failures older than this no longer count
        int maxRegistros = 10000;               // accounts and addresses remembered
    };

    GuardaLogin() : GuardaLogin(Regras()) {}
    explicit GuardaLogin(Regras regras) : m_regras(regras) {}

    // Milliseconds the attempt must still wait before a check; 0 = check now.
    qint64 espera(const QString& conta, const QString& endereco, qint64 agoraMs) const;
    // True for an attempt with no failure on record for its account or its
    // address: its check goes ahead of those of guessers.
    bool primeiraTentativa(const QString& conta, const QString& endereco, qint64 agoraMs) const;

    void falhou(const QString& conta, const QString& endereco, qint64 agoraMs);
    void aceito(const QString& conta, const QString& endereco);

private:
    struct Falhas {
        int n = 0;
        qint64 ultimaMs = 0;
    };
    qint64 esperaDe(const QHash<QString, Falhas>& mapa, const QString& chave, qint64 maximoMs, qint64 agoraMs) const;
    void conta(QHash<QString, Falhas>& mapa, const QString& chave, qint64 agoraMs);
    static QString par(const QString& conta, const QString& endereco);

    Regras m_regras;
    QHash<QString, Falhas> m_contas;
    QHash<QString, Falhas> m_enderecos;
    QSet<QString> m_conhecidos; // account + address pairs that logged in
};
