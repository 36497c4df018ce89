/*
 * Runs cash-book reports from a dialog that has a fixed visible area (period dates, congregation,
 * the two main books) and a hidden panel of further reports toggled by btnMais. Each report button
 * or option passes its control name to clique, which drops a repeat within the double-click
 * interval. executa then copies the date boxes into the session and asks it for a result. That
 * result is either a warning that focuses a field, a report printed through m_impressaoDireta, or
 * a report opened in a non-modal frmVisualizaDocumento child. The combo boxes look up codes
 * through ConsultasReferencia and store them in m_sessao.campos.escolhas for the session to read.
 * The period is saved while the dates are typed and again when the window closes.
 */
#include "reports/frmrelatoriocaixa.h"

#include "localdb/ConsultasReferencia.h"
#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "reports/DisposicaoPainel.h"
#include "reports/ListaRecarregavel.h"
#include "reports/TextosPeriodo.h"
#include "reports/frmVisualizaDocumento.h"
#include "shell/CompletaPorTrecho.h"
#include "shell/CursorDeEspera.h"
#include "shell/EstadoImpressora.h"
#include "shell/core/CaixaErro.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Configuracao.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace
{

// A read-only display field for codes filled in by lookups: disabled so it cannot be edited,
// frameless, and bold when negrito is set.
QLineEdit* campoFixo(const QString& nome, QWidget* pai, bool negrito)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(nome);
    c->setEnabled(false);
    c->setFrame(false);
    if (negrito) {
        QFont f = c->font();
        f.setBold(true);
        c->setFont(f);
    }
    return c;
}

// The printer ImpressoraEscolhida gives.
void imprimeNaImpressoraPadrao(const RelatorioMontado& relatorio)
{
    QString falta;
    // A null printer ends here, and the text left in falta becomes the error's description.
    const QPrinterInfo destino = ImpressoraEscolhida(QString(), QStringLiteral("o relatório"), &falta);
    if (destino.isNull())
        throw ErroAplicacao(QStringLiteral("Relatorio"), falta);
    QPrinter printer(destino, QPrinter::HighResolution);
    // A non-empty reason stops the job before anything is drawn.
    if (const QString motivo = MotivoImpressoraRecusa(printer); !motivo.isEmpty())
        throw ErroAplicacao(QStringLiteral("Relatorio"), motivo);
    printer.setDocName(relatorio.tituloJanela);
    printer.setPageOrientation(relatorio.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The wait cursor lasts until the function returns, including when imprime throws.
    const CursorDeEspera espera;
    // The paint rect is read after the orientation is set, so the document lays out to the
    // printable area, in points, of the chosen orientation.
    DocumentoRelatorio(relatorio, printer.pageLayout().paintRect(QPageLayout::Point).size()).imprime(printer);
}

} // namespace

// Builds the report settings from the configuration, including each command's report file path
// under the "Relatorios" section.
AjustesRelatorioCaixa frmrelatoriocaixa::ajustesDaConfiguracao()
{
    AjustesRelatorioCaixa a;
    a.entidadeNome = Configuracao::nomeEntidade();
    a.entidadeCodigo = Configuracao::valor(QStringLiteral("Entidade"), QStringLiteral("codigo"), QStringLiteral("1"));
    QHash<QString, QString> caminhos;
    // Commands that share a report name read the same key, so a repeated insert stores the same
    // value again.
    for (const ComandosRelatorio::Comando& c : ComandosRelatorio::comandos())
        caminhos.insert(c.relatorio, Configuracao::valor(QStringLiteral("Relatorios"), c.relatorio));
    // The payables package names its general report file in its own setting.
    const QString geral = Configuracao::relatorioContasPagar();
    // The payables file is used only when no crimpressao path is configured and that file exists
    // as a regular file; a configured path wins.
    if (caminhos.value(QStringLiteral("crimpressao")).isEmpty() && QFileInfo(geral).isFile())
        caminhos.insert(QStringLiteral("crimpressao"), geral);
    a.catalogo = CatalogoRelatorios(Configuracao::pastaRelatorios(), caminhos);
    a.bancoContasPagar = Configuracao::bancoContasPagar();
    a.impressoraEtiqueta = Configuracao::caminhoImpressoraEtiqueta();
    a.cabecalhoIgreja = Configuracao::cabecalhoIgreja();
    return a;
}

