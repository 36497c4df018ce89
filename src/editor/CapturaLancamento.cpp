/*
 * Turns the entry editor's field values into a clsAgenda record and refuses input that should not
 * be sent. Each check shows a box for the first failing field and returns that control's name,
 * with an empty string meaning everything passed. VerificaEntrada, VerificaLancamento and
 * MesmoLancamento only read the fields; VerificaObrigatorios refills the empty date it reports,
 * and AplicaPadroes fills blanks. Captura copies the fields according to the variant. A new entry
 * also gets formatted amounts and month, the context's user and entity, and a fixed set of fields
 * set to "0".
 */
#include "editor/CapturaLancamento.h"

#include "editor/ConsultasLancamento.h"
#include "editor/FichaMembro.h"
#include "editor/VinculoRegistro.h"
#include "protocol/BrFormat.h"
#include "search/FiltroLocalizar.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/modUtil.h"

#include <algorithm>
#include <cmath>

namespace
{

// "." is the default for an empty congregation city, and VerificaLancamento counts it as empty.
// "0" fills the unused fields of a new record, and "0,00" is the zeroed amount.
const QString ponto = QStringLiteral(".");
const QString zeroTexto = QStringLiteral("0");
const QString zeroValor = QStringLiteral("0,00");

// Only an exactly empty field gets the default; a field of spaces keeps them.
void padrao(QString& campo, const QString& valor)
{
    if (campo.isEmpty())
        campo = valor;
}

} // namespace

QString CapturaLancamento::VerificaObrigatorios(CamposLancamento& c, const clsAgenda& registro, const QDate& hoje)
{
    // Each row pairs a window field with its message, the value the record stores for it and the
    // date rule that refills it.
    struct Obrigatorio {
        QString* campo;
        const char* nome;
        QString mensagem;
        const QString* armazenado;
        VinculoRegistro::Padrao padrao;
    };
    const Obrigatorio obrigatorios[] = {
        {&c.txtnascido, "txtnascido",
         QStringLiteral(" O Campo MES DE REFERENCIA NÃO pode estar em BRANCO. Você deve PREENCHER! "),
         &registro.nascido, VinculoRegistro::Padrao::Mes},
        {&c.txtdataadmissao, "txtdataadmissao",
         QStringLiteral(" O Campo DATA DE LANÇAMENTO NÃO pode estar em BRANCO. Você deve PREENCHER! "),
         &registro.dataadmissao, VinculoRegistro::Padrao::Dia},
        {&c.txtvalidade, "txtvalidade",
         QStringLiteral(" O Campo DATA DE CONFERENCIA NÃO pode estar em BRANCO. Você deve PREENCHER! "),
         &registro.validade, VinculoRegistro::Padrao::Dia},
    };
    // Stops at the first empty field in row order. With the month and the posting date both empty,
    // only txtnascido is reported and refilled; the next call reports the posting date.
    for (const Obrigatorio& o : obrigatorios) {
        if (!o.campo->isEmpty())
            continue;
        Caixa::mostra(QString(), o.mensagem);
        *o.campo = VinculoRegistro::RegraDeData(registro, *o.armazenado, o.padrao, hoje);
        // The field has already been refilled from the date rule, applied to the record's stored
        // value and today.
        return QString::fromLatin1(o.nome);
    }
    return QString();
}

void CapturaLancamento::AplicaPadroes(CamposLancamento& c, Variante variante, qint32 idDepartamento)
{
    // An update keeps every field as loaded, blanks included.
    if (variante == Variante::Alteracao)
        return;
    // The member-file defaults come first, then the congregation's: an empty city becomes ".", the
    // code "0" and the state "SP".
    FichaMembro::AplicaPadroes(c);
    padrao(c.txtcidadecong, ponto);
    padrao(c.txtcodcong, zeroTexto);
    padrao(c.txtufcong, QStringLiteral("SP"));
    // A new entry gets the date mask as its consecration date when that field is empty. ComNumero
    // instead overwrites the sector with the department id, whatever the sector held.
    if (variante == Variante::NovoLancamento)
        padrao(c.txtdatacons, QStringLiteral("__/__/____"));
    else
        c.txtsetor = QString::number(idDepartamento);
}

bool CapturaLancamento::ValidaCampos(CamposLancamento& c)
{
    // Delegates wholly to the member-file check of the hidden date and value.
    return FichaMembro::ValidaDataEValor(c);
}

