#pragma once

#include <QDateTime>
#include <QString>

// What the renewal window holds for the left card and the member file behind
// it, as plain values named after the window's boxes. The binding fills it
// from the left card's record, the capture copies it back; the window shows
// the card boxes and carries the rest unseen, so a loaded member goes back
// to the server with its other fields unchanged.
struct CamposCarteira {
    // The left card.
    QString txtNFicha;
    QString txtvalidade;
    QString txtIGREJA;
    QString txtcidadecong;
    QString txtufcong;

    // The member file, carried unseen.
    QString txtDepartamento;
    QString txtNome;
    QString txtendereco;
    QString txtbairro;
    QString txtcidade;
    QString txtcep;
    QString txtuf;
    QString txtTelResDDD;
    QString txtTelRes;
    QString txtTelComDDD;
    QString txtTelCom;
    QString txtData;
    QString TXTVALOR;
    QString txtOcorrencia;
    QString TXTSISTEMA;
    QString txtficha;
    QString txtregistro = QStringLiteral("MEMBRO");
    QString txtcivil;
    QString txtn;
    QString txtfone;
    QString txtuf2;
    QString txtnascido;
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
    QString txtdataadmissao;
    QString txtcodcong;
    QString txtsetor;

    // Audit.
    QString txtusuario;
    QDateTime txtdatausuario;

    // Error labels.
    QString lblDataErro;
    QString lblValorErro;

    // First panel of the status bar.
    QString painelUsuario;

    void limpaErros()
    {
        lblDataErro.clear();
        lblValorErro.clear();
    }
};

// The right card: five boxes of its own, never captured.
struct CartaoDireito {
    QString txtNFicha2;
    QString txtIGREJA2;
    QString txtvalidade2;
    QString txtcidadecong2;
    QString txtufcong2;
};
