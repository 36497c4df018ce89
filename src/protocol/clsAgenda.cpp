/*
 * Maps each wire position of a record to a name and to a member. Three positions hold a number, a
 * date and an amount, and all the others hold a QString reached through a pointer-to-member table.
 * fieldText and setFieldText give access to one position at a time. toPipeString and
 * fromPipeString walk every own position in order, then carry departamento as the trailing fields.
 * names, textMembers and the position constants are indexed alike, so all three must change
 * together.
 */
#include "protocol/clsAgenda.h"

#include <array>

namespace
{

// Index is wire position. The names serve both as field names in error messages and as the keys
// fieldPosition matches. Matching is exact and case-sensitive, so "Data" and "data" differ, and
// "filiação" must be given with its accents although its member is filiacao.
constexpr std::array<const char*, clsAgenda::ownFieldCount> names = {"numeroFicha",
                                                                     "nome",
                                                                     "endereco",
                                                                     "bairro",
                                                                     "cidade",
                                                                     "cep",
                                                                     "uf",
                                                                     "telResidencial",
                                                                     "telComercial",
                                                                     "Data",
                                                                     "Valor",
                                                                     "ocorrencia",
                                                                     "sistema",
                                                                     "registro",
                                                                     "Ficha",
                                                                     "IGREJA",
                                                                     "civil",
                                                                     "n",
                                                                     "fone",
                                                                     "uf2",
                                                                     "nascido",
                                                                     "niver",
                                                                     "nascidade",
                                                                     "filiação",
                                                                     "filiacaomae",
                                                                     "conjugue",
                                                                     "datacas",
                                                                     "filhos",
                                                                     "maiores",
                                                                     "menores",
                                                                     "grau",
                                                                     "profissao",
                                                                     "firma",
                                                                     "endfirma",
                                                                     "rg",
                                                                     "cic",
                                                                     "titulo",
                                                                     "zona",
                                                                     "secao",
                                                                     "consagrado",
                                                                     "ondefoi",
                                                                     "datacons",
                                                                     "qual",
                                                                     "dia",
                                                                     "mes",
                                                                     "ano",
                                                                     "batismo2",
                                                                     "local1",
                                                                     "local2",
                                                                     "admitidopor",
                                                                     "em",
                                                                     "jafoimembro",
                                                                     "obs",
                                                                     "dataadmissao",
                                                                     "validade",
                                                                     "codcong",
                                                                     "setor",
                                                                     "setornome",
                                                                     "cidadecong",
                                                                     "ufcong",
                                                                     "usuario",
                                                                     "datausuario",
                                                                     "conta",
                                                                     "descricao2",
                                                                     "codgrupo",
                                                                     "descricaogrupo",
                                                                     "cod",
                                                                     "saida",
                                                                     "conferido",
                                                                     "codconferido",
                                                                     "codent",
                                                                     "codenttxt",
                                                                     "entidade",
                                                                     "cnpj",
                                                                     "cadusuario",
                                                                     "altusuario",
                                                                     "jan08",
                                                                     "jan08vrent",
                                                                     "jan08vrsaida",
                                                                     "fev08",
                                                                     "fev08vrent",
                                                                     "fev08vrsaida",
                                                                     "mar08",
                                                                     "mar08vrent",
                                                                     "mar08vrsaida",
                                                                     "abr08",
                                                                     "abr08vrent",
                                                                     "abr08vrsaida",
                                                                     "mai08",
                                                                     "mai08vrent",
                                                                     "mai08vrsaida",
                                                                     "jun08",
                                                                     "jun08vrent",
                                                                     "jun08vrsaida",
                                                                     "jul08",
                                                                     "jul08vrent",
                                                                     "jul08vrsaida",
                                                                     "ago08",
                                                                     "ago08vrent",
                                                                     "ago08vrsaida",
                                                                     "set08",
                                                                     "set08vrent",
                                                                     "set08vrsaida",
                                                                     "out08",
                                                                     "out08vrent",
                                                                     "out08vrsaida",
                                                                     "nov08",
                                                                     "nov08vrent",
                                                                     "nov08vrsaida",
                                                                     "dez08",
                                                                     "dez08vrent",
                                                                     "dez08vrsaida",
                                                                     "departamentobanco",
                                                                     "coddepto",
                                                                     "datahora",
                                                                     "codhis",
                                                                     "dataconf",
                                                                     "coduser",
                                                                     "datauser",
                                                                     "Label10",
                                                                     "Label11",
                                                                     "Label12",
                                                                     "pago"};

// nullptr marks the three typed fields (number, date, amount).
const std::array<QString clsAgenda::*, clsAgenda::ownFieldCount> textMembers = {nullptr,
                                                                                &clsAgenda::nome,
                                                                                &clsAgenda::endereco,
                                                                                &clsAgenda::bairro,
                                                                                &clsAgenda::cidade,
                                                                                &clsAgenda::cep,
                                                                                &clsAgenda::uf,
                                                                                &clsAgenda::telResidencial,
                                                                                &clsAgenda::telComercial,
                                                                                nullptr,
                                                                                nullptr,
                                                                                &clsAgenda::ocorrencia,
                                                                                &clsAgenda::sistema,
                                                                                &clsAgenda::registro,
                                                                                &clsAgenda::Ficha,
                                                                                &clsAgenda::IGREJA,
                                                                                &clsAgenda::civil,
                                                                                &clsAgenda::n,
                                                                                &clsAgenda::fone,
                                                                                &clsAgenda::uf2,
                                                                                &clsAgenda::nascido,
                                                                                &clsAgenda::niver,
                                                                                &clsAgenda::nascidade,
                                                                                &clsAgenda::filiacao,
                                                                                &clsAgenda::filiacaomae,
                                                                                &clsAgenda::conjugue,
                                                                                &clsAgenda::datacas,
                                                                                &clsAgenda::filhos,
                                                                                &clsAgenda::maiores,
                                                                                &clsAgenda::menores,
                                                                                &clsAgenda::grau,
                                                                                &clsAgenda::profissao,
                                                                                &clsAgenda::firma,
                                                                                &clsAgenda::endfirma,
                                                                                &clsAgenda::rg,
                                                                                &clsAgenda::cic,
                                                                                &clsAgenda::titulo,
                                                                                &clsAgenda::zona,
                                                                                &clsAgenda::secao,
                                                                                &clsAgenda::consagrado,
                                                                                &clsAgenda::ondefoi,
                                                                                &clsAgenda::datacons,
                                                                                &clsAgenda::qual,
                                                                                &clsAgenda::dia,
                                                                                &clsAgenda::mes,
                                                                                &clsAgenda::ano,
                                                                                &clsAgenda::batismo2,
                                                                                &clsAgenda::local1,
                                                                                &clsAgenda::local2,
                                                                                &clsAgenda::admitidopor,
                                                                                &clsAgenda::em,
                                                                                &clsAgenda::jafoimembro,
                                                                                &clsAgenda::obs,
                                                                                &clsAgenda::dataadmissao,
                                                                                &clsAgenda::validade,
                                                                                &clsAgenda::codcong,
                                                                                &clsAgenda::setor,
                                                                                &clsAgenda::setornome,
                                                                                &clsAgenda::cidadecong,
                                                                                &clsAgenda::ufcong,
                                                                                &clsAgenda::usuario,
                                                                                &clsAgenda::datausuario,
                                                                                &clsAgenda::conta,
                                                                                &clsAgenda::descricao2,
                                                                                &clsAgenda::codgrupo,
                                                                                &clsAgenda::descricaogrupo,
                                                                                &clsAgenda::cod,
                                                                                &clsAgenda::saida,
                                                                                &clsAgenda::conferido,
                                                                                &clsAgenda::codconferido,
                                                                                &clsAgenda::codent,
                                                                                &clsAgenda::codenttxt,
                                                                                &clsAgenda::entidade,
                                                                                &clsAgenda::cnpj,
                                                                                &clsAgenda::cadusuario,
                                                                                &clsAgenda::altusuario,
                                                                                &clsAgenda::jan08,
                                                                                &clsAgenda::jan08vrent,
                                                                                &clsAgenda::jan08vrsaida,
                                                                                &clsAgenda::fev08,
                                                                                &clsAgenda::fev08vrent,
                                                                                &clsAgenda::fev08vrsaida,
                                                                                &clsAgenda::mar08,
                                                                                &clsAgenda::mar08vrent,
                                                                                &clsAgenda::mar08vrsaida,
                                                                                &clsAgenda::abr08,
                                                                                &clsAgenda::abr08vrent,
                                                                                &clsAgenda::abr08vrsaida,
                                                                                &clsAgenda::mai08,
                                                                                &clsAgenda::mai08vrent,
                                                                                &clsAgenda::mai08vrsaida,
                                                                                &clsAgenda::jun08,
                                                                                &clsAgenda::jun08vrent,
                                                                                &clsAgenda::jun08vrsaida,
                                                                                &clsAgenda::jul08,
                                                                                &clsAgenda::jul08vrent,
                                                                                &clsAgenda::jul08vrsaida,
                                                                                &clsAgenda::ago08,
                                                                                &clsAgenda::ago08vrent,
                                                                                &clsAgenda::ago08vrsaida,
                                                                                &clsAgenda::set08,
                                                                                &clsAgenda::set08vrent,
                                                                                &clsAgenda::set08vrsaida,
                                                                                &clsAgenda::out08,
                                                                                &clsAgenda::out08vrent,
                                                                                &clsAgenda::out08vrsaida,
                                                                                &clsAgenda::nov08,
                                                                                &clsAgenda::nov08vrent,
                                                                                &clsAgenda::nov08vrsaida,
                                                                                &clsAgenda::dez08,
                                                                                &clsAgenda::dez08vrent,
                                                                                &clsAgenda::dez08vrsaida,
                                                                                &clsAgenda::departamentobanco,
                                                                                &clsAgenda::coddepto,
                                                                                &clsAgenda::datahora,
                                                                                &clsAgenda::codhis,
                                                                                &clsAgenda::dataconf,
                                                                                &clsAgenda::coduser,
                                                                                &clsAgenda::datauser,
                                                                                &clsAgenda::Label10,
                                                                                &clsAgenda::Label11,
                                                                                &clsAgenda::Label12,
                                                                                &clsAgenda::pago};

// The three typed positions. Each must match a nullptr entry in textMembers and the names
// "numeroFicha", "Data" and "Valor". Every switch below handles them before the table is used.
constexpr int posNumeroFicha = 0;
constexpr int posData = 9;
constexpr int posValor = 10;

} // namespace