QString CapturaLancamento::VerificaEntrada(const CamposLancamento& c)
{
    using FichaMembro::Digitado;
    // Row order matters below: rows 7 and 8 are the two amount boxes, and rows 1 and 2 are the
    // posting and conference dates.
    const Digitado digitados[] = {
        {&c.txtnascido, "txtnascido", QStringLiteral("Mes Referente")},
        {&c.txtdataadmissao, "txtdataadmissao", QStringLiteral("Data de Lanc.")},
        {&c.txtvalidade, "txtvalidade", QStringLiteral("Data Conf.")},
        {&c.txtconta, "txtconta", QStringLiteral("Conta")},
        {&c.txtdescricao2, "txtdescricao2", QStringLiteral("Descrição da conta")},
        {&c.txtIGREJA, "txtIGREJA", QStringLiteral("Igreja")},
        {&c.txtNome, "txtNome", QStringLiteral("Historico")},
        {&c.txtn, "txtn", QStringLiteral("VR. - Entrada")},
        {&c.txtbairro, "txtbairro", QStringLiteral("VR - Saida")},
    };
    // The text check covers all nine boxes before any amount or date is parsed, so a "|" typed in
    // an amount box is refused as text that cannot travel.
    const QString recusado = FichaMembro::RecusaTextoQueNaoViaja(digitados, QStringLiteral("frmPrincipal"));
    if (!recusado.isEmpty())
        return recusado;
    // The entry amount is checked before the exit amount. An empty box is skipped here;
    // VerificaLancamento decides whether an amount is required.
    for (const Digitado& d : {digitados[7], digitados[8]}) {
        if (d.valor->isEmpty())
            continue;
        // A text that parseTypedAmount cannot read is refused with an example of the expected
        // form, and its box gets the focus.
        const std::optional<double> valor = BrFormat::parseTypedAmount(*d.valor);
        if (!valor) {
            Caixa::mostra(
                QStringLiteral("Valor inválido"),
                QStringLiteral("O campo \"%1\" deve conter um valor em reais, por exemplo 1.234,50.").arg(d.rotulo),
                Caixa::Icone::Exclamacao);
            return QString::fromLatin1(d.nome);
        }
        // The bound applies to the absolute value, so a negative amount below
        // -9.999.999.999.999,99 is refused too.
        if (std::abs(*valor) > maiorValor) {
            Caixa::mostra(QStringLiteral("Valor inválido"),
                          QStringLiteral("O campo \"%1\" passa do maior valor aceito, %2.")
                              .arg(d.rotulo, BrFormat::formatAmount(maiorValor)),
                          Caixa::Icone::Exclamacao);
            return QString::fromLatin1(d.nome);
        }
    }
    // The server keeps no posting or conference date that names no day.
    const QString semData = FichaMembro::RecusaDataInexistente(std::span(digitados).subspan(1, 2));
    // Only rows 1 and 2 (Data de Lanc., Data Conf.) went to that check; the reference month is
    // checked separately next.
    if (!semData.isEmpty())
        return semData;
    // The reference month goes to the server as text and into the local
    // books as a date: a month that does not exist would be kept as typed.
    if (!c.txtnascido.trimmed().isEmpty() && !BrFormat::parseDate(c.txtnascido)) {
        Caixa::mostra(QStringLiteral("Mês inválido"),
                      QStringLiteral("O campo \"Mes Referente\" deve conter um mês, por exemplo 05/2021."),
                      Caixa::Icone::Exclamacao);
        return QStringLiteral("txtnascido");
    }
    return QString();
}

