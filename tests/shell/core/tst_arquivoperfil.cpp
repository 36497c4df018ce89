/*
 * Checks ArquivoPerfil, which reads and writes INI-style settings files, against a hand-written
 * sample that manual() loads from ARQUIVO_PERFIL_MANUAL. Each test copies the sample into a
 * QTemporaryDir with copia and acts through a fresh ArquivoPerfil on that path. It then compares
 * the bytes that conteudo reads back with an exact expected image, so any stray change to
 * encoding, line ends or untouched lines fails. Reading cases cover case-insensitive lookup, quote
 * stripping, first-wins duplicates and choosing between UTF-8 and Windows-1252. Writing cases
 * cover edits in place, appended keys and sections, refused input, and a full disk simulated with
 * LimiteDeTamanho, including SobrescreveNoLugar called directly.
 */
#include "shell/core/ArquivoPerfil.h"
#include "shell/core/SobrescritaNoLugar.h"
#include "tests/support/LimiteDeTamanho.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// Lets QTest data columns hold std::optional<QString>, where nullopt stands for a key that le must
// report as absent.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace
{

// A settings file as a user writes it by hand: Windows-1252, CR LF, comments,
// blank lines, quotes, commas, semicolons, backslash paths, a section of
// another program, a key twice, and no line end after the last line.
QByteArray manual()
{
    // Gives an empty array when the sample cannot be opened; initTestCase fails in that case
    // before any other test runs.
    QFile f(QStringLiteral(ARQUIVO_PERFIL_MANUAL));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstArquivoPerfil : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes the bytes into the temporary directory and returns the path, or an empty path when
    // opening fails or the write is short.
    QString copia(const QByteArray& conteudo, const QString& nome = QStringLiteral("configtes.ini"))
    {
        const QString caminho = m_dir.filePath(nome);
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
            return QString();
        return caminho;
    }

    static QByteArray conteudo(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        // Guards the sample itself: it must have CR LF line ends and Windows-1252 accents, or the
        // line-end and encoding cases would test nothing.
        QVERIFY(manual().contains("\r\n"));
        QVERIFY(manual().contains("S\xE3o Jo\xE3o"));
    }

    void le_data()
    {
        QTest::addColumn<QString>("secao");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<std::optional<QString>>("esperado");
        // Adds one row; passing std::nullopt as v means the lookup must find no value at all.
        auto linha = [](const char* nome, const char* secao, const char* chave, std::optional<QString> v) {
            QTest::newRow(nome) << QString::fromUtf8(secao) << QString::fromUtf8(chave) << v;
        };
        linha("brancos em volta do igual", "Conexao", "servidorPrimario", u"192.168.0.10"_qs);
        // Both the section and the key are matched regardless of case.
        linha("caixa de seção e chave ignorada", "CONEXAO", "TIMEOUTSEGUNDOS", u"20"_qs);
        linha("aspas tiradas", "Conexao", "keepAliveSegundos", u"60"_qs);
        linha("acentos do Windows-1252", "Entidade", "nome", u"IGREJA EVANGÉLICA ASSEMBLEIA DE DEUS"_qs);
        linha("vírgula e ponto e vírgula ficam", "Entidade", "endereco", u"Rua da Paz, 100; Centro"_qs);
        linha("acentos entre aspas", "Entidade", "cidade", u"São João del-Rei"_qs);
        // Only the outer pair of quotes is removed; quotes inside the value stay.
        linha("só um par de aspas sai", "Entidade", "banner", u"* Igreja \"Central\" - 50% *"_qs);
        linha("valor vazio", "Entidade", "vazio", u""_qs);
        linha("aspas vazias", "Entidade", "aspas", u""_qs);
        // A leading quote with no closing partner is kept as part of the value.
        linha("aspa sem par fica", "Entidade", "umaaspa", u"\"abc"_qs);
        linha("barras invertidas não são escape", "BancoLocal", "caminho", u"C:\\arquim\\dados.mdb"_qs);
        linha("seção de outro programa", "OutroPrograma", "arquivo", u"C:\\arquim\\novo\\teste.mdb"_qs);
        linha("mesma chave noutra seção", "OutroPrograma", "hostRemoto", u"nao-mexa"_qs);
        // With the key twice in one section, the first occurrence is the one read.
        linha("chave repetida: vale a primeira", "Cliente", "hostRemoto", u"10.0.0.1"_qs);
        // A comment line is never parsed as a key, even when looked up by its full text.
        linha("comentário não é chave", "OutroPrograma", "# comentário do outro programa", std::nullopt);
        linha("chave ausente", "Conexao", "portaSecundaria", std::nullopt);
        linha("seção ausente", "Suporte", "site", std::nullopt);
        linha("chave de outra seção", "Conexao", "cnpj", std::nullopt);
    }

    void le()
    {
        QFETCH(QString, secao);
        QFETCH(QString, chave);
        QFETCH(std::optional<QString>, esperado);
        QCOMPARE(ArquivoPerfil(copia(manual())).le(secao, chave), esperado);
    }

    void gravaMudaSoOQueDeve_data()
    {
        QTest::addColumn<QString>("secao");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QByteArray>("esperado");
        const QByteArray m = manual();
        // The expected file is the sample with one substring swapped; QByteArray::replace changes
        // every occurrence, so each de text must appear only once in the sample.
        auto troca = [&m](const char* de, const QByteArray& para) {
            QByteArray r = m;
            return r.replace(QByteArray(de), para);
        };
        QTest::newRow("primeira de duas chaves iguais") << u"Cliente"_qs << u"hostRemoto"_qs << u"127.0.0.1"_qs
                                                        << troca("HOSTREMOTO=10.0.0.1\r\n", "HOSTREMOTO=127.0.0.1\r\n");
        // The sample ends without a line end, so the writer adds CR LF before the new line and
        // none after it.
        QTest::newRow("chave nova no fim da última seção, sem fim de linha")
            << u"Cliente"_qs << u"portaRemota"_qs << u"9995"_qs << m + "\r\nportaRemota=9995";
        // A new key goes right after the section's last key line, before the blank line that
        // separates it from the next section.
        QTest::newRow("chave nova no fim de uma seção do meio")
            << u"BancoLocal"_qs << u"backup"_qs << u"D:\\copias"_qs
            << troca("dados.mdb\r\n\r\n", "dados.mdb\r\nbackup=D:\\copias\r\n\r\n");
        // The whole old value, blanks around it included, is replaced.
        QTest::newRow("valor com brancos e aspas trocado inteiro")
            << u"Conexao"_qs << u"timeOutSegundos"_qs << u"15"_qs
            << troca("timeOutSegundos=  20  \r\n", "timeOutSegundos=15\r\n");
        // Matched regardless of case; the key text and the blank before "=" are kept as written,
        // while the blank after "=" goes with the old value.
        QTest::newRow("brancos em volta do igual: a chave fica como está")
            << u"conexao"_qs << u"SERVIDORPRIMARIO"_qs << u"10.1.1.1"_qs
            << troca("servidorPrimario = 192.168.0.10", "servidorPrimario =10.1.1.1");
        // The old quotes are not kept, and the accent is written as a single Windows-1252 byte.
        QTest::newRow("acento gravado em Windows-1252")
            << u"Entidade"_qs << u"cidade"_qs << u"Brasília"_qs
            << troca("cidade=\"S\xE3o Jo\xE3o del-Rei\"", QByteArray("cidade=Bras\xEDlia"));
        // A new section is appended after a CR LF, and its key line ends with CR LF.
        QTest::newRow("seção nova no fim") << u"Suporte"_qs << u"site"_qs << u"https://exemplo.org"_qs
                                           << m + "\r\n[Suporte]\r\nsite=https://exemplo.org\r\n";
        // Writing the value already stored leaves every byte as it was.
        QTest::newRow("mesmo valor: nada muda") << u"Conexao"_qs << u"portaPrimaria"_qs << u"9995"_qs << m;
    }

    void gravaMudaSoOQueDeve()
    {
        QFETCH(QString, secao);
        QFETCH(QString, chave);
        QFETCH(QString, valor);
        QFETCH(QByteArray, esperado);
        const QString caminho = copia(manual());
        QVERIFY(ArquivoPerfil(caminho).grava(secao, chave, valor));
        QCOMPARE(conteudo(caminho), esperado);
        // Reading back through a new object gives exactly the value just written.
        QCOMPARE(ArquivoPerfil(caminho).le(secao, chave), std::optional<QString>(valor));
    }

    void arquivoNovoEmCrLf()
    {
        // The sub folder does not exist yet; grava has to create it.
        const QString caminho = m_dir.filePath(QStringLiteral("sub/novo.ini"));
        const ArquivoPerfil perfil(caminho);
        QVERIFY(perfil.grava(u"Cliente"_qs, u"hostRemoto"_qs, u"127.0.0.1"_qs));
        QVERIFY(perfil.grava(u"Cliente"_qs, u"portaRemota"_qs, u"9995"_qs));
        // A file created from nothing uses CR LF and ends every line, including the last.
        QCOMPARE(conteudo(caminho), QByteArray("[Cliente]\r\nhostRemoto=127.0.0.1\r\nportaRemota=9995\r\n"));
    }

    void utf8ComESemBom_data()
    {
        QTest::addColumn<QByteArray>("inicio");
        QTest::newRow("sem BOM") << QByteArray();
        QTest::newRow("com BOM") << QByteArray("\xEF\xBB\xBF");
    }

    void utf8ComESemBom()
    {
        QFETCH(QByteArray, inicio);
        // UTF-8 text with LF line ends only, with or without a byte order mark.
        const QString caminho = copia(inicio + "[Entidade]\nnome=Igreja de São Paulo\n", u"utf8.ini"_qs);
        const ArquivoPerfil perfil(caminho);
        QCOMPARE(perfil.le(u"Entidade"_qs, u"nome"_qs), std::optional<QString>(u"Igreja de São Paulo"_qs));
        // Written in the file's own encoding and line ends.
        QVERIFY(perfil.grava(u"Entidade"_qs, u"cidade"_qs, u"Brasília"_qs));
        // The byte order mark, if present, and the LF line ends are kept, and the new value is
        // written in UTF-8.
        QCOMPARE(conteudo(caminho), inicio + "[Entidade]\nnome=Igreja de S\xC3\xA3o Paulo\ncidade=Bras\xC3\xADlia\n");
    }

    // Cut short inside its last character, a UTF-8 file is still read as
    // UTF-8; a Windows-1252 byte anywhere else still makes it Windows-1252.
    void utf8CortadoNoFim_data()
    {
        QTest::addColumn<QByteArray>("fim");
        QTest::addColumn<QString>("nome");
        QTest::newRow("cut in a two-byte character") << QByteArray("\nbanner=Jo\xC3") << u"Igreja de São Paulo"_qs;
        QTest::newRow("cut in a three-byte character") << QByteArray("\nbanner=\xE2\x80") << u"Igreja de São Paulo"_qs;
        // A single stray Windows-1252 byte makes the whole file decode as Windows-1252, so the
        // two-byte UTF-8 character in nome reads as two characters.
        QTest::newRow("a Windows-1252 byte") << QByteArray("\nbanner=Jo\xE3o\n") << u"Igreja de SÃ£o Paulo"_qs;
    }
    void utf8CortadoNoFim()
    {
        QFETCH(QByteArray, fim);
        QFETCH(QString, nome);
        const QString caminho = copia("[Entidade]\nnome=Igreja de S\xC3\xA3o Paulo" + fim, u"cortado.ini"_qs);
        QCOMPARE(ArquivoPerfil(caminho).le(u"Entidade"_qs, u"nome"_qs), std::optional<QString>(nome));
    }

    void gravacaoRecusadaDeixaOArquivo_data()
    {
        QTest::addColumn<QString>("secao");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("valor");
        // A line break in the value would inject a new section header into the file.
        QTest::newRow("quebra de linha no valor") << u"Cliente"_qs << u"hostRemoto"_qs << u"x\r\n[Conexao]"_qs;
        QTest::newRow("igual na chave") << u"Cliente"_qs << u"a=b"_qs << u"1"_qs;
        QTest::newRow("colchete no nome da seção") << u"Cli]ente"_qs << u"a"_qs << u"1"_qs;
        // These characters have no Windows-1252 byte, so a Windows-1252 file cannot hold them.
        QTest::newRow("fora do Windows-1252") << u"Entidade"_qs << u"nome"_qs << u"教会"_qs;
    }

    void gravacaoRecusadaDeixaOArquivo()
    {
        QFETCH(QString, secao);
        QFETCH(QString, chave);
        QFETCH(QString, valor);
        const QString caminho = copia(manual());
        QVERIFY(!ArquivoPerfil(caminho).grava(secao, chave, valor));
        // A refused write leaves the file byte for byte unchanged.
        QCOMPARE(conteudo(caminho), manual());
    }

    // Written in place (no new file can be made beside it): a text that
    // cannot be written whole puts the old bytes back; one that can
    // replaces them, shorter or longer.
    void sobrescritaNoLugar()
    {
        const QString caminho = copia(manual());
        const QByteArray maior = "[Cliente]\r\nhostRemoto=10.0.0.1\r\n" + manual();
        const QByteArray menor = manual().left(40);
        {
            // The file size limit equals the sample's size, so the larger text cannot be written
            // in full.
            const LimiteDeTamanho discoCheio(static_cast<rlim_t>(manual().size()));
            QVERIFY(discoCheio.ativo());
            // Called with the file's current bytes alongside the new ones, which lets it restore
            // them when the write fails.
            QVERIFY(!SobrescreveNoLugar(caminho, manual(), maior));
        }
        QCOMPARE(conteudo(caminho), manual());
        // A shorter text must also truncate the file so no old bytes remain at the end.
        QVERIFY(SobrescreveNoLugar(caminho, manual(), menor));
        QCOMPARE(conteudo(caminho), menor);
        QVERIFY(SobrescreveNoLugar(caminho, menor, maior));
        QCOMPARE(conteudo(caminho), maior);
        // A missing file is refused, and no file is created.
        QVERIFY(!SobrescreveNoLugar(m_dir.filePath(u"nao-existe.ini"_qs), {}, maior));
        QVERIFY(!QFile::exists(m_dir.filePath(u"nao-existe.ini"_qs)));
    }

    // A disk too full for the new text leaves the file as it was.
    void discoCheioDeixaOArquivo()
    {
        const QString caminho = copia(manual());
        {
            // A limit of 16 bytes, far below what the edited file needs.
            const LimiteDeTamanho discoCheio(16);
            QVERIFY(discoCheio.ativo());
            QVERIFY(!ArquivoPerfil(caminho).grava(u"Cliente"_qs, u"hostRemoto"_qs, u"172.16.99.99"_qs));
        }
        QCOMPARE(conteudo(caminho), manual());
        // No temporary file named after configtes.ini with a suffix is left behind.
        QCOMPARE(QDir(m_dir.path()).entryList({u"configtes.ini?*"_qs}, QDir::Files), QStringList());
    }

    void arquivoQueNaoPodeSerGravado()
    {
        // A folder where the file should be: no one can write it, not even root.
        const QString caminho = m_dir.filePath(QStringLiteral("pasta.ini"));
        // Creating a directory at the file's path makes the path impossible to write as a file.
        QVERIFY(QDir().mkpath(caminho));
        QVERIFY(!ArquivoPerfil(caminho).grava(u"Cliente"_qs, u"hostRemoto"_qs, u"x"_qs));
        // Reading a folder or a missing file gives nullopt rather than an error or an empty
        // string.
        QCOMPARE(ArquivoPerfil(caminho).le(u"Cliente"_qs, u"hostRemoto"_qs), std::nullopt);
        QCOMPARE(ArquivoPerfil(m_dir.filePath(u"nao-existe.ini"_qs)).le(u"Cliente"_qs, u"hostRemoto"_qs), std::nullopt);
    }
};

// Test entry point without a GUI application.
QTEST_GUILESS_MAIN(TstArquivoPerfil)
#include "tst_arquivoperfil.moc"
