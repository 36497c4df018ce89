/*
 * Loads the server settings from an INI file over the values already in the struct, then checks
 * them. leArquivo reads every known key through a strict reader that records which keys were asked
 * for. It reports the first malformed value, or else any key in the file that was never asked for,
 * and then turns relative file paths into paths beside the INI file. valida is a separate pass
 * over the final values, so it also covers values set after the file; it returns the first rule
 * broken as text, or empty when all hold.
 */
#include "server/ConfiguracaoServidor.h"

#include "server/EnderecoBanco.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

#include <optional>

namespace
{

// Reads the keys of the file strictly: a value that is not of its kind, or
// a key the server does not know (a misspelt key or section), is an error
// the administrator sees, not a setting silently left at its default.
class LeitorIni
{
public:
    explicit LeitorIni(const QSettings& s) : m_s(s) {}

    // Leaves destino untouched when the key is absent, so the struct's default, or an earlier
    // value, stands.
    void texto(const char* chave, QString& destino)
    {
        if (const auto v = valor(chave))
            destino = *v;
    }
    void inteiro(const char* chave, int& destino)
    {
        if (const auto v = valor(chave)) {
            bool ok = false;
            // Surrounding spaces are allowed: " 8080 " gives 8080, while "80a" fails and keeps the
            // old value.
            const int n = v->trimmed().toInt(&ok);
            if (ok)
                destino = n;
            else
                falha(chave, *v, "um número inteiro");
        }
    }
    void logico(const char* chave, bool& destino)
    {
        if (const auto v = valor(chave)) {
            // Case and surrounding spaces are ignored, so "Sim" and " TRUE " both give true.
            const QString t = v->trimmed().toLower();
            if (t == u"true" || t == u"1" || t == u"sim")
                destino = true;
            else if (t == u"false" || t == u"0" || t == u"nao" || t == u"não")
                destino = false;
            else
                falha(chave, *v, "true ou false");
        }
    }
    // The first error, or the first key of the file that was never read.
    QString erro() const
    {
        // Meaningful only after every key has been requested, since any key not yet read counts as
        // unknown.
        if (!m_erro.isEmpty())
            return m_erro;
        // Keys are compared in the "section/key" form that the read methods pass, which is also
        // how the message splits them back apart.
        for (const QString& k : m_s.allKeys()) {
            if (!m_lidas.contains(k))
                return QStringLiteral("Chave desconhecida no arquivo de configuração: [%1] %2")
                    .arg(k.section(u'/', 0, 0), k.section(u'/', 1));
        }
        return QString();
    }

private:
    std::optional<QString> valor(const char* chave)
    {
        const QString nome = QString::fromLatin1(chave);
        // Marked as read even when absent, so erro flags only keys that are present in the file
        // but were never requested.
        m_lidas.insert(nome);
        if (!m_s.contains(nome))
            return std::nullopt;
        const QVariant v = m_s.value(nome);
        // An unquoted comma makes a list of the value: it is one text here.
        return v.typeId() == QMetaType::QStringList ? v.toStringList().join(QStringLiteral(", ")) : v.toString();
    }
    void falha(const char* chave, const QString& valor, const char* esperado)
    {
        // Only the first bad value is kept; later ones are still parsed but not reported. The
        // message drops the section, so "servidor/porta" shows as porta.
        if (m_erro.isEmpty())
            m_erro = QStringLiteral("Valor inválido no arquivo de configuração: %1=\"%2\" (use %3)")
                         .arg(QString::fromLatin1(chave).section(u'/', 1), valor, QString::fromUtf8(esperado));
    }

    const QSettings& m_s;
    QSet<QString> m_lidas;
    QString m_erro;
};

} // namespace

