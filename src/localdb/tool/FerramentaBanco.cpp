/*
 * Parses the command line of the database tool and runs its commands against a BancoLocal. run
 * takes an optional leading --banco or -b path, prints the usage for --help or when no command is
 * given, and passes the rest to executa. executa checks the argument counts and table names before
 * it opens the database, then dispatches to TabelasCsv, the backup copy, DadosDemo or the report
 * subcommand. An ErroAplicacao thrown by any of them is printed as "Erro: " plus its text and
 * gives exit code 1.
 */
#include "localdb/tool/FerramentaBanco.h"

#include "localdb/BancoLocal.h"
#include "localdb/DadosDemo.h"
#include "localdb/TabelasCsv.h"
#include "localdb/tool/RelatorioPelaFerramenta.h"
#include "protocol/ErroAplicacao.h"

#include <QDir>
#include <QFileInfo>

namespace
{

bool ehTabelaDeReferencia(TabelasCsv::Tabela t)
{
    using TabelasCsv::Tabela;
    // Import and export accept only these three of TabelasCsv's tables; caixa and pedido1 are
    // refused with a message.
    return t == Tabela::PlanoContas || t == Tabela::Congregacao || t == Tabela::Obreiros;
}

// "1 linha importada", "2 linhas importadas".
QString linhas(int n, const QString& participio)
{
    // The plural "s" is added to the participle itself, so n = 3 with "importada" gives "3 linhas
    // importadas".
    return n == 1 ? QStringLiteral("1 linha %1").arg(participio)
                  : QStringLiteral("%1 linhas %2s").arg(n).arg(participio);
}

} // namespace

QString FerramentaBanco::uso()
{
    return QStringLiteral(
               "Uso: tesouraria-localdb [--banco ARQUIVO] COMANDO ...\n"
               "\n"
               "Comandos:\n"
               "  create                         cria o banco (se ainda não existe)\n"
               "  import TABELA ARQUIVO.csv      substitui as linhas da tabela pelas do arquivo\n"
               "  export TABELA ARQUIVO.csv      grava as linhas da tabela no arquivo\n"
               "  backup DESTINO                 faz uma cópia de segurança do banco, mesmo com o programa aberto\n"
               "  load-demo PASTA                carrega os dados de demonstração num banco novo\n"
               "%1"
               "\n"
               "TABELA: planocontas, congregacao ou obreiros.\n"
               "Sem --banco, usa %2\n")
        .arg(RelatorioPelaFerramenta::uso(), QDir::toNativeSeparators(BancoLocal::caminhoPadrao()));
}

int FerramentaBanco::run(const QStringList& argumentos)
{
    QStringList resto = argumentos;
    QString banco = BancoLocal::caminhoPadrao();
    // The database option is recognised only as the very first argument; anywhere later it is read
    // as a command or a parameter.
    if (!resto.isEmpty() &&
        (resto.constFirst() == QLatin1String("--banco") || resto.constFirst() == QLatin1String("-b"))) {
        // "--banco" with nothing after it is a usage error.
        if (resto.size() < 2) {
            m_erros << uso();
            return 2;
        }
        banco = resto.at(1);
        resto = resto.mid(2);
    }
    // No command at all is a usage error, so the usage goes to the error stream with code 2; an
    // explicit --help prints it to the output with code 0.
    if (resto.isEmpty() || resto.constFirst() == QLatin1String("--help") || resto.constFirst() == QLatin1String("-h")) {
        (resto.isEmpty() ? m_erros : m_saida) << uso();
        return resto.isEmpty() ? 2 : 0;
    }
    try {
        return executa(banco, resto.constFirst(), resto.mid(1));
    } catch (const ErroAplicacao& e) {
        m_erros << QStringLiteral("Erro: ") << e.description() << u'\n';
        return 1;
    }
}

