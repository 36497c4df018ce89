/*
 * Holds a congregation record: the congregation name, then fields that mirror the ledger entry
 * from nome to datausuario. Only numeroFicha, nome and departamento are written by toPipeString
 * and restored by fromPipeString. Every other field stays with the object that filled it. The
 * class derives from PipeRecord and PipeCollection, each parameterized by itself.
 */
#pragma once

#include "protocol/BrFormat.h"
#include "protocol/PipeText.h"
#include "protocol/clsDepartamento.h"

#include <QDate>
#include <QList>
#include <QString>

// A congregation record: number, congregation and the entry fields from
// "nome" to "datausuario". Only number, name and department travel.
class clsAgendaCongregacao : public PipeRecord<clsAgendaCongregacao>, public PipeCollection<clsAgendaCongregacao>
{
public:
    static constexpr const char* sourceName = "clsAgendaCongregacao";

    qint32 numeroFicha = 0;
    // Never written or read in the pipe form, so after fromPipeString it keeps whatever value it
    // held before.
    QString congregacao;
    QString nome;
    QString endereco;
    QString bairro;
    QString cidade;
    QString cep;
    QString uf;
    QString telResidencial;
    QString telComercial;
    // Starts at BrFormat's zero date rather than a default QDate, and does not travel in the pipe
    // form.
    QDate Data = BrFormat::zeroDate();
    double Valor = 0.0;
    QString ocorrencia;
    QString sistema;
    QString registro;
    QString Ficha;
    QString IGREJA;
    QString civil;
    QString n;
    QString fone;
    QString uf2;
    QString nascido;
    QString niver;
    QString nascidade;
    QString filiacao; // "filiação" on the wire table
    QString filiacaomae;
    QString conjugue;
    QString datacas;
    QString filhos;
    QString maiores;
    QString menores;
    QString grau;
    QString profissao;
    QString firma;
    QString endfirma;
    QString rg;
    QString cic;
    QString titulo;
    QString zona;
    QString secao;
    QString consagrado;
    QString ondefoi;
    QString datacons;
    QString qual;
    QString dia;
    QString mes;
    QString ano;
    QString batismo2;
    QString local1;
    QString local2;
    QString admitidopor;
    QString em;
    QString jafoimembro;
    QString obs;
    QString dataadmissao;
    QString validade;
    QString codcong;
    QString setor;
    QString setornome;
    QString cidadecong;
    QString ufcong;
    QString usuario;
    QString datausuario;
    // Travels as the trailing pieces of the pipe text, after the number and the name.
    clsDepartamento departamento;

    QString toPipeString() const;
    // Fields that do not travel are not touched.
    void fromPipeString(QStringView text);
};
