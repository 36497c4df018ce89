/*
 * Builds the member search dialog of the renewal window with fixed geometry given through Twips
 * and two result lists fed from the same filter boxes: the upper search fills the left card's list
 * and the lower search fills the right card's. Each search copies m_resultadoBusca into its own
 * list (m_lista1 or m_lista2), so a later search by the other button does not change what a row of
 * this list points to. A double click in the upper list or a selection in the lower one hands the
 * member to the matching card and closes the dialog; OK loads the left card without closing.
 */
#include "search/frmlocalizarcarteira.h"

#include "search/BuscaLancamentos.h"
#include "search/FiltroLocalizar.h"
#include "search/ListaResultados.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/modGlobais.h"
#include "shell/modUtil.h"
#include "shell/windows/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace
{

// Every control gets an absolute place through these helpers; there is no layout, so sizes do not
// follow the contents.
QLineEdit* caixa(const QString& nome, QWidget* dono, const QRect& lugar)
{
    auto* campo = new QLineEdit(dono);
    campo->setObjectName(nome);
    campo->setGeometry(lugar);
    return campo;
}

QLabel* rotulo(const QString& texto, QWidget* dono, const QRect& lugar)
{
    auto* label = new QLabel(texto, dono);
    label->setGeometry(lugar);
    return label;
}

QLabel* rotuloDeErro(const QString& nome, QWidget* dono, const QRect& lugar)
{
    auto* label = new QLabel(dono);
    label->setObjectName(nome);
    label->setGeometry(lugar);
    label->setStyleSheet(QStringLiteral("color: red"));
    MarcaLabelDeErro(label);
    return label;
}

QListWidget* lista(const QString& nome, QWidget* dono, const QRect& lugar)
{
    auto* l = new QListWidget(dono);
    l->setObjectName(nome);
    l->setGeometry(lugar);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setUniformItemSizes(true);
    return l;
}

QPushButton* botao(const QString& nome, const QString& texto, QWidget* dono, const QRect& lugar)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(nome);
    b->setGeometry(lugar);
    // With auto-default off on every button, only the one made default below answers Enter.
    b->setAutoDefault(false);
    return b;
}

// Key filter of the number box; the date boxes use the same function with only the first flag
// changed.
int teclaNumero(int tecla)
{
    return FiltraTeclaNumerica(tecla, false, false, false, false, false, false, true, false);
}

int teclaData(int tecla)
{
    return FiltraTeclaNumerica(tecla, true, false, false, false, false, false, true, false);
}

int teclaNome(int tecla)
{
    return FiltraTeclaTexto(tecla, false, false, false, false, true, true, true, true, false);
}

} // namespace

