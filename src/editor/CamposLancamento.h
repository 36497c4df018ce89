#pragma once

#include <QDateTime>
#include <QString>

// What the entry editor holds in its fields, shown and carried alike, as
// plain values named after the window's controls. The binding fills it from
// the record, the capture copies it back; the window only mirrors the shown
// part into its widgets. Fields the window does not show (the member file,
// the account group code, the hidden date and value) live only here, so a
// loaded record goes back to the server with them unchanged.
struct CamposLancamento {
    // Header of the entry card.
    QString txtNFicha;
    QString txtregistro = QStringLiteral("LIVRO");
    QString txtDepartamento;
    QString txtdataadmissao;
    QString txtvalidade;
    QString txtnascido;

    // Account and congregation.
    QString txtconta;
    QString txtdescricao2;
    QString txttipo;
    QString Label13;
    QString Label14;
    QString txtIGREJA;
    QString txtcodcong;
    QString txtcidadecong;
    QString txtsetor;
    QString txtufcong;

    // History and values.
    QString txtNome;
    QString txtn;
    QString txtbairro;

    // Entry details carried along.
    QString txtData;
    QString TXTVALOR;
    QString TXTSISTEMA;
    QString txtficha;
    QString txtOcorrencia;

    // Audit.
    QString txtusuario;
    QDateTime txtdatausuario;

    // Number availability check.
    QString txtnficha2;

    // Error labels (cleared by every binding).
    QString lblDataErro;
    QString lblValorErro;
    QString lblNFichaErro;
    QString lblNFicha2Erro;

    // Member file fields.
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

    // First panel of the status bar.
    QString painelUsuario;

    // Empties the error labels, as LimpaLabelsDeErro does on the window.
    void limpaErros()
    {
        lblDataErro.clear();
        lblValorErro.clear();
        lblNFichaErro.clear();
        lblNFicha2Erro.clear();
    }
};