// Covers own positions only, since departamento's fields have no names here. A position outside
// the array makes names.at throw std::out_of_range.
QString clsAgenda::fieldName(int position)
{
    return QString::fromUtf8(names.at(static_cast<size_t>(position)));
}

// A linear search that builds a QString from each name as it goes. It returns -1 for an unknown
// name and for any departamento field.
int clsAgenda::fieldPosition(QStringView name)
{
    for (int i = 0; i < ownFieldCount; ++i) {
        if (name == QString::fromUtf8(names[static_cast<size_t>(i)]))
            return i;
    }
    return -1;
}

// Typed fields are formatted with the same BrFormat calls toPipeString uses. So for every own
// position this text equals the piece that position takes in the record's pipe text.
QString clsAgenda::fieldText(int position) const
{
    switch (position) {
    case posNumeroFicha:
        return QString::number(numeroFicha);
    case posData:
        return BrFormat::formatDate(Data);
    case posValor:
        return BrFormat::formatAmount(Valor);
    default:
        // A bad position throws from at. A nullptr entry is never reached, because its three
        // positions are handled above.
        return this->*textMembers.at(static_cast<size_t>(position));
    }
}

// Typed positions are parsed through a PipeReader, so only the text before any '|' is read. A
// parse failure throws tipoIncompativel naming the field, and the member stays as it was because
// it is assigned only after parsing. Text positions are stored as given, with no check; the check
// comes when toPipeString sends them through addText.
void clsAgenda::setFieldText(int position, QStringView text)
{
    PipeReader reader(text, sourceName);
    // A bad position throws std::out_of_range here, before any member changes.
    const char* name = names.at(static_cast<size_t>(position));
    switch (position) {
    case posNumeroFicha:
        // An empty text still yields one empty piece. Whether that parses is up to BrFormat.
        numeroFicha = reader.nextInt(name);
        break;
    case posData:
        Data = reader.nextDate(name);
        break;
    case posValor:
        Valor = reader.nextAmount(name);
        break;
    default:
        // The whole text is kept, '|' included, unlike the typed cases.
        this->*textMembers[static_cast<size_t>(position)] = text.toString();
    }
}

