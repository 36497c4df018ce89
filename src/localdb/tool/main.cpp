#include "FerramentaBanco.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The same organisation and name as the client, so the default database
    // path is the one the client uses.
    QCoreApplication::setOrganizationName(QStringLiteral("Tesouraria"));
    QCoreApplication::setApplicationName(QStringLiteral("Tesouraria"));
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    FerramentaBanco ferramenta(saida, erros);
    return ferramenta.run(QCoreApplication::arguments().mid(1));
}
