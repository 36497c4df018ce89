/*
 * Builds the day label as six CR LF lines of text, encodes it with Windows1252::encode and writes
 * it to the printer path in one go. centraliza pads a heading on the left only, conteudo stacks
 * the lines, and envia opens, writes and closes the path, turning each system error into an
 * ErroAplicacao whose reason motivo gives in Portuguese.
 */
#include "reports/EtiquetaDia.h"

#include "protocol/ErroAplicacao.h"
#include "protocol/Windows1252.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace EtiquetaDia
{

namespace
{

// The system's reason in Portuguese, as the user reads it in the box.
QString motivo(int erro)
{
    // Errors that have a reason of their own are named here. Any other code falls back to the C
    // library's text, decoded with the local 8-bit encoding.
    switch (erro) {
    case ENOENT:
        return QStringLiteral("a pasta ou o arquivo não existe");
    case ENOTDIR:
        return QStringLiteral("uma parte do caminho não é uma pasta");
    case EISDIR:
        return QStringLiteral("o caminho é uma pasta, não a impressora");
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão para gravar nesse caminho");
    case EROFS:
        return QStringLiteral("o disco é somente leitura");
    case ENOSPC:
        return QStringLiteral("não há mais espaço no dispositivo");
    // ENXIO is what a non-blocking open for writing returns on a FIFO that has no reader. That is
    // the case envia's O_NONBLOCK is there for.
    case ENXIO:
    case ENODEV:
        return QStringLiteral("nenhuma impressora ou programa está recebendo por esse caminho");
    case EPIPE:
        return QStringLiteral("a impressora fechou a ligação");
    case EIO:
        return QStringLiteral("erro de entrada e saída no dispositivo");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o dispositivo está ocupado");
    default:
        return QString::fromLocal8Bit(std::strerror(erro));
    }
}

} // namespace

QString centraliza(const QString& texto)
{
    const QString cortado = texto.left(largura);
    // Example: 15 characters leave 25 blanks, and 25 / 2 is 12, which is even, so 12 blanks go
    // before the text. Nothing is added after it.
    const auto sobra = largura - cortado.size();
    auto antes = sobra / 2;
    if (sobra % 2 != 0 && antes % 2 != 0)
        ++antes;
    return QString(antes, u' ') + cortado;
}

QByteArray conteudo(const QString& cabecalho, const QString& textoDataInicial)
{
    const QString fim = QStringLiteral("\r\n");
    QString t;
    t += centraliza(cabecalho) + fim;
    t += centraliza(QStringLiteral("LANCAMENTOS DO DIA")) + fim;
    t += QString(16, u' ') + textoDataInicial + fim;
    t += QString(2, QChar(2)) + fim;
    t += QString(largura, u' ') + fim;
    t += QString(largura, u' ') + fim;
    return Windows1252::encode(t);
}

void envia(const QString& caminho, const QString& cabecalho, const QString& textoDataInicial)
{
    const QByteArray bytes = conteudo(cabecalho, textoDataInicial);
    const auto falha = [&](int erro) {
        return ErroAplicacao(QStringLiteral("EtiquetaDia"),
                             QStringLiteral("A etiqueta não pôde ser enviada para a impressora \"%1\": %2.")
                                 .arg(QDir::toNativeSeparators(caminho), motivo(erro)));
    };
    // A blank path is refused before any open, with the same reason as a path that does not exist.
    if (caminho.trimmed().isEmpty())
        throw falha(ENOENT);
    // Opened without waiting: a printer pipe that nobody reads would hold
    // the open, and the whole program with it, until someone did.
    const int fd =
        ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    // Because of O_CREAT with O_TRUNC, a missing path becomes a new file with mode 0666 less the
    // umask, and an existing one loses its old content.
    if (fd < 0)
        throw falha(errno);
    // The label is small: once open, it is written whole, waiting if the
    // device needs a moment.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    qsizetype escritos = 0;
    // write may take fewer bytes than asked, so the loop goes on from the offset reached.
    while (escritos < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + escritos, static_cast<size_t>(bytes.size() - escritos));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would loop forever, so it is reported as EIO. The descriptor is
        // closed before throwing.
        if (n <= 0) {
            const int erro = n < 0 ? errno : EIO;
            ::close(fd);
            throw falha(erro);
        }
        escritos += n;
    }
    // close can report an error of its own after every write succeeded. Any such error except
    // EINTR is shown to the user.
    if (::close(fd) != 0 && errno != EINTR)
        throw falha(errno);
}

} // namespace EtiquetaDia
