/*
 * Builds the entry editor's widgets under fixed object names and moves text between them and a
 * CamposLancamento record. montaBarra, montaFicha and montaRecentes each create one area, parented
 * to the widget they are given, and store its controls in the protected members. montaFicha must
 * run before leFicha or mostraFicha, because both dereference those members. Text boxes are read
 * and written through one table of box/field pairs, so both directions cover the same twelve
 * boxes. The three lists and the labels are handled one by one.
 */
#include "editor/FichaLancamento.h"

#include "editor/IconesEditor.h"
#include "editor/ListaConsulta.h"
#include "shell/ConvencoesTeclado.h"
#include "shell/MostraTexto.h"
#include "shell/modGlobais.h"
#include "shell/windows/Twips.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace
{

// One toolbar command; the table below holds them in the order they appear on the bar.
struct BotaoBarra {
    // Used three times: as the icon key, as the action's object name and as the object name of its
    // toolbar button.
    const char* chave;
    // Both the action's text and its tooltip.
    QString texto;
    QString rotulo; // as drawn under the picture, broken into two lines
    // The keys of the commands used at every entry, so that a day's entries
    // can be typed without the mouse; shown in the button's tip.
    QKeySequence atalho = {};
};

// Eleven entries; montaBarra divides the bar's width by 11, so adding or removing one means
// changing that divisor too. Entries without a fourth value get an empty key sequence.
const BotaoBarra botoesBarra[] = {
    {"btnlimpa", QStringLiteral("limpar Cadastro"), QStringLiteral("limpar\nCadastro"),
     QKeySequence(Qt::CTRL | Qt::Key_N)},
    {"btnIncluir", QStringLiteral("Incluir Novo"), QStringLiteral("Incluir\nNovo"), QKeySequence(Qt::CTRL | Qt::Key_S)},
    {"btnIncluir2", QStringLiteral("Incluir Cadastro"), QStringLiteral("Incluir\nCadastro")},
    {"btnSalvar", QStringLiteral("Alterar Cadastro"), QStringLiteral("Alterar\nCadastro")},
    {"btnLocalizar", QStringLiteral("Localizar Cadastro"), QStringLiteral("Localizar\nCadastro"),
     QKeySequence(Qt::CTRL | Qt::Key_F)},
    {"btnExcluir", QStringLiteral("Excluir Cadastro"), QStringLiteral("Excluir\nCadastro")},
    {"Relatorio", QStringLiteral("Relatorio"), QStringLiteral("Relatorio\n")},
    {"btnLocalizarcong", QStringLiteral("Localizar Igrejas"), QStringLiteral("Localizar\nIgrejas")},
    {"btnRelatorio", QStringLiteral("Renovar Carteira"), QStringLiteral("Renovar\nCarteira")},
    {"btnLogoff", QStringLiteral("Logoff"), QStringLiteral("Logoff\n")},
    {"btnSair", QStringLiteral("Sair"), QStringLiteral("Sair\n")},
};

// Right-aligned, so each caption sits against the box that follows it.
QLabel* rotulo(const QString& texto, QWidget* pai)
{
    auto* label = new QLabel(texto, pai);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A box the user types into; the dynamic property "entrada" marks it apart from the read-only
// "cabecalho" boxes.
QLineEdit* entrada(const char* nome, QWidget* pai, int largura = 0)
{
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->setProperty("entrada", true);
    if (largura > 0)
        campo->setFixedWidth(largura);
    return campo;
}

// A box the code fills and the user only reads.
QLineEdit* cabecalho(const char* nome, QWidget* pai, int largura)
{
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->setProperty("cabecalho", true);
    // Read-only and without focus, so Tab skips it and the user cannot change a value that came
    // from a lookup.
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::NoFocus);
    // Centred by default; txtDepartamento overrides this to left alignment right after it is
    // built.
    campo->setAlignment(Qt::AlignCenter);
    campo->setFixedWidth(largura);
    return campo;
}

// Like entrada, but for the lookup lists, and always at a fixed width.
ListaConsulta* lista(const char* nome, QWidget* pai, int largura)
{
    auto* combo = new ListaConsulta(pai);
    combo->setObjectName(QString::fromLatin1(nome));
    combo->setProperty("entrada", true);
    combo->setFixedWidth(largura);
    return combo;
}

// A hidden button that only exists to be the default (Enter) button.
QPushButton* botaoOculto(const char* nome, QWidget* pai)
{
    auto* botao = new QPushButton(pai);
    botao->setObjectName(QString::fromLatin1(nome));
    // Autodefault is off, and the button is never added to a layout; it exists only as a child of
    // the card.
    botao->setAutoDefault(false);
    botao->setVisible(false);
    return botao;
}

// A value box keeps its place while the account type hides it, so the
// other one does not slide under the wrong label.
void guardaLugar(QWidget* campo)
{
    QSizePolicy politica = campo->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    campo->setSizePolicy(politica);
}

// Error labels start empty; mostraFicha writes them from the lbl...Erro fields of the record.
QLabel* erro(const char* nome, QWidget* pai)
{
    auto* label = new QLabel(pai);
    label->setObjectName(QString::fromLatin1(nome));
    label->setProperty("erro", true);
    // A long message goes on two lines rather than over its neighbours.
    label->setWordWrap(true);
    MarcaLabelDeErro(label);
    return label;
}

} // namespace

