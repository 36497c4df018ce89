/*
 * Keeps the list of open windows for an orderly end, marks and clears error labels through a "Tag"
 * property, asks before quitting, and sizes and centres windows within the screen. The list holds
 * QPointers, so windows deleted elsewhere turn null rather than dangling.
 */
#include "shell/modGlobais.h"

#include "shell/core/CaixaMensagem.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace
{

QList<QPointer<QWidget>>& janelas()
{
    static QList<QPointer<QWidget>> lista;
    return lista;
}

bool g_encerrando = false;

const char* const tagLabelDeErro = "labelDeErro";

} // namespace

void RegistraJanela(QWidget* janela)
{
    // Dropping null entries on each registration keeps deleted windows from piling up.
    janelas().removeAll(nullptr);
    if (!janelas().contains(janela))
        janelas().append(janela);
}

void EncerraAplicacao()
{
    g_encerrando = true;
    // The loop walks a copy, so changes to the list while windows close cannot disturb it.
    const auto abertas = janelas();
    for (const QPointer<QWidget>& janela : abertas) {
        if (janela) {
            janela->close();
            // deleteLater defers the deletion to the event loop, so code still running inside a
            // window is not cut off.
            janela->deleteLater();
        }
    }
    janelas().clear();
    QCoreApplication::exit(0);
}

bool AplicacaoEncerrando()
{
    return g_encerrando;
}

void LimpaLabelsDeErro(QWidget* janela)
{
    if (!janela)
        return;
    const auto labels = janela->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        // Only labels tagged by MarcaLabelDeErro are cleared; other labels keep their text.
        if (label->property("Tag").toString() == QLatin1String(tagLabelDeErro))
            label->clear();
    }
}

void MarcaLabelDeErro(QWidget* label)
{
    label->setProperty("Tag", QString::fromLatin1(tagLabelDeErro));
}

bool ConfirmaEncerramento()
{
    return Caixa::pergunta(QStringLiteral("Sair..."), QStringLiteral("Deseja realmente encerrar o programa ?")) ==
           Caixa::Resposta::Sim;
}

QSize TamanhoDentro(QSize preferido, QSize disponivel, QSize minimo)
{
    // Room left around the window for its frame and title bar.
    constexpr int margemMoldura = 60;
    // Example: preferred 1200x900 with 1366x728 available gives 1200x668, then grows to the
    // minimum where that is larger.
    return preferido.boundedTo(disponivel - QSize(margemMoldura, margemMoldura)).expandedTo(minimo);
}

QSize TamanhoNaTela(const QWidget* janela, QSize preferido)
{
    const QScreen* tela = janela->screen();
    if (!tela)
        return preferido.expandedTo(janela->minimumSizeHint());
    return TamanhoDentro(preferido, tela->availableGeometry().size(), janela->minimumSizeHint());
}

void CentraJanela(QWidget* janela)
{
    const QWidget* pai = janela->parentWidget();
    // A child centres over its parent's top-level window frame, a top-level window over its
    // screen's free area, and with neither it stays where it is.
    const QRect area =
        pai ? pai->window()->frameGeometry() : (janela->screen() ? janela->screen()->availableGeometry() : QRect());
    if (area.isValid())
        janela->move(area.center() - janela->rect().center());
}
