#pragma once

#include <QString>

// The settings file "configtes.ini". It lives in the user's configuration
// folder unless the command line (--config FILE) or the environment
// (TESOURARIA_CONFIG) names another. A missing or unreadable file, or an
// empty value, means the defaults below. Values are read as Windows profile
// strings (see ArquivoPerfil).
namespace Configuracao
{

QString caminhoArquivo();
void defineCaminhoArquivo(const QString& caminho);
// Reads --config FILE / --config=FILE from the arguments, else the environment.
void defineCaminhoPelosArgumentos(const QStringList& argumentos);

// Connection: reply time-out in whole seconds (1-65; anything else means 10)
// and keep-alive period (0 = none).
int timeOutSegundos();
int keepAliveSegundos();

// The two addresses the login window probes.
QString servidorPrimario();
QString portaPrimaria();
QString servidorSecundario();
QString portaSecundaria();

QString siteInternet();
QString fonesSuporte();
QString emailSuporte();
QString textoBanner();

// Written into every new entry.
QString nomeEntidade();
QString cnpjEntidade();

QString caminhoBancoLocal();
QString pastaRelatorios();
QString caminhoImpressoraEtiqueta();
QString cabecalhoIgreja();
QString bancoContasPagar();
QString relatorioContasPagar();

// Any key, for settings read by one window only.
QString valor(const QString& secao, const QString& chave, const QString& padrao = QString());

// Writes chave=valor into a section of an INI file, changing no other line
// of it (see ArquivoPerfil). Returns false (and leaves the file as it was)
// when the file cannot be written.
bool GravaValorIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor);

} // namespace Configuracao