// Direct printing defaults to imprimeNaImpressoraPadrao; defineImpressaoDireta can replace it.
frmrelatoriocaixa::frmrelatoriocaixa(BancoLocal& banco, AjustesRelatorioCaixa ajustes, QWidget* dono)
    : QDialog(dono), m_banco(banco), m_sessao(banco, std::move(ajustes)), m_impressaoDireta(imprimeNaImpressoraPadrao)
{
    setObjectName(QStringLiteral("frmrelatoriocaixa"));
    setWindowTitle(QStringLiteral(" Relatorio Caixa"));
    // Only a title bar and a close button; the fixed-size hint leaves no resizing.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);

    // Must run first: it installs the dialog's QBoxLayout, which montaPainel casts layout() to and
    // appends the panel to.
    montaAreaVisivel();
    montaPainel();
    try {
        m_sessao.abre(QDate::currentDate());
    } catch (const ErroAplicacao&) {
        // A database without its period row: the boxes start empty.
    }
    // Fills the date boxes with whatever abre left in the fields, or the previous field values if
    // it threw.
    mostraCampos();
    // The window follows the layout's size hint, so showing or hiding the panel resizes it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

frmrelatoriocaixa::~frmrelatoriocaixa() = default;

void frmrelatoriocaixa::montaAreaVisivel()
{
    // The visible area keeps its size and its place in the window wherever
    // the panel opens.
    m_areaVisivel = new QWidget(this);
    m_areaVisivel->setObjectName(QStringLiteral("areaVisivel"));
    m_areaVisivel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* aviso = new QLabel(QStringLiteral("Digite uma data válida."), this);
    aviso->setObjectName(QStringLiteral("Label1_1"));
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    txtdatade = new QLineEdit(this);
    txtdatade->setObjectName(QStringLiteral("txtdatade"));
    txtdatade->setAlignment(Qt::AlignCenter);
    txtdataate = new QLineEdit(this);
    txtdataate->setObjectName(QStringLiteral("txtdataate"));
    txtdataate->setAlignment(Qt::AlignCenter);
    // textEdited fires only on user edits, not on setText, so mostraCampos filling the boxes saves
    // nothing.
    connect(txtdatade, &QLineEdit::textEdited, this, [this] { guardaPeriodo(true); });
    connect(txtdataate, &QLineEdit::textEdited, this, [this] { guardaPeriodo(true); });

    // The loader sorts the congregation names with the Brazilian collation; the QCollator serves
    // as std::sort's comparator.
    txtnomecomp = new ListaRecarregavel(
        [this] {
            QStringList nomes = ConsultasReferencia(m_banco).nomesCongregacao();
            const QCollator ordem = BrFormat::ordemAlfabetica();
            std::sort(nomes.begin(), nomes.end(), ordem);
            return nomes;
        },
        false, this);
    txtnomecomp->setObjectName(QStringLiteral("txtnomecomp"));
    txtnomecomp->setEditable(true);
    txtnomecomp->setInsertPolicy(QComboBox::NoInsert);
    // As in the editor's congregation box.
    CompletaPorTrecho(txtnomecomp);
    txtnomecomp->recarrega();
    // After loading, no congregation is shown, so none is chosen until the user picks one.
    txtnomecomp->setCurrentIndex(-1);
    connect(txtnomecomp, &QComboBox::textActivated, this, &frmrelatoriocaixa::escolheCongregacao);
    // A name being typed is not yet a choice: the earlier one is dropped, so
    // no report runs for a congregation other than the one the box shows.
    connect(txtnomecomp->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& texto) {
        m_sessao.campos.escolhas.congregacao.clear();
        m_sessao.campos.escolhas.setor.clear();
        txtcodsetor->clear();
        txtsetor->clear();
        // Typed text that congregacaoPorNome finds restores the choice at once; any other text
        // leaves both codes empty.
        escolheCongregacao(texto);
    });

    txtcodsetor = campoFixo(QStringLiteral("txtcodsetor"), this, true);
    txtcodsetor->setAlignment(Qt::AlignCenter);
    txtcodsetor->setMaximumWidth(50);
    txtsetor = campoFixo(QStringLiteral("txtsetor"), this, true);

    QPushButton* diario = comando(QStringLiteral("Command1"), QStringLiteral("Livro Diário"), this);
    QPushButton* setorial = comando(QStringLiteral("Command8"), QStringLiteral("Livro Setorial"), this);
    // Enter runs Livro Setorial; the buttons made by comando all have autoDefault off.
    setorial->setDefault(true);
    setorial->setAutoDefault(true);

    btnMais = new QPushButton(QStringLiteral("Mais relatórios >>"), this);
    btnMais->setObjectName(QStringLiteral("btnMais"));
    // Its checked state is the panel's visibility, through toggled and mostraPainel.
    btnMais->setCheckable(true);
    btnMais->setAutoDefault(false);

    auto* grade = new QGridLayout(m_areaVisivel);
    grade->setContentsMargins(QMargins());
    grade->addWidget(aviso, 0, 0, 1, 4);
    grade->addWidget(new QLabel(QStringLiteral("Data Inicial:"), this), 1, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 1, 2, 1, 2);
    grade->addWidget(txtdatade, 2, 0, 1, 2);
    grade->addWidget(txtdataate, 2, 2, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Cong.:"), this), 3, 0);
    grade->addWidget(txtnomecomp, 3, 1, 1, 3);
    grade->addWidget(txtcodsetor, 4, 0);
    grade->addWidget(txtsetor, 4, 1, 1, 3);
    grade->addWidget(diario, 5, 0, 1, 2);
    grade->addWidget(setorial, 5, 2, 1, 2);
    grade->addWidget(btnMais, 6, 2, 1, 2);

    // A plain QBoxLayout, so mostraPainel can switch between side-by-side and stacked placement.
    auto* principal = new QBoxLayout(QBoxLayout::LeftToRight, this);
    principal->addWidget(m_areaVisivel, 0, Qt::AlignLeft | Qt::AlignTop);
}

void frmrelatoriocaixa::montaPainel()
{
    painel = new QGroupBox(QStringLiteral("Outros relatórios"), this);
    painel->setObjectName(QStringLiteral("painel"));
    // The panel stays hidden until btnMais is checked.
    painel->setVisible(false);
    connect(btnMais, &QPushButton::toggled, this, &frmrelatoriocaixa::mostraPainel);

    txtdescricao2 =
        new ListaRecarregavel([this] { return ConsultasReferencia(m_banco).descricoesConta(); }, false, painel);
    txtdescricao2->setObjectName(QStringLiteral("txtdescricao2"));
    connect(txtdescricao2, &QComboBox::textActivated, this, &frmrelatoriocaixa::escolheConta);
    txtconta = campoFixo(QStringLiteral("txtconta"), painel, false);
    txtgrupo = new ListaRecarregavel([this] { return ConsultasReferencia(m_banco).gruposConta(); }, false, painel);
    txtgrupo->setObjectName(QStringLiteral("txtgrupo"));
    connect(txtgrupo, &QComboBox::textActivated, this, &frmrelatoriocaixa::escolheGrupo);
    txtcodgrupo = campoFixo(QStringLiteral("txtcodgrupo"), painel, false);
    txtnome2 = new ListaRecarregavel([this] { return ConsultasReferencia(m_banco).nomesObreiro(); }, true, painel);
    txtnome2->setObjectName(QStringLiteral("txtnome2"));
    connect(txtnome2, &QComboBox::textActivated, this, &frmrelatoriocaixa::escolheObreiro);
    txtficha3 = campoFixo(QStringLiteral("txtficha3"), painel, false);
    // Each list is loaded once, left with no selection and kept at least 24 characters wide.
    for (ListaRecarregavel* lista : {txtdescricao2, txtgrupo, txtnome2}) {
        lista->recarrega();
        lista->setCurrentIndex(-1);
        lista->setMinimumContentsLength(24);
    }

    auto* escolhas = new QGridLayout;
    escolhas->addWidget(new QLabel(QStringLiteral("Conta:"), painel), 0, 0);
    escolhas->addWidget(txtdescricao2, 0, 1);
    escolhas->addWidget(txtconta, 0, 2);
    escolhas->addWidget(comando(QStringLiteral("Command4"), QStringLiteral("Visualiza por Conta"), painel), 0, 3);
    escolhas->addWidget(new QLabel(QStringLiteral("Grupo:"), painel), 1, 0);
    escolhas->addWidget(txtgrupo, 1, 1);
    escolhas->addWidget(txtcodgrupo, 1, 2);
    escolhas->addWidget(comando(QStringLiteral("Command5"), QStringLiteral("Visualiza por Grupo"), painel), 1, 3);
    escolhas->addWidget(new QLabel(QStringLiteral("Obreiro:"), painel), 2, 0);
    escolhas->addWidget(txtnome2, 2, 1);
    escolhas->addWidget(txtficha3, 2, 2);
    escolhas->addWidget(comando(QStringLiteral("Command12"), QStringLiteral("PLANILHA CUSTO OBREIROS"), painel), 2, 3);

    auto* livros = new QGroupBox(QStringLiteral("Razão da congregação"), painel);
    auto* l1 = new QVBoxLayout(livros);
    l1->addWidget(comando(QStringLiteral("Command2"), QStringLiteral("Visualiza Razão Sintético"), livros));
    l1->addWidget(comando(QStringLiteral("Command3"), QStringLiteral("Razão Analítico Entidade"), livros));

    auto* balancos = new QGroupBox(QStringLiteral("Balancetes e resumos do mês"), painel);
    auto* l2 = new QGridLayout(balancos);
    l2->addWidget(comando(QStringLiteral("Command6"), QStringLiteral("BALANCETE ENTIDADE"), balancos), 0, 0);
    l2->addWidget(comando(QStringLiteral("Command10"), QStringLiteral("BALANCETE RESUMO"), balancos), 0, 1);
    // setObjectName below only renames the widget: the click still sends the captured "Command20",
    // so this button and PLANILHA CUSTO CONGREGAÇÃO make the same request.
    QPushButton* entradas = comando(QStringLiteral("Command20"), QStringLiteral("ENTRADAS - ENC"), balancos);
    entradas->setObjectName(QStringLiteral("Command20_1"));
    QPushButton* planilha =
        comando(QStringLiteral("Command20"), QStringLiteral("PLANILHA CUSTO CONGREGAÇÃO"), balancos);
    planilha->setObjectName(QStringLiteral("Command20_0"));
    QPushButton* saidas = comando(QStringLiteral("Command21"), QStringLiteral("SAIDAS - ENC"), balancos);
    saidas->setObjectName(QStringLiteral("Command21_2"));
    l2->addWidget(entradas, 1, 0);
    l2->addWidget(saidas, 1, 1);
    l2->addWidget(planilha, 2, 0);
    l2->addWidget(comando(QStringLiteral("Command9"), QStringLiteral("Gerar Folha"), balancos), 2, 1);
    // The caption is the control name itself; the tooltip says what the report reads.
    QPushButton* receita = comando(QStringLiteral("Command11"), QStringLiteral("Command11"), balancos);
    receita->setToolTip(QStringLiteral("Lê a receita do mês da data inicial"));
    l2->addWidget(receita, 3, 0);
    // Built without comando, so it goes straight to etiqueta and skips clique's repeat check and
    // executa.
    auto* etiqueta = new QPushButton(QStringLiteral("ETIQUETA"), balancos);
    etiqueta->setObjectName(QStringLiteral("Command7"));
    etiqueta->setAutoDefault(false);
    connect(etiqueta, &QPushButton::clicked, this, &frmrelatoriocaixa::etiqueta);
    l2->addWidget(etiqueta, 3, 1);

    auto* telas = new QGroupBox(QStringLiteral("Caixa e pedidos"), painel);
    auto* l3 = new QVBoxLayout(telas);
    auto* grupoOpcoes = new QButtonGroup(telas);
    // The hidden option sits in the exclusive group, so checking it unchecks the visible options.
    Option1 = new QRadioButton(telas);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setVisible(false);
    grupoOpcoes->addButton(Option1);
    // Each visible option goes through opcao, which sends its control name to clique.
    for (auto [controle, legenda] :
         {std::pair{u"Option2", u"Tela - Sintético"}, std::pair{u"Option3", u"Tela - Pedidos em Aberto"},
          std::pair{u"cmdareceberdireto", u"Imprimir"}}) {
        QRadioButton* o = opcao(QString::fromUtf16(controle), QString::fromUtf16(legenda), telas);
        grupoOpcoes->addButton(o);
        l3->addWidget(o);
    }

    auto* pagar = new QGroupBox(QStringLiteral("Contas a pagar"), painel);
    auto* l4 = new QGridLayout(pagar);
    l4->addWidget(new QLabel(QStringLiteral("Contas pagas:"), pagar), 0, 0);
    l4->addWidget(comando(QStringLiteral("cmdpago"), QStringLiteral("Visualizar"), pagar), 0, 1);
    l4->addWidget(new QLabel(QStringLiteral("Relatório geral:"), pagar), 1, 0);
    l4->addWidget(comando(QStringLiteral("cmdimprimir"), QStringLiteral("Visualizar"), pagar), 1, 1);

    auto* colunas = new QGridLayout;
    colunas->addWidget(livros, 0, 0);
    colunas->addWidget(balancos, 0, 1, 2, 1);
    colunas->addWidget(telas, 1, 0);
    colunas->addWidget(pagar, 2, 0);
    auto* disposicao = new QVBoxLayout(painel);
    disposicao->addLayout(escolhas);
    disposicao->addLayout(colunas);
    // Appended to the box layout after the visible area, which keeps the first place.
    static_cast<QBoxLayout*>(layout())->addWidget(painel, 0, Qt::AlignLeft | Qt::AlignTop);
}

// Chooses the panel's direction only when showing it on a known screen, from both size hints, the
// extra width and the screen's available area.
void frmrelatoriocaixa::mostraPainel(bool mostrar)
{
    auto* principal = static_cast<QBoxLayout*>(layout());
    const QScreen* tela = screen();
    const QRect disponivel = tela ? tela->availableGeometry() : QRect();
    if (mostrar && tela) {
        // The window frame, the margins and the spacing between the two parts.
        const QSize moldura = frameGeometry().size() - size();
        const QMargins margens = principal->contentsMargins();
        // spacing() can be negative, so it is clamped at 0 before it is added.
        const int extra = moldura.width() + margens.left() + margens.right() + std::max(0, principal->spacing());
        principal->setDirection(
            DisposicaoPainel::direcao(m_areaVisivel->sizeHint(), painel->sizeHint(), extra, disponivel));
    }
    // The position before the change, recorded so that hiding the panel can restore it.
    const QPoint antes = pos();
    btnMais->setText(mostrar ? QStringLiteral("<< Menos relatórios") : QStringLiteral("Mais relatórios >>"));
    painel->setVisible(mostrar);
    // The fixed-size layout resizes the window now rather than at the next
    // event, so the new frame can be placed.
    principal->activate();
    // With no screen, or before the window is shown, the window is not moved and m_volta is left
    // as it was.
    if (!tela || !isVisible())
        return;
    if (mostrar) {
        // The frame is moved to fit the available area; m_volta records both positions only when
        // this moved the window.
        move(DisposicaoPainel::posicaoDentro(frameGeometry(), disponivel));
        m_volta = pos() != antes ? std::optional<Volta>({antes, pos()}) : std::nullopt;
    } else {
        // Back where the user had it, unless they moved it meanwhile.
        if (m_volta && pos() == m_volta->deOnde)
            move(m_volta->paraOnde);
        m_volta.reset();
    }
}

// A report button: autoDefault off, and its clicks send the control name captured here to clique,
// whatever the widget is renamed to later.
QPushButton* frmrelatoriocaixa::comando(const QString& controle, const QString& legenda, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(controle);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, controle] { clique(controle); });
    return b;
}