QString clsAgenda::toPipeString() const
{
    // Starts with room for 640 characters, and the writer grows past that as needed.
    PipeWriter writer(sourceName, 640);
    // Own fields go out in position order, each one after a '|' but the first. The reading side
    // finds fields only by counting pipes, so this order is the wire order.
    for (int i = 0; i < ownFieldCount; ++i) {
        const auto index = static_cast<size_t>(i);
        switch (i) {
        case posNumeroFicha:
            writer.addInt(numeroFicha);
            break;
        case posData:
            writer.addDate(Data);
            break;
        case posValor:
            writer.addAmount(Valor);
            break;
        default:
            // addText throws naming the field when the text holds '|', "@@@" or a character
            // without a Windows-1252 byte. The record is then not produced at all. addLastText is
            // not needed here because the last field is departamento's.
            writer.addText(this->*textMembers[index], names[index]);
        }
    }
    // departamento's own pipe text follows as the trailing fields, joined by one '|'. The wire
    // count is then the own fields plus the department's.
    writer.addNested(departamento.toPipeString());
    return writer.take();
}

// anterior is the record read just before this one in a collection, or nullptr. Fields are read in
// the order toPipeString writes them. If pieces run out, next throws subscrito naming the first
// missing field, and the members read before it keep their new values. A type error throws
// tipoIncompativel the same way.
void clsAgenda::fromPipeString(QStringView text, const clsAgenda* anterior)
{
    PipeReader reader(text, sourceName);
    for (int i = 0; i < ownFieldCount; ++i) {
        const auto index = static_cast<size_t>(i);
        switch (i) {
        case posNumeroFicha:
            // Parse failures name the field by its wire name, so an error message points to the
            // exact position.
            numeroFicha = reader.nextInt(names[index]);
            break;
        case posData:
            Data = reader.nextDate(names[index]);
            break;
        case posValor:
            Valor = reader.nextAmount(names[index]);
            break;
        default: {
            QString clsAgenda::*member = textMembers[index];
            const QStringView piece = reader.next(names[index]);
            // The view is compared with the QString without allocating. When the previous record
            // holds the same text, the assignment shares its buffer. Many records with the same
            // city then hold one copy between them.
            if (anterior && anterior->*member == piece)
                this->*member = anterior->*member;
            else
                this->*member = PipeReader::toText(piece);
        }
        }
    }
    // Everything after the own fields, pipes included, is handed to departamento. If the own
    // fields used up the text, rest() is empty and departamento is read from an empty text.
    departamento.fromPipeString(reader.rest());
}

// Compares the typed fields first, then departamento, then every text member. Valor is compared
// exactly as a double. Only operator== of the department type is needed, so the test is written
// with !.
bool operator==(const clsAgenda& a, const clsAgenda& b)
{
    if (a.numeroFicha != b.numeroFicha || a.Data != b.Data || a.Valor != b.Valor || !(a.departamento == b.departamento))
        return false;
    // The nullptr entries are skipped, because the typed fields were compared above.
    for (const auto member : textMembers) {
        if (member && a.*member != b.*member)
            return false;
    }
    return true;
}
