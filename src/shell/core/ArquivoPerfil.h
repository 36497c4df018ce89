#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// An INI file read and written the way Windows profile strings are, because
// "configtes.ini" is edited by hand and shared with other programs:
// - a value is everything after the first "=" to the end of the line, blanks
//   around it trimmed and one pair of surrounding double quotes removed;
//   nothing else (backslashes, commas, semicolons) means anything;
// - section and key names match without regard to case; the first match
//   counts;
// - the bytes are Windows-1252 unless they are valid UTF-8 (with or without a
//   byte-order mark);
// - a write changes only the line of its key, or adds the key at the end of
//   its section, or adds the section at the end; every other byte stays.
class ArquivoPerfil
{
public:
    explicit ArquivoPerfil(QString caminho);

    // The value of the key, or nothing when the file, section or key is missing.
    std::optional<QString> le(const QString& secao, const QString& chave) const;

    // False, leaving the file as it was, when it cannot be written or the
    // value cannot be stored on one line of the file's encoding.
    bool grava(const QString& secao, const QString& chave, const QString& valor) const;

    // The same on the file's bytes, for callers that hold them.
    static std::optional<QString> leConteudo(const QByteArray& conteudo, const QString& secao, const QString& chave);
    static std::optional<QByteArray> gravaConteudo(const QByteArray& conteudo, const QString& secao,
                                                   const QString& chave, const QString& valor);

private:
    QString m_caminho;
};