// A six-column grid: column 0 holds captions, columns 1 to 5 the boxes, and rows 0 to 9 run from
// the header down to the footer. The sub-layouts are created without a parent; addLayout makes the
// grid their owner.
QWidget* FichaLancamento::montaFicha(QWidget* janela)
{
    auto* ficha = new QFrame(janela);
    ficha->setObjectName(QStringLiteral("ficha"));
    auto* grade = new QGridLayout(ficha);
    grade->setContentsMargins(10, 8, 10, 8);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(5);

    // Header: number, book and sector.
    txtNFicha = new QLineEdit(ficha);
    txtNFicha->setObjectName(QStringLiteral("txtNFicha"));
    // Only the entry number gets this bold 9.75-point font; the other boxes keep the window font.
    QFont numero(QStringLiteral("Arial"));
    numero.setPointSizeF(9.75);
    numero.setBold(true);
    txtNFicha->setFont(numero);
    txtNFicha->setFixedWidth(Twips::pixels(1350));
    lblNFichaErro = erro("lblNFichaErro", ficha);
    txtregistro = new QLabel(ficha);
    txtregistro->setObjectName(QStringLiteral("txtregistro"));
    txtregistro->setProperty("destaque", true);
    txtDepartamento = cabecalho("txtDepartamento", ficha, Twips::pixels(3600));
    txtDepartamento->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* topo = new QHBoxLayout;
    topo->addWidget(rotulo(QStringLiteral("N. Lanc:"), ficha));
    topo->addWidget(txtNFicha);
    // Stretch 1 makes the empty error label take all the spare width, pushing the book label and
    // the sector to the right end of the row.
    topo->addWidget(lblNFichaErro, 1);
    topo->addWidget(txtregistro);
    topo->addSpacing(4);
    topo->addWidget(rotulo(QStringLiteral("-  SETOR:"), ficha));
    topo->addWidget(txtDepartamento);
    // Row 0 spans all six columns, so the header is not cut into the grid's columns.
    grade->addLayout(topo, 0, 0, 1, 6);

    auto* linha = new QFrame(ficha);
    linha->setFrameShape(QFrame::HLine);
    linha->setStyleSheet(QStringLiteral("color: rgb(0, 96, 96);"));
    grade->addWidget(linha, 1, 0, 1, 6);

    // Dates.
    txtdataadmissao = entrada("txtdataadmissao", ficha, Twips::pixels(1400));
    txtvalidade = entrada("txtvalidade", ficha, Twips::pixels(1400));
    txtnascido = entrada("txtnascido", ficha, Twips::pixels(1100));
    auto* datas = new QHBoxLayout;
    datas->addWidget(txtdataadmissao);
    datas->addSpacing(12);
    datas->addWidget(rotulo(QStringLiteral("Data Conf. :"), ficha));
    datas->addWidget(txtvalidade);
    datas->addSpacing(12);
    datas->addWidget(rotulo(QStringLiteral("Mes Referente:"), ficha));
    // Its caption has no blank before the colon: keep it off the box.
    datas->addSpacing(4);
    datas->addWidget(txtnascido);
    datas->addStretch(1);
    // Only the first date has its caption in column 0; the captions of the other two sit inside
    // the row's own layout.
    grade->addWidget(rotulo(QStringLiteral("Data de Lanc.  :"), ficha), 2, 0);
    grade->addLayout(datas, 2, 1, 1, 5);

    // Account.
    txtconta = lista("txtconta", ficha, Twips::pixels(1400));
    txtdescricao2 = lista("txtdescricao2", ficha, Twips::pixels(4600));
    Command3 = new QPushButton(QStringLiteral("Contas"), ficha);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setAutoDefault(false);
    Command3->setToolTip(QStringLiteral("Plano de Contas"));
    // The two hidden buttons are never placed in a layout; they only need to exist as children of
    // the card.
    Command6 = botaoOculto("Command6", ficha);
    Command2 = botaoOculto("Command2", ficha);
    Label14 = new QLabel(ficha);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->setProperty("destaque", true);
    auto* conta = new QHBoxLayout;
    conta->addWidget(txtconta);
    conta->addWidget(txtdescricao2);
    conta->addWidget(Command3);
    conta->addStretch(1);
    grade->addWidget(rotulo(QStringLiteral("Conta :"), ficha), 3, 0);
    grade->addLayout(conta, 3, 1, 1, 5);
    // Label14 has a row of its own, row 4, under the account lists.
    grade->addWidget(Label14, 4, 1, 1, 5);

    // Congregation.
    txtIGREJA = lista("txtIGREJA", ficha, Twips::pixels(6075));
    txtcodcong = cabecalho("txtcodcong", ficha, Twips::pixels(900));
    txtcidadecong = cabecalho("txtcidadecong", ficha, Twips::pixels(3600));
    txtsetor = cabecalho("txtsetor", ficha, Twips::pixels(700));
    auto* igreja = new QHBoxLayout;
    igreja->addWidget(txtIGREJA);
    igreja->addStretch(1);
    auto* congregacao = new QHBoxLayout;
    congregacao->addWidget(txtcodcong);
    congregacao->addWidget(txtcidadecong);
    congregacao->addWidget(txtsetor);
    congregacao->addStretch(1);
    grade->addWidget(rotulo(QStringLiteral("Igreja :"), ficha), 5, 0);
    grade->addLayout(igreja, 5, 1, 1, 5);
    // Row 6 has no caption: the congregation's code, city and sector line up under the church
    // list.
    grade->addLayout(congregacao, 6, 1, 1, 5);

    // History and values, with "NOVO LANÇAMENTO" at the right.
    txtNome = entrada("txtNome", ficha);
    // The history accepts at most 100 characters.
    txtNome->setMaxLength(100);
    Label15 = rotulo(QStringLiteral("Historico:"), ficha);
    Label15->setObjectName(QStringLiteral("Label15"));
    txtn = entrada("txtn", ficha, Twips::pixels(1700));
    txtbairro = entrada("txtbairro", ficha, Twips::pixels(1700));
    txtn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtbairro->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    guardaLugar(txtn);
    guardaLugar(txtbairro);
    auto* valores = new QHBoxLayout;
    valores->addWidget(txtn);
    valores->addSpacing(12);
    // lblEntrada goes in column 0 ahead of txtn, while lblSaida sits between the two boxes, so
    // txtn holds the entry value and txtbairro the exit value.
    lblSaida = rotulo(QStringLiteral("VR - Saida :"), ficha);
    lblEntrada = rotulo(QStringLiteral("VR. - Entrada :"), ficha);
    lblSaida->setObjectName(QStringLiteral("lblSaida"));
    lblEntrada->setObjectName(QStringLiteral("lblEntrada"));
    guardaLugar(lblSaida);
    guardaLugar(lblEntrada);
    valores->addWidget(lblSaida);
    valores->addWidget(txtbairro);
    valores->addStretch(1);
    grade->addWidget(Label15, 7, 0);
    // The history spans only columns 1 to 4, leaving column 5 to Command7.
    grade->addWidget(txtNome, 7, 1, 1, 4);
    grade->addWidget(lblEntrada, 8, 0);
    grade->addLayout(valores, 8, 1, 1, 4);

    Command7 = new QToolButton(ficha);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setText(QStringLiteral("NOVO LANÇAMENTO"));
    Command7->setIcon(IconesEditor::icone(QStringLiteral("Command7")));
    Command7->setIconSize(QSize(32, 32));
    Command7->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Command7->setFixedSize(Twips::pixels(2700), Twips::pixels(900));
    // Command7 covers rows 7 and 8 of column 5, to the right of both the history and the values.
    grade->addWidget(Command7, 7, 5, 2, 1, Qt::AlignRight | Qt::AlignVCenter);

    // The hidden date and value of the record report here when they fail.
    lblDataErro = erro("lblDataErro", ficha);
    lblValorErro = erro("lblValorErro", ficha);

    // Clearing, and the check whether a number is free for "Incluir Cadastro".
    btnLimparFormulario = new QPushButton(QStringLiteral("Limpar Formulario"), ficha);
    btnLimparFormulario->setObjectName(QStringLiteral("btnLimparFormulario"));
    btnLimparFormulario->setAutoDefault(false);
    txtnficha2 = entrada("txtnficha2", ficha, Twips::pixels(1200));
    Command1 = new QPushButton(QStringLiteral("Verificar"), ficha);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Command1->setToolTip(QStringLiteral("Verifica se o número está livre para \"Incluir Cadastro\""));
    lblNFicha2Erro = erro("lblNFicha2Erro", ficha);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(btnLimparFormulario);
    rodape->addWidget(lblDataErro);
    rodape->addWidget(lblValorErro);
    rodape->addStretch(1);
    rodape->addWidget(lblNFicha2Erro);
    rodape->addWidget(rotulo(QStringLiteral("Número livre para cadastro?"), ficha));
    rodape->addWidget(txtnficha2);
    rodape->addWidget(Command1);
    // Row 9, across all six columns; the stretch pushes the free-number check to the right edge.
    grade->addLayout(rodape, 9, 0, 1, 6);

    // Column 4 is the only stretched column, so extra width widens the history and values while
    // Command7 stays at the right edge.
    grade->setColumnStretch(4, 1);

    return ficha;
}