QRadioButton* frmrelatoriocaixa::opcao(const QString& controle, const QString& legenda, QWidget* pai)
{
    auto* o = new QRadioButton(legenda, pai);
    o->setObjectName(controle);
    connect(o, &QRadioButton::clicked, this, [this, controle] {
        // The choice moves to the hidden option, so the same report can be
        // chosen again.
        Option1->setChecked(true);
        clique(controle);
    });
    return o;
}

// Copies both date boxes into the fields, then saves through gravaPeriodoDigitado while typing or
// through gravaPeriodo otherwise.
void frmrelatoriocaixa::guardaPeriodo(bool digitando)
{
    m_sessao.campos.txtdatade = txtdatade->text();
    m_sessao.campos.txtdataate = txtdataate->text();
    try {
        if (digitando)
            m_sessao.gravaPeriodoDigitado();
        else
            m_sessao.gravaPeriodo();
    } catch (const ErroAplicacao&) {
        // Saved again on the next change, before the reports that read it
        // and when the window closes.
    }
}

// A name with no match returns without touching the stored codes or the fields.
void frmrelatoriocaixa::escolheCongregacao(const QString& nome)
{
    try {
        const auto c = ConsultasReferencia(m_banco).congregacaoPorNome(nome);
        if (!c)
            return;
        m_sessao.campos.escolhas.congregacao = c->cod2;
        m_sessao.campos.escolhas.setor = c->setor;
        txtcodsetor->setText(c->setor);
        txtsetor->setText(c->setornome);
    } catch (const ErroAplicacao&) {
        // The fields keep the previous choice.
    }
}