frmlocalizarcarteira::frmlocalizarcarteira(DestinoCarteira destino, QWidget* dono)
    : DialogoComEspera(dono, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_destino(std::move(destino))
{
    using Twips::retangulo;
    setObjectName(QStringLiteral("frmlocalizarcarteira"));
    setWindowTitle(QStringLiteral(" Localiza Membros"));
    setModal(true);
    // The window is fixed at this size, which leaves the dates, their error labels, OK and Cancel
    // below its visible height.
    setFixedSize(Twips::tamanho(7890, 2325));
    setAutoFillBackground(true);
    // White background for the dialog and its group box only, not for the lists or boxes.
    setStyleSheet(QStringLiteral("QDialog#frmlocalizarcarteira, QGroupBox { background: white; }"));

    // The dates and their labels lie below the frame's visible height, as
    // they always did: in practice the search runs on number and name.
    auto* frameFiltroPesquisa = new QGroupBox(QStringLiteral("Filtro Pesquisa"), this);
    frameFiltroPesquisa->setObjectName(QStringLiteral("frameFiltroPesquisa"));
    frameFiltroPesquisa->setGeometry(retangulo(120, 0, 7575, 855));
    rotulo(QStringLiteral("N. Ficha:"), frameFiltroPesquisa, retangulo(120, 390, 840, 255));
    txtNFicha = caixa(QStringLiteral("txtNFicha"), frameFiltroPesquisa, retangulo(960, 330, 1215, 315));
    rotulo(QStringLiteral("Nome:"), frameFiltroPesquisa, retangulo(2400, 390, 600, 255));
    txtNome = caixa(QStringLiteral("txtNome"), frameFiltroPesquisa, retangulo(3000, 330, 4335, 315));
    txtNome->setMaxLength(100);
    rotulo(QStringLiteral("Dt. Inicial:"), frameFiltroPesquisa, retangulo(120, 1020, 840, 255));
    txtDataInicial = caixa(QStringLiteral("txtDataInicial"), frameFiltroPesquisa, retangulo(960, 960, 1215, 315));
    rotulo(QStringLiteral("Dt. Final:"), frameFiltroPesquisa, retangulo(2400, 1020, 840, 255));
    txtDataFinal = caixa(QStringLiteral("txtDataFinal"), frameFiltroPesquisa, retangulo(3240, 960, 1215, 315));
    lblDataInicialErro =
        rotuloDeErro(QStringLiteral("lblDataInicialErro"), frameFiltroPesquisa, retangulo(960, 1320, 1455, 255));
    lblDataFinalErro =
        rotuloDeErro(QStringLiteral("lblDataFinalErro"), frameFiltroPesquisa, retangulo(3240, 1320, 1455, 255));

    // The lists and search buttons are children of the dialog, not of the frame, so they show
    // below the frame's visible height.
    lstResultados = lista(QStringLiteral("lstResultados"), this, retangulo(120, 960, 6015, 450));
    btnLocalizar =
        botao(QStringLiteral("btnLocalizar"), QStringLiteral("Localizar_01"), this, retangulo(6240, 960, 1455, 450));
    lstResultados2 = lista(QStringLiteral("lstResultados2"), this, retangulo(120, 1560, 6015, 450));
    btnLocalizar2 =
        botao(QStringLiteral("btnLocalizar2"), QStringLiteral("Localizar_02"), this, retangulo(6240, 1560, 1455, 450));
    // Enter runs the lower search, which fills the right card's list and does not unload the
    // editor.
    btnLocalizar2->setDefault(true);
    btnOk = botao(QStringLiteral("btnOk"), QStringLiteral("OK"), this, retangulo(4800, 2520, 1215, 375));
    btnCancelar =
        botao(QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), this, retangulo(6240, 2520, 1215, 375));

    // What lies outside the window takes no focus: Tab would put the
    // cursor where nothing typed can be seen.
    for (QWidget* escondido : {static_cast<QWidget*>(txtDataInicial), static_cast<QWidget*>(txtDataFinal),
                               static_cast<QWidget*>(btnOk), static_cast<QWidget*>(btnCancelar)})
        escondido->setFocusPolicy(Qt::NoFocus);

    // Each box gets its own key filter, so only the allowed keys reach the texts that MontaFiltro
    // later reads.
    FiltroDeTeclas::instala(txtNFicha, teclaNumero);
    FiltroDeTeclas::instala(txtNome, teclaNome);
    FiltroDeTeclas::instala(txtDataInicial, teclaData);
    FiltroDeTeclas::instala(txtDataFinal, teclaData);

    connect(btnLocalizar, &QPushButton::clicked, this, &frmlocalizarcarteira::btnLocalizar_Click);
    connect(btnLocalizar2, &QPushButton::clicked, this, &frmlocalizarcarteira::btnLocalizar2_Click);
    connect(btnOk, &QPushButton::clicked, this, &frmlocalizarcarteira::btnOk_Click);
    connect(btnCancelar, &QPushButton::clicked, this, &frmlocalizarcarteira::reject);
    connect(lstResultados, &QListWidget::itemDoubleClicked, this, &frmlocalizarcarteira::lstResultados_DblClick);
    // The lower list reacts to a selection change, not to a double click, so a single click or an
    // arrow key loads the right card at once.
    connect(lstResultados2, &QListWidget::itemSelectionChanged, this, &frmlocalizarcarteira::lstResultados2_Click);
}

// A fresh dialog for each call, with no number prefilled and no results kept from an earlier
// opening.
void frmlocalizarcarteira::abre(const DestinoCarteira& destino, QWidget* dono)
{
    frmlocalizarcarteira dialogo(destino, dono);
    dialogo.exec();
}

void frmlocalizarcarteira::btnLocalizar_Click()
{
    if (emEspera())
        return;
    // The editor is unloaded before the checks run, so it is unloaded even when the filter is then
    // refused.
    if (m_destino.descarregaEditor)
        m_destino.descarregaEditor();
    // A refused filter leaves m_lista1 and the list as they were; a failed request still returns
    // true and empties the list, since m_resultadoBusca then holds no value.
    if (!BuscaRegistros())
        return;
    m_lista1 = m_resultadoBusca;
    AtualizaListaResultados();
}

void frmlocalizarcarteira::btnLocalizar2_Click()
{
    if (emEspera())
        return;
    if (!BuscaRegistros())
        return;
    m_lista2 = m_resultadoBusca;
    AtualizaListaResultados2();
}

