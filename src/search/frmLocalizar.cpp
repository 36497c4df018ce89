/*
 * Builds the Localizar dialog and runs its search. The Localizar button reads the four boxes into
 * a filter, shows the check's labels, sends the search through the destination's channel while the
 * dialog is marked as waiting, and lists what came back. OK or a double click hands the selected
 * row's entry to the destination and closes the dialog. The list rows follow the order of
 * m_resultadoBusca, so a row number indexes the stored entries directly. Each destination function
 * is tested before it is called, so empty ones are skipped.
 */
#include "search/frmLocalizar.h"

#include "search/BuscaLancamentos.h"
#include "search/FiltroLocalizar.h"
#include "search/ListaResultados.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/modGlobais.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// An empty red label that only gets text from a check; it is passed to MarcaLabelDeErro, and the
// dialog calls LimpaLabelsDeErro after each list update.
QLabel* rotuloDeErro(const QString& nome, QWidget* dono)
{
    auto* label = new QLabel(dono);
    label->setObjectName(nome);
    label->setStyleSheet(QStringLiteral("color: red"));
    MarcaLabelDeErro(label);
    return label;
}

QLineEdit* caixa(const QString& nome, QWidget* dono)
{
    auto* campo = new QLineEdit(dono);
    campo->setObjectName(nome);
    return campo;
}

} // namespace

// The flags keep only a title and a close button on a tool window; the frame's controls are built
// first and the grid below only places them.
frmLocalizar::frmLocalizar(DestinoLancamento destino, QWidget* dono)
    : DialogoComEspera(dono, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_destino(std::move(destino))
{
    setObjectName(QStringLiteral("frmLocalizar"));
    setWindowTitle(QStringLiteral("Localizar"));
    setModal(true);

    auto* frameFiltroPesquisa = new QGroupBox(QStringLiteral("Filtro Pesquisa"), this);
    frameFiltroPesquisa->setObjectName(QStringLiteral("frameFiltroPesquisa"));
    txtNFicha = caixa(QStringLiteral("txtNFicha"), frameFiltroPesquisa);
    lblNFichaErro = rotuloDeErro(QStringLiteral("lblNFichaErro"), frameFiltroPesquisa);
    txtNome = caixa(QStringLiteral("txtNome"), frameFiltroPesquisa);
    // The history text is limited to 100 characters as typed; RecusaNome still checks its content
    // before anything is sent.
    txtNome->setMaxLength(100);
    txtDataInicial = caixa(QStringLiteral("txtDataInicial"), frameFiltroPesquisa);
    txtDataFinal = caixa(QStringLiteral("txtDataFinal"), frameFiltroPesquisa);
    lblDataInicialErro = rotuloDeErro(QStringLiteral("lblDataInicialErro"), frameFiltroPesquisa);
    lblDataFinalErro = rotuloDeErro(QStringLiteral("lblDataFinalErro"), frameFiltroPesquisa);
    btnLocalizar = new QPushButton(QStringLiteral("Localizar"), frameFiltroPesquisa);
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));

    auto* filtro = new QGridLayout(frameFiltroPesquisa);
    filtro->addWidget(new QLabel(QStringLiteral("N.Lanc.:"), frameFiltroPesquisa), 0, 0);
    filtro->addWidget(txtNFicha, 0, 1);
    filtro->addWidget(lblNFichaErro, 0, 2, 1, 3);
    filtro->addWidget(new QLabel(QStringLiteral("Historico:"), frameFiltroPesquisa), 1, 0);
    filtro->addWidget(txtNome, 1, 1, 1, 4);
    filtro->addWidget(new QLabel(QStringLiteral("Dt. Inicial:"), frameFiltroPesquisa), 2, 0);
    filtro->addWidget(txtDataInicial, 2, 1);
    filtro->addWidget(new QLabel(QStringLiteral("Dt. Final:"), frameFiltroPesquisa), 2, 2);
    filtro->addWidget(txtDataFinal, 2, 3);
    filtro->addWidget(btnLocalizar, 2, 4);
    filtro->addWidget(new QLabel(QStringLiteral("dd/mm/aaaa"), frameFiltroPesquisa), 3, 1);
    filtro->addWidget(new QLabel(QStringLiteral("dd/mm/aaaa"), frameFiltroPesquisa), 3, 3);
    filtro->addWidget(lblDataInicialErro, 4, 1);
    filtro->addWidget(lblDataFinalErro, 4, 3);

    auto* frameResultados = new QGroupBox(QStringLiteral("Resultados"), this);
    frameResultados->setObjectName(QStringLiteral("frameResultados"));
    lstResultados = new QListWidget(frameResultados);
    lstResultados->setObjectName(QStringLiteral("lstResultados"));
    // Uniform sizes let the list take every row's size from one row, which PreencheListaResultados
    // relies on when it widens only the last line.
    lstResultados->setUniformItemSizes(true);
    lstResultados->setSelectionMode(QAbstractItemView::SingleSelection);
    lstResultados->setMinimumSize(460, 220);
    auto* resultados = new QVBoxLayout(frameResultados);
    resultados->addWidget(lstResultados);

    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Without auto-default, focus on Cancel or OK does not turn it into the Enter button.
    btnCancelar->setAutoDefault(false);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setAutoDefault(false);
    // Enter in any box therefore searches rather than loading or cancelling.
    btnLocalizar->setDefault(true);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnOk);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(frameFiltroPesquisa);
    principal->addWidget(frameResultados);
    principal->addLayout(botoes);
    // The dialog is fixed to the layout's size hint, which follows the contents as error labels
    // fill or empty.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnLocalizar, &QPushButton::clicked, this, &frmLocalizar::btnLocalizar_Click);
    connect(btnOk, &QPushButton::clicked, this, &frmLocalizar::btnOk_Click);
    // Cancel goes through reject, which DialogoComEspera ignores while a search waits.
    connect(btnCancelar, &QPushButton::clicked, this, &frmLocalizar::reject);
    connect(lstResultados, &QListWidget::itemDoubleClicked, this, &frmLocalizar::lstResultados_DblClick);
}

