#pragma once

#include <QString>

#include <exception>

// The one error type of the program: what a handler traps and the
// application error box shows, as its source and its description.
class ErroAplicacao : public std::exception
{
public:
    ErroAplicacao(QString source, QString description)
        : m_source(std::move(source)), m_description(std::move(description)), m_what(m_description.toUtf8())
    {
    }

    const QString& source() const noexcept { return m_source; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

    // The run-time errors the record readers raise.
    static ErroAplicacao subscrito(const QString& source, const QString& campo);
    static ErroAplicacao tipoIncompativel(const QString& source, const QString& campo, const QString& valor);

private:
    QString m_source;
    QString m_description;
    QByteArray m_what;
};
