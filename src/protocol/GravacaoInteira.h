#pragma once

class QSaveFile;

// Ends the writing of a QSaveFile: its bytes must all reach the file
// before it replaces the old one; otherwise (a full disk, a size limit) the
// writing is not committed, the old file stays as it was and the file's
// errorString() tells why. QSaveFile::commit alone renames a file that a
// full disk left cut.
bool ConcluiGravacao(QSaveFile& arquivo);
