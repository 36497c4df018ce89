#pragma once

#include <QString>

// Every setting of the server, with its default. Read from the INI file
// given with --config, then overridden by command-line options.
struct ConfiguracaoServidor {
    QString endereco = QStringLiteral("127.0.0.1");
    quint16 porta = 9995;
    QString banco = QStringLiteral("tesouraria-server.db");
    // Idle connections are dropped after this; 0: never (a client that does
    // not log in again by itself keeps its session all day). The system's
    // keep-alive probes still close connections whose peer is gone.
    int ociosoSegundos = 0;
    int esperaFimMs = 25;          // quiet time that ends a request whose last field is open
    int prazoRequisicaoMs = 5000;  // a request must be complete this long after its first byte
    int tamanhoMaximo = 64 * 1024; // bytes of one request
    int maxConexoes = 256;
    int maxResultados = 50000;   // a search matching more is refused (reply 0); years of a big sector pass
    int prazoLoginSegundos = 30; // a connection not logged in by then is closed; keep-alives do not extend it
    int maxPorEndereco = 64;     // connections from one address
    int maxSaidaPendente = 4 * 1024 * 1024; // unsent reply bytes past which a connection is not read from
    int prazoSaidaSegundos = 30;            // a connection over that cap for this long is closed
    int maxSenhasPendentes = 64;            // password checks waiting, all addresses together
    QString arquivoChaveAuditoria;          // key of the audit chain, read from this file; empty = chain without key
    QString custoSenha = QStringLiteral("interativo"); // interativo | moderado | minimo (tests only)
    bool registrarRequisicoes = true;

    QString demoUsuario = QStringLiteral("ana");
    int demoDepartamento = 1;
    QString demoNomeDepartamento = QStringLiteral("SETOR 1 - CENTRO");
    QString demoSenha; // from the file or TESOURARIA_DEMO_PASSWORD; never from the command line
    // A folder of demo data (the project's data/): when set, the demo's
    // departments, users, entries and member files come from it.
    QString demoDados;

    // Reads the keys of the file that are set; returns an error text or empty.
    QString leArquivo(const QString& caminho);
    // Checks the values; returns an error text or empty.
    QString valida() const;
};
