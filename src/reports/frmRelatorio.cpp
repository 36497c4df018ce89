/*
 * A dialog that asks for a date range, fetches the entries of the editor's sector in that range,
 * previews them and prints them with their total. The constructor builds the two date boxes with
 * their error labels and the buttons. btnOk_Click validates the range and builds the search filter
 * from the editor's callbacks. It then fetches the entries, passes the text to m_visualizacao and
 * prints through clsRelatorios, keeping the dialog busy from the fetch to the end. The dialog
 * stays open after each run.
 */
#include "reports/frmRelatorio.h"

#include "reports/IntervaloRelatorio.h"
#include "reports/clsRelatorios.h"
#include "reports/frmVisualizaRelatorio.h"
#include "search/BuscaLancamentos.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/modGlobais.h"
#include "shell/modUtil.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

QLineEdit* caixaDeData(const QString& nome, QWidget* dono)
{
    // Given a parent, so the box is deleted with the frame.
    auto* campo = new QLineEdit(dono);
    campo->setObjectName(nome);
    // A date is ten characters: typing on after one would be read as the
    // date it starts with and search a range nobody asked for.
    campo->setMaxLength(10);
    // Digits, backspace, "/" and Ctrl+C; every other key is dropped.
    FiltroDeTeclas::instala(campo, [](int tecla) {
        return FiltraTeclaNumerica(tecla, true, false, false, false, false, false, true, false);
    });
    return campo;
}

QLabel* rotuloDeErro(const QString& nome, QWidget* dono)
{
    auto* label = new QLabel(dono);
    label->setObjectName(nome);
    label->setStyleSheet(QStringLiteral("color: red"));
    MarcaLabelDeErro(label);
    return label;
}

bool visualizaNaJanela(const QString& texto, QWidget* dono)
{
    // The preview is a stack dialog, and exec blocks until it closes; only Accepted leads to
    // printing.
    frmVisualizaRelatorio visualizacao(texto, dono);
    return visualizacao.exec() == QDialog::Accepted;
}

} // namespace

frmRelatorio::frmRelatorio(DestinoLancamento editor, QWidget* dono)
    : DialogoComEspera(dono, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_editor(std::move(editor)), m_visualizacao(visualizaNaJanela)
{
    setObjectName(QStringLiteral("frmRelatorio"));
    setWindowTitle(QStringLiteral("Relatório"));
    setModal(true);

    auto* frame = new QGroupBox(QStringLiteral("Intervalo de Data"), this);
    frame->setObjectName(QStringLiteral("frameIntervalo"));
    txtDataInicial = caixaDeData(QStringLiteral("txtDataInicial"), frame);
    txtDataFinal = caixaDeData(QStringLiteral("txtDataFinal"), frame);
    lblDataInicialErro = rotuloDeErro(QStringLiteral("lblDataInicialErro"), frame);
    lblDataFinalErro = rotuloDeErro(QStringLiteral("lblDataFinalErro"), frame);
    auto* grade = new QGridLayout(frame);
    grade->addWidget(new QLabel(QStringLiteral("Dt. Inicial:"), frame), 0, 0);
    grade->addWidget(txtDataInicial, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Dt. Final:"), frame), 0, 2);
    grade->addWidget(txtDataFinal, 0, 3);
    grade->addWidget(lblDataInicialErro, 1, 1);
    grade->addWidget(lblDataFinalErro, 1, 3);

    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // Fechar never becomes the default when it has focus, so Enter in a date box always reaches
    // OK, which is the default button.
    btnFechar->setAutoDefault(false);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &frmRelatorio::btnOk_Click);
    connect(btnFechar, &QPushButton::clicked, this, &frmRelatorio::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    botoes->addWidget(btnOk);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(frame);
    principal->addLayout(botoes);
    // The dialog follows its layout's size and cannot be resized. It grows when an error label
    // gets text.
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

void frmRelatorio::abre(const DestinoLancamento& editor, QWidget* dono)
{
    // A stack dialog: exec blocks until it closes, and the dialog is destroyed on return.
    frmRelatorio dialogo(editor, dono);
    dialogo.exec();
}

void frmRelatorio::btnOk_Click()
{
    // Ignores a second click while a fetch or print is still running.
    if (emEspera())
        return;
    const IntervaloRelatorio intervalo = ValidaIntervalo(txtDataInicial->text(), txtDataFinal->text());
    // Both labels take the validation's texts on every click, so an earlier message is replaced
    // once its box is right.
    lblDataInicialErro->setText(intervalo.erroDataInicial);
    lblDataFinalErro->setText(intervalo.erroDataFinal);
    if (!intervalo.valido)
        return;

    clsFiltroBusca filtro;
    // Either editor callback may be empty: the sector then becomes 0 and the channel null.
    filtro.departamento.idDepartamento = m_editor.idDepartamento ? m_editor.idDepartamento() : 0;
    filtro.dataInicial = intervalo.dataInicial;
    filtro.dataFinal = intervalo.dataFinal;

    defineOcupado(true);
    const std::optional<QList<clsAgenda>> registros =
        BuscaRegistros(filtro, m_editor.canal ? m_editor.canal() : nullptr);
    // Nothing is previewed or printed when the fetch gives no value or no entries, and no message
    // is shown from here. A preview that returns false also prints nothing.
    if (registros && !registros->isEmpty() &&
        m_visualizacao(clsRelatorios::textoTotalPorIntervaloDeData(*registros), this)) {
        // The printed text is rebuilt from the same records, so it matches the preview. The
        // default clsRelatorios prints on the application's printer.
        if (clsRelatorios().totalPorIntervaloDeData(*registros)) {
            Caixa::mostra(QStringLiteral("Relatório Gerado com Sucesso"),
                          QStringLiteral("O relatório foi gerado com sucesso e enviado para a impressora padrão do "
                                         "sistema operacional"),
                          Caixa::Icone::Informacao);
        } else {
            Caixa::mostra(QStringLiteral("Erro ao Imprimir Relatório"),
                          QStringLiteral("O sistema não conseguiu gerar o relatório, verifique se você possui uma "
                                         "impressora padrão instalada e ativa"),
                          Caixa::Icone::Critico);
        }
    }
    // The dialog is re-enabled whether or not anything was printed, so another range can be asked
    // for.
    defineOcupado(false);
    // Reached only with a valid range, whose error texts were just set.
    LimpaLabelsDeErro(this);
}

void frmRelatorio::defineOcupado(bool ocupado)
{
    // Both buttons are disabled together with the wait state, so Fechar cannot close the dialog in
    // mid-run.
    defineEmEspera(ocupado);
    btnOk->setEnabled(!ocupado);
    btnFechar->setEnabled(!ocupado);
}
