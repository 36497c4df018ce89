/*
 * Sends every box to one presenter: the test override first, then the installed default, and
 * otherwise a built-in one that logs the box and answers at once.
 */
#include "shell/core/CaixaMensagem.h"

#include <QDebug>

namespace Caixa
{

namespace
{

// Without a window layer there is nobody to answer: the box goes to the log.
class ApresentadorRegistro : public Apresentador
{
public:
    Resposta apresenta(const Mensagem& m) override
    {
        qWarning().noquote() << m.tituloMostrado() << "-" << m.texto;
        // A box with only Ok answers Ok. A question answers with its default, so pergunta gives
        // Nao.
        return m.botoes == Botoes::Ok ? Resposta::Ok : m.padrao;
    }
};

Apresentador* g_padrao = nullptr;
Apresentador* g_apresentador = nullptr;

Apresentador& atual()
{
    // Made on first use and never replaced, so the fallback is always there when neither pointer
    // is set.
    static ApresentadorRegistro registro;
    if (g_apresentador)
        return *g_apresentador;
    return g_padrao ? *g_padrao : registro;
}

} // namespace

void defineApresentadorPadrao(Apresentador* apresentador)
{
    g_padrao = apresentador;
}

void defineApresentador(Apresentador* apresentador)
{
    g_apresentador = apresentador;
}

Resposta mostra(const Mensagem& mensagem)
{
    return atual().apresenta(mensagem);
}

Resposta mostra(const QString& titulo, const QString& texto, Icone icone)
{
    return mostra(Mensagem{titulo, texto, icone, Botoes::Ok, Resposta::Ok});
}

Resposta pergunta(const QString& titulo, const QString& texto, Icone icone)
{
    return mostra(Mensagem{titulo, texto, icone, Botoes::SimNao, Resposta::Nao});
}

Resposta Gravador::apresenta(const Mensagem& mensagem)
{
    mostradas.append(mensagem);
    // Queued answers go out in the order they were given, one per box, before falling back to the
    // default.
    if (!m_respostas.isEmpty())
        return m_respostas.takeFirst();
    return mensagem.botoes == Botoes::Ok ? Resposta::Ok : mensagem.padrao;
}

} // namespace Caixa
