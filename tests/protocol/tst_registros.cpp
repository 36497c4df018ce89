/*
 * Checks the pipe-separated text of the record classes: clsDepartamento, clsUsuario, the 125-piece
 * clsAgenda, clsFiltroBusca and clsAgendaCongregacao. Writers put one piece per field, and readers
 * fill fields in wire order. A reader throws ErroAplicacao at the first missing or unreadable
 * piece, leaving the fields before it set. The WithCommand variants put a code in front, and their
 * readers return it; collections join records with "@@@". A table of all 120 clsAgenda text fields
 * drives a per-field test that each field lands at its own position, both when written and when
 * read.
 */
#include "protocol/ErroAplicacao.h"
#include "protocol/clsAgenda.h"
#include "protocol/clsAgendaCongregacao.h"
#include "protocol/clsFiltroBusca.h"
#include "protocol/clsUsuario.h"

#include <QLocale>
#include <QTest>

#include <iterator>

namespace
{

// Every non-ASCII character here exists in windows-1252, so the writer accepts it. Fields not set
// stay empty.
clsAgenda entradaExemplo(qint32 numero)
{
    clsAgenda a;
    a.numeroFicha = numero;
    a.nome = QStringLiteral("DÍZIMO DO MÊS – “irmão” €");
    a.Data = QDate(2021, 5, 17);
    a.Valor = 1234.5;
    a.IGREJA = QStringLiteral("CENTRAL");
    a.filiacao = QStringLiteral("José");
    a.conta = QStringLiteral("010101");
    a.pago = QStringLiteral("S");
    a.departamento.idDepartamento = 3;
    a.departamento.dsDepartamento = QStringLiteral("SETOR 3");
    return a;
}

// The text fields of the entry record with their 1-based position on the
// wire, as the protocol lists them.
struct CampoTexto {
    // 1-based, as the protocol lists fields, so the index in a split list is posicao - 1.
    int posicao;
    const char* nome;
    // A pointer to member, so one test body can read and write any of the fields through .*.
    QString clsAgenda::*membro;
};

// Covers positions 2 to 9 and 12 to 123. Position 1 is the number, 10 the date and 11 the amount,
// and 124–125 hold the department; these are checked separately.
const CampoTexto camposTexto[] = {
    {2, "nome", &clsAgenda::nome},
    {3, "endereco", &clsAgenda::endereco},
    {4, "bairro", &clsAgenda::bairro},
    {5, "cidade", &clsAgenda::cidade},
    {6, "cep", &clsAgenda::cep},
    {7, "uf", &clsAgenda::uf},
    {8, "telResidencial", &clsAgenda::telResidencial},
    {9, "telComercial", &clsAgenda::telComercial},
    {12, "ocorrencia", &clsAgenda::ocorrencia},
    {13, "sistema", &clsAgenda::sistema},
    {14, "registro", &clsAgenda::registro},
    {15, "Ficha", &clsAgenda::Ficha},
    {16, "IGREJA", &clsAgenda::IGREJA},
    {17, "civil", &clsAgenda::civil},
    {18, "n", &clsAgenda::n},
    {19, "fone", &clsAgenda::fone},
    {20, "uf2", &clsAgenda::uf2},
    {21, "nascido", &clsAgenda::nascido},
    {22, "niver", &clsAgenda::niver},
    {23, "nascidade", &clsAgenda::nascidade},
    {24, "filiacao", &clsAgenda::filiacao},
    {25, "filiacaomae", &clsAgenda::filiacaomae},
    {26, "conjugue", &clsAgenda::conjugue},
    {27, "datacas", &clsAgenda::datacas},
    {28, "filhos", &clsAgenda::filhos},
    {29, "maiores", &clsAgenda::maiores},
    {30, "menores", &clsAgenda::menores},
    {31, "grau", &clsAgenda::grau},
    {32, "profissao", &clsAgenda::profissao},
    {33, "firma", &clsAgenda::firma},
    {34, "endfirma", &clsAgenda::endfirma},
    {35, "rg", &clsAgenda::rg},
    {36, "cic", &clsAgenda::cic},
    {37, "titulo", &clsAgenda::titulo},
    {38, "zona", &clsAgenda::zona},
    {39, "secao", &clsAgenda::secao},
    {40, "consagrado", &clsAgenda::consagrado},
    {41, "ondefoi", &clsAgenda::ondefoi},
    {42, "datacons", &clsAgenda::datacons},
    {43, "qual", &clsAgenda::qual},
    {44, "dia", &clsAgenda::dia},
    {45, "mes", &clsAgenda::mes},
    {46, "ano", &clsAgenda::ano},
    {47, "batismo2", &clsAgenda::batismo2},
    {48, "local1", &clsAgenda::local1},
    {49, "local2", &clsAgenda::local2},
    {50, "admitidopor", &clsAgenda::admitidopor},
    {51, "em", &clsAgenda::em},
    {52, "jafoimembro", &clsAgenda::jafoimembro},
    {53, "obs", &clsAgenda::obs},
    {54, "dataadmissao", &clsAgenda::dataadmissao},
    {55, "validade", &clsAgenda::validade},
    {56, "codcong", &clsAgenda::codcong},
    {57, "setor", &clsAgenda::setor},
    {58, "setornome", &clsAgenda::setornome},
    {59, "cidadecong", &clsAgenda::cidadecong},
    {60, "ufcong", &clsAgenda::ufcong},
    {61, "usuario", &clsAgenda::usuario},
    {62, "datausuario", &clsAgenda::datausuario},
    {63, "conta", &clsAgenda::conta},
    {64, "descricao2", &clsAgenda::descricao2},
    {65, "codgrupo", &clsAgenda::codgrupo},
    {66, "descricaogrupo", &clsAgenda::descricaogrupo},
    {67, "cod", &clsAgenda::cod},
    {68, "saida", &clsAgenda::saida},
    {69, "conferido", &clsAgenda::conferido},
    {70, "codconferido", &clsAgenda::codconferido},
    {71, "codent", &clsAgenda::codent},
    {72, "codenttxt", &clsAgenda::codenttxt},
    {73, "entidade", &clsAgenda::entidade},
    {74, "cnpj", &clsAgenda::cnpj},
    {75, "cadusuario", &clsAgenda::cadusuario},
    {76, "altusuario", &clsAgenda::altusuario},
    {77, "jan08", &clsAgenda::jan08},
    {78, "jan08vrent", &clsAgenda::jan08vrent},
    {79, "jan08vrsaida", &clsAgenda::jan08vrsaida},
    {80, "fev08", &clsAgenda::fev08},
    {81, "fev08vrent", &clsAgenda::fev08vrent},
    {82, "fev08vrsaida", &clsAgenda::fev08vrsaida},
    {83, "mar08", &clsAgenda::mar08},
    {84, "mar08vrent", &clsAgenda::mar08vrent},
    {85, "mar08vrsaida", &clsAgenda::mar08vrsaida},
    {86, "abr08", &clsAgenda::abr08},
    {87, "abr08vrent", &clsAgenda::abr08vrent},
    {88, "abr08vrsaida", &clsAgenda::abr08vrsaida},
    {89, "mai08", &clsAgenda::mai08},
    {90, "mai08vrent", &clsAgenda::mai08vrent},
    {91, "mai08vrsaida", &clsAgenda::mai08vrsaida},
    {92, "jun08", &clsAgenda::jun08},
    {93, "jun08vrent", &clsAgenda::jun08vrent},
    {94, "jun08vrsaida", &clsAgenda::jun08vrsaida},
    {95, "jul08", &clsAgenda::jul08},
    {96, "jul08vrent", &clsAgenda::jul08vrent},
    {97, "jul08vrsaida", &clsAgenda::jul08vrsaida},
    {98, "ago08", &clsAgenda::ago08},
    {99, "ago08vrent", &clsAgenda::ago08vrent},
    {100, "ago08vrsaida", &clsAgenda::ago08vrsaida},
    {101, "set08", &clsAgenda::set08},
    {102, "set08vrent", &clsAgenda::set08vrent},
    {103, "set08vrsaida", &clsAgenda::set08vrsaida},
    {104, "out08", &clsAgenda::out08},
    {105, "out08vrent", &clsAgenda::out08vrent},
    {106, "out08vrsaida", &clsAgenda::out08vrsaida},
    {107, "nov08", &clsAgenda::nov08},
    {108, "nov08vrent", &clsAgenda::nov08vrent},
    {109, "nov08vrsaida", &clsAgenda::nov08vrsaida},
    {110, "dez08", &clsAgenda::dez08},
    {111, "dez08vrent", &clsAgenda::dez08vrent},
    {112, "dez08vrsaida", &clsAgenda::dez08vrsaida},
    {113, "departamentobanco", &clsAgenda::departamentobanco},
    {114, "coddepto", &clsAgenda::coddepto},
    {115, "datahora", &clsAgenda::datahora},
    {116, "codhis", &clsAgenda::codhis},
    {117, "dataconf", &clsAgenda::dataconf},
    {118, "coduser", &clsAgenda::coduser},
    {119, "datauser", &clsAgenda::datauser},
    {120, "Label10", &clsAgenda::Label10},
    {121, "Label11", &clsAgenda::Label11},
    {122, "Label12", &clsAgenda::Label12},
    {123, "pago", &clsAgenda::pago},

};

int separadores(const QString& s)
{
    // Counts separators only; the number of pieces is one more.
    return static_cast<int>(s.count(u'|'));
}

} // namespace

