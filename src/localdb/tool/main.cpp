#include "localdb/tool/FerramentaBanco.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The client's organisation and name, so the default data folder is the
    // client's own.
    QCoreApplication::setApplicationName(QStringLiteral("tesouraria"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tesouraria"));
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    FerramentaBanco ferramenta(saida, erros);
    return ferramenta.run(QCoreApplication::arguments().mid(1));
}
