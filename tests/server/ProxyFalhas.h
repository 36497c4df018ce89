#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

#include <memory>
#include <vector>

class QTcpSocket;

// A loopback proxy between a client and the server that spoils what the
// server sends back, as a bad network or a dying server would. Bytes from
// the client always pass untouched; the fault applies to the server's bytes
// from the moment it is set.
class ProxyFalhas : public QObject
{
    Q_OBJECT

public:
    enum class Falha {
        Nenhuma,
        Atraso,       // each piece `n` ms late
        UmByte,       // one byte at a time, a few ms apart
        CortaApos,    // `n` bytes, then both sides closed (the server dies)
        TravaApos,    // `n` bytes, then nothing more; the connection stays open
        ReiniciaApos, // `n` bytes, then the client's side reset
        Troca,        // the next piece replaced by `bytes`
        SemFim,       // the reply but its end, then more of its last field, fast and for ever
    };

    explicit ProxyFalhas(quint16 portaServidor);
    ~ProxyFalhas() override;

    quint16 porta() const { return m_escuta.serverPort(); }
    void defineFalha(Falha falha, qint64 n = 0, const QByteArray& bytes = QByteArray());

private:
    struct Par;
    void aceita();
    void doServidor(Par* par);
    void entrega(Par* par, const QByteArray& dados);

    quint16 m_portaServidor;
    QTcpServer m_escuta;
    Falha m_falha = Falha::Nenhuma;
    qint64 m_n = 0;
    QByteArray m_bytes;
    std::vector<std::unique_ptr<Par>> m_pares;
};
