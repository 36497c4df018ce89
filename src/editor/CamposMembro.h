#pragma once

#include <QDateTime>
#include <QString>

// The member file as both the entry editor and the renewal window hold it,
// as plain values named after the windows' controls: the card's header and
// congregation, the member's own fields, the audit line, the date and value
// error labels and the user's status panel. Each window's fields build on it
// and start the book label (txtregistro) with their own text.
struct CamposMembro {
    explicit CamposMembro(const QString& registro) : txtregistro(registro) {}

    // Header of the card.
    QString txtNFicha;
    QString txtDepartamento;
    QString txtdataadmissao;
    QString txtvalidade;
    QString txtnascido;

    // Congregation.
    QString txtIGREJA;
    QString txtcodcong;
    QString txtcidadecong;
    QString txtsetor;
    QString txtufcong;

    // History, values and the entry details carried along.
    QString txtNome;
    QString txtn;
    QString txtbairro;
    QString txtData;
    QString TXTVALOR;
    QString TXTSISTEMA;
    QString txtficha;
    QString txtregistro;
    QString txtOcorrencia;

    // The member's own fields.
    QString txtendereco;
    QString txtcidade;
    QString txtcep;
    QString txtuf;
    QString txtTelResDDD;
    QString txtTelRes;
    QString txtTelComDDD;
    QString txtTelCom;
    QString txtcivil;
    QString txtfone;
    QString txtuf2;
    QString txtnascidade;
    QString txtfiliacao;
    QString txtfiliacaomae;
    QString txtconjugue;
    QString txtdatacas;
    QString txtfilhos;
    QString txtmaiores;
    QString txtmenores;
    QString txtgrau;
    QString txtprofissao;
    QString txtfirma;
    QString txtend;
    QString txtrg;
    QString txtcic;
    QString txttitulo;
    QString txtzona;
    QString txtsecao;
    QString txtconsagrado;
    QString txtondefoi;
    QString txtdatacons;
    QString txtqual;
    QString txtdia;
    QString txtmes;
    QString txtano;
    QString txtbatismo2;
    QString txtlocal1;
    QString txtlocal2;
    QString txtadmitido;
    QString txtem;
    QString txtjafoimembro;

    // Audit.
    QString txtusuario;
    QDateTime txtdatausuario;

    // Error labels of the date and the value.
    QString lblDataErro;
    QString lblValorErro;

    // First panel of the status bar.
    QString painelUsuario;
};
