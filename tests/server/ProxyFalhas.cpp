/*
 * Relays each accepted client to its own socket toward the server's loopback port. Client bytes go
 * straight through, and every server read passes through entrega, which applies the fault in
 * force. Each pair's sockets, byte count, drip queue and timer live in a Par held by m_pares. Once
 * a fault has killed a pair, `morto` makes both directions drop what they read. defineFalha may be
 * called at any time, and the destructor stops the timers and cuts the proxy's connections before
 * aborting the server sockets.
 */
#include "tests/server/ProxyFalhas.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

struct ProxyFalhas::Par {
    QTcpSocket* cliente = nullptr;
    QTcpSocket servidor;
    qint64 desdeAFalha = 0; // server bytes passed on since the fault was set
    QByteArray fila;        // for one byte at a time
    QTimer gotejamento;
    // Set once CortaApos or ReiniciaApos has fired; after that, bytes read from either side are
    // thrown away.
    bool morto = false;
};

ProxyFalhas::ProxyFalhas(quint16 portaServidor) : m_portaServidor(portaServidor)
{
    connect(&m_escuta, &QTcpServer::newConnection, this, &ProxyFalhas::aceita);
    m_escuta.listen(QHostAddress::LocalHost, 0);
}

ProxyFalhas::~ProxyFalhas()
{
    for (auto& p : m_pares) {
        p->gotejamento.stop();
        p->servidor.disconnect(this);
        if (p->cliente)
            p->cliente->disconnect(this);
        p->servidor.abort();
    }
}

// Zeroing every pair's count makes `n` count from this call, for connections already open too:
// CortaApos with n = 10, set after 50 bytes have passed, cuts after 10 more.
void ProxyFalhas::defineFalha(Falha falha, qint64 n, const QByteArray& bytes)
{
    m_falha = falha;
    m_n = n;
    m_bytes = bytes;
    for (auto& p : m_pares)
        p->desdeAFalha = 0;
}

void ProxyFalhas::aceita()
{
    while (QTcpSocket* cliente = m_escuta.nextPendingConnection()) {
        auto par = std::make_unique<Par>();
        Par* p = par.get();
        p->cliente = cliente;
        // With the proxy as parent, the client socket is deleted along with it.
        cliente->setParent(this);
        connect(cliente, &QTcpSocket::readyRead, this, [p] {
            if (!p->morto)
                p->servidor.write(p->cliente->readAll());
        });
        connect(cliente, &QTcpSocket::disconnected, this, [p] { p->servidor.disconnectFromHost(); });
        connect(&p->servidor, &QTcpSocket::readyRead, this, [this, p] { doServidor(p); });
        // While dripped bytes are still queued, the server's close is not passed on to the client.
        connect(&p->servidor, &QTcpSocket::disconnected, this, [p] {
            if (!p->morto && p->fila.isEmpty())
                p->cliente->disconnectFromHost();
        });
        p->gotejamento.setInterval(1);
        // The timer stops itself once the queue is empty, and entrega starts it again when new
        // bytes arrive.
        connect(&p->gotejamento, &QTimer::timeout, this, [p] {
            if (p->fila.isEmpty()) {
                p->gotejamento.stop();
                return;
            }
            p->cliente->write(p->fila.left(1));
            p->fila.remove(0, 1);
        });
        p->servidor.connectToHost(QHostAddress::LocalHost, m_portaServidor);
        m_pares.push_back(std::move(par));
    }
}

void ProxyFalhas::doServidor(Par* p)
{
    const QByteArray dados = p->servidor.readAll();
    if (!p->morto)
        entrega(p, dados);
}

// `ate` is the part of this piece still inside the first `n` bytes since the fault. With n = 10, 6
// bytes before and an 8-byte piece, it holds 4 bytes and the count becomes 14.
void ProxyFalhas::entrega(Par* p, const QByteArray& dados)
{
    const qint64 antes = p->desdeAFalha;
    p->desdeAFalha += dados.size();
    const QByteArray ate = dados.left(std::max<qint64>(0, m_n - antes));
    switch (m_falha) {
    case Falha::Nenhuma:
        p->cliente->write(dados);
        break;
    case Falha::Atraso: {
        QPointer<QTcpSocket> cliente = p->cliente;
        QTimer::singleShot(int(m_n), this, [cliente, dados] {
            if (cliente)
                cliente->write(dados);
        });
        break;
    }
    case Falha::UmByte:
        p->fila += dados;
        if (!p->gotejamento.isActive())
            p->gotejamento.start();
        break;
    case Falha::CortaApos:
    case Falha::ReiniciaApos:
        p->cliente->write(ate);
        if (p->desdeAFalha >= m_n) {
            p->morto = true;
            p->cliente->flush();
            // CortaApos closes the client's side in order, after the flushed bytes; ReiniciaApos
            // aborts it at once.
            if (m_falha == Falha::CortaApos) {
                p->servidor.abort();
                p->cliente->disconnectFromHost();
            } else {
                p->cliente->abort();
                p->servidor.abort();
            }
        }
        break;
    case Falha::TravaApos:
        p->cliente->write(ate);
        break;
    case Falha::Troca:
        p->cliente->write(m_bytes);
        // m_falha is shared by all pairs, so only the next piece from any server connection is
        // replaced.
        m_falha = Falha::Nenhuma;
        break;
    case Falha::SemFim:
        // The reply without its last bytes, once all its pieces are in;
        // then its last field grows for ever.
        p->fila += dados;
        // Only the first piece since the fault sets the 10 ms timer, and pieces arriving before it
        // fires join the queue. Then all but the last 3 bytes go out (a 20-byte reply sends 17),
        // and a timer owned by the client socket writes 64 KiB of 'x' every millisecond while it
        // stays connected.
        if (antes == 0) {
            QPointer<QTcpSocket> cliente = p->cliente;
            QTimer::singleShot(10, this, [p, cliente] {
                if (!cliente)
                    return;
                cliente->write(p->fila.chopped(std::min<qsizetype>(3, p->fila.size())));
                p->fila.clear();
                auto* sempre = new QTimer(cliente);
                connect(sempre, &QTimer::timeout, cliente, [cliente] {
                    if (cliente->state() == QAbstractSocket::ConnectedState)
                        cliente->write(QByteArray(64 * 1024, 'x'));
                });
                sempre->start(1);
            });
        }
        break;
    }
}
