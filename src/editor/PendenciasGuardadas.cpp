#include "editor/PendenciasGuardadas.h"

#include "protocol/ErroAplicacao.h"
#include "protocol/GravacaoInteira.h"
#include "shell/core/Configuracao.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace
{

QString chaveDe(const QString& usuario, qint32 departamento)
{
    return QStringLiteral("%1@%2").arg(departamento).arg(usuario);
}

// Nothing when the file is missing or unreadable; `ilegivel` tells the
// latter.
QJsonObject leTudo(const QString& arquivo, bool* ilegivel = nullptr)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ilegivel)
            *ilegivel = f.exists();
        return {};
    }
    const QJsonDocument documento = QJsonDocument::fromJson(f.readAll());
    if (ilegivel)
        *ilegivel = !documento.isObject();
    return documento.object();
}

std::optional<clsAgenda> registroDe(const QJsonValue& valor)
{
    if (!valor.isString())
        return std::nullopt;
    try {
        clsAgenda r;
        r.fromPipeString(valor.toString());
        return r;
    } catch (const ErroAplicacao&) {
        return std::nullopt;
    }
}

// The lock that reserves the notes of `chave` in the notes file `arquivo`:
// among the user's run-time files, so that a notes folder is never made for
// it (it may be a mistyped one), named by a digest, since a user name may
// hold characters a file name cannot.
QString travaDe(const QString& arquivo, const QString& chave)
{
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (pasta.isEmpty())
        pasta = QDir::tempPath();
    // Through the folder's real path: two spellings of it share one lock.
    const QFileInfo info(arquivo);
    const QString pastaReal = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString caminho = (pastaReal.isEmpty() ? info.absolutePath() : pastaReal) + u'/' + info.fileName();
    const QByteArray digesto = QCryptographicHash::hash((caminho + u'\n' + chave).toUtf8(), QCryptographicHash::Sha256);
    return QDir(pasta).filePath(
        QStringLiteral("tesouraria-pendencias-%1.lock").arg(QLatin1String(digesto.toHex().left(24))));
}

} // namespace

QString PendenciasGuardadas::arquivoPadrao()
{
    return QFileInfo(Configuracao::caminhoBancoLocal()).dir().filePath(QStringLiteral("pendencias.json"));
}

bool PendenciasGuardadas::reserva(const QString& usuario, qint32 departamento)
{
    auto trava = std::make_unique<QLockFile>(travaDe(m_arquivo, chaveDe(usuario, departamento)));
    // Held for hours: only a holder that is gone frees it.
    trava->setStaleLockTime(0);
    if (trava->tryLock(0)) {
        m_reserva = std::move(trava);
        return true;
    }
    if (trava->error() == QLockFile::LockFailedError)
        return false;
    // No lock can be made there (a folder not writable): the notes are kept
    // all the same, unguarded, rather than not at all.
    qWarning().noquote() << "pendências: reserva não feita:" << trava->fileName();
    return true;
}

Pendencias PendenciasGuardadas::le(const QString& usuario, qint32 departamento) const
{
    const QJsonObject item = leTudo(m_arquivo).value(chaveDe(usuario, departamento)).toObject();
    Pendencias p;
    p.salvamento = registroDe(item.value(QStringLiteral("salvamento")));
    p.alteracao = registroDe(item.value(QStringLiteral("alteracao")));
    if (p.alteracao) {
        const std::optional<clsAgenda> antes = registroDe(item.value(QStringLiteral("antes")));
        if (antes)
            p.alteracaoAntes = *antes;
        else
            p.alteracao.reset(); // without it the update cannot be settled safely
    }
    p.exclusao = item.value(QStringLiteral("exclusao")).toInt();
    return p;
}

bool PendenciasGuardadas::grava(const QString& usuario, qint32 departamento, const Pendencias& p) const
{
    // Nothing to clear where nothing was kept: no folder made for it.
    if (p.vazia() && !QFile::exists(m_arquivo))
        return true;
    // Other users' editors on this computer read, change and write the same
    // file: one at a time, or one would write back a copy without the
    // other's note.
    QDir().mkpath(QFileInfo(m_arquivo).absolutePath());
    QLockFile vez(m_arquivo + QStringLiteral(".trava"));
    if (!vez.tryLock(5000))
        return false;
    bool ilegivel = false;
    QJsonObject tudo = leTudo(m_arquivo, &ilegivel);
    if (ilegivel) {
        // Damaged or edited by hand, it may still hold other users' notes:
        // kept aside for a technician rather than written over.
        const QString aparte = m_arquivo + QStringLiteral(".ilegivel-") +
                               QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
        if (!QFile::rename(m_arquivo, aparte))
            return false;
        qWarning().noquote() << "pendências: arquivo ilegível guardado como" << aparte;
    }
    const QString chave = chaveDe(usuario, departamento);
    if (p.vazia()) {
        if (!tudo.contains(chave))
            return true;
        tudo.remove(chave);
    } else {
        QJsonObject item;
        if (p.salvamento)
            item.insert(QStringLiteral("salvamento"), p.salvamento->toPipeString());
        if (p.alteracao) {
            item.insert(QStringLiteral("alteracao"), p.alteracao->toPipeString());
            item.insert(QStringLiteral("antes"), p.alteracaoAntes.toPipeString());
        }
        if (p.exclusao > 0)
            item.insert(QStringLiteral("exclusao"), p.exclusao);
        tudo.insert(chave, item);
    }
    if (tudo.isEmpty())
        return !QFile::exists(m_arquivo) || QFile::remove(m_arquivo);
    QSaveFile f(m_arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Ledger entries, as in the local database: for the user's eyes only.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QJsonDocument(tudo).toJson());
    return ConcluiGravacao(f);
}
