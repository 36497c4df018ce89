#include "connection/EnderecoServidor.h"

#include "shell/core/Configuracao.h"

QString hostRemoto;
QString portaRemota;

void GuardaEnderecoServidor(const QString& host, const QString& porta)
{
    hostRemoto = host;
    portaRemota = porta;

    // Like the profile-string writer, a file that cannot be written is
    // simply left as it is: the login goes on.
    const QString arquivo = Configuracao::caminhoArquivo();
    const QString secao = QStringLiteral("Cliente");
    Configuracao::GravaValorIni(arquivo, secao, QStringLiteral("hostRemoto"), hostRemoto);
    Configuracao::GravaValorIni(arquivo, secao, QStringLiteral("portaRemota"), portaRemota);
}
