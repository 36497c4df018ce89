/*
 * Stores the server address of an accepted login in the globals hostRemoto and portaRemota and
 * writes it into the settings file's Cliente section, warning the user only on the first failed
 * write of a run.
 */
#include "connection/EnderecoServidor.h"

#include "shell/core/CaixaMensagem.h"
#include "shell/core/Configuracao.h"

#include <QDir>

QString hostRemoto;
QString portaRemota;

namespace {

// Set by the first failed write, so that later failures in the same run return without a box.
bool g_avisouFalhaGravacao = false;

} // namespace

void GuardaEnderecoServidor(const QString& host, const QString& porta)
{
    hostRemoto = host;
    portaRemota = porta;

    const QString arquivo = Configuracao::caminhoArquivo();
    const QString secao = QStringLiteral("Cliente");
    // The && stops at the first failed write, so portaRemota is not tried when hostRemoto could
    // not be written; the globals are already updated either way.
    const bool gravou = Configuracao::GravaValorIni(arquivo, secao, QStringLiteral("hostRemoto"), hostRemoto) &&
                        Configuracao::GravaValorIni(arquivo, secao, QStringLiteral("portaRemota"), portaRemota);
    if (gravou || g_avisouFalhaGravacao)
        return;
    g_avisouFalhaGravacao = true;
    Caixa::mostra(QStringLiteral("Configurações"),
                  QStringLiteral("Não foi possível gravar o arquivo de configurações:\r\n%1\r\n\r\n"
                                 "Verifique se a pasta existe e se há permissão de escrita. "
                                 "O programa continua normalmente, mas as alterações de configuração não serão guardadas.")
                      .arg(QDir::toNativeSeparators(arquivo)),
                  Caixa::Icone::Exclamacao);
}
