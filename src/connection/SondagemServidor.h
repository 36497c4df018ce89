#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class ConexaoServidor;
class QTcpSocket;

// The login window's search for a reachable server: Timer1 (every second)
// and Timer2 (every four seconds) probe the primary and the secondary
// address until a connection is made and greeted.
//
// Timer1 tries the primary first and then alternates with the secondary, so
// a primary that comes up later is still found; Timer2 always tries the
// secondary. Each timer stops itself once it finds the connection up.
//
// An unreachable server must not bury the user under a box every second:
// the first failed probe of an outage shows its box (from the connection),
// later probes first knock quietly and only connect for real once the
// address answers. Probes are skipped while a request or a connect runs.
//
// Once on line the connection keeps the address that answered, so a
// reconnect goes back to the server that is known to work.
class SondagemServidor : public QObject
{
    Q_OBJECT

public:
    struct Endereco {
        QString host;
        QString porta;
    };

    explicit SondagemServidor(ConexaoServidor* conexao, QObject* parent = nullptr);
    ~SondagemServidor() override;

    static Endereco primario();
    static Endereco secundario();

    // The load step: the connection aimed at the primary address, both
    // timers running.
    void inicia();

    // One probe of Timer1 (also the "Testar Conexão" command).
    void TestaConexao();
    // One probe of Timer2.
    void Timer2_Timer();

    bool onLine() const { return m_onLine; }
    // True after a failed probe until the server is found.
    bool foraDoAr() const { return m_foraDoAr; }
    // True while a quiet knock waits for its answer.
    bool batendo() const { return m_batida != nullptr; }

    QTimer* Timer1() { return &m_Timer1; }
    QTimer* Timer2() { return &m_Timer2; }

signals:
    // The first probe that finds the connection up.
    void servidorOnLine();

private:
    enum class Origem { Timer1, Timer2 };

    void sonda(const Endereco& alvo, Origem origem);
    void conecta(const Endereco& alvo, Origem origem);
    void bateEmSilencio(const Endereco& alvo, Origem origem);
    void terminaBatida(bool respondeu);
    void marcaOnLine(Origem origem);
    bool ocupado() const;

    ConexaoServidor* m_conexao;
    QTimer m_Timer1;
    QTimer m_Timer2;
    bool m_onLine = false;
    bool m_foraDoAr = false;
    bool m_proximoPrimario = true;

    // The quiet knock in progress.
    QTcpSocket* m_batida = nullptr;
    QTimer m_limiteBatida;
    Endereco m_alvoBatida;
    Origem m_origemBatida = Origem::Timer1;
};
