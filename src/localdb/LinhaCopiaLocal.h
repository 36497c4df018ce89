#pragma once

#include <QDateTime>
#include <QString>

// The editor's field values that make one row of the local entry table
// `caixasetores`, as the boxes hold them (texts in the Brazilian forms).
// The editor fills it from its window; TabelaCopiaLocal writes it by position.
struct LinhaCopiaLocal {
    qint32 numeroFicha = 0;     // txtNFicha: positions 0, 7, 9, 65
    QString codigoSetor;        // txtsetor: 1, 56, 79
    QString data;               // txtData "dd/MM/yyyy": 4, 66
    QString congregacao;        // txtIGREJA: 10, 74
    QString historico;          // txtNome: 11, 68
    QString entrada;            // txtn, e.g. "1234,5": 14 (number), 69 ("1.234,50")
    QString saida;              // txtbairro: 16 (number), 70 (text)
    QString mesReferencia;      // txtnascido "MM/yyyy": 20, stored as the first day of the month
    QString dataLancamento;     // txtdataadmissao "Data de Lanc.": 52
    QString dataConferencia;    // txtvalidade "Data Conf.": 53
    QString codigoCongregacao;  // txtcodcong: 55, 73
    QString nomeSetor;          // txtcidadecong: 57
    QString usuario;            // txtusuario "Usuario OnLine: nome": 63
    QDateTime dataUsuario;      // txtdatausuario: 64 (invalid: none)
    QString conta;              // txtconta: 67, 84
    QString descricaoConta;     // txtdescricao2: 72
    QString codigoGrupo;        // Label13: 85
    QString descricaoGrupo;     // Label14: 86

    // The editor's defaults before a local copy, for the fields left empty:
    // "__/__/____" for the two dates, "." for the texts, "0,00" for the
    // values and "0" for the codes. The editor shows the result back.
    void aplicaPadroes();
};
