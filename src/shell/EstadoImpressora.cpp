/*
 * Picks the printer to print on and asks CUPS whether it would take a job now, turning each
 * failure into a message for the user.
 */
#include "shell/EstadoImpressora.h"

#include <QPrinter>

#include <cups/cups.h>

#include <cstring>

QPrinterInfo ImpressoraEscolhida(QString nome, const QString& oQueSalvar, QString* falta)
{
    if (nome.isEmpty())
        nome = qEnvironmentVariable("TESOURARIA_IMPRESSORA");
    const QPrinterInfo destino = nome.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(nome);
    // falta is written only when no printer is found; an empty nome here means the default printer
    // was asked for.
    if (destino.isNull())
        *falta = nome.isEmpty() ? QStringLiteral("Não há impressora padrão instalada. Instale ou escolha uma "
                                                 "impressora padrão, ou salve %1 em PDF.")
                                      .arg(oQueSalvar)
                                : QStringLiteral("A impressora \"%1\" não foi encontrada.").arg(nome);
    return destino;
}

QString MotivoImpressoraRecusa(const QPrinter& printer)
{
    // PDF output goes to a file, not to CUPS, so there is nothing to ask.
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return {};
    const QString nome = printer.printerName();
    const QByteArray nomeCups = nome.toUtf8();
    cups_dest_t* destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nomeCups.constData(), nullptr);
    if (!destino) {
        // Only a not-found answer becomes a reason; any other failed lookup gives empty.
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
            return QStringLiteral("A impressora \"%1\" não existe mais.").arg(nome);
        return {};
    }
    const auto opcao = [destino](const char* chave) {
        const char* valor = cupsGetOption(chave, destino->num_options, destino->options);
        return QString::fromUtf8(valor ? valor : "");
    };
    QString motivo;
    if (opcao("printer-is-accepting-jobs") == u"false") {
        motivo = QStringLiteral("A impressora \"%1\" não está aceitando trabalhos de impressão.").arg(nome);
    } else if (opcao("printer-state") == u"5") {
        const QString mensagem = opcao("printer-state-message");
        motivo = QStringLiteral("A impressora \"%1\" está parada%2.")
                     .arg(nome, mensagem.isEmpty() ? QString() : QStringLiteral(": ") + mensagem);
    }
    // Frees the one destination cupsGetNamedDest returned, on each path that got one.
    cupsFreeDests(1, destino);
    return motivo;
}
