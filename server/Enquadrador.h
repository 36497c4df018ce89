#pragma once

#include <QByteArray>
#include <QByteArrayView>

// One message taken off the front of a connection's byte stream.
struct Quadro {
    enum class Tipo {
        Incompleto,      // more bytes are needed
        AguardaSilencio, // complete if nothing more arrives for a short while
        KeepAlive,       // a bare "1"; no reply
        Requisicao,      // a whole request: codigo and conteudo are set
        Invalido,        // cannot be carried out: reply 0, the bytes are dropped
        Excesso,         // over the size cap: reply 0 and close
        Lixo,            // cannot be a request at all: close
    };
    Tipo tipo = Tipo::Incompleto;
    qint32 codigo = 0;
    QByteArray conteudo; // the bytes after "code|", Windows-1252
};

// Cuts requests out of a stream that has no framing. Each request code
// carries a known number of fields, so the separators tell where the last
// field starts; that last field (the department name) has no terminator.
// It ends where the department name the server expects ends, where the next
// request starts, or, failing both, after a short quiet time.
class Enquadrador
{
public:
    explicit Enquadrador(qsizetype tamanhoMaximo) : m_tamanhoMaximo(tamanhoMaximo) {}

    // The name of the logged-in user's department, which the client copies
    // into every entry and may put in its filters.
    void defineDepartamento(QByteArray nome) { m_departamento = std::move(nome); }

    // Takes the next message off the front of the buffer. `silencio` tells
    // that no byte arrived during the quiet time since the last call.
    Quadro proximo(QByteArray& buffer, bool silencio);

    // Fields of each request code; -1 for codes that are not requests.
    static int campos(qint32 codigo);
    // The request code of a token such as "3", "13" (a keep-alive glued in
    // front) or "110"; -1 when the token names no request.
    static qint32 codigoDoToken(QByteArrayView token);
    // True when the bytes can be the start of a request or of keep-alives.
    static bool podeIniciarMensagem(QByteArrayView bytes);

    // A lone "1" waits for what follows it (see proximo): no deadline.
    static bool soKeepAlive(QByteArrayView buffer) { return buffer == "1"; }

    static constexpr qsizetype nomeMaximo = 200;

private:
    enum class Fim { Pronto, Espera, Invalido };
    Fim fimDaCauda(QByteArrayView cauda, QByteArrayView esperado, bool silencio, qsizetype* tamanho) const;

    qsizetype m_tamanhoMaximo;
    QByteArray m_departamento;
    // After a request taken with an empty name: the department name may
    // still be on its way, and is dropped when it comes.
    bool m_tardia = false;
    qsizetype m_tardios = 0;
    QByteArray m_caudaTardia; // the expected name's bytes still to come
};
