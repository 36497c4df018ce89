#include "shell/core/TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

void PreparaFormatosBrasileiros()
{
    // The user's own locale is set now: when the application object sets
    // the locale again from the variables below, a Brazilian locale the
    // system lacks fails that call and leaves this one in place.
    std::setlocale(LC_ALL, "");
    if (const QByteArray todas = qgetenv("LC_ALL"); !todas.isEmpty()) {
        // LC_ALL would win over the categories; it stays for the others.
        qputenv("LANG", todas);
        qunsetenv("LC_ALL");
    }
    for (const char* categoria : {"LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LC_MEASUREMENT", "LC_PAPER"})
        qputenv(categoria, "pt_BR.UTF-8");
}

bool CarregaTraducoesQt(QCoreApplication& aplicacao)
{
    // Where the system has the Brazilian locale the C library took its
    // numbers too; they keep the point that file formats expect.
    std::setlocale(LC_NUMERIC, "C");
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    // Owned by the application, so it lives as long as the texts are used.
    auto* traducao = new QTranslator(&aplicacao);
    if (!traducao->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}