QString CapturaLancamento::VerificaLancamento(const CamposLancamento& c)
{
    struct Data {
        const QString* valor;
        const char* nome;
        QString rotulo;
    };
    // The two dates are checked in this order, so a bad posting date is reported even when the
    // conference date is also bad.
    for (const Data& d : {Data{&c.txtdataadmissao, "txtdataadmissao", QStringLiteral("Data de Lanc.")},
                          Data{&c.txtvalidade, "txtvalidade", QStringLiteral("Data Conf.")}}) {
        // A box left as its mask ("__/__/____") holds no date to check;
        // anything else typed must be a date, or the entry could not be
        // kept in the local copy the books are printed from.
        const bool digitada = !std::all_of(d.valor->begin(), d.valor->end(),
                                           [](QChar ch) { return ch == u'_' || ch == u'/' || ch.isSpace(); });
        // A text made only of underscores, slashes and spaces counts as not typed, so both the
        // mask and an empty box pass. all_of is true on an empty range. A typed date must satisfy
        // both ValidaData and parseDate.
        if (digitada && !(ValidaData(*d.valor) && BrFormat::parseDate(*d.valor))) {
            Caixa::mostra(
                QStringLiteral("Valor de data inválido"),
                QStringLiteral("O campo \"%1\" não é uma data válida (dd/mm/aaaa): \"%2\".").arg(d.rotulo, *d.valor),
                Caixa::Icone::Exclamacao);
            return QString::fromLatin1(d.nome);
        }
    }

    // "." counts as empty because AplicaPadroes writes it into an empty congregation; a field of
    // spaces is empty too.
    const auto vazio = [](const QString& texto) { return texto.trimmed().isEmpty() || texto.trimmed() == ponto; };
    // Shows the standard blank-field box with the given label and yields the control name that
    // should get the focus.
    const auto exige = [](const char* campo, const char* nome) {
        Caixa::mostra(QString(), QStringLiteral(" O Campo %1 NÃO pode estar em BRANCO. Você deve PREENCHER! ")
                                     .arg(QString::fromUtf8(campo)));
        return QString::fromLatin1(nome);
    };
    if (vazio(c.txtconta))
        return exige("CONTA", "txtconta");
    if (vazio(c.txtIGREJA))
        return exige("IGREJA", "txtIGREJA");
    // When the sector check fails, the focus goes to the congregation box and no box is shown from
    // here.
    if (!ConsultasLancamento::VerificaSetor(c))
        return QStringLiteral("txtIGREJA");

    // The amount of the box the account's type uses; with no type known,
    // either box. A text that is no amount at all is refused later, with
    // its own message.
    const auto temValor = [](const QString& texto) {
        // A blank box holds no amount.
        if (texto.trimmed().isEmpty())
            return false;
        const auto valor = BrFormat::parseTypedAmount(texto);
        // An amount that rounds to zero cents, such as "0,004", counts as none. Unreadable text
        // counts as present, so that VerificaEntrada refuses it with its own message.
        return !valor || BrFormat::roundToCents(*valor) != 0.0;
    };
    const bool saida = c.txttipo == QLatin1String("Saida");
    const bool entrada = c.txttipo == QLatin1String("Entrada");
    const bool temEntrada = temValor(c.txtn);
    const bool temSaida = temValor(c.txtbairro);
    // With type "Entrada" only txtn counts, so txtn "0,00" with txtbairro "50,00" fails with the
    // focus on txtn. With no known type either box is enough. The focus goes to txtbairro only for
    // type "Saida".
    if ((entrada && !temEntrada) || (saida && !temSaida) || (!entrada && !saida && !temEntrada && !temSaida))
        return exige("VALOR", saida ? "txtbairro" : "txtn");
    return QString();
}

std::optional<qint32> CapturaLancamento::LeNumero(const QString& texto, QString* motivo)
{
    // A blank text gets its own reason, before any parsing.
    if (texto.trimmed().isEmpty()) {
        *motivo = QStringLiteral("Digite o número do lançamento");
        return std::nullopt;
    }
    const auto numero = BrFormat::parseInt32(texto);
    if (!numero) {
        *motivo = FiltroLocalizar::MotivoNumeroInvalido(texto);
        return std::nullopt;
    }
    // Zero and negative numbers parse but are refused, so "0" and "-5" both get the "maior que
    // zero" reason.
    if (*numero <= 0) {
        *motivo = QStringLiteral("O número deve ser maior que zero");
        return std::nullopt;
    }
    // motivo is written on every path, so it must not be null. On success it is cleared, which
    // empties the label passed in.
    motivo->clear();
    return numero;
}

