/*
 * Writes, updates and deletes this workstation's copy of an entry once the server has confirmed
 * the change, then refreshes the recent-entries model. copiaDosCampos turns the editor fields into
 * a LinhaCopiaLocal, parsing dates and amounts and writing defaults back into the fields.
 * TabelaCopiaLocal does the table work on the shared BancoLocal. Each ErroAplicacao is caught and
 * shown in a message box instead of being passed on, and a failed write skips the list refresh.
 */
#include "editor/CopiaLocalNoBanco.h"

#include "localdb/ModeloLancamentosRecentes.h"
#include "localdb/TabelaCopiaLocal.h"
#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "shell/core/CaixaMensagem.h"

#include <algorithm>
#include <optional>

namespace
{

const QString fonte = QStringLiteral("CopiaLocalNoBanco");
const QString titulo = QStringLiteral("Cópia Local");
const QString listaIlegivel =
    QStringLiteral("A cópia local está em dia, mas a lista de lançamentos recentes não pôde ser lida.");

void padrao(QString& campo, const QString& valor)
{
    // Text that is only whitespace counts as empty and is replaced; any other text is kept as
    // typed.
    if (campo.trimmed().isEmpty())
        campo = valor;
}

// An empty box, or one still showing the input mask, holds no date.
bool semData(const QString& texto)
{
    // Empty text also passes, since all_of holds on an empty range. Example: "__/__/____" gives no
    // date, while "01/__/____" goes on to parsing.
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c == u'_' || c == u'/' || c == u' '; });
}

// `oQueDeveSer` names what the box holds ("uma data válida", "um mês válido").
QDate dia(const QString& texto, const QString& campo, const QString& oQueDeveSer = QStringLiteral("uma data válida"))
{
    // A null QDate stands for "no date" in the row.
    if (semData(texto))
        return QDate();
    const std::optional<QDate> d = BrFormat::parseDate(texto);
    if (!d)
        throw ErroAplicacao(fonte, QStringLiteral("%1 \"%2\" não é %3.").arg(campo, texto, oQueDeveSer));
    return *d;
}

double valor(const QString& texto, const QString& campo)
{
    // Blank text is zero; any other text is parsed and rounded to cents by BrFormat::roundToCents
    // before it is stored.
    if (texto.trimmed().isEmpty())
        return 0.0;
    const std::optional<double> v = BrFormat::parseAmount(texto);
    if (!v)
        throw ErroAplicacao(fonte, QStringLiteral("%1 \"%2\" não é um valor válido.").arg(campo, texto));
    return BrFormat::roundToCents(*v);
}

void avisaFalha(const QString& situacao, const ErroAplicacao& erro)
{
    Caixa::mostra(titulo, situacao + QStringLiteral("\n\n") + erro.description(), Caixa::Icone::Exclamacao);
}

} // namespace

LinhaCopiaLocal CopiaLocalNoBanco::copiaDosCampos(CamposLancamento& campos, qint32 numeroFicha)
{
    // The window shows the defaults it stores.
    padrao(campos.txtdataadmissao, QStringLiteral("__/__/____"));
    padrao(campos.txtvalidade, QStringLiteral("__/__/____"));
    padrao(campos.txtn, QStringLiteral("0,00"));
    padrao(campos.txtbairro, QStringLiteral("0,00"));

    // The defaults go in before any parsing, so blank boxes read as "no date" and as 0,00 instead
    // of failing. If a later parse throws, these four fields keep their defaults while nothing
    // else is written back.
    LinhaCopiaLocal c;
    c.numeroFicha = numeroFicha;
    c.codigoSetor = campos.txtsetor;
    // Each parse below can throw ErroAplicacao, which ends the copy before any row reaches the
    // table.
    c.data = dia(campos.txtData, QStringLiteral("A data"));
    c.congregacao = campos.txtIGREJA;
    c.historico = campos.txtNome;
    c.entrada = valor(campos.txtn, QStringLiteral("O valor de entrada"));
    c.saida = valor(campos.txtbairro, QStringLiteral("O valor de saída"));
    c.mesReferencia =
        dia(campos.txtnascido, QStringLiteral("O mês de referência"), QStringLiteral("um mês válido (mm/aaaa)"));
    c.dataLancamento = dia(campos.txtdataadmissao, QStringLiteral("A data de lançamento"));
    c.dataConferencia = dia(campos.txtvalidade, QStringLiteral("A data de conferência"));
    c.codigoCongregacao = campos.txtcodcong;
    c.nomeSetor = campos.txtcidadecong;
    c.usuario = campos.txtusuario;
    c.dataUsuario = campos.txtdatausuario;
    c.conta = campos.txtconta;
    c.descricaoConta = campos.txtdescricao2;
    c.codigoGrupo = campos.Label13;
    c.descricaoGrupo = campos.Label14;
    // aplicaPadroes may change the text fields. Copying them back below lets the window show what
    // the row will store.
    c.aplicaPadroes();

    campos.txtconta = c.conta;
    campos.txtdescricao2 = c.descricaoConta;
    campos.txtNome = c.historico;
    campos.txtIGREJA = c.congregacao;
    campos.txtcidadecong = c.nomeSetor;
    campos.txtcodcong = c.codigoCongregacao;
    campos.txtsetor = c.codigoSetor;
    return c;
}

