#include "Aplicacao.h"
#include "Configuracao.h"
#include "DestinoLancamento.h"
#include "frmLocalizar.h"
#include "frmPrincipal.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tesouraria"));
    QApplication::setOrganizationName(QStringLiteral("Tesouraria"));
    QApplication::setApplicationDisplayName(QStringLiteral("TramoOnline"));
    Configuracao::defineCaminhoPelosArgumentos(QApplication::arguments());

    Aplicacao aplicacao;
    QObject::connect(&aplicacao, &Aplicacao::editorCarregado, &aplicacao, [](frmPrincipal* editor) {
        QObject::connect(editor, &frmPrincipal::localizarCadastroSolicitado, editor,
                         [editor] { frmLocalizar::abre(DestinoLancamento::daJanela(editor), editor); });
        editor->defineComandoDisponivel(QStringLiteral("btnLocalizar"), true);
    });
    aplicacao.inicia();
    return QApplication::exec();
}
