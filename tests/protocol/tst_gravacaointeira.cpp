#include "protocol/GravacaoInteira.h"
#include "tests/support/LimiteDeTamanho.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

class TstGravacaoInteira : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QByteArray conteudo(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // A disk that takes only part of the new bytes leaves the old file
    // whole and no stray file beside it; with room, the new bytes replace
    // the old ones.
    void discoCheioDeixaOArquivoAntigo()
    {
        const QString caminho = m_dir.filePath(QStringLiteral("livro.csv"));
        {
            QFile antigo(caminho);
            QVERIFY(antigo.open(QIODevice::WriteOnly));
            antigo.write("conteudo antigo\r\n");
        }
        const QByteArray novo(4096, 'x');
        {
            const LimiteDeTamanho discoCheio(100);
            QVERIFY(discoCheio.ativo());
            QSaveFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(novo);
            QVERIFY(!ConcluiGravacao(f));
            QVERIFY2(!f.errorString().isEmpty(), "no reason given");
        }
        QCOMPARE(conteudo(caminho), QByteArray("conteudo antigo\r\n"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("livro.csv")});

        QSaveFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(novo);
        QVERIFY(ConcluiGravacao(f));
        QCOMPARE(conteudo(caminho), novo);
    }
};

QTEST_GUILESS_MAIN(TstGravacaoInteira)
#include "tst_gravacaointeira.moc"