void frmrelatoriocaixa::escolheConta(const QString& descricao)
{
    try {
        // Same pattern as the congregation: no match, or a lookup error, keeps the previous code.
        if (const auto c = ConsultasReferencia(m_banco).contaPorDescricao(descricao)) {
            m_sessao.campos.escolhas.conta = c->codtexto;
            txtconta->setText(c->codtexto);
        }
    } catch (const ErroAplicacao&) {
    }
}

void frmrelatoriocaixa::escolheGrupo(const QString& grupo)
{
    try {
        if (const auto c = ConsultasReferencia(m_banco).contaPorGrupo(grupo)) {
            // The group code found is stored and shown; with no match, the previous one stays.
            m_sessao.campos.escolhas.grupo = c->codgrupo;
            txtcodgrupo->setText(c->codgrupo);
        }
    } catch (const ErroAplicacao&) {
    }
}

void frmrelatoriocaixa::escolheObreiro(const QString& nome)
{
    try {
        if (const auto o = ConsultasReferencia(m_banco).obreiroPorNome(nome)) {
            m_sessao.campos.escolhas.obreiro = o->ficha;
            // The stored choice is the raw ficha; the field shows it as formatted by
            // TextosPeriodo::codigoObreiro.
            txtficha3->setText(TextosPeriodo::codigoObreiro(o->ficha));
        }
    } catch (const ErroAplicacao&) {
    }
}