// The recent-entries group: a hidden message line above a read-only grid that selects one whole
// row at a time.
QWidget* FichaLancamento::montaRecentes(QWidget* janela)
{
    auto* grupo = new QGroupBox(QStringLiteral("Lançamentos recentes"), janela);
    grupo->setObjectName(QStringLiteral("areaLancamentosRecentes"));
    auto* layout = new QVBoxLayout(grupo);
    layout->setContentsMargins(6, 4, 6, 6);
    m_grade = new QTableView(grupo);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setAlternatingRowColors(true);
    m_grade->verticalHeader()->setVisible(false);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    // Fixed 20-pixel rows; the widths below are plain pixels, not converted with Twips::pixels.
    m_grade->verticalHeader()->setDefaultSectionSize(20);
    m_grade->setToolTip(QStringLiteral("Duplo clique: localiza o lançamento no servidor"));
    lblBancoLocal = new QLabel(grupo);
    lblBancoLocal->setObjectName(QStringLiteral("lblBancoLocal"));
    lblBancoLocal->setWordWrap(true);
    // Starts hidden; it shows nothing until other code gives it text and shows it.
    lblBancoLocal->setVisible(false);
    layout->addWidget(lblBancoLocal);
    // The columns of the local copy; its rows come with the local copy.
    auto* colunas = new QStandardItemModel(0, 14, m_grade);
    colunas->setHorizontalHeaderLabels(
        {QStringLiteral("Cód."), QStringLiteral("Data"), QStringLiteral("Nº Conta"), QStringLiteral("Histórico"),
         QStringLiteral("Entrada"), QStringLiteral("Saída"), QStringLiteral("desc"), QStringLiteral("codcongtxt"),
         QStringLiteral("congregacao"), QStringLiteral("codhis"), QStringLiteral("dataconf"), QStringLiteral("cod"),
         QStringLiteral("USER"), QStringLiteral("DESCRICAOGRUPO")});
    m_grade->setModel(colunas);
    // Only the first four columns get a width; the others keep the default, and the last one
    // stretches to fill the row.
    m_grade->setColumnWidth(0, 55);
    m_grade->setColumnWidth(1, 75);
    m_grade->setColumnWidth(2, 65);
    m_grade->setColumnWidth(3, 220);
    layout->addWidget(m_grade);
    return grupo;
}