void CopiaLocalNoBanco::GravaCopiaLocal(CamposLancamento& campos, const clsAgenda& registro)
{
    try {
        // A save settled again (its note outlived a crash) finds its row.
        TabelaCopiaLocal(m_banco).grava(copiaDosCampos(campos, registro.numeroFicha));
    } catch (const ErroAplicacao& erro) {
        avisaFalha(QStringLiteral("O lançamento %1 está salvo no servidor, mas a cópia local, que os relatórios do "
                                  "caixa leem, não pôde ser gravada. Resolvido o problema, localize o lançamento e "
                                  "use \"Alterar Cadastro\" para gravá-la.")
                       .arg(registro.numeroFicha),
                   erro);
        // A failed write leaves the list alone, since the table did not change.
        return;
    }
    atualizaLista();
}

void CopiaLocalNoBanco::AtualizaCopiaLocal(CamposLancamento& campos, const clsAgenda& registro)
{
    bool inserida = false;
    try {
        // Typed on another workstation or before this copy existed, it has
        // no row yet: the local books take it from now on.
        inserida = TabelaCopiaLocal(m_banco).grava(copiaDosCampos(campos, registro.numeroFicha));
    } catch (const ErroAplicacao& erro) {
        avisaFalha(QStringLiteral("A alteração do lançamento %1 está salva no servidor, mas a cópia local, que os "
                                  "relatórios do caixa leem, não pôde ser atualizada. Resolvido o problema, localize "
                                  "o lançamento e use \"Alterar Cadastro\" de novo.")
                       .arg(registro.numeroFicha),
                   erro);
        return;
    }
    // grava reports an inserted row. A new row is not in the model yet and needs a full reload; an
    // existing row only needs its own line refreshed.
    if (inserida)
        atualizaLista();
    else
        atualizaLinha(registro.numeroFicha);
}

void CopiaLocalNoBanco::ExcluiCopiaLocal(qint32 numeroFicha)
{
    try {
        TabelaCopiaLocal(m_banco).exclui(numeroFicha);
    } catch (const ErroAplicacao& erro) {
        avisaFalha(QStringLiteral("O lançamento %1 foi excluído no servidor, mas a cópia local não pôde ser "
                                  "excluída e continua na lista de lançamentos recentes e nos relatórios do caixa. "
                                  "Resolvido o problema, dê um duplo clique na linha dele na lista e clique em "
                                  "\"Localizar\": o sistema oferece retirá-la.")
                       .arg(numeroFicha),
                   erro);
        return;
    }
    atualizaLista();
}

std::optional<QString> CopiaLocalNoBanco::SetorDaCopia(qint32 numeroFicha)
{
    // A read failure comes back as "no sector", with no box, the same as a missing copy.
    try {
        return TabelaCopiaLocal(m_banco).nomeSetor(numeroFicha);
    } catch (const ErroAplicacao&) {
        return std::nullopt;
    }
}

void CopiaLocalNoBanco::atualizaLista()
{
    // Without a listing model there is nothing to refresh.
    if (!m_modelo)
        return;
    try {
        m_modelo->atualiza();
    } catch (const ErroAplicacao& erro) {
        // This runs only after the table write succeeded, which is why the message says the local
        // copy is up to date.
        avisaFalha(listaIlegivel, erro);
    }
}

void CopiaLocalNoBanco::atualizaLinha(qint32 numeroFicha)
{
    if (!m_modelo)
        return;
    try {
        m_modelo->atualizaLancamento(numeroFicha);
    } catch (const ErroAplicacao& erro) {
        avisaFalha(listaIlegivel, erro);
    }
}
