#include "localdb/tool/FerramentaBanco.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Reports are drawn with fonts, which need a GUI application; the
    // offscreen platform lets the tool run with no display at all.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The client's organisation and name, so the default data folder is the
    // client's own.
    QCoreApplication::setApplicationName(QStringLiteral("tesouraria"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tesouraria"));
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    FerramentaBanco ferramenta(saida, erros);
    return ferramenta.run(QCoreApplication::arguments().mid(1));
}
