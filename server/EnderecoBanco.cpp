/*
 * Parses the store setting into either a SQLite file path or the parts of a PostgreSQL URI, and
 * rebuilds a printable form of it for logs.
 */
#include "server/EnderecoBanco.h"

#include <QRegularExpression>

std::optional<EnderecoBanco> EnderecoBanco::le(const QString& banco, QString* erro)
{
    EnderecoBanco e;
    // Anything without one of the two schemes is a file path, taken as it is; only the empty text
    // is refused.
    if (!banco.startsWith(QLatin1String("postgresql://")) && !banco.startsWith(QLatin1String("postgres://"))) {
        if (banco.isEmpty()) {
            *erro = QStringLiteral("O caminho do banco não pode ser vazio.");
            return std::nullopt;
        }
        e.arquivo = banco;
        return e;
    }
    // Only the plain form is taken: anything else (a password, options
    // after "?") is refused rather than half understood.
    static const QRegularExpression forma(QStringLiteral(
        R"(^postgres(?:ql)?://(?:([A-Za-z0-9_.\-]+)@)?([A-Za-z0-9_.\-]+|\[[0-9A-Fa-f:]+\])(?::(\d{1,5}))?/([A-Za-z0-9_\-]+)$)"));
    const QRegularExpressionMatch m = forma.match(banco);
    if (!m.hasMatch()) {
        const qsizetype inicio = banco.indexOf(QLatin1String("://")) + 3;
        const qsizetype arroba = banco.indexOf(u'@', inicio);
        const bool comSenha = arroba > inicio && banco.mid(inicio, arroba - inicio).contains(u':');
        *erro = comSenha ? QStringLiteral("O endereço do banco não pode conter senha: use PGPASSWORD ou o arquivo "
                                          "de senhas do PostgreSQL (~/.pgpass).")
                         : QStringLiteral("Endereço de banco PostgreSQL inválido; use "
                                          "postgresql://USUARIO@SERVIDOR:PORTA/BANCO.");
        return std::nullopt;
    }
    e.tipo = Tipo::Postgres;
    e.usuario = m.captured(1);
    e.servidor = m.captured(2);
    // A bracketed IPv6 host is stored without its brackets, so [::1] becomes ::1.
    if (e.servidor.startsWith(u'['))
        e.servidor = e.servidor.mid(1, e.servidor.size() - 2);
    if (!m.captured(3).isEmpty()) {
        // The pattern allows up to five digits, so 99999 or 0 match and are refused here.
        e.porta = m.captured(3).toInt();
        if (e.porta < 1 || e.porta > 65535) {
            *erro = QStringLiteral("Porta inválida no endereço do banco: %1").arg(m.captured(3));
            return std::nullopt;
        }
    }
    e.nomeBanco = m.captured(4);
    return e;
}

QString EnderecoBanco::descricao() const
{
    if (!postgres())
        return arquivo;
    const QString host = servidor.contains(u':') ? u'[' + servidor + u']' : servidor;
    return QStringLiteral("postgresql://%1%2:%3/%4")
        .arg(usuario.isEmpty() ? QString() : usuario + u'@', host)
        .arg(porta)
        .arg(nomeBanco);
}