// A fresh dialog on the stack for each call, so no filter or result survives between openings.
void frmLocalizar::abre(const DestinoLancamento& destino, QWidget* dono, const QString& numeroFicha)
{
    frmLocalizar dialogo(destino, dono);
    // The number is only filled in; the user still presses Localizar to search.
    dialogo.txtNFicha->setText(numeroFicha);
    dialogo.exec();
}

void frmLocalizar::btnLocalizar_Click()
{
    // The handlers can be re-entered while the request waits, so a click then is ignored instead
    // of starting a second search.
    if (emEspera())
        return;
    const TextosFiltro textos{txtNFicha->text(), txtNome->text(), txtDataInicial->text(), txtDataFinal->text()};
    ErrosFiltro erros;
    // Without an idDepartamento function the filter carries department 0.
    const qint32 departamento = m_destino.idDepartamento ? m_destino.idDepartamento() : 0;
    const std::optional<clsFiltroBusca> filtro = FiltroLocalizar::MontaFiltro(textos, departamento, &erros);
    // All three labels are set on every click, so a check that passes clears an earlier message.
    lblNFichaErro->setText(erros.numeroFicha);
    lblDataInicialErro->setText(erros.dataInicial);
    lblDataFinalErro->setText(erros.dataFinal);
    if (!filtro)
        return;
    // The name is checked only after the other checks pass; a refusal leaves the earlier results
    // in the list.
    if (FiltroLocalizar::RecusaNome(filtro->nome, QStringLiteral("Historico"))) {
        txtNome->setFocus();
        return;
    }

    // The controls are disabled and closing is refused for the whole request, and both are
    // restored before the list is redrawn.
    defineOcupado(true);
    m_resultadoBusca = BuscaRegistros(*filtro, m_destino.canal ? m_destino.canal() : nullptr);
    defineOcupado(false);
    // The list is redrawn after a failure too: with no value stored, it is emptied.
    AtualizaListaResultados();
    // Only a search by number alone tells the destination "not found": with a name or dates the
    // entry may exist and merely not match. A failure (no value) is never reported this way.
    if (m_resultadoBusca && m_resultadoBusca->isEmpty() && FiltroLocalizar::SoNumero(*filtro) &&
        m_destino.naoEncontrado)
        m_destino.naoEncontrado(filtro->numeroFicha);
}

void frmLocalizar::AtualizaListaResultados()
{
    QStringList linhas;
    if (m_resultadoBusca) {
        linhas.reserve(m_resultadoBusca->size());
        for (const clsAgenda& registro : *m_resultadoBusca)
            linhas << FiltroLocalizar::FormataLinhaResultado(registro);
    }
    PreencheListaResultados(lstResultados, linhas);
    // Any error label set by the check is emptied once a search has run and the list is redrawn.
    LimpaLabelsDeErro(this);
}

bool frmLocalizar::carregaSelecionado()
{
    // With no stored result, or an empty one, the box is shown and the dialog stays open.
    if (!m_resultadoBusca || m_resultadoBusca->isEmpty()) {
        Caixa::mostra(QStringLiteral("Lista Vazia"), QStringLiteral("Não há registros na listagem"),
                      Caixa::Icone::Exclamacao);
        return false;
    }
    const QList<QListWidgetItem*> selecionados = lstResultados->selectedItems();
    if (selecionados.isEmpty()) {
        Caixa::mostra(QStringLiteral("Selecione um Registro"), QStringLiteral("Selecione um registro para carregar"),
                      Caixa::Icone::Exclamacao);
        return false;
    }
    // The row indexes m_resultadoBusca because the list holds exactly its lines, in the same
    // order.
    const int linha = lstResultados->row(selecionados.first());
    if (m_destino.carrega)
        m_destino.carrega(m_resultadoBusca->at(linha));
    // The dialog closes only after the entry has been handed over.
    accept();
    return true;
}

void frmLocalizar::btnOk_Click()
{
    if (!emEspera())
        carregaSelecionado();
}

void frmLocalizar::lstResultados_DblClick()
{
    if (emEspera())
        return;
    // The lookup runs after carregaSelecionado, so when an entry was loaded the editor already
    // holds it.
    carregaSelecionado();
    if (m_destino.consultaConta)
        m_destino.consultaConta();
}

void frmLocalizar::defineOcupado(bool ocupado)
{
    // The close guard and the enabled state change together; the text boxes stay enabled.
    defineEmEspera(ocupado);
    btnLocalizar->setEnabled(!ocupado);
    btnOk->setEnabled(!ocupado);
    btnCancelar->setEnabled(!ocupado);
    lstResultados->setEnabled(!ocupado);
}
