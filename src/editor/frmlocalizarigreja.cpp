/*
 * A modal dialog that finds congregations by name through a BuscaCongregacoes and lets the user
 * choose one. Localizar clears the list, asks the search object, fills a three-column tree with
 * the results in the order returned, and selects the first row. confirma maps the selected tree
 * row back to the same index in m_resultados, keeps that record in m_escolhida and accepts. Tree
 * rows and m_resultados must stay in step, so both are cleared together and filled from the same
 * list.
 */
#include "editor/frmlocalizarigreja.h"

#include "protocol/ErroAplicacao.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmlocalizarigreja::frmlocalizarigreja(BuscaCongregacoes* busca, QWidget* parent) : QDialog(parent), m_busca(busca)
{
    setObjectName(QStringLiteral("frmlocalizarigreja"));
    setWindowTitle(QStringLiteral(" Localizar Congregações"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* rotulo = new QLabel(QStringLiteral("Nome:"), this);
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("txtNome"));
    m_nome->setMaxLength(100);
    rotulo->setBuddy(m_nome);
    m_localizar = new QPushButton(QStringLiteral("Localizar"), this);
    m_localizar->setObjectName(QStringLiteral("btnLocalizar"));
    // As the default button, Localizar runs when Enter is pressed in the name box; OK and Cancel
    // turn auto-default off so they never take Enter from it.
    m_localizar->setDefault(true);
    m_localizar->setAutoDefault(true);

    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("lstResultados"));
    m_lista->setHeaderLabels({QStringLiteral("Congregação"), QStringLiteral("Cód."), QStringLiteral("Setor")});
    m_lista->setRootIsDecorated(false);
    m_lista->setAlternatingRowColors(true);
    m_lista->header()->setStretchLastSection(true);
    m_lista->setColumnWidth(0, 220);
    m_lista->setColumnWidth(1, 50);

    m_mensagem = new QLabel(this);
    m_mensagem->setObjectName(QStringLiteral("lblMensagem"));

    auto* botoes = new QDialogButtonBox(this);
    auto* ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setAutoDefault(false);
    auto* cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    cancelar->setAutoDefault(false);

    auto* filtro = new QGridLayout;
    filtro->addWidget(rotulo, 0, 0);
    filtro->addWidget(m_nome, 0, 1);
    filtro->addWidget(m_localizar, 0, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtro);
    layout->addWidget(m_lista, 1);
    layout->addWidget(m_mensagem);
    layout->addWidget(botoes);
    resize(460, 340);

    connect(m_localizar, &QPushButton::clicked, this, &frmlocalizarigreja::Localizar);
    connect(ok, &QPushButton::clicked, this, &frmlocalizarigreja::confirma);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click goes through the same row check as OK, so it accepts only a row that has a
    // matching result.
    connect(m_lista, &QTreeWidget::itemDoubleClicked, this, &frmlocalizarigreja::confirma);
}

void frmlocalizarigreja::Localizar()
{
    // Both are cleared before the search, so a failed search leaves no old rows that confirma
    // could map onto stale results.
    m_lista->clear();
    m_resultados.clear();
    try {
        m_resultados = m_busca->busca(m_nome->text());
    } catch (const ErroAplicacao& erro) {
        m_mensagem->setText(QStringLiteral("Não foi possível ler as congregações: ") + erro.description());
        return;
    }
    for (const Congregacao& c : std::as_const(m_resultados))
        m_lista->addTopLevelItem(new QTreeWidgetItem({c.congregacao, c.cod, c.setornome}));
    if (m_resultados.isEmpty()) {
        m_mensagem->setText(QStringLiteral("Nenhuma congregação encontrada."));
        return;
    }
    m_mensagem->setText(m_resultados.size() == 1
                            ? QStringLiteral("1 congregação encontrada.")
                            : QStringLiteral("%1 congregações encontradas.").arg(m_resultados.size()));
    // Selecting the first match lets OK accept it without a click.
    m_lista->setCurrentItem(m_lista->topLevelItem(0));
}

void frmlocalizarigreja::confirma()
{
    // -1 when nothing is selected. With no results this shows the hint to search first; with
    // results but no selection it asks for a choice.
    const int linha = m_lista->currentItem() ? m_lista->indexOfTopLevelItem(m_lista->currentItem()) : -1;
    if (linha < 0 || linha >= m_resultados.size()) {
        m_mensagem->setText(m_resultados.isEmpty() ? QStringLiteral("Localize uma congregação pelo nome.")
                                                   : QStringLiteral("Selecione uma congregação da lista."));
        return;
    }
    m_escolhida = m_resultados[linha];
    accept();
}