void CapturaLancamento::Captura(const CamposLancamento& c, clsAgenda& r, Variante variante, const Contexto& contexto)
{
    // The member-file capture writes the shared fields first; the lines below add or overwrite the
    // entry's own.
    FichaMembro::Captura(c, r);
    r.cod = c.txtficha;
    r.conta = c.txtconta;
    r.descricao2 = c.txtdescricao2;
    r.codgrupo = c.Label13;
    r.descricaogrupo = c.Label14;
    r.saida = c.txtbairro;

    if (variante == Variante::ComNumero) {
        QString motivo;
        // If LeNumero has not passed, value_or stores 0 as the number.
        r.numeroFicha = LeNumero(c.txtNFicha, &motivo).value_or(0);
    }
    // An update keeps the record's system field as loaded.
    if (variante != Variante::Alteracao)
        r.sistema = c.TXTSISTEMA;
    // ComNumero takes the sector name from the department box; the other variants take it from the
    // congregation city.
    r.setornome = variante == Variante::ComNumero ? c.txtDepartamento : c.txtcidadecong;
    // Alteracao and ComNumero stop here; only a new entry gets the rest.
    if (variante != Variante::NovoLancamento)
        return;

    // A new entry goes with its values and month formatted, and without
    // phones, remark or first place.
    r.bairro = FormataValor(c.txtbairro);
    // The amounts are normalised, so "1234,5" goes as "1.234,50". A text that is not an amount
    // goes as typed.
    r.n = FormataValor(c.txtn);
    // A month such as "05/2021" goes as "01/05/2021"; unreadable text goes unchanged.
    r.nascido = FormataDia(c.txtnascido);
    r.telResidencial = zeroTexto;
    r.telComercial = zeroTexto;
    r.ocorrencia = zeroTexto;
    r.local1 = zeroTexto;
    r.conferido = zeroTexto;
    r.codconferido = zeroTexto;
    // The entity code is fixed to "1", with its text form "001".
    r.codent = QStringLiteral("1");
    r.codenttxt = QStringLiteral("001");
    // The entity name, its CNPJ and both audit users come from the context.
    r.entidade = contexto.entidade;
    r.cnpj = contexto.cnpj;
    r.cadusuario = contexto.usuarioLogin;
    r.altusuario = contexto.usuarioLogin;
    // The monthly columns, bookkeeping codes, labels and the paid flag of a new record are all set
    // to "0".
    for (QString* campo : {&r.jan08,
                           &r.jan08vrent,
                           &r.jan08vrsaida,
                           &r.fev08,
                           &r.fev08vrent,
                           &r.fev08vrsaida,
                           &r.mar08,
                           &r.mar08vrent,
                           &r.mar08vrsaida,
                           &r.abr08,
                           &r.abr08vrent,
                           &r.abr08vrsaida,
                           &r.mai08,
                           &r.mai08vrent,
                           &r.mai08vrsaida,
                           &r.jun08,
                           &r.jun08vrent,
                           &r.jun08vrsaida,
                           &r.jul08,
                           &r.jul08vrent,
                           &r.jul08vrsaida,
                           &r.ago08,
                           &r.ago08vrent,
                           &r.ago08vrsaida,
                           &r.set08,
                           &r.set08vrent,
                           &r.set08vrsaida,
                           &r.out08,
                           &r.out08vrent,
                           &r.out08vrsaida,
                           &r.nov08,
                           &r.nov08vrent,
                           &r.nov08vrsaida,
                           &r.dez08,
                           &r.dez08vrent,
                           &r.dez08vrsaida,
                           &r.departamentobanco,
                           &r.coddepto,
                           &r.datahora,
                           &r.codhis,
                           &r.dataconf,
                           &r.coduser,
                           &r.datauser,
                           &r.Label10,
                           &r.Label11,
                           &r.Label12,
                           &r.pago})
        *campo = zeroTexto;
}

void CapturaLancamento::ZeraValorOposto(CamposLancamento& c)
{
    // Any other type, including an empty one, leaves both boxes untouched.
    if (c.txttipo == QLatin1String("Entrada"))
        c.txtbairro = zeroValor;
    else if (c.txttipo == QLatin1String("Saida"))
        c.txtn = zeroValor;
}

bool CapturaLancamento::MesmoLancamento(const CamposLancamento& a, const CamposLancamento& b)
{
    // Texts compare after trimming, so " 123 " matches "123".
    const auto texto = [](const QString& x, const QString& y) { return x.trimmed() == y.trimmed(); };
    const auto valor = [](const QString& x, const QString& y) {
        const auto lido = [](const QString& t) {
            // A blank box reads as 0, so an empty box equals "0,00". parseAmount is used here, not
            // parseTypedAmount.
            return t.trimmed().isEmpty() ? std::optional<double>(0.0) : BrFormat::parseAmount(t);
        };
        const auto vx = lido(x), vy = lido(y);
        // When both read as amounts they compare after rounding to cents, so "150" and "150,00"
        // agree. Otherwise the trimmed texts must match exactly.
        return vx && vy ? BrFormat::roundToCents(*vx) == BrFormat::roundToCents(*vy) : x.trimmed() == y.trimmed();
    };
    return texto(a.txtconta, b.txtconta) && texto(a.txtIGREJA, b.txtIGREJA) && texto(a.txtNome, b.txtNome) &&
           texto(a.txtnascido, b.txtnascido) && texto(a.txtdataadmissao, b.txtdataadmissao) &&
           texto(a.txtvalidade, b.txtvalidade) && valor(a.txtn, b.txtn) && valor(a.txtbairro, b.txtbairro);
}

QString CapturaLancamento::FormataValor(const QString& texto)
{
    // Read as typed: "1234.56" stays as it is, for the check before a save
    // to refuse, rather than turning into 123.456,00.
    const auto valor = BrFormat::parseTypedAmount(texto);
    // A text that cannot be read as an amount is returned as it came, untrimmed.
    return valor ? BrFormat::formatAmount(*valor) : texto;
}

QString CapturaLancamento::FormataDia(const QString& texto)
{
    const auto data = BrFormat::parseDate(texto);
    // A text that cannot be read as a date is returned as it came.
    return data ? BrFormat::formatDate(*data) : texto;
}
