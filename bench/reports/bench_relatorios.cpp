// A sector book of 50,000 local entries: time to the first page on screen
// and to the whole PDF. Prints figures; asserts nothing.
#include "localdb/BancoLocal.h"
#include "reports/ComandosRelatorio.h"
#include "reports/CsvRelatorio.h"
#include "reports/DocumentoRelatorio.h"
#include "reports/ExecutaRelatorio.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int linhas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;
    QTextStream out(stdout);
    QTemporaryDir dir;
    BancoLocal banco(dir.filePath(QStringLiteral("bench.sqlite")));

    QElapsedTimer t;
    t.start();
    banco.emTransacao(QStringLiteral("bench"), [&] {
        QSqlQuery q(banco.conexao());
        q.prepare(QStringLiteral("INSERT INTO caixasetores (nr_ficha, data, nascido, setor, codcong, congregacao, "
                                 "conta, descricao2, nome, vrentrada, vrsaida) VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
        for (int i = 0; i < linhas; ++i) {
            const QDate dia = QDate(2021, 3, 1).addDays(i % 31);
            q.addBindValue(i + 1);
            q.addBindValue(dia.toString(Qt::ISODate));
            q.addBindValue(QStringLiteral("2021-03-01"));
            q.addBindValue(1);
            q.addBindValue(101 + i % 8);
            q.addBindValue(QStringLiteral("Congregação %1").arg(101 + i % 8));
            q.addBindValue(QStringLiteral("011001"));
            q.addBindValue(QStringLiteral("DÍZIMOS"));
            q.addBindValue(QStringLiteral("Dízimos do culto número %1").arg(i));
            q.addBindValue(QStringLiteral("%1,%2").arg(1000 + i % 9000).arg(i % 100, 2, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("0,00"));
            q.exec();
        }
    });
    out << "rows inserted: " << linhas << " in " << t.elapsed() << " ms\n";

    ComandosRelatorio::Escolhas escolhas;
    escolhas.congregacao = QStringLiteral("101");
    escolhas.setor = QStringLiteral("1");
    const auto preparo =
        ComandosRelatorio::prepara(*ComandosRelatorio::porRelatorio(QStringLiteral("relanaliticoCONG")),
                                   QStringLiteral("01/03/21"), QStringLiteral("31/03/21"), escolhas);
    const CatalogoRelatorios catalogo;

    t.restart();
    const RelatorioMontado r =
        executaRelatorio(catalogo.definicao(QStringLiteral("relanaliticoCONG")), preparo.formula, banco, QString(), {});
    const qint64 consulta = t.elapsed();
    const DocumentoRelatorio doc(r, DocumentoRelatorio::areaA4(false));
    const qint64 paginacao = t.elapsed();
    QImage imagem(QSize(1240, 1754), QImage::Format_RGB32); // A4 at 150 dpi, as a preview shows it
    imagem.fill(Qt::white);
    {
        QPainter p(&imagem);
        p.scale(150.0 / 72.0, 150.0 / 72.0);
        doc.desenhaPagina(p, 0);
    }
    const qint64 primeira = t.elapsed();
    out << "report rows read and totalled: " << r.registros << " rows, " << r.linhas.size() << " lines in " << consulta
        << " ms\n";
    out << "laid out: " << doc.paginas() << " pages at " << paginacao << " ms\n";
    out << "first page on screen: " << primeira << " ms after the start\n";

    t.restart();
    const QString pdf = dir.filePath(QStringLiteral("setorial.pdf"));
    doc.salvaPdf(pdf);
    out << "whole document as PDF: " << t.elapsed() << " ms (" << QFileInfo(pdf).size() / 1024 << " KiB)\n";

    t.restart();
    CsvRelatorio::grava(r, dir.filePath(QStringLiteral("setorial.csv")));
    out << "CSV: " << t.elapsed() << " ms\n";
    return 0;
}