class TstRegistros : public QObject
{
    Q_OBJECT

private slots:
    // The C locale gives QLocale no Brazilian separators, so the Brazilian forms checked below
    // must come from the records themselves.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void departamento()
    {
        // A default department writes id 0 and an empty name: two pieces.
        QCOMPARE(clsDepartamento().toPipeString(), QStringLiteral("0|"));
        clsDepartamento d;
        d.fromPipeString(u"7|SETOR|X"); // extra pieces are ignored
        QCOMPARE(d.idDepartamento, 7);
        QCOMPARE(d.dsDepartamento, QStringLiteral("SETOR"));
    }

    void departamentoSemNomeFalhaDepoisDoNumero()
    {
        clsDepartamento d;
        // The id is read before the missing name throws, so it stays 7.
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, d.fromPipeString(u"7"));
        QCOMPARE(d.idDepartamento, 7);
    }

    void usuario()
    {
        // Empty user and password, id 0 and an empty department name: four pieces.
        QCOMPARE(clsUsuario().toPipeString(), QStringLiteral("||0|"));
        clsUsuario ana;
        ana.usuario = QStringLiteral("ana");
        ana.senha = QStringLiteral("s3gr3d0");
        QCOMPARE(ana.toPipeStringWithCommand(3), QStringLiteral("3|ana|s3gr3d0|0|"));

        clsUsuario lido;
        // Returns the code 4 and ignores the piece after the department name.
        QCOMPARE(lido.fromPipeStringWithCommand(u"4|ana|x|7|SETOR 3|EXTRA"), 4);
        QCOMPARE(lido.usuario, QStringLiteral("ana"));
        QCOMPARE(lido.senha, QStringLiteral("x"));
        QCOMPARE(lido.departamento.idDepartamento, 7);
        QCOMPARE(lido.departamento.dsDepartamento, QStringLiteral("SETOR 3"));
    }

    void usuarioSemDepartamentoFalhaDepoisDoNomeESenha()
    {
        clsUsuario u;
        // Name and password are kept; the throw comes only when the department is reached.
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, u.fromPipeString(u"ana|x"));
        QCOMPARE(u.usuario, QStringLiteral("ana"));
        QCOMPARE(u.senha, QStringLiteral("x"));
    }

    void agendaNova()
    {
        const QString texto = clsAgenda().toPipeString();
        QCOMPARE(separadores(texto), 124);
        const QStringList campos = texto.split(u'|');
        QCOMPARE(campos.size(), 125);
        // Defaults: number "0", the zero date at index 9, "0,00" at 10, department id "0" at 123
        // and an empty name at 124.
        QCOMPARE(campos[0], QStringLiteral("0"));
        QCOMPARE(campos[9], QStringLiteral("30/12/1899"));
        QCOMPARE(campos[10], QStringLiteral("0,00"));
        QCOMPARE(campos[123], QStringLiteral("0"));
        QCOMPARE(campos[124], QString());
        // Indexes here are 0-based, as clsAgenda::fieldName takes them. Every text field from 1 to
        // 122, apart from 9 and 10, must be empty.
        for (int i = 1; i < 123; ++i) {
            if (i != 9 && i != 10)
                QVERIFY2(campos[i].isEmpty(), qPrintable(clsAgenda::fieldName(i)));
        }
        clsAgenda lido;
        lido.fromPipeString(texto);
        // Reading its own default text gives back a record equal to a default one, zero date and
        // zero amount included.
        QCOMPARE(lido, clsAgenda());
    }

    // Each field written alone lands at its own position, and a piece at
    // that position alone is read into that field, and nowhere else.
    void cadaCampoEmSuaPosicao_data()
    {
        QTest::addColumn<int>("indice");
        // Guards the table against a lost or added entry: there are 120 text fields.
        QCOMPARE(int(std::size(camposTexto)), 120);
        // Row names such as "24 filiacao" give the wire position and the field.
        for (int i = 0; i < int(std::size(camposTexto)); ++i)
            QTest::addRow("%d %s", camposTexto[i].posicao, camposTexto[i].nome) << i;
    }

    void cadaCampoEmSuaPosicao()
    {
        QFETCH(int, indice);
        const CampoTexto& campo = camposTexto[indice];
        // The marker carries the field name, so it differs from every other field's marker and
        // from every default piece.
        const QString marca = QStringLiteral("valor-") + QString::fromLatin1(campo.nome);

        clsAgenda escrita;
        escrita.*campo.membro = marca;
        const QStringList pedacos = escrita.toPipeString().split(u'|');
        QCOMPARE(pedacos.size(), 125);
        // The marker must appear only at its own index, which also catches a field written twice.
        for (int i = 0; i < pedacos.size(); ++i) {
            if (i == campo.posicao - 1)
                QCOMPARE(pedacos[i], marca);
            else
                QVERIFY2(pedacos[i] != marca, qPrintable(QString::number(i + 1)));
        }

        // Starts from a default record's pieces so the number, date, amount and department stay
        // readable, then replaces one piece.
        QStringList lidos = clsAgenda().toPipeString().split(u'|');
        lidos[campo.posicao - 1] = marca;
        clsAgenda lida;
        lida.fromPipeString(lidos.join(u'|'));
        QCOMPARE(lida.*campo.membro, marca);
        // Members are compared by pointer, so every other text field must have stayed empty.
        for (const CampoTexto& outro : camposTexto) {
            if (outro.membro != campo.membro)
                QVERIFY2((lida.*outro.membro).isEmpty(), outro.nome);
        }
        // The non-text fields keep their defaults; BrFormat::zeroDate is the date a default record
        // holds.
        QCOMPARE(lida.numeroFicha, 0);
        QCOMPARE(lida.Data, BrFormat::zeroDate());
        QCOMPARE(lida.Valor, 0.0);
    }

    void camposNaoTextoEmSuasPosicoes()
    {
        clsAgenda escrita;
        escrita.numeroFicha = -42;
        escrita.Data = QDate(2021, 2, 28);
        // Three decimals on write: 1234567.891 goes out as 1.234.567,89 and reads back as
        // 1234567.89.
        escrita.Valor = 1234567.891;
        escrita.departamento.idDepartamento = 7;
        escrita.departamento.dsDepartamento = QStringLiteral("SETOR 7");
        const QStringList pedacos = escrita.toPipeString().split(u'|');
        QCOMPARE(pedacos.size(), 125);
        QCOMPARE(pedacos[0], QStringLiteral("-42"));
        // Index 9 holds the date and index 10 the amount, both written in Brazilian form.
        QCOMPARE(pedacos[9], QStringLiteral("28/02/2021"));
        QCOMPARE(pedacos[10], QStringLiteral("1.234.567,89"));
        QCOMPARE(pedacos[123], QStringLiteral("7"));
        QCOMPARE(pedacos[124], QStringLiteral("SETOR 7"));

        clsAgenda lida;
        lida.fromPipeString(pedacos.join(u'|'));
        QCOMPARE(lida.numeroFicha, -42);
        QCOMPARE(lida.Data, QDate(2021, 2, 28));
        QCOMPARE(lida.Valor, 1234567.89);
        QCOMPARE(lida.departamento.idDepartamento, 7);
        QCOMPARE(lida.departamento.dsDepartamento, QStringLiteral("SETOR 7"));
    }

    void agendaIdaEVolta()
    {
        const clsAgenda original = entradaExemplo(1234);
        // Command 6 comes before the record's own first piece, the number 1234.
        const QString texto = original.toPipeStringWithCommand(6);
        QVERIFY(texto.startsWith(QStringLiteral("6|1234|")));
        clsAgenda lido;
        QCOMPARE(lido.fromPipeStringWithCommand(texto), 6);
        QCOMPARE(lido, original);
        // fieldText, fieldName and fieldPosition use 0-based indexes. 10 is the amount, 23 is the
        // field at wire position 24 under its accented name, and "pago", at wire position 123, is
        // 122.
        QCOMPARE(lido.fieldText(10), QStringLiteral("1.234,50"));
        QCOMPARE(clsAgenda::fieldName(23), QStringLiteral("filiação"));
        QCOMPARE(clsAgenda::fieldPosition(u"pago"), 122);
    }

    // Amounts with more than two decimals are rounded on read, and blanks around the piece are
    // trimmed. For example, "1,2351" reads as 1.24 and "1.234,567" as 1234.57.
    void valorComTresDecimaisArredonda_data()
    {
        QTest::addColumn<QString>("pedaco");
        QTest::addColumn<double>("valor");
        QTest::newRow("três decimais") << QStringLiteral("1.234,567") << 1234.57;
        QTest::newRow("brancos antes") << QStringLiteral("  1,2351") << 1.24;
        QTest::newRow("brancos depois") << QStringLiteral("1,2351  ") << 1.24;
        QTest::newRow("brancos em volta, dois decimais") << QStringLiteral(" 12,30 ") << 12.3;
    }

    void valorComTresDecimaisArredonda()
    {
        QFETCH(QString, pedaco);
        QStringList campos = clsAgenda().toPipeString().split(u'|');
        // Replaces only the amount piece, at index 10, of a default record's text.
        campos[10] = pedaco;
        clsAgenda lido;
        lido.fromPipeString(campos.join(u'|'));
        // QTEST fetches the expected value from the "valor" column itself.
        QTEST(lido.Valor, "valor");
    }

    void leituraInvalidaGuardaOsCamposAnteriores_data()
    {
        QTest::addColumn<int>("posicao");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("origem");
        // Indexes are 0-based: 0 is the number, 9 the date, 10 the amount and 123 the department
        // id. The last one throws from clsDepartamento's reader.
        QTest::newRow("number") << 0 << "abc"
                                << "clsAgenda";
        QTest::newRow("date") << 9 << "32/13/2021"
                              << "clsAgenda";
        QTest::newRow("amount") << 10 << "dez reais"
                                << "clsAgenda";
        QTest::newRow("department number") << 123 << "x"
                                           << "clsDepartamento";
    }
    void leituraInvalidaGuardaOsCamposAnteriores()
    {
        QFETCH(int, posicao);
        QFETCH(QString, valor);
        QFETCH(QString, origem);
        QStringList campos = entradaExemplo(55).toPipeString().split(u'|');
        campos[posicao] = valor;
        clsAgenda lido;
        try {
            lido.fromPipeString(campos.join(u'|'));
            QFAIL("the reader accepted a bad field");
        } catch (const ErroAplicacao& erro) {
            // The message quotes the rejected text, and source names the reader that threw.
            QVERIFY(erro.description().contains(valor));
            QCOMPARE(erro.source(), origem);
        }
        // Fields before the bad piece were already read. The name sits at index 1 and the amount
        // at 10, so both survive a failure further on.
        if (posicao > 1)
            QCOMPARE(lido.nome, entradaExemplo(55).nome);
        if (posicao > 10)
            QCOMPARE(lido.Valor, 1234.5);
    }

    void exatamente123PedacosFalhaNoDepartamento()
    {
        QStringList campos = entradaExemplo(9).toPipeString().split(u'|');
        // Keeps indexes 0 to 122, so pago is read before the missing department throws.
        campos = campos.mid(0, 123);
        clsAgenda lido;
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, lido.fromPipeString(campos.join(u'|')));
        QCOMPARE(lido.pago, QStringLiteral("S"));
    }

    void faltandoCampoEhErroDeSubscrito()
    {
        clsAgenda lido;
        try {
            // Three pieces: number, nome and endereco. The fourth field, bairro, is missing and is
            // named in the message.
            lido.fromPipeString(u"1|nome|end");
            QFAIL("accepted a short record");
        } catch (const ErroAplicacao& erro) {
            QVERIFY(erro.description().contains(QStringLiteral("bairro")));
        }
        // The number and address were set before the missing field was reached.
        QCOMPARE(lido.numeroFicha, 1);
        QCOMPARE(lido.endereco, QStringLiteral("end"));
    }

    void escritorRecusaOQueDeslocariaOsCampos_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        // A "|" would shift every later field and "@@@" would split the collection. The message
        // names the field and the offending text or code point.
        QTest::newRow("pipe") << "a|b"
                              << "\"|\"";
        QTest::newRow("record separator") << "x@@@y"
                                          << "@@@";
        // U+4E2D is outside windows-1252, so it cannot be written as a byte of that encoding.
        QTest::newRow("outside windows-1252") << QString::fromUtf8("ok 中") << "U+4E2D";
    }
    void escritorRecusaOQueDeslocariaOsCampos()
    {
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        clsAgenda a = entradaExemplo(1);
        a.ocorrencia = valor;
        try {
            (void)a.toPipeString();
            QFAIL("the writer sent a field that cannot travel");
        } catch (const ErroAplicacao& erro) {
            QVERIFY2(erro.description().contains(QStringLiteral("ocorrencia")), qPrintable(erro.description()));
            QVERIFY2(erro.description().contains(mensagem), qPrintable(erro.description()));
        }
        clsDepartamento d;
        // The department name refuses even a single "@", not just "@@@".
        d.dsDepartamento = QStringLiteral("SUL@");
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, (void)d.toPipeString());
    }

    void colecoes()
    {
        // No records give empty text, and empty text gives no records.
        QCOMPARE(clsAgenda::collectionToPipeString({}), QString());
        QVERIFY(clsAgenda::collectionFromPipeString(u"").isEmpty());

        const QList<clsAgenda> tres = {entradaExemplo(1), entradaExemplo(2), entradaExemplo(3)};
        const QString texto = clsAgenda::collectionToPipeStringWithCommand(tres, 13);
        // Three records are joined by two separators.
        QCOMPARE(texto.count(QStringLiteral("@@@")), 2);
        const QList<clsAgenda> lidos = clsAgenda::collectionFromPipeStringWithCommand(texto);
        QCOMPARE(lidos.size(), 3);
        QCOMPARE(lidos[2].numeroFicha, 3);
        QCOMPARE(lidos, tres);

        // One record with no separator is a collection of one.
        QCOMPARE(clsAgenda::collectionFromPipeString(entradaExemplo(8).toPipeString()).size(), 1);
        // A trailing "@@@" leaves an empty last record, which cannot be read.
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, clsAgenda::collectionFromPipeString(entradaExemplo(8).toPipeString() +
                                                                                    QStringLiteral("@@@")));
    }

    void filtro()
    {
        clsFiltroBusca f;
        f.numeroFicha = 1234;
        // The pieces are the number, an empty second piece, both dates (the zero date by default),
        // then the department id and name: six in all.
        QCOMPARE(f.toPipeString(), QStringLiteral("1234||30/12/1899|30/12/1899|0|"));

        clsFiltroBusca maio;
        maio.dataInicial = QDate(2021, 5, 1);
        maio.dataFinal = QDate(2021, 5, 31);
        maio.departamento.idDepartamento = 3;
        const QString texto = maio.toPipeStringWithCommand(12);
        QCOMPARE(texto, QStringLiteral("12|0||01/05/2021|31/05/2021|3|"));
        // Text written by clsFiltroBusca is read by clsFiltroBuscacong, so both share this layout
        // for the fields checked.
        clsFiltroBuscacong lido;
        QCOMPARE(lido.fromPipeStringWithCommand(texto), 12);
        QCOMPARE(lido.dataFinal, QDate(2021, 5, 31));
        QCOMPARE(lido.departamento.idDepartamento, 3);
    }

    void congregacao()
    {
        clsAgendaCongregacao c;
        c.numeroFicha = 7;
        c.nome = QStringLiteral("CENTRAL");
        c.departamento.idDepartamento = 2;
        c.departamento.dsDepartamento = QStringLiteral("SUL");
        // Only the number, name and department are written: four pieces.
        QCOMPARE(c.toPipeString(), QStringLiteral("7|CENTRAL|2|SUL"));
        clsAgendaCongregacao lido;
        lido.fromPipeString(c.toPipeString());
        QCOMPARE(lido.nome, QStringLiteral("CENTRAL"));
        QCOMPARE(lido.departamento.dsDepartamento, QStringLiteral("SUL"));
        // Members that are not written stay empty after reading.
        QVERIFY(lido.congregacao.isEmpty() && lido.endereco.isEmpty());
        QCOMPARE(clsAgendaCongregacao::collectionFromPipeString(u"7|A|2|SUL@@@8|B|2|SUL").size(), 2);
    }

    void codigoIlegivelFalhaDepoisDeLerORegistro()
    {
        // The record is filled first; only then does the code fail.
        clsDepartamento d;
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, d.fromPipeStringWithCommand(u"x|5|SETOR NORTE"));
        QCOMPARE(d.idDepartamento, 5);
        QCOMPARE(d.dsDepartamento, QStringLiteral("SETOR NORTE"));
        // Without a "|" the whole text is the record, and a department
        // cannot be read from one field.
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, d.fromPipeStringWithCommand(u"7"));
    }
};

// Runs without a GUI, since only text and values are checked.
QTEST_GUILESS_MAIN(TstRegistros)
#include "tst_registros.moc"