// setText does not emit textEdited, so filling the boxes here saves nothing.
void frmrelatoriocaixa::mostraCampos()
{
    txtdatade->setText(m_sessao.campos.txtdatade);
    txtdataate->setText(m_sessao.campos.txtdataate);
}

// Moves focus to the field named by the session's warning; Nenhum leaves the focus where it is.
void frmrelatoriocaixa::focaliza(ComandosRelatorio::Foco foco)
{
    using ComandosRelatorio::Foco;
    QWidget* alvo = nullptr;
    switch (foco) {
    case Foco::DataInicial:
        alvo = txtdatade;
        break;
    case Foco::DataFinal:
        alvo = txtdataate;
        break;
    case Foco::Congregacao:
        alvo = txtnomecomp;
        break;
    case Foco::Conta:
        alvo = txtdescricao2;
        break;
    case Foco::Grupo:
        alvo = txtgrupo;
        break;
    case Foco::Obreiro:
        alvo = txtnome2;
        break;
    case Foco::Nenhum:
        return;
    }
    // A field inside the hidden panel cannot take focus, so checking btnMais first shows the panel
    // through toggled.
    if (painel->isAncestorOf(alvo))
        btnMais->setChecked(true);
    alvo->setFocus(Qt::OtherFocusReason);
}

