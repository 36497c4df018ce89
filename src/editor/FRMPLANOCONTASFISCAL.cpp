/*
 * Shows the chart of accounts in a grid window and hands a double-clicked account back through the
 * contaEscolhida signal before closing. Each list comes from ListagemPlanoContas::lista, in one of
 * four orders, with the keyword box's text. The constructor builds the widgets, connects each
 * button to lista with its order, and loads the list in account order once. lista rebuilds the
 * whole grid on every call, including two hidden columns that hold the fields the double-click
 * needs to rebuild a full ContaPlano. The window deletes itself when closed and centers over its
 * owner on its first show.
 */
#include "editor/FRMPLANOCONTASFISCAL.h"

#include "protocol/ErroAplicacao.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// Columns of the grid: width in twips (15 to a pixel) and heading.
struct Coluna {
    int largura;
    QString titulo;
};

// A width of 0 marks a hidden column: the ID column holds tipoid and the last column holds
// codgrupotexto, both read back by Grade2_DblClick. This order must match the valores array in
// lista and the column indexes in Grade2_DblClick.
const Coluna colunas[] = {
    {200, QString()},
    {1000, QStringLiteral("COD.CONTA")},
    {4000, QStringLiteral("DESCRIÇAO DA CONTA")},
    {800, QStringLiteral("TIPO DA CONTA")},
    {4000, QStringLiteral("FAMILIA")},
    {0, QStringLiteral("ID")},
    {0, QString()},
};

const QString estilo = QStringLiteral(R"(
FRMPLANOCONTASFISCAL { background: rgb(64, 64, 64); }
QGroupBox { color: white; font-weight: bold; border: 1px solid rgb(128, 128, 128); border-radius: 3px;
    margin-top: 8px; padding-top: 6px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }
QLineEdit { background: white; color: black; padding: 2px; }
QTableWidget { background: white; gridline-color: rgb(192, 192, 192); selection-background-color: rgb(0, 64, 128); }
QHeaderView::section { background: rgb(212, 208, 200); color: black; padding: 2px; border: 1px solid rgb(160, 160, 160); }
)");

QPushButton* botao(const char* nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

} // namespace

