#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The editor's field values that make one row of the local entry table
// `caixasetores`. Texts as the boxes hold them; dates and amounts as values,
// already read from what the user typed (an invalid date: none).
// The editor fills it from its window; TabelaCopiaLocal writes it by position.
struct LinhaCopiaLocal {
    qint32 numeroFicha = 0;    // txtNFicha: positions 0, 7, 9, 65
    QString codigoSetor;       // txtsetor: 1, 56, 79
    QDate data;                // txtData: 4, 66
    QString congregacao;       // txtIGREJA: 10, 74
    QString historico;         // txtNome: 11, 68
    double entrada = 0.0;      // txtn: 14 (number), 69 ("1.234,50")
    double saida = 0.0;        // txtbairro: 16 (number), 70 (text)
    QDate mesReferencia;       // txtnascido "MM/yyyy": 20, stored as the first day of the month
    QDate dataLancamento;      // txtdataadmissao "Data de Lanc.": 52
    QDate dataConferencia;     // txtvalidade "Data Conf.": 53
    QString codigoCongregacao; // txtcodcong: 55, 73
    QString nomeSetor;         // txtcidadecong: 57
    QString usuario;           // txtusuario "Usuario OnLine: nome": 63
    QDateTime dataUsuario;     // txtdatausuario: 64 (invalid: none)
    QString conta;             // txtconta: 67, 84
    QString descricaoConta;    // txtdescricao2: 72
    QString codigoGrupo;       // Label13: 85
    QString descricaoGrupo;    // Label14: 86

    // The editor's defaults before a local copy, for the texts left empty:
    // "." for the texts and "0" for the codes. (Dates and amounts have
    // theirs already: no date, 0.)
    void aplicaPadroes();
};