QString ConfiguracaoServidor::leArquivo(const QString& caminho)
{
    if (!QFileInfo(caminho).isReadable())
        return QStringLiteral("Arquivo de configuração não encontrado ou sem permissão de leitura: %1").arg(caminho);
    const QSettings s(caminho, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return QStringLiteral("Arquivo de configuração inválido: %1").arg(caminho);
    LeitorIni le(s);
    le.texto("servidor/endereco", endereco);
    // Read through an int because a quint16 would wrap: porta=70000 would become 4464, while here
    // it is caught and refused.
    int p = porta;
    le.inteiro("servidor/porta", p);
    if (p < 0 || p > 65535)
        return QStringLiteral("Porta inválida no arquivo de configuração: %1").arg(p);
    porta = static_cast<quint16>(p);
    le.texto("servidor/banco", banco);
    le.inteiro("servidor/ociosoSegundos", ociosoSegundos);
    le.inteiro("servidor/esperaFimMs", esperaFimMs);
    le.inteiro("servidor/prazoRequisicaoMs", prazoRequisicaoMs);
    le.inteiro("servidor/tamanhoMaximo", tamanhoMaximo);
    le.inteiro("servidor/maxConexoes", maxConexoes);
    le.inteiro("servidor/maxResultados", maxResultados);
    le.inteiro("servidor/prazoLoginSegundos", prazoLoginSegundos);
    le.inteiro("servidor/maxPorEndereco", maxPorEndereco);
    le.inteiro("servidor/maxSaidaPendente", maxSaidaPendente);
    le.inteiro("servidor/prazoSaidaSegundos", prazoSaidaSegundos);
    le.inteiro("servidor/maxSenhasPendentes", maxSenhasPendentes);
    le.texto("servidor/arquivoChaveAuditoria", arquivoChaveAuditoria);
    le.texto("servidor/custoSenha", custoSenha);
    le.logico("servidor/registrarRequisicoes", registrarRequisicoes);
    le.texto("demo/usuario", demoUsuario);
    le.inteiro("demo/departamento", demoDepartamento);
    le.texto("demo/nomeDepartamento", demoNomeDepartamento);
    le.texto("demo/senha", demoSenha);
    le.texto("demo/dados", demoDados);
    // Must follow every read, because any key read after this point would already have been
    // reported as unknown.
    if (const QString erro = le.erro(); !erro.isEmpty())
        return erro;
    // A relative store path is taken from the file's folder, not from
    // wherever the server happens to be started.
    QString erro;
    // Parsed only to tell a SQLite path from a PostgreSQL URI; an invalid value is left as it is
    // for valida to report.
    const std::optional<EnderecoBanco> lido = EnderecoBanco::le(banco, &erro);
    if (s.contains(QStringLiteral("servidor/banco")) && lido && !lido->postgres() && QFileInfo(banco).isRelative())
        banco = QFileInfo(caminho).absoluteDir().filePath(banco);
    // Resolved whenever non-empty, since an empty name means the audit chain has no key and must
    // stay empty.
    if (!arquivoChaveAuditoria.isEmpty() && QFileInfo(arquivoChaveAuditoria).isRelative())
        arquivoChaveAuditoria = QFileInfo(caminho).absoluteDir().filePath(arquivoChaveAuditoria);
    if (s.contains(QStringLiteral("demo/dados")) && QFileInfo(demoDados).isRelative())
        demoDados = QFileInfo(caminho).absoluteDir().filePath(demoDados);
    return QString();
}

QString ConfiguracaoServidor::valida() const
{
    // Checks run in this order and the first failure wins, so a bad store address hides every
    // later problem.
    if (QString erro; !EnderecoBanco::le(banco, &erro))
        return erro;
    if (ociosoSegundos < 0)
        return QStringLiteral("ociosoSegundos (--idle-timeout) não pode ser negativo (0: nunca).");
    if (esperaFimMs < 1 || esperaFimMs > 1000)
        return QStringLiteral("esperaFimMs deve estar entre 1 e 1000.");
    // Equal values pass, for example 25 and 25; only a deadline below the quiet time is refused.
    if (prazoRequisicaoMs < esperaFimMs)
        return QStringLiteral("prazoRequisicaoMs deve ser maior que esperaFimMs.");
    if (tamanhoMaximo < 1024)
        return QStringLiteral("tamanhoMaximo deve ser ao menos 1024.");
    if (maxConexoes < 1)
        return QStringLiteral("maxConexoes deve ser ao menos 1.");
    if (maxResultados < 1)
        return QStringLiteral("maxResultados deve ser ao menos 1.");
    if (prazoLoginSegundos < 1)
        return QStringLiteral("prazoLoginSegundos deve ser ao menos 1.");
    if (maxPorEndereco < 1)
        return QStringLiteral("maxPorEndereco deve ser ao menos 1.");
    if (maxSaidaPendente < 64 * 1024)
        return QStringLiteral("maxSaidaPendente deve ser ao menos 65536.");
    if (prazoSaidaSegundos < 1)
        return QStringLiteral("prazoSaidaSegundos deve ser ao menos 1.");
    if (maxSenhasPendentes < 1)
        return QStringLiteral("maxSenhasPendentes deve ser ao menos 1.");
    // Compared exactly, with no trimming or case folding, so "Moderado" is refused.
    if (custoSenha != QLatin1String("interativo") && custoSenha != QLatin1String("moderado") &&
        custoSenha != QLatin1String("minimo"))
        return QStringLiteral("custoSenha (--password-cost) deve ser interativo, moderado ou minimo.");
    return QString();
}