int FerramentaBanco::executa(const QString& caminho, const QString& comando, const QStringList& p)
{
    // "relatorio" is sent on before the known-command check, and it parses its own options and
    // writes its own usage messages.
    if (comando == QLatin1String("relatorio"))
        return RelatorioPelaFerramenta::executa(caminho, p, m_saida, m_erros);
    auto usoErrado = [&] {
        m_erros << uso();
        return 2;
    };
    const bool conhecido = comando == QLatin1String("create") || comando == QLatin1String("import") ||
                           comando == QLatin1String("export") || comando == QLatin1String("backup") ||
                           comando == QLatin1String("load-demo");
    if (!conhecido) {
        m_erros << QStringLiteral("Comando desconhecido: %1\n").arg(comando);
        return usoErrado();
    }
    std::optional<TabelasCsv::Tabela> tabela;
    if (comando == QLatin1String("import") || comando == QLatin1String("export")) {
        // Import and export each take exactly a table name and a file.
        if (p.size() != 2)
            return usoErrado();
        tabela = TabelasCsv::porNome(p.at(0));
        // porNome also knows caixa and pedido1, but the tool refuses them here.
        if (!tabela || !ehTabelaDeReferencia(*tabela)) {
            m_erros
                << QStringLiteral("Tabela desconhecida: %1 (use planocontas, congregacao ou obreiros)\n").arg(p.at(0));
            return 2;
        }
    } else if ((comando == QLatin1String("create") && !p.isEmpty()) ||
               (comando != QLatin1String("create") && p.size() != 1)) {
        // create takes no parameters; backup and load-demo take exactly one.
        return usoErrado();
    }

    // Reading a mistyped path must not make an empty database and report
    // it as exported or backed up; an import is read before anything is made.
    const bool soLe = comando == QLatin1String("export") || comando == QLatin1String("backup");
    // The CSV file is checked before the BancoLocal constructor runs, so a missing file returns 1
    // without creating a database at the path.
    if (comando == QLatin1String("import") && !QFileInfo(p.at(1)).isFile()) {
        m_erros << QStringLiteral("Erro: o arquivo \"%1\" não existe.\n").arg(QDir::toNativeSeparators(p.at(1)));
        return 1;
    }
    // Export and backup open with SoExistente; create, import and load-demo use CriaSeFaltar.
    BancoLocal banco(caminho, soLe ? BancoLocal::Abertura::SoExistente : BancoLocal::Abertura::CriaSeFaltar);
    if (comando == QLatin1String("create")) {
        m_saida << QStringLiteral("Banco pronto: %1\n").arg(QDir::toNativeSeparators(banco.caminho()));
    } else if (comando == QLatin1String("import")) {
        // tabela was set above, because only import and export get this far with it filled.
        const int n = TabelasCsv::importa(banco, *tabela, p.at(1));
        m_saida << QStringLiteral("%1: %2.\n").arg(TabelasCsv::nome(*tabela), linhas(n, QStringLiteral("importada")));
    } else if (comando == QLatin1String("export")) {
        const int n = TabelasCsv::exporta(banco, *tabela, p.at(1));
        m_saida << QStringLiteral("%1: %2 para %3.\n")
                       .arg(TabelasCsv::nome(*tabela), linhas(n, QStringLiteral("exportada")),
                            QDir::toNativeSeparators(p.at(1)));
    } else if (comando == QLatin1String("backup")) {
        banco.copiaDeSeguranca(p.at(0));
        m_saida << QStringLiteral("Cópia de segurança gravada em %1.\n").arg(QDir::toNativeSeparators(p.at(0)));
    } else {
        // After the known-command check, only load-demo can reach this branch.
        const DadosDemo::Resumo r = DadosDemo::carrega(banco, p.at(0));
        m_saida << QStringLiteral("Dados de demonstração carregados em %1:\n"
                                  "  %2 contas, %3 congregações, %4 obreiros,\n"
                                  "  %5 movimentos de caixa, %6 pedidos, %7 cópias locais de lançamentos.\n")
                       .arg(QDir::toNativeSeparators(banco.caminho()))
                       .arg(r.contas)
                       .arg(r.congregacoes)
                       .arg(r.obreiros)
                       .arg(r.movimentosCaixa)
                       .arg(r.pedidos)
                       .arg(r.copiasLocais);
    }
    return 0;
}
