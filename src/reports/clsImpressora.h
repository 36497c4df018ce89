#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;

// Sends one plain text to a printer in a fixed monospaced font, top left of
// the printable area first, line after line, page after page. Lines wider
// than the page are carried on to the next line, so nothing is lost.
class clsImpressora
{
public:
    // The system's default printer. The environment variable
    // TESOURARIA_IMPRESSORA, when set, names another printer to use instead.
    clsImpressora();
    // A named printer (empty: as above) and the document name the spooler
    // shows for the job.
    explicit clsImpressora(QString nomeImpressora, QString nomeDocumento = documentoPadrao());

    // Prints the text. Throws ErroAplicacao ("clsImpressora",
    // "Erro ao realizar impressão") when there is no such printer or any
    // step fails.
    void Imprime(const QString& TextoImpressao) const;
    // The same pages into a PDF file (A4). Throws as Imprime does.
    void SalvaPdf(const QString& TextoImpressao, const QString& arquivo) const;
    // Lays the text out on a printer that is already set up (a preview, a
    // PDF file, a real printer). Throws as Imprime does.
    void Desenha(QPrinter& printer, const QString& TextoImpressao) const;
    // The lines of each page as Desenha lays them out on that printer.
    QList<QStringList> Paginas(QPrinter& printer, const QString& TextoImpressao) const;

    // The print settings, fixed at creation.
    const QString& nomeFonte() const { return m_nomeFonte; }
    int tamanhoFonte() const { return m_tamanhoFonte; }
    bool negrito() const { return m_negrito; }
    bool italico() const { return m_italico; }
    bool sublinhado() const { return m_sublinhado; }
    // The font used: `nomeFonte` when the machine has it, else the closest
    // monospaced font it has.
    QFont fonte() const;

    static QString documentoPadrao();

private:
    struct Medidas {
        qreal alturaLinha;
        qreal ascendente;
        int linhasPorPagina;
        qsizetype caracteresPorLinha;
    };
    Medidas medidas(QPrinter& printer) const;
    static QList<QStringList> pagina(const Medidas& medidas, const QString& texto);

    const QString m_nomeFonte = QStringLiteral("Lucida Console");
    const int m_tamanhoFonte = 10;
    const bool m_negrito = false;
    const bool m_italico = false;
    const bool m_sublinhado = false;
    QString m_nomeImpressora;
    QString m_nomeDocumento;
};

// The application's one printer, created when first needed.
clsImpressora& impressora();