// Builds the toolbar and the reports menu on the main window. Returns twelve actions: the eleven
// toolbar actions in table order, then mnuTotais.
QList<QAction*> FichaLancamento::montaBarra(QMainWindow* janela)
{
    QList<QAction*> acoes;
    auto* barra = janela->addToolBar(QStringLiteral("Comandos"));
    barra->setObjectName(QStringLiteral("Toolbar1"));
    barra->setMovable(false);
    barra->setFloatable(false);
    barra->setContextMenuPolicy(Qt::PreventContextMenu);
    barra->setIconSize(QSize(32, 32));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Table order decides both the order on the bar and the order in the returned list.
    for (const BotaoBarra& b : botoesBarra) {
        const QString chave = QString::fromLatin1(b.chave);
        QAction* acao = barra->addAction(IconesEditor::icone(chave), b.texto);
        acao->setObjectName(chave);
        acao->setIconText(b.rotulo);
        acao->setToolTip(b.texto);
        // Each entry goes through ConvencoesTeclado::defineAtalho, including entries whose
        // sequence is empty.
        ConvencoesTeclado::defineAtalho(acao, b.atalho);
        // widgetForAction may return null; in that case the button keeps its default name and
        // width.
        if (QWidget* botao = barra->widgetForAction(acao)) {
            botao->setObjectName(chave);
            // All eleven buttons get the same width: the converted width divided by 11 (integer
            // division), minus 2 pixels.
            botao->setFixedWidth(Twips::pixels(12180) / 11 - 2);
        }
        acoes.append(acao);
    }

    // The toolbar keeps its eleven commands; the totals report lives in a menu.
    QMenu* relatorios = janela->menuBar()->addMenu(QStringLiteral("&Relatórios"));
    relatorios->setObjectName(QStringLiteral("mnuRelatorios"));
    QAction* totais = relatorios->addAction(QStringLiteral("&Totais por Período..."));
    totais->setObjectName(QStringLiteral("mnuTotais"));
    // This shortcut is set directly on the action, not through ConvencoesTeclado::defineAtalho
    // like the toolbar shortcuts.
    totais->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    acoes.append(totais);
    return acoes;
}

