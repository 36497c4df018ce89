/*
 * Reads each setting by section and key on every call, opening the file anew each time, so hand
 * edits count without a restart. A missing file or key, or a blank value, gives the default passed
 * in. Numbers that do not parse or fall out of range also give the default. The path comes first
 * from defineCaminhoArquivo or the command line, then from the environment variable, then from
 * configtes.ini in the configuration folder.
 */
#include "shell/core/Configuracao.h"

#include "shell/core/ArquivoPerfil.h"

#include <QDir>
#include <QStandardPaths>

namespace Configuracao
{

namespace
{

// Empty means no path has been set. A later call replaces an earlier one.
QString g_caminho;

QString lido(const QString& secao, const QString& chave, const QString& padrao)
{
    const QString texto = ArquivoPerfil(caminhoArquivo()).le(secao, chave).value_or(QString());
    // A key that is present but blank counts as missing: "banner=" gives the built-in banner.
    return texto.isEmpty() ? padrao : texto;
}

int inteiro(const QString& secao, const QString& chave, int padrao, int minimo, int maximo)
{
    bool ok = false;
    const int n = lido(secao, chave, QString()).toInt(&ok);
    // Example: timeOutSegundos with "0", "70" or "abc" gives 10, and with "30" gives 30.
    return ok && n >= minimo && n <= maximo ? n : padrao;
}

QString pastaDados()
{
    // Qt returns an empty string when it finds no writable location, and then the files below are
    // relative names.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace

QString caminhoArquivo()
{
    if (!g_caminho.isEmpty())
        return g_caminho;
    // The environment is read on each call rather than stored, so a path set in the program still
    // wins over it.
    const QString doAmbiente = qEnvironmentVariable("TESOURARIA_CONFIG");
    if (!doAmbiente.isEmpty())
        return doAmbiente;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("configtes.ini"));
}

void defineCaminhoArquivo(const QString& caminho)
{
    g_caminho = caminho;
}

void defineCaminhoPelosArgumentos(const QStringList& argumentos)
{
    // The loop starts at 1 to skip the program name. When --config appears more than once, the
    // last one wins. A final --config with nothing after it is ignored.
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        if (a == QLatin1String("--config") && i + 1 < argumentos.size())
            defineCaminhoArquivo(argumentos[i + 1]);
        else if (a.startsWith(QLatin1String("--config=")))
            defineCaminhoArquivo(a.mid(9));
    }
}

int timeOutSegundos()
{
    return inteiro(QStringLiteral("Conexao"), QStringLiteral("timeOutSegundos"), 10, 1, 65);
}

int keepAliveSegundos()
{
    // 0 is the default and is inside the allowed range, so a missing key and an explicit 0 both
    // mean no keep-alive.
    return inteiro(QStringLiteral("Conexao"), QStringLiteral("keepAliveSegundos"), 0, 0, 32767);
}

QString servidorPrimario()
{
    return lido(QStringLiteral("Conexao"), QStringLiteral("servidorPrimario"), QStringLiteral("127.0.0.1"));
}

QString portaPrimaria()
{
    return lido(QStringLiteral("Conexao"), QStringLiteral("portaPrimaria"), QStringLiteral("9995"));
}

QString servidorSecundario()
{
    return lido(QStringLiteral("Conexao"), QStringLiteral("servidorSecundario"), QStringLiteral("127.0.0.1"));
}

QString portaSecundaria()
{
    return lido(QStringLiteral("Conexao"), QStringLiteral("portaSecundaria"), QStringLiteral("9995"));
}

QString siteInternet()
{
    return lido(QStringLiteral("Suporte"), QStringLiteral("site"), QStringLiteral("https://www.tramoonline.com.br"));
}

QString fonesSuporte()
{
    return lido(QStringLiteral("Suporte"), QStringLiteral("fones"), QStringLiteral("(11) 3333-4444 / (11) 98888-7777"));
}

QString emailSuporte()
{
    return lido(QStringLiteral("Suporte"), QStringLiteral("email"), QStringLiteral("suporte@tramoonline.com.br"));
}

QString textoBanner()
{
    return lido(
        QStringLiteral("Entidade"), QStringLiteral("banner"),
        QStringLiteral("* Igreja Evangélica Assembleia de Deus - Rua da Paz, 100 - Centro - Fone (11) 3333-4444 "
                       "* Servi ao Senhor com alegria (Salmo 100:2) *"));
}

QString nomeEntidade()
{
    return lido(QStringLiteral("Entidade"), QStringLiteral("nome"),
                QStringLiteral("IGREJA EVANGELICA ASSEMBLEIA DE DEUS"));
}

QString cnpjEntidade()
{
    return lido(QStringLiteral("Entidade"), QStringLiteral("cnpj"), QStringLiteral("00.000.000/0001-00"));
}

QString caminhoBancoLocal()
{
    // The default path is built again on each call from the data folder.
    return lido(QStringLiteral("BancoLocal"), QStringLiteral("caminho"),
                QDir(pastaDados()).filePath(QStringLiteral("tesouraria.sqlite")));
}

QString pastaRelatorios()
{
    return lido(QStringLiteral("Relatorios"), QStringLiteral("pasta"),
                QDir(pastaDados()).filePath(QStringLiteral("relatorios")));
}

QString caminhoImpressoraEtiqueta()
{
    const QString padrao = QDir(pastaDados()).filePath(QStringLiteral("etiqueta.txt"));
    // The default is compared as text, so a configured path equal to the default also creates the
    // folder.
    const QString caminho = lido(QStringLiteral("Etiqueta"), QStringLiteral("impressora"), padrao);
    // Without a label printer set, the label goes to a file in the program's
    // own folder, made when first needed.
    if (caminho == padrao)
        QDir().mkpath(pastaDados());
    return caminho;
}

QString cabecalhoIgreja()
{
    return lido(QStringLiteral("Etiqueta"), QStringLiteral("cabecalho"),
                QStringLiteral("IGREJA EVANGELICA ASSEMBLEIA DE DEUS"));
}

QString bancoContasPagar()
{
    return lido(QStringLiteral("ContasPagar"), QStringLiteral("banco"),
                QDir(pastaDados()).filePath(QStringLiteral("contaspagar.sqlite")));
}

QString relatorioContasPagar()
{
    return lido(QStringLiteral("ContasPagar"), QStringLiteral("relatorio"), QStringLiteral("contaspagar"));
}

QString valor(const QString& secao, const QString& chave, const QString& padrao)
{
    return lido(secao, chave, padrao);
}

bool GravaValorIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor)
{
    // Writes to whatever file it is given, which need not be the settings file that caminhoArquivo
    // names.
    return ArquivoPerfil(arquivo).grava(secao, chave, valor);
}

} // namespace Configuracao
