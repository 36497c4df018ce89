/*
 * Gives each test its own INI file in a temporary folder and points Configuracao at it while the
 * object lives. The constructor writes the defaults first and only then registers the path. The
 * port constructor adds the two server addresses after that, and the destructor unregisters the
 * path. define opens, writes and syncs the file on each call.
 */
#pragma once

#include "shell/core/Configuracao.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

// A settings file of the test's own, in a folder of its own: a one-second
// reply time-out and the local database in the same folder; with ports, the
// two server addresses on 127.0.0.1 too.
class ConfiguracaoTeste
{
public:
    ConfiguracaoTeste()
    {
        m_caminho = m_pasta.filePath(QStringLiteral("configtes.ini"));
        // The defaults are in the file before defineCaminhoArquivo runs, so Configuracao finds
        // them the first time it reads.
        define(QStringLiteral("Conexao/timeOutSegundos"), 1);
        define(QStringLiteral("BancoLocal/caminho"), m_pasta.filePath(QStringLiteral("arquim.sqlite")));
        Configuracao::defineCaminhoArquivo(m_caminho);
    }
    // This delegates first, so the time-out, the database path and the registration are already in
    // place when the addresses are added.
    ConfiguracaoTeste(const QString& portaPrimaria, const QString& portaSecundaria) : ConfiguracaoTeste()
    {
        define(QStringLiteral("Conexao/servidorPrimario"), QStringLiteral("127.0.0.1"));
        define(QStringLiteral("Conexao/portaPrimaria"), portaPrimaria);
        define(QStringLiteral("Conexao/servidorSecundario"), QStringLiteral("127.0.0.1"));
        define(QStringLiteral("Conexao/portaSecundaria"), portaSecundaria);
    }
    ~ConfiguracaoTeste() { Configuracao::defineCaminhoArquivo(QString()); }
    ConfiguracaoTeste(const ConfiguracaoTeste&) = delete;
    ConfiguracaoTeste& operator=(const ConfiguracaoTeste&) = delete;

    // "Secao/chave".
    void define(const QString& chave, const QVariant& valor)
    {
        QSettings ini(m_caminho, QSettings::IniFormat);
        ini.setValue(chave, valor);
        // sync writes at once, because another QSettings, or the program, may open the same file
        // right after.
        ini.sync();
    }

    QString caminho() const { return m_caminho; }
    QString pasta() const { return m_pasta.path(); }
    QString arquivo(const QString& nome) const { return m_pasta.filePath(nome); }
    QString valor(const QString& chave) const
    {
        // A fresh QSettings sees whatever define or the program last wrote; a missing key gives an
        // empty string.
        return QSettings(m_caminho, QSettings::IniFormat).value(chave).toString();
    }

private:
    QTemporaryDir m_pasta;
    QString m_caminho;
};
