/*
 * Writes a private INI file into a temporary folder and points Configuracao at it for the object's
 * lifetime, so the code under test reads the scripted server ports from it. Destruction clears
 * that redirection and deletes the folder, and valor reads keys back from the file afterwards.
 */
#pragma once

#include "Configuracao.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

// A settings file of the test's own, with the two server addresses, a
// one-second reply time-out and the local database in the same folder.
class ConfiguracaoTeste
{
public:
    ConfiguracaoTeste(const QString& portaPrimaria, const QString& portaSecundaria)
    {
        m_caminho = m_pasta.filePath(QStringLiteral("configtes.ini"));
        QSettings ini(m_caminho, QSettings::IniFormat);
        ini.setValue(QStringLiteral("Conexao/servidorPrimario"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("Conexao/portaPrimaria"), portaPrimaria);
        ini.setValue(QStringLiteral("Conexao/servidorSecundario"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("Conexao/portaSecundaria"), portaSecundaria);
        ini.setValue(QStringLiteral("Conexao/timeOutSegundos"), 1);
        ini.setValue(QStringLiteral("BancoLocal/caminho"), m_pasta.filePath(QStringLiteral("arquim.sqlite")));
        ini.sync();
        // From here on, Configuracao reads and writes this file until the destructor runs.
        Configuracao::defineCaminhoArquivo(m_caminho);
    }
    // An empty path undoes the redirection, so no later test reads a file that is about to be
    // deleted.
    ~ConfiguracaoTeste() { Configuracao::defineCaminhoArquivo(QString()); }

    QString caminho() const { return m_caminho; }
    QString pasta() const { return m_pasta.path(); }
    // Opens a fresh QSettings on each call, so values written by the code under test show up.
    QString valor(const QString& chave) const
    {
        return QSettings(m_caminho, QSettings::IniFormat).value(chave).toString();
    }

private:
    // Deleted with its contents on destruction, taking the INI file and the local database along
    // with it.
    QTemporaryDir m_pasta;
    QString m_caminho;
};