FRMPLANOCONTASFISCAL::FRMPLANOCONTASFISCAL(const ConsultasReferencia& consultas, QWidget* dono)
    : QWidget(dono, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_consultas(consultas)
{
    setObjectName(QStringLiteral("FRMPLANOCONTASFISCAL"));
    // Closing deletes the window, so each opening builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(QStringLiteral(" Plano de Contas"));
    setStyleSheet(estilo);

    auto* chave = new QGroupBox(QStringLiteral("Digite uma PALAVRA CHAVE"), this);
    chave->setObjectName(QStringLiteral("Frame1"));
    txtgerente = new QLineEdit(chave);
    txtgerente->setObjectName(QStringLiteral("txtgerente"));
    Command1 = botao("Command1", QStringLiteral("Ordem Conta"), chave);
    Command2 = botao("Command2", QStringLiteral("Ordem de Descrição"), chave);
    Command3 = botao("Command3", QStringLiteral("Ordem de  Família"), chave);
    Command4 = botao("Command4", QStringLiteral("Pesquisar Agora"), chave);
    auto* linhaChave = new QHBoxLayout(chave);
    linhaChave->addWidget(txtgerente, 1);
    for (QPushButton* b : {Command1, Command2, Command3, Command4})
        linhaChave->addWidget(b);

    auto* resultado = new QGroupBox(QStringLiteral("Resultado da consulta (DUPLO CLICK ENTRA NA CONTA)"), this);
    resultado->setObjectName(QStringLiteral("Frame2"));
    // One column for each entry of colunas; lista sets the row count.
    Grade2 = new QTableWidget(0, static_cast<int>(std::size(colunas)), resultado);
    Grade2->setObjectName(QStringLiteral("Grade2"));
    Grade2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade2->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade2->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade2->verticalHeader()->setVisible(false);
    Grade2->verticalHeader()->setDefaultSectionSize(20);
    Grade2->horizontalHeader()->setHighlightSections(false);
    Grade2->horizontalHeader()->setMinimumSectionSize(0);
    Grade2->setWordWrap(false);
    auto* caixaResultado = new QVBoxLayout(resultado);
    caixaResultado->addWidget(Grade2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addWidget(chave);
    layout->addWidget(resultado, 1);
    resize(790, 470);

    using ListagemPlanoContas::Ordem;
    connect(Command1, &QPushButton::clicked, this, [this] { lista(Ordem::Conta); });
    connect(Command2, &QPushButton::clicked, this, [this] { lista(Ordem::Descricao); });
    connect(Command3, &QPushButton::clicked, this, [this] { lista(Ordem::Familia); });
    connect(Command4, &QPushButton::clicked, this, [this] { lista(Ordem::Pesquisa); });
    // Enter in the keyword box runs the keyword search, the same as a click on Pesquisar Agora.
    connect(txtgerente, &QLineEdit::returnPressed, Command4, &QPushButton::click);
    connect(Grade2, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { Grade2_DblClick(linha); });
    // A browser, not a form: Esc closes it as it closes a dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    // The grid is filled once, on construction, in account order, with the keyword box still
    // empty.
    lista(Ordem::Conta);
}

void FRMPLANOCONTASFISCAL::lista(ListagemPlanoContas::Ordem ordem)
{
    QList<ContaPlano> contas;
    try {
        contas = ListagemPlanoContas::lista(m_consultas, ordem, txtgerente->text());
    } catch (const ErroAplicacao&) {
        return; // the grid keeps what it held
    }
    // Contents and rows are cleared only after a successful read.
    Grade2->clearContents();
    Grade2->setRowCount(0);
    QStringList titulos;
    for (const Coluna& coluna : colunas)
        titulos << coluna.titulo;
    Grade2->setHorizontalHeaderLabels(titulos);
    // The widths of the original layout, widened where this system's font
    // would cut a heading.
    const QFontMetrics medida(Grade2->horizontalHeader()->font());
    for (int c = 0; c < static_cast<int>(std::size(colunas)); ++c) {
        // Twips become pixels at 15 to a pixel, so 1000 gives 66 and 4000 gives 266. When a
        // heading's text advance plus 12 pixels of padding is larger, the column takes that width
        // instead.
        const int largura = colunas[c].largura / 15;
        const int titulo = colunas[c].titulo.isEmpty() ? 0 : medida.horizontalAdvance(colunas[c].titulo) + 12;
        Grade2->setColumnWidth(c, largura > 0 ? std::max(largura, titulo) : 0);
        // Hidden columns keep their items, so their text is still there for the double-click.
        Grade2->setColumnHidden(c, largura == 0);
    }
    Grade2->setRowCount(static_cast<int>(contas.size()));
    for (int linha = 0; linha < contas.size(); ++linha) {
        const ContaPlano& conta = contas.at(linha);
        const QString valores[] = {QString(),    conta.codtexto,     conta.descricao, conta.tipo, conta.descricaogrupo,
                                   conta.tipoid, conta.codgrupotexto};
        for (int c = 0; c < static_cast<int>(std::size(valores)); ++c)
            Grade2->setItem(linha, c, new QTableWidgetItem(valores[c]));
    }
    // The first row becomes current at the code column, not the narrow blank spacer in column 0.
    if (!contas.isEmpty())
        Grade2->setCurrentCell(0, 1);
}

void FRMPLANOCONTASFISCAL::Grade2_DblClick(int linha)
{
    // Double-clicks outside the rows are ignored.
    if (linha < 0 || linha >= Grade2->rowCount())
        return;
    const auto texto = [&](int coluna) {
        const QTableWidgetItem* item = Grade2->item(linha, coluna);
        // A missing cell reads as empty text.
        return item ? item->text() : QString();
    };
    ContaPlano conta;
    conta.codtexto = texto(1);
    conta.descricao = texto(2);
    conta.tipo = texto(3);
    conta.descricaogrupo = texto(4);
    conta.tipoid = texto(5);
    conta.codgrupotexto = texto(6);
    // The window closes before the signal is sent. With WA_DeleteOnClose, Qt defers the deletion,
    // so the emit still runs on a live object.
    close();
    emit contaEscolhida(conta);
}

void FRMPLANOCONTASFISCAL::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The window is centered only once; later shows keep it wherever the user moved it.
    if (m_centralizada)
        return;
    m_centralizada = true;
    if (QWidget* dono = parentWidget())
        move(dono->window()->frameGeometry().center() - rect().center());
}
