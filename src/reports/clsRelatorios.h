#pragma once

#include "protocol/clsAgenda.h"

#include <QList>
#include <QString>

class clsImpressora;

// The totals report: the entries of a range or of a day as fixed-width text
// lines with their total, printed in one go.
class clsRelatorios
{
public:
    // Prints through the application's printer unless told otherwise.
    clsRelatorios();
    explicit clsRelatorios(clsImpressora& impressora);

    // Builds the text ("Total: ") and prints it. False when anything on the
    // way fails, printing included; shows no message itself.
    bool totalPorIntervaloDeData(const QList<clsAgenda>& caixasetoresCollection);
    // The same with "Total do Dia: ".
    bool totalDoDia(const QList<clsAgenda>& caixasetoresCollection);

    // The texts the two reports print, CR LF between lines and none after
    // the last rule.
    static QString textoTotalPorIntervaloDeData(const QList<clsAgenda>& caixasetoresCollection);
    static QString textoTotalDoDia(const QList<clsAgenda>& caixasetoresCollection);

    // Filled out with blanks on the right to the width, or cut to its first
    // `largura` characters.
    static QString AjustaColuna(const QString& texto, qint16 largura);

private:
    static QString monta(const QList<clsAgenda>& registros, const QString& rotuloTotal);
    bool imprime(const QString& texto);

    clsImpressora* m_impressora;
};
