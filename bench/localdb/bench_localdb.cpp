// Times the recent-entries listing and the month ledger selections over a
// local database of 200,000 entries. Prints figures; asserts nothing.
#include "localdb/BancoLocal.h"
#include "localdb/ConsultaRelatorio.h"
#include "localdb/ModeloLancamentosRecentes.h"
#include "localdb/TabelaCopiaLocal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace
{

constexpr int totalLinhas = 200000;
constexpr int repeticoes = 15;

double mediana(const std::function<void()>& trabalho)
{
    QList<double> tempos;
    for (int i = 0; i < repeticoes; ++i) {
        QElapsedTimer t;
        t.start();
        trabalho();
        tempos << t.nsecsElapsed() / 1e6;
    }
    std::sort(tempos.begin(), tempos.end());
    return tempos.at(tempos.size() / 2);
}

void preenche(BancoLocal& banco)
{
    QRandomGenerator gerador(2021);
    TabelaCopiaLocal copias(banco);
    const QDate inicio(2017, 1, 1);
    banco.emTransacao(QStringLiteral("bench"), [&] {
        for (int i = 1; i <= totalLinhas; ++i) {
            // Five years of entries, eight congregations in three sectors.
            const QDate dia = inicio.addDays(static_cast<qint64>(i) * 1826 / totalLinhas);
            const int cong = gerador.bounded(8);
            LinhaCopiaLocal c;
            c.numeroFicha = i;
            c.codigoSetor = QString::number(cong / 3 + 1);
            c.data = dia;
            c.congregacao = QStringLiteral("Congregação %1").arg(cong);
            c.historico = QStringLiteral("Lançamento de teste número %1").arg(i);
            c.entrada = gerador.bounded(100000) / 100.0;
            c.mesReferencia = dia;
            c.dataLancamento = c.data;
            c.dataConferencia = c.data;
            c.codigoCongregacao = QString::number(101 + cong);
            c.nomeSetor = QStringLiteral("SETOR %1").arg(cong / 3 + 1);
            c.usuario = QStringLiteral("Usuario OnLine: bench");
            c.dataUsuario = QDateTime(dia, QTime(10, 0));
            c.conta = QStringLiteral("011001");
            c.descricaoConta = QStringLiteral("DÍZIMOS");
            c.codigoGrupo = QStringLiteral("011");
            c.descricaoGrupo = QStringLiteral("RECEITAS ECLESIÁSTICAS");
            c.aplicaPadroes();
            copias.insere(c);
        }
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // An optional file argument keeps the filled database for later runs.
    QTemporaryDir dir;
    const QStringList argumentos = QCoreApplication::arguments();
    const QString caminho = argumentos.size() > 1 ? argumentos.at(1) : dir.filePath(QStringLiteral("bench.sqlite"));
    const bool jaPreenchido = argumentos.size() > 1 && QFileInfo::exists(caminho);

    QElapsedTimer t;
    t.start();
    if (!jaPreenchido) {
        BancoLocal banco(caminho);
        preenche(banco);
        out << QStringLiteral("preenchimento: %1 linhas de caixasetores em %2 s\n")
                   .arg(totalLinhas)
                   .arg(t.elapsed() / 1000.0, 0, 'f', 1);
    }

    // First screen as the editor sees it on opening: a fresh connection,
    // the listing re-run and the first 30 rows drawn.
    t.start();
    double primeiraVez = 0;
    {
        BancoLocal banco(caminho);
        ModeloLancamentosRecentes modelo(banco);
        modelo.atualiza();
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < modelo.columnCount(); ++c)
                modelo.index(r, c).data();
        primeiraVez = t.nsecsElapsed() / 1e6;
    }
    BancoLocal banco(caminho);
    ModeloLancamentosRecentes modelo(banco);
    const double listagem = mediana([&] {
        modelo.atualiza();
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < modelo.columnCount(); ++c)
                modelo.index(r, c).data();
    });
    const double rolagem = mediana([&] {
        modelo.atualiza();
        modelo.fetchMore({});
    });
    out << QStringLiteral("listagem, primeira tela (abrindo o banco): %1 ms\n").arg(primeiraVez, 0, 'f', 2);
    out << QStringLiteral("listagem, primeira tela (mediana): %1 ms (meta < 50 ms)\n").arg(listagem, 0, 'f', 2);
    out << QStringLiteral("listagem, primeira e segunda página (mediana): %1 ms\n").arg(rolagem, 0, 'f', 2);

    ConsultaRelatorio consulta(banco);
    const QDate de(2019, 3, 1);
    const QDate ate(2019, 3, 31);
    qsizetype linhas = 0;
    const double diario = mediana([&] {
        linhas = consulta
                     .seleciona({QStringLiteral("caixasetores"),
                                 QStringLiteral("nascido"),
                                 de,
                                 ate,
                                 {{QStringLiteral("codcong"), 104}},
                                 {}})
                     .linhas.size();
    });
    out << QStringLiteral("livro diário de um mês (uma congregação, todas as colunas, %1 linhas): %2 ms "
                          "(meta < 20 ms)\n")
               .arg(linhas)
               .arg(diario, 0, 'f', 2);
    const double setorial = mediana([&] {
        linhas = consulta
                     .seleciona({QStringLiteral("caixasetores"),
                                 QStringLiteral("nascido"),
                                 de,
                                 ate,
                                 {{QStringLiteral("setor"), 2}},
                                 {}})
                     .linhas.size();
    });
    out << QStringLiteral("livro setorial de um mês (um setor, todas as colunas, %1 linhas): %2 ms\n")
               .arg(linhas)
               .arg(setorial, 0, 'f', 2);
    const double mes = mediana([&] {
        linhas = consulta
                     .seleciona({QStringLiteral("caixasetores"),
                                 QStringLiteral("nascido"),
                                 de,
                                 ate,
                                 {},
                                 {QStringLiteral("nr_ficha"), QStringLiteral("data"), QStringLiteral("conta"),
                                  QStringLiteral("historico"), QStringLiteral("entrada"), QStringLiteral("saida"),
                                  QStringLiteral("codcong")}})
                     .linhas.size();
    });
    out << QStringLiteral("mês inteiro (todas as congregações, 7 colunas, %1 linhas): %2 ms\n")
               .arg(linhas)
               .arg(mes, 0, 'f', 2);
    return 0;
}
