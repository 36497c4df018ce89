#pragma once

#include <QString>

class QSaveFile;

// Why a file cannot be written whole at `caminho`, or empty: a QSaveFile
// renames its finished copy over the target, which would put a plain file
// in place of a device, a pipe or a socket found there (/dev/full,
// /dev/stdout).
QString MotivoAlvoRecusado(const QString& caminho);

// Ends the writing of a QSaveFile: its bytes must all reach the file
// before it replaces the old one; otherwise (a full disk, a size limit) the
// writing is not committed, the old file stays as it was and the file's
// errorString() tells why. QSaveFile::commit alone renames a file that a
// full disk left cut.
bool ConcluiGravacao(QSaveFile& arquivo);