void frmrelatoriocaixa::clique(const QString& controle)
{
    // The second click of a double click comes once the first one's report
    // is open or printed: it is the same request, not another one.
    if (controle == m_ultimoPedido && m_desdeUltimoPedido.isValid() &&
        m_desdeUltimoPedido.elapsed() < QApplication::doubleClickInterval())
        return;
    // Cleared before running, so a request that ends in a warning or an error does not block the
    // next click. For example, with a 400 ms interval, a preview opened at 0 ms ignores the same
    // click at 300 ms, while a click at 500 ms runs it again.
    m_ultimoPedido.clear();
    executa(controle);
}

// Called only after a report is printed or its preview is opened.
void frmrelatoriocaixa::atendido(const QString& controle)
{
    m_ultimoPedido = controle;
    m_desdeUltimoPedido.start();
}

// Takes the current box text into the fields without saving it through guardaPeriodo.
void frmrelatoriocaixa::executa(const QString& controle)
{
    m_sessao.campos.txtdatade = txtdatade->text();
    m_sessao.campos.txtdataate = txtdataate->text();
    SessaoRelatorioCaixa::Resultado r;
    try {
        r = m_sessao.executa(controle);
    } catch (const ErroAplicacao& e) {
        MostraErroAplicacao(e);
        return;
    }
    // A warning takes priority: the box is shown, the field is focused and no report opens.
    if (!r.aviso.isEmpty()) {
        Caixa::mostra(ComandosRelatorio::tituloAviso, r.aviso, Caixa::Icone::Exclamacao);
        focaliza(r.foco);
        return;
    }
    // Neither a warning nor a report: nothing is shown and the request is not recorded.
    if (!r.relatorio)
        return;
    // A printing error is shown and the request is not recorded, so an immediate repeat click
    // tries again.
    if (r.relatorio->destino == DefinicaoRelatorio::Destino::Impressora) {
        try {
            m_impressaoDireta(*r.relatorio);
            atendido(controle);
        } catch (const ErroAplicacao& e) {
            Caixa::mostra(QStringLiteral("Erro ao Imprimir Relatório"), e.description(), Caixa::Icone::Critico);
        }
        return;
    }
    // A child of this dialog, so visualizacoes finds it and it is destroyed with the dialog; show
    // returns at once.
    auto* visualizacao = new frmVisualizaDocumento(std::move(*r.relatorio), this);
    visualizacao->setWindowModality(Qt::NonModal);
    visualizacao->show();
    atendido(controle);
    emit relatorioAberto(visualizacao);
}

// Only the start date is copied, since the label reads just that field.
void frmrelatoriocaixa::etiqueta()
{
    m_sessao.campos.txtdatade = txtdatade->text();
    try {
        m_sessao.enviaEtiqueta();
    } catch (const ErroAplicacao& e) {
        Caixa::mostra(QStringLiteral("ETIQUETA"), e.description(), Caixa::Icone::Exclamacao);
    }
}

// Direct children only: the preview windows that executa opened and that are still alive.
QList<frmVisualizaDocumento*> frmrelatoriocaixa::visualizacoes() const
{
    return findChildren<frmVisualizaDocumento*>(Qt::FindDirectChildrenOnly);
}

// Replaces the function that executa uses for reports meant for the printer.
void frmrelatoriocaixa::defineImpressaoDireta(std::function<void(const RelatorioMontado&)> imprime)
{
    m_impressaoDireta = std::move(imprime);
}

// Saves the period through gravaPeriodo before the window closes; a failure is ignored there.
void frmrelatoriocaixa::closeEvent(QCloseEvent* evento)
{
    guardaPeriodo(false);
    QDialog::closeEvent(evento);
}
