#pragma once

#include "protocol/BrFormat.h"
#include "protocol/PipeText.h"
#include "protocol/clsDepartamento.h"

#include <QDate>
#include <QList>
#include <QString>

// The ledger entry, also used as a member file: 123 fields of its own and
// the department, 125 fields on the wire, in this order.
class clsAgenda : public PipeRecord<clsAgenda>, public PipeCollection<clsAgenda>
{
public:
    static constexpr const char* sourceName = "clsAgenda";
    static constexpr int ownFieldCount = 123;
    static constexpr int wireFieldCount = ownFieldCount + clsDepartamento::wireFieldCount;

    qint32 numeroFicha = 0;
    QString nome;
    QString endereco;
    QString bairro;
    QString cidade;
    QString cep;
    QString uf;
    QString telResidencial;
    QString telComercial;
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
    QString conta;
    QString descricao2;
    QString codgrupo;
    QString descricaogrupo;
    QString cod;
    QString saida;
    QString conferido;
    QString codconferido;
    QString codent;
    QString codenttxt;
    QString entidade;
    QString cnpj;
    QString cadusuario;
    QString altusuario;
    QString jan08;
    QString jan08vrent;
    QString jan08vrsaida;
    QString fev08;
    QString fev08vrent;
    QString fev08vrsaida;
    QString mar08;
    QString mar08vrent;
    QString mar08vrsaida;
    QString abr08;
    QString abr08vrent;
    QString abr08vrsaida;
    QString mai08;
    QString mai08vrent;
    QString mai08vrsaida;
    QString jun08;
    QString jun08vrent;
    QString jun08vrsaida;
    QString jul08;
    QString jul08vrent;
    QString jul08vrsaida;
    QString ago08;
    QString ago08vrent;
    QString ago08vrsaida;
    QString set08;
    QString set08vrent;
    QString set08vrsaida;
    QString out08;
    QString out08vrent;
    QString out08vrsaida;
    QString nov08;
    QString nov08vrent;
    QString nov08vrsaida;
    QString dez08;
    QString dez08vrent;
    QString dez08vrsaida;
    QString departamentobanco;
    QString coddepto;
    QString datahora;
    QString codhis;
    QString dataconf;
    QString coduser;
    QString datauser;
    QString Label10;
    QString Label11;
    QString Label12;
    QString pago;
    clsDepartamento departamento;

    QString toPipeString() const;
    void fromPipeString(QStringView text) { fromPipeString(text, nullptr); }
    // Reading a collection: a text equal to the previous record's at the
    // same position shares its string instead of allocating another.
    void fromPipeString(QStringView text, const clsAgenda* anterior);

    // Field access by wire position (0-based, 0..122), for code that stores
    // or compares whole records. Names are those of the wire table.
    static QString fieldName(int position);
    static int fieldPosition(QStringView name);        // -1 when unknown
    QString fieldText(int position) const;             // as written on the wire
    void setFieldText(int position, QStringView text); // as read from the wire; throws

    friend bool operator==(const clsAgenda& a, const clsAgenda& b);
};
