/*
 * Tests DialogoArquivo's save dialog and its path helpers. One test opens a WAL SQLite database
 * with a read transaction and counts this process's POSIX locks on the database and its -shm file
 * through /proc/locks. It then shows the dialog on that folder and checks that the locks are still
 * held after the listing. The others check how caminhoSugerido cleans report names, the fallback
 * of pastaInicial, and the options criaDialogoSalvar sets.
 */
#include "shell/DialogoArquivo.h"

#include "tests/support/ConfiguracaoTeste.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The POSIX locks this process holds on `arquivo`, as /proc/locks lists
// them: one line per lock.
int locksDoProcesso(const QString& arquivo)
{
    struct stat info = {};
    // Both failures return -1, which the caller treats as a reason to skip rather than fail.
    if (::stat(QFile::encodeName(arquivo).constData(), &info) != 0)
        return -1;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray pid = QByteArray::number(::getpid());
    const QByteArray inode = QByteArray::number(static_cast<qulonglong>(info.st_ino));
    int achados = 0;
    // "1: POSIX  ADVISORY  READ 4242 08:01:1234567 128 128"; waiting locks
    // carry a "->" and are not held.
    for (const QByteArray& linha : locks.readAll().split('\n')) {
        // simplified() collapses the column padding so the fields split cleanly: index 1 is the
        // lock class, 4 the pid and 5 the device:device:inode triple. A waiting line has "->" at
        // index 1 and so fails the POSIX check.
        const QList<QByteArray> campos = linha.simplified().split(' ');
        if (campos.size() < 8 || campos[1] != "POSIX" || campos[4] != pid)
            continue;
        // Only the inode part is compared; value(2) yields an empty array when field 5 lacks two
        // colons, which never matches a number.
        if (campos[5].split(':').value(2) == inode)
            ++achados;
    }
    return achados;
}

// A database in WAL mode with a read transaction open: SQLite holds locks on
// the file and on its shared-memory index for as long as it stays so.
class BancoAberto
{
public:
    explicit BancoAberto(const QString& caminho)
    {
        if (sqlite3_open(QFile::encodeName(caminho).constData(), &m_banco) != SQLITE_OK)
            return;
        // Each statement runs only if the previous one succeeded. BEGIN followed by a SELECT
        // leaves a read transaction open, keeping the locks until the destructor closes the
        // connection.
        m_ok = executa("PRAGMA journal_mode = WAL") && executa("CREATE TABLE t(x)") &&
               executa("INSERT INTO t VALUES (1)") && executa("BEGIN") && executa("SELECT x FROM t");
    }
    // sqlite3_close accepts a null handle, so this also works when the open failed before setting
    // one.
    ~BancoAberto() { sqlite3_close(m_banco); }
    BancoAberto(const BancoAberto&) = delete;
    BancoAberto& operator=(const BancoAberto&) = delete;

    bool ok() const { return m_ok; }

private:
    bool executa(const char* sql) { return sqlite3_exec(m_banco, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    sqlite3* m_banco = nullptr;
    bool m_ok = false;
};

} // namespace

class TstDialogoArquivo : public QObject
{
    Q_OBJECT

private slots:
    void listarAPastaDoBancoNaoSoltaSeusLocks()
    {
        QTemporaryDir pasta;
        const QString banco = pasta.filePath(QStringLiteral("arquim.sqlite"));
        BancoAberto aberto(banco);
        QVERIFY(aberto.ok());
        const QStringList arquivos{banco, banco + QStringLiteral("-shm")};
        for (const QString& arquivo : arquivos) {
            if (locksDoProcesso(arquivo) < 0)
                QSKIP("/proc/locks cannot be read here");
            QVERIFY2(locksDoProcesso(arquivo) > 0, qPrintable(arquivo));
        }

        const std::unique_ptr<QFileDialog> dialogo = DialogoArquivo::criaDialogoSalvar(
            nullptr, QStringLiteral("Salvar Relatório em PDF"), pasta.filePath(QStringLiteral("Livro Diário.pdf")),
            QStringLiteral("Arquivos PDF (*.pdf)"));
        // The Qt-drawn dialog holds a QFileSystemModel child, and its directoryLoaded signal marks
        // when the folder has been listed.
        auto* modelo = dialogo->findChild<QFileSystemModel*>();
        QVERIFY(modelo);
        QSignalSpy carregada(modelo, &QFileSystemModel::directoryLoaded);
        dialogo->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialogo.get()));
        // The listing thread tells every file's icon and type, shown or
        // filtered out; it may still be at work a moment after the signal.
        QTRY_VERIFY(!carregada.isEmpty());
        QTest::qWait(500);

