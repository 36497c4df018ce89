#include "shell/DialogoArquivo.h"

#include "shell/core/Configuracao.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace
{

// Icons and type names from the file's name and kind only: nothing is
// opened, so no lock of ours on a listed file is ever dropped.
class IconesPeloNome : public QFileIconProvider
{
public:
    QIcon icon(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::icon(info.isDir() ? Folder : File);
        const QIcon generico = QFileIconProvider::icon(File);
        return QIcon::fromTheme(tipoPeloNome(info).iconName(), generico);
    }

    QString type(const QFileInfo& info) const override
    {
        // Folders and drives are told by their kind, without reading; Qt's
        // Portuguese translation lacks the folder's name.
        if (info.isDir() && !info.isRoot())
            return QStringLiteral("Pasta");
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType tipo = tipoPeloNome(info);
        return tipo.comment().isEmpty() ? tipo.name() : tipo.comment();
    }

    using QFileIconProvider::icon;

private:
    static QMimeType tipoPeloNome(const QFileInfo& info)
    {
        return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    }
};

QString semCaracteresProibidos(const QString& nome)
{
    // What Windows file systems refuse; Linux refuses the slash too.
    static const QString proibidos = QStringLiteral("\\/:*?\"<>|");
    QString limpo;
    for (const QChar c : nome) {
        if (c.category() == QChar::Other_Control || proibidos.contains(c))
            continue;
        limpo += c;
    }
    // Windows drops trailing dots and blanks; keep the name as it will be.
    while (!limpo.isEmpty() && (limpo.back() == u'.' || limpo.back().isSpace()))
        limpo.chop(1);
    return limpo.trimmed();
}

} // namespace

namespace DialogoArquivo
{

QString pastaInicial()
{
    const QString pasta = Configuracao::pastaRelatorios();
    if (!pasta.isEmpty() && QDir().mkpath(pasta))
        return pasta;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString caminhoSugerido(const QString& nome, const QString& extensao)
{
    QString arquivo = semCaracteresProibidos(nome);
    if (arquivo.isEmpty())
        arquivo = QStringLiteral("Relatório");
    return QDir(pastaInicial()).filePath(arquivo + u'.' + extensao);
}

std::unique_ptr<QFileDialog> criaDialogoSalvar(QWidget* pai, const QString& titulo, const QString& caminho,
                                               const QString& filtro)
{
    auto dialogo = std::make_unique<QFileDialog>(pai, titulo, caminho, filtro);
    // The platform's own dialog would list the folder with its icon
    // provider, out of our hands.
    dialogo->setOption(QFileDialog::DontUseNativeDialog);
    dialogo->setAcceptMode(QFileDialog::AcceptSave);
    dialogo->setFileMode(QFileDialog::AnyFile);
    // One for the whole program: the dialog's file-listing thread may still
    // ask it for an icon while the dialog is being destroyed.
    static IconesPeloNome* const icones = new IconesPeloNome;
    dialogo->setIconProvider(icones);
    dialogo->selectFile(caminho);
    return dialogo;
}

QString salvar(QWidget* pai, const QString& titulo, const QString& caminho, const QString& filtro)
{
    const std::unique_ptr<QFileDialog> dialogo = criaDialogoSalvar(pai, titulo, caminho, filtro);
    if (dialogo->exec() != QDialog::Accepted || dialogo->selectedFiles().isEmpty())
        return QString();
    return dialogo->selectedFiles().constFirst();
}

} // namespace DialogoArquivo
