#include "Aplicacao.h"
#include "Configuracao.h"
#include "DestinoLancamento.h"
#include "frmLocalizar.h"
#include "frmPrincipal.h"
#include "frmRelatorio.h"

#include <QApplication>
#include <QPointer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tesouraria"));
    QApplication::setOrganizationName(QStringLiteral("Tesouraria"));
    // No display name: the desktop would add it to every window title, and
    // the titles are the windows' own texts.
    Configuracao::defineCaminhoPelosArgumentos(QApplication::arguments());

    Aplicacao aplicacao;
    QObject::connect(&aplicacao, &Aplicacao::editorCarregado, &aplicacao, [](frmPrincipal* editor) {
        QObject::connect(editor, &frmPrincipal::localizarCadastroSolicitado, editor,
                         [editor] {
                             // A double-click in the dialog looks the loaded entry's account up.
                             const QPointer<frmPrincipal> alvo(editor);
                             const auto consultaConta = [alvo] {
                                 if (alvo)
                                     alvo->ConsultaConta();
                             };
                             frmLocalizar::abre(DestinoLancamento::daJanela(editor, consultaConta), editor);
                         });
        editor->defineComandoDisponivel(QStringLiteral("btnLocalizar"), true);
        QObject::connect(editor, &frmPrincipal::totaisSolicitados, editor,
                         [editor] { frmRelatorio::abre(DestinoLancamento::daJanela(editor), editor); });
        editor->defineComandoDisponivel(QStringLiteral("mnuTotais"), true);
    });
    aplicacao.inicia();
    return QApplication::exec();
}
