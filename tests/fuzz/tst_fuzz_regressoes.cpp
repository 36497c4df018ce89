/*
 * Replays each stored input file through the fuzz target named by its folder, one data row per
 * file. The folder given by TESOURARIA_REGRESSOES_FUZZ holds one subfolder per target, and each
 * file directly inside it becomes a row named target/file. A row passes if the target returns. An
 * unreadable file, or a folder with a name no target matches, fails its row.
 */
#include "tests/fuzz/AlvosFuzz.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Inputs the fuzz targets once failed on, and a few seeds, run again on
// every build: each must go through without a crash.
class TesteFuzzRegressoes : public QObject
{
    Q_OBJECT

private slots:
    void entrada_data()
    {
        QTest::addColumn<QString>("alvo");
        QTest::addColumn<QString>("arquivo");
        const QDir raiz(QStringLiteral(TESOURARIA_REGRESSOES_FUZZ));
        for (const QString& alvo : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir d(raiz.filePath(alvo));
            // Only plain files become rows; a deeper subfolder is not searched.
            for (const QString& arquivo : d.entryList(QDir::Files))
                QTest::newRow(qPrintable(alvo + u'/' + arquivo)) << alvo << d.filePath(arquivo);
        }
    }
    void entrada()
    {
        QFETCH(QString, alvo);
        QFETCH(QString, arquivo);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray dados = f.readAll();
        if (alvo == QLatin1String("enquadramento"))
            AlvosFuzz::enquadramento(dados);
        else if (alvo == QLatin1String("registros"))
            AlvosFuzz::registros(dados);
        else if (alvo == QLatin1String("remontagem"))
            AlvosFuzz::remontagem(dados);
        else
            QFAIL("unknown fuzz target folder");
    }
};

QTEST_GUILESS_MAIN(TesteFuzzRegressoes)
#include "tst_fuzz_regressoes.moc"
