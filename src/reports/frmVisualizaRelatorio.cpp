/*
 * Shows a report text as printed pages and lets the user accept it for printing, save it as PDF or
 * close it. The preview widget draws on the dialog's own high-resolution QPrinter and asks for
 * pages through paintRequested, which desenha answers by handing that printer and the text to
 * impressora().Desenha. The PDF button asks for a file name, writes through impressora().SalvaPdf
 * and reports the outcome in a message box.
 */
#include "reports/frmVisualizaRelatorio.h"

#include "reports/clsImpressora.h"
#include "shell/DialogoArquivo.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/modGlobais.h"

#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

frmVisualizaRelatorio::frmVisualizaRelatorio(QString texto, QWidget* dono)
    : QDialog(dono), m_texto(std::move(texto)), m_printer(new QPrinter(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("frmVisualizaRelatorio"));
    setWindowTitle(QStringLiteral("Visualizar Relatório"));
    // The preview keeps a pointer to m_printer, so the printer is built first, in the initializer
    // list, and must outlive this widget.
    m_visualizacao = new QPrintPreviewWidget(m_printer, this);
    m_visualizacao->setObjectName(QStringLiteral("visualizacao"));
    m_visualizacao->setZoomMode(QPrintPreviewWidget::FitToWidth);
    connect(m_visualizacao, &QPrintPreviewWidget::paintRequested, this, &frmVisualizaRelatorio::desenha);

    auto* btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    // Enter triggers Imprimir; the other buttons have autoDefault off, so giving them focus does
    // not move Enter to them.
    btnImprimir->setDefault(true);
    auto* btnSalvarPdf = new QPushButton(QStringLiteral("Salvar PDF..."), this);
    btnSalvarPdf->setObjectName(QStringLiteral("btnSalvarPdf"));
    btnSalvarPdf->setAutoDefault(false);
    auto* btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    connect(btnImprimir, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnSalvarPdf, &QPushButton::clicked, this, &frmVisualizaRelatorio::salvaPdf);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnSalvarPdf);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    botoes->addWidget(btnImprimir);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(m_visualizacao);
    principal->addLayout(botoes);
    // A page's shape where the screen allows it.
    resize(TamanhoNaTela(this, QSize(760, 900)));
}

QString frmVisualizaRelatorio::arquivoSugerido()
{
    return DialogoArquivo::caminhoSugerido(QStringLiteral("Relatório"), QStringLiteral("pdf"));
}

frmVisualizaRelatorio::~frmVisualizaRelatorio()
{
    // Deleted here, before the printer: if left to QObject's child cleanup, which runs after this
    // body, the widget would outlive the printer it points to.
    delete m_visualizacao;
    delete m_printer;
}

void frmVisualizaRelatorio::desenha(QPrinter* printer)
{
    try {
        impressora().Desenha(*printer, m_texto);
    } catch (const std::exception&) {
        // An empty preview; printing reports the failure itself.
    }
}

void frmVisualizaRelatorio::salvaPdf()
{
    const QString arquivo = DialogoArquivo::salvar(this, QStringLiteral("Salvar Relatório em PDF"), arquivoSugerido(),
                                                   QStringLiteral("Arquivos PDF (*.pdf)"));
    // An empty name ends here, with nothing written and no message shown.
    if (arquivo.isEmpty())
        return;
    // Any std::exception from the save becomes the error box, which names the same file.
    try {
        impressora().SalvaPdf(m_texto, arquivo);
        Caixa::mostra(QStringLiteral("Relatório Salvo"), QStringLiteral("O relatório foi salvo em ") + arquivo,
                      Caixa::Icone::Informacao);
    } catch (const std::exception&) {
        Caixa::mostra(QStringLiteral("Erro ao Salvar Relatório"),
                      QStringLiteral("O sistema não conseguiu salvar o relatório em ") + arquivo,
                      Caixa::Icone::Critico);
    }
}
