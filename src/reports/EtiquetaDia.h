#pragma once

#include <QByteArray>
#include <QString>

// The day label ("ETIQUETA") sent straight to the label printer, addressed
// as a file: six lines of 40 columns in Windows-1252, each ending CR LF.
namespace EtiquetaDia
{

inline constexpr int largura = 40;

// The heading cut to 40 characters (a label line cannot wrap), centred.
// Centring puts round((40 - length) / 2) blanks before, a half going to the
// even neighbour (17 characters: 12 blanks, 19: 10).
QString centraliza(const QString& texto);
QByteArray conteudo(const QString& cabecalho, const QString& textoDataInicial);
// Replaces the content of `caminho`, never waiting for a reader that is not
// there. Throws ErroAplicacao with a message for the user, the reason in
// Portuguese, when the printer path cannot be written.
void envia(const QString& caminho, const QString& cabecalho, const QString& textoDataInicial);

} // namespace EtiquetaDia
