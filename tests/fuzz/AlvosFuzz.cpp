/*
 * Fuzz targets that feed raw bytes to the protocol code. In each target, the first byte picks a
 * chunk size, a parser or the command sent, and the remaining bytes are the input. Parsers may
 * reject input only by throwing ErroAplicacao; any other exception escapes and is reported by the
 * fuzzer. exige aborts when a rule the framer must keep is broken, so the fuzzer reports it like a
 * crash.
 */
#include "tests/fuzz/AlvosFuzz.h"

#include "connection/RespostaCompleta.h"
#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "protocol/Windows1252.h"
#include "protocol/clsAgenda.h"
#include "protocol/clsAgendaCongregacao.h"
#include "protocol/clsDepartamento.h"
#include "protocol/clsFiltroBusca.h"
#include "protocol/clsUsuario.h"
#include "protocol/modCommands.h"
#include "server/Enquadrador.h"

#include <QByteArray>

#include <cstdlib>

namespace
{

// A broken rule is a finding, as a crash is.
void exige(bool condicao)
{
    if (!condicao)
        std::abort();
}

// Reads a request's content as the server does; bad input is an
// ErroAplicacao, anything else escapes and is a finding.
void leRequisicao(qint32 codigo, const QByteArray& conteudo)
{
    // Bytes are decoded as Windows-1252 before parsing. Login and Buscar requests get their own
    // record type; every other code is read as a clsAgenda and written back.
    const QString texto = Windows1252::decode(conteudo);
    try {
        if (codigo == Codigo::Login) {
            clsUsuario u;
            u.fromPipeString(texto);
        } else if (codigo == Codigo::Buscar) {
            clsFiltroBusca f;
            f.fromPipeString(texto);
        } else {
            clsAgenda a;
            a.fromPipeString(texto);
            (void)a.toPipeString();
        }
    } catch (const ErroAplicacao&) {
    }
}

} // namespace

namespace AlvosFuzz
{

void enquadramento(QByteArrayView dados)
{
    if (dados.isEmpty())
        return;
    // First byte: the size of the pieces the stream arrives in.
    const qsizetype pedaco = 1 + (static_cast<unsigned char>(dados[0]) % 64);
    const QByteArrayView fluxo = dados.sliced(1);
    constexpr qsizetype tamanhoMaximo = 4096;
    Enquadrador e(tamanhoMaximo);
    QByteArray buffer;
    bool silencio = false;
    // The loop keeps going after the stream is used up while bytes remain buffered. Those passes
    // run with silencio set, telling the framer no more bytes follow.
    for (qsizetype pos = 0; pos < fluxo.size() || !buffer.isEmpty();) {
        if (pos < fluxo.size()) {
            buffer += fluxo.sliced(pos, std::min(pedaco, fluxo.size() - pos));
            pos += pedaco;
        } else {
            silencio = true; // nothing more will come
        }
        for (int voltas = 0;; ++voltas) {
            // A framer that keeps returning messages without end turns into an abort instead of a
            // hang.
            exige(voltas < 100000);
            const qsizetype antes = buffer.size();
            const Quadro q = e.proximo(buffer, silencio);
            if (q.tipo == Quadro::Tipo::Incompleto || q.tipo == Quadro::Tipo::AguardaSilencio) {
                // The stream is done, the line is silent and nothing was consumed, so the leftover
                // bytes are dropped and the outer loop can end.
                if (silencio && pos >= fluxo.size() && buffer.size() == antes)
                    buffer.clear(); // left to the request deadline
                break;
            }
            if (q.tipo == Quadro::Tipo::Lixo || q.tipo == Quadro::Tipo::Excesso) {
                buffer.clear(); // the connection is closed
                break;
            }
            // Every message taken consumes bytes.
            exige(buffer.size() < antes || q.tipo == Quadro::Tipo::Invalido);
            if (q.tipo == Quadro::Tipo::Requisicao) {
                exige(Enquadrador::campos(q.codigo) > 0);
                exige(q.conteudo.size() <= tamanhoMaximo);
                leRequisicao(q.codigo, q.conteudo);
                // After a Login request a department is set on the framer, so later frames are
                // read with one set.
                if (q.codigo == Codigo::Login)
                    e.defineDepartamento("SETOR CENTRAL");
            }
            if (buffer.size() == antes)
                break;
        }
        silencio = !silencio && pos >= fluxo.size();
    }
}

void registros(QByteArrayView dados)
{
    if (dados.isEmpty())
        return;
    // Bytes after the first are decoded as text. The first byte mod 10 picks the parser; 9 falls
    // to parseInt32.
    const QString texto = Windows1252::decode(dados.sliced(1));
    try {
        switch (static_cast<unsigned char>(dados[0]) % 10) {
        case 0: {
            clsAgenda a;
            a.fromPipeString(texto);
            (void)a.toPipeString();
            break;
        }
        case 1:
            (void)clsAgenda::collectionFromPipeStringWithCommand(texto);
            break;
        case 2: {
            clsAgenda a;
            (void)a.fromPipeStringWithCommand(texto);
            break;
        }
        case 3: {
            clsUsuario u;
            u.fromPipeString(texto);
            break;
        }
        case 4: {
            clsFiltroBusca f;
            f.fromPipeString(texto);
            break;
        }
        case 5: {
            clsDepartamento d;
            d.fromPipeString(texto);
            break;
        }
        case 6: {
            clsAgendaCongregacao c;
            c.fromPipeString(texto);
            break;
        }
        case 7:
            (void)BrFormat::parseAmount(texto);
            break;
        case 8:
            (void)BrFormat::parseDate(texto);
            break;
        default:
            (void)BrFormat::parseInt32(texto);
            break;
        }
    } catch (const ErroAplicacao&) {
    }
}

void remontagem(QByteArrayView dados)
{
    if (dados.isEmpty())
        return;
    // The -1 entry is no command at all: only RespostaCompleta runs, and nothing is parsed.
    static constexpr qint32 comandos[] = {
        -1, Codigo::Login, Codigo::Salvar, Codigo::SalvarComNumero, Codigo::Excluir, Codigo::Buscar};
    const qint32 enviado = comandos[static_cast<unsigned char>(dados[0]) % std::size(comandos)];
    // At most 8192 bytes are used, which bounds the work of checking every prefix.
    const QByteArrayView resposta = dados.sliced(1, std::min<qsizetype>(dados.size() - 1, 8192));
    // Byte by byte, as a reply may arrive.
    for (qsizetype n = 0; n <= resposta.size(); ++n) {
        if (!RespostaCompleta(resposta.first(n), enviado))
            continue;
        const QString texto = Windows1252::decode(resposta.first(n));
        try {
            if (enviado == Codigo::Buscar) {
                (void)clsAgenda::collectionFromPipeStringWithCommand(texto);
            } else if (enviado == Codigo::Login) {
                clsUsuario u;
                (void)u.fromPipeStringWithCommand(texto);
            } else if (enviado != -1) {
                clsAgenda a;
                (void)a.fromPipeStringWithCommand(texto);
            }
        } catch (const ErroAplicacao&) {
        }
        break;
    }
}

} // namespace AlvosFuzz
