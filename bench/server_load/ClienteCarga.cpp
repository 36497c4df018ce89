/*
 * Keeps one TCP connection to a server on the loopback address and turns its byte stream into
 * whole replies. Incoming bytes pile up in `m_recebido`, and `tamanhoDaPrimeira` decides, using
 * the department name, where the first complete reply in that buffer ends. `saudacao`/`pede` block
 * until a reply is complete, while `envia` plus repeated `colhe` calls poll without waiting.
 * `defineDepartamento` must run before any reply is read.
 */
#include "bench/server_load/ClienteCarga.h"

#include "protocol/Enquadramento.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

ClienteCarga::~ClienteCarga()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ClienteCarga::conecta(quint16 porta)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0)
        return false;
    const int um = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
    sockaddr_in end{};
    end.sin_family = AF_INET;
    end.sin_port = htons(porta);
    end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(m_fd, reinterpret_cast<sockaddr*>(&end), sizeof end) == 0;
}

QByteArray ClienteCarga::saudacao()
{
    return leResposta();
}

bool ClienteCarga::envia(const QByteArray& pedido)
{
    qsizetype enviado = 0;
    while (enviado < pedido.size()) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE, which would end the whole process.
        const ssize_t n = ::send(m_fd, pedido.constData() + enviado, size_t(pedido.size() - enviado), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        enviado += n;
    }
    return true;
}

QByteArray ClienteCarga::pede(const QByteArray& pedido)
{
    return envia(pedido) ? leResposta() : QByteArray();
}

QByteArray ClienteCarga::colhe(bool* fechada)
{
    *fechada = false;
    char bloco[65536];
    // One non-blocking read per call, so a poll loop never stalls on this client.
    const ssize_t n = ::recv(m_fd, bloco, sizeof bloco, MSG_DONTWAIT);
    if (n > 0)
        m_recebido.append(bloco, n);
    else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        *fechada = true;
    // Checked even when this read brought nothing, because a reply may already be complete in the
    // buffer.
    const qsizetype inteira = tamanhoDaPrimeira();
    if (inteira <= 0)
        return QByteArray();
    const QByteArray r = m_recebido.left(inteira);
    m_recebido.remove(0, inteira);
    return r;
}

QByteArray ClienteCarga::leResposta()
{
    for (;;) {
        // The buffer is checked first because an earlier read may have pulled in more than one
        // reply.
        if (const qsizetype n = tamanhoDaPrimeira(); n > 0) {
            const QByteArray r = m_recebido.left(n);
            m_recebido.remove(0, n);
            return r;
        }
        char bloco[65536];
        const ssize_t n = ::recv(m_fd, bloco, sizeof bloco, 0);
        if (n <= 0)
            return QByteArray();
        m_recebido.append(bloco, n);
    }
}

qsizetype ClienteCarga::tamanhoDaPrimeira() const
{
    return Enquadramento::tamanhoDaPrimeiraResposta(m_recebido, m_depto);
}
