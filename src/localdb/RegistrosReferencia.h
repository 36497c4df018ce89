#pragma once

#include <QString>

// Rows of the reference tables, as the choosers copy them into the windows.

// One account of the chart of accounts (`planocontas`).
struct ContaPlano {
    QString codtexto;       // CODTEXTO, e.g. "021221"
    QString descricao;      // Descricao
    QString tipo;           // "Entrada", "Saida" or any other text
    QString codgrupotexto;  // group code as text
    QString descricaogrupo; // group description ("FAMILIA")
    QString codgrupo;       // group code the group report uses as a number
    QString tipoid;         // TIPOID

    friend bool operator==(const ContaPlano&, const ContaPlano&) = default;
};

// One congregation (`congregacao`).
struct Congregacao {
    QString congregacao; // name
    QString cod;         // code the editor shows and stores
    QString cod2;        // code the report filters use
    QString setor;       // sector code
    QString setornome;   // sector name
    QString uf;          // state

    friend bool operator==(const Congregacao&, const Congregacao&) = default;
};

// One worker (`obreiros`).
struct Obreiro {
    QString nome;
    QString ficha; // record number

    friend bool operator==(const Obreiro&, const Obreiro&) = default;
};
