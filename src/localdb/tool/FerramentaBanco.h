#pragma once

#include <QStringList>
#include <QTextStream>

// The commands of `tesouraria-localdb`. Messages go to `saida`, errors to
// `erros`; run() returns the process exit code (0 ok, 1 failure, 2 usage).
class FerramentaBanco
{
public:
    FerramentaBanco(QTextStream& saida, QTextStream& erros) : m_saida(saida), m_erros(erros) {}

    // `argumentos` without the program name.
    int run(const QStringList& argumentos);

    static QString uso();

private:
    int executa(const QString& banco, const QString& comando, const QStringList& parametros);

    QTextStream& m_saida;
    QTextStream& m_erros;
};
