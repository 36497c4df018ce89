/*
 * Shows application errors in a critical box and, when asked, ends the program. It uses the
 * registered routine if there is one, or else leaves the event loop with code 0.
 */
#include "shell/core/CaixaErro.h"

#include "shell/core/CaixaMensagem.h"

#include <QCoreApplication>

namespace
{

void (*g_encerramento)() = nullptr;

void encerra()
{
    if (g_encerramento)
        g_encerramento();
    else
        QCoreApplication::exit(0);
}

} // namespace

void defineEncerramento(void (*rotina)())
{
    g_encerramento = rotina;
}

void MostraErroAplicacao(const ErroAplicacao& erro, bool encerraDepois)
{
    Caixa::mostra(QStringLiteral("Erro no Aplicativo"), erro.source() + QStringLiteral("\r\n") + erro.description(),
                  Caixa::Icone::Critico);
    if (encerraDepois)
        encerra();
}

void MostraErroAplicacao(const std::exception& erro, bool encerraDepois)
{
    // An ErroAplicacao caught as std::exception keeps its own source. Any other error gets the
    // application name as its source and what() as its description.
    if (const auto* proprio = dynamic_cast<const ErroAplicacao*>(&erro)) {
        MostraErroAplicacao(*proprio, encerraDepois);
        return;
    }
    MostraErroAplicacao(ErroAplicacao(QCoreApplication::applicationName(), QString::fromLocal8Bit(erro.what())),
                        encerraDepois);
}
