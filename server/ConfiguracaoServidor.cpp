#include "server/ConfiguracaoServidor.h"

#include "server/EnderecoBanco.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace
{

template <class T> void le(const QSettings& s, const char* chave, T& destino)
{
    const QString nome = QString::fromLatin1(chave);
    if (s.contains(nome))
        destino = s.value(nome).value<T>();
}

} // namespace

QString ConfiguracaoServidor::leArquivo(const QString& caminho)
{
    if (!QFileInfo(caminho).isReadable())
        return QStringLiteral("Arquivo de configuração não encontrado: %1").arg(caminho);
    const QSettings s(caminho, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return QStringLiteral("Arquivo de configuração inválido: %1").arg(caminho);
    le(s, "servidor/endereco", endereco);
    int p = porta;
    le(s, "servidor/porta", p);
    if (p < 0 || p > 65535)
        return QStringLiteral("Porta inválida no arquivo de configuração: %1").arg(p);
    porta = static_cast<quint16>(p);
    le(s, "servidor/banco", banco);
    le(s, "servidor/ociosoSegundos", ociosoSegundos);
    le(s, "servidor/esperaFimMs", esperaFimMs);
    le(s, "servidor/prazoRequisicaoMs", prazoRequisicaoMs);
    le(s, "servidor/tamanhoMaximo", tamanhoMaximo);
    le(s, "servidor/maxConexoes", maxConexoes);
    le(s, "servidor/maxResultados", maxResultados);
    le(s, "servidor/prazoLoginSegundos", prazoLoginSegundos);
    le(s, "servidor/maxPorEndereco", maxPorEndereco);
    le(s, "servidor/maxSaidaPendente", maxSaidaPendente);
    le(s, "servidor/prazoSaidaSegundos", prazoSaidaSegundos);
    le(s, "servidor/maxSenhasPendentes", maxSenhasPendentes);
    le(s, "servidor/arquivoChaveAuditoria", arquivoChaveAuditoria);
    le(s, "servidor/custoSenha", custoSenha);
    le(s, "servidor/registrarRequisicoes", registrarRequisicoes);
    le(s, "demo/usuario", demoUsuario);
    le(s, "demo/departamento", demoDepartamento);
    le(s, "demo/nomeDepartamento", demoNomeDepartamento);
    le(s, "demo/senha", demoSenha);
    le(s, "demo/dados", demoDados);
    // A relative store path is taken from the file's folder, not from
    // wherever the server happens to be started.
    QString erro;
    const std::optional<EnderecoBanco> lido = EnderecoBanco::le(banco, &erro);
    if (s.contains(QStringLiteral("servidor/banco")) && lido && !lido->postgres() && QFileInfo(banco).isRelative())
        banco = QFileInfo(caminho).absoluteDir().filePath(banco);
    if (!arquivoChaveAuditoria.isEmpty() && QFileInfo(arquivoChaveAuditoria).isRelative())
        arquivoChaveAuditoria = QFileInfo(caminho).absoluteDir().filePath(arquivoChaveAuditoria);
    if (s.contains(QStringLiteral("demo/dados")) && QFileInfo(demoDados).isRelative())
        demoDados = QFileInfo(caminho).absoluteDir().filePath(demoDados);
    return QString();
}

QString ConfiguracaoServidor::valida() const
{
    if (QString erro; !EnderecoBanco::le(banco, &erro))
        return erro;
    if (ociosoSegundos < 1)
        return QStringLiteral("ociosoSegundos deve ser ao menos 1.");
    if (esperaFimMs < 1 || esperaFimMs > 1000)
        return QStringLiteral("esperaFimMs deve estar entre 1 e 1000.");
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
    if (custoSenha != QLatin1String("interativo") && custoSenha != QLatin1String("moderado") &&
        custoSenha != QLatin1String("minimo"))
        return QStringLiteral("custoSenha deve ser interativo, moderado ou minimo.");
    return QString();
}