// Runs the checks and the request shared by both buttons; it returns true once a request was sent,
// whatever came back, with the outcome in m_resultadoBusca.
bool frmlocalizarcarteira::BuscaRegistros()
{
    const TextosFiltro textos{txtNFicha->text(), txtNome->text(), txtDataInicial->text(), txtDataFinal->text()};
    ErrosFiltro erros;
    const qint32 departamento = m_destino.idDepartamento ? m_destino.idDepartamento() : 0;
    const std::optional<clsFiltroBusca> filtro = FiltroLocalizar::MontaFiltro(textos, departamento, &erros);
    // Only the date labels are shown: this dialog has no number label, so a number error becomes a
    // box instead.
    lblDataInicialErro->setText(erros.dataInicial);
    lblDataFinalErro->setText(erros.dataFinal);
    if (!erros.numeroFicha.isEmpty()) {
        // Only digits reach the box, so only a number too large is left.
        Caixa::mostra(QStringLiteral("N. Ficha inválido"),
                      QStringLiteral("O número da ficha deve ser um número inteiro de até 2.147.483.647."),
                      Caixa::Icone::Exclamacao);
        txtNFicha->setFocus();
    }
    // A number error also means no filter, so the request is not sent after that box.
    if (!filtro)
        return false;
    if (FiltroLocalizar::RecusaNome(filtro->nome, QStringLiteral("Nome"))) {
        txtNome->setFocus();
        return false;
    }

    defineOcupado(true);
    // The leading :: selects the free function from BuscaLancamentos, which this member's own name
    // would otherwise hide.
    m_resultadoBusca = ::BuscaRegistros(*filtro, m_destino.canal ? m_destino.canal() : nullptr);
    defineOcupado(false);
    return true;
}

namespace
{

// A failed search (no value) fills the list with no lines.
void preenche(QListWidget* lista, const std::optional<QList<clsAgenda>>& registros)
{
    QStringList linhas;
    if (registros) {
        linhas.reserve(registros->size());
        for (const clsAgenda& registro : *registros)
            linhas << FiltroLocalizar::FormataLinhaResultado(registro);
    }
    PreencheListaResultados(lista, linhas);
}

} // namespace

void frmlocalizarcarteira::AtualizaListaResultados()
{
    preenche(lstResultados, m_lista1);
    LimpaLabelsDeErro(this);
}

void frmlocalizarcarteira::AtualizaListaResultados2()
{
    // Filling the list changes its selection: that is not a user's choice.
    m_preenchendo = true;
    preenche(lstResultados2, m_lista2);
    // Reset only once filling is done, so every selection change fired while filling is ignored by
    // lstResultados2_Click.
    m_preenchendo = false;
    LimpaLabelsDeErro(this);
}

// Shows the same two boxes as the Localizar dialog, for either list with its own stored copy; the
// selected row indexes that copy because the list holds its lines in order.
std::optional<clsAgenda> frmlocalizarcarteira::escolhido(QListWidget* lista,
                                                         const std::optional<QList<clsAgenda>>& registros)
{
    if (!registros || registros->isEmpty()) {
        Caixa::mostra(QStringLiteral("Lista Vazia"), QStringLiteral("Não há registros na listagem"),
                      Caixa::Icone::Exclamacao);
        return std::nullopt;
    }
    const QList<QListWidgetItem*> selecionados = lista->selectedItems();
    if (selecionados.isEmpty()) {
        Caixa::mostra(QStringLiteral("Selecione um Registro"), QStringLiteral("Selecione um registro para carregar"),
                      Caixa::Icone::Exclamacao);
        return std::nullopt;
    }
    return registros->at(lista->row(selecionados.first()));
}

bool frmlocalizarcarteira::CarregaCarteira()
{
    // Only the upper list and its copy feed the left card.
    const std::optional<clsAgenda> membro = escolhido(lstResultados, m_lista1);
    if (!membro)
        return false;
    if (m_destino.carregaEsquerda)
        m_destino.carregaEsquerda(*membro);
    return true;
}

void frmlocalizarcarteira::CarregaCarteira2()
{
    const std::optional<clsAgenda> membro = escolhido(lstResultados2, m_lista2);
    // Nothing is returned: the caller closes the dialog whether or not a member was loaded.
    if (membro && m_destino.carregaDireita)
        m_destino.carregaDireita(*membro);
}

void frmlocalizarcarteira::btnOk_Click()
{
    // OK loads the left card and leaves the dialog open; the button lies below the fixed window's
    // height and takes no focus.
    if (!emEspera())
        CarregaCarteira();
}

void frmlocalizarcarteira::lstResultados_DblClick()
{
    if (emEspera())
        return;
    CarregaCarteira();
    // The dialog closes whatever CarregaCarteira returned.
    accept();
}

void frmlocalizarcarteira::lstResultados2_Click()
{
    // The signal also fires when the list is refilled or cleared; m_preenchendo and the
    // empty-selection test keep those from loading the right card.
    if (emEspera() || m_preenchendo || lstResultados2->selectedItems().isEmpty())
        return;
    CarregaCarteira2();
    accept();
}

void frmlocalizarcarteira::defineOcupado(bool ocupado)
{
    // Closing is refused and both search buttons, OK, Cancel and both lists are disabled together;
    // the text boxes stay enabled.
    defineEmEspera(ocupado);
    for (QWidget* w : std::initializer_list<QWidget*>{btnLocalizar, btnLocalizar2, btnOk, btnCancelar, lstResultados,
                                                      lstResultados2})
        w->setEnabled(!ocupado);
}