// Pairs each text box with the matching CamposLancamento member. Both leFicha and mostraFicha loop
// over this one table, so the two directions stay matched. A new text box must be added here, and
// the array size 12 raised in the header.
auto FichaLancamento::caixasDeTexto() const -> std::array<std::pair<QLineEdit*, CampoTexto>, 12>
{
    return {{
        {txtNFicha, &CamposLancamento::txtNFicha},
        {txtDepartamento, &CamposLancamento::txtDepartamento},
        {txtdataadmissao, &CamposLancamento::txtdataadmissao},
        {txtvalidade, &CamposLancamento::txtvalidade},
        {txtnascido, &CamposLancamento::txtnascido},
        {txtcodcong, &CamposLancamento::txtcodcong},
        {txtcidadecong, &CamposLancamento::txtcidadecong},
        {txtsetor, &CamposLancamento::txtsetor},
        {txtNome, &CamposLancamento::txtNome},
        {txtn, &CamposLancamento::txtn},
        {txtbairro, &CamposLancamento::txtbairro},
        {txtnficha2, &CamposLancamento::txtnficha2},
    }};
}

// Text boxes are read through the shared table, the lists by their current text and the two labels
// by their text. The error labels are written by mostraFicha but never read back here.
void FichaLancamento::leFicha(CamposLancamento& c) const
{
    const auto caixas = caixasDeTexto();
    for (const auto& [caixa, campo] : caixas)
        c.*campo = caixa->text();
    c.txtconta = txtconta->currentText();
    c.txtdescricao2 = txtdescricao2->currentText();
    c.txtIGREJA = txtIGREJA->currentText();
    c.txtregistro = txtregistro->text();
    c.Label14 = Label14->text();
}

void FichaLancamento::mostraFicha(const CamposLancamento& c)
{
    const auto caixas = caixasDeTexto();
    for (const auto& [caixa, campo] : caixas)
        MostraTexto(caixa, c.*campo);
    // Pairs of a list and a pointer to the matching member of c; all three lists are filled
    // through their line edit, with the same MostraTexto used for the text boxes.
    for (const auto& [lista, texto] : {std::pair{txtconta, &c.txtconta}, std::pair{txtdescricao2, &c.txtdescricao2},
                                       std::pair{txtIGREJA, &c.txtIGREJA}})
        MostraTexto(lista->lineEdit(), *texto);
    // The labels are set with setText directly, not through MostraTexto.
    txtregistro->setText(c.txtregistro);
    Label14->setText(c.Label14);
    lblNFichaErro->setText(c.lblNFichaErro);
    lblNFicha2Erro->setText(c.lblNFicha2Erro);
    lblDataErro->setText(c.lblDataErro);
    lblValorErro->setText(c.lblValorErro);
}