        for (const QString& arquivo : arquivos)
            QVERIFY2(locksDoProcesso(arquivo) > 0, qPrintable(arquivo));
    }

    void propoeONomeNaPastaDosRelatorios_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("título com acento") << "Livro Diário"
                                           << "Livro Diário.pdf";
        // '/' and ':' are dropped with no blank in their place, so "01/2026: Sede" becomes "012026
        // Sede".
        QTest::newRow("barras e dois-pontos") << "Saídas 01/2026: Sede"
                                              << "Saídas 012026 Sede.pdf";
        QTest::newRow("proibidos do Windows") << "a*b?c\"d<e>f|g\\h"
                                              << "abcdefgh.pdf";
        // The trailing dot and blank are trimmed before ".pdf" is appended.
        QTest::newRow("pontos e brancos no fim") << "Razão por Conta. "
                                                 << "Razão por Conta.pdf";
        // When the cleanup leaves nothing, the name falls back to "Relatório".
        QTest::newRow("nada sobra") << "///"
                                    << "Relatório.pdf";
    }
    void propoeONomeNaPastaDosRelatorios()
    {
        QFETCH(QString, nome);
        QFETCH(QString, arquivo);
        ConfiguracaoTeste config;
        const QString pasta = config.arquivo(QStringLiteral("relatórios/2026"));
        config.define(QStringLiteral("Relatorios/pasta"), pasta);
        QCOMPARE(DialogoArquivo::caminhoSugerido(nome, QStringLiteral("pdf")), QDir(pasta).filePath(arquivo));
        // The configured folder is left existing by caminhoSugerido.
        QVERIFY(QDir(pasta).exists());
    }

    void pastaQueNaoSeCriaDaLugarAosDocumentos()
    {
        ConfiguracaoTeste config;
        // A plain file where the folder should be: it cannot be created.
        const QString ocupado = config.arquivo(QStringLiteral("ocupado"));
        QFile arquivo(ocupado);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        config.define(QStringLiteral("Relatorios/pasta"), ocupado + QStringLiteral("/relatorios"));
        // Creating a folder beneath a regular file fails, so pastaInicial returns the writable
        // documents location instead.
        QCOMPARE(DialogoArquivo::pastaInicial(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }

    void dialogoSalvaComOTituloEFiltro()
    {
        QTemporaryDir pasta;
        const QString caminho = pasta.filePath(QStringLiteral("Livro Diário.csv"));
        const std::unique_ptr<QFileDialog> dialogo = DialogoArquivo::criaDialogoSalvar(
            nullptr, QStringLiteral("Salvar Relatório em CSV"), caminho, QStringLiteral("Planilhas CSV (*.csv)"));
        QCOMPARE(dialogo->acceptMode(), QFileDialog::AcceptSave);
        // The non-native dialog is needed for the QFileSystemModel child that the first test looks
        // up.
        QVERIFY(dialogo->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialogo->windowTitle(), QStringLiteral("Salvar Relatório em CSV"));
        QCOMPARE(dialogo->directory().absolutePath(), QDir(pasta.path()).absolutePath());
        QCOMPARE(dialogo->selectedFiles(), QStringList{caminho});
        QCOMPARE(dialogo->nameFilters(), QStringList{QStringLiteral("Planilhas CSV (*.csv)")});
    }
};

QTEST_MAIN(TstDialogoArquivo)
#include "tst_dialogoarquivo.moc"
