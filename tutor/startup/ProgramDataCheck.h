#pragma once
// Whether the program's own data files can be used. A damaged file does not stop the program (the
// windows it feeds stay empty), so the user is told once at start which file it is and what to do.
#include <QString>
#include <QStringList>

namespace kl {

// Names of the data files in folder (default: the program folder) that are missing or damaged,
// as their readers judge them: "wbtxt.dll" (the Wubi code tables of lessons and hints) and
// "textstr.dll" (the fifty articles), then the input-method tables, word tables, radical splits and
// pictures and the hollow-character files when missing or empty. Empty when all are sound.
QStringList damagedProgramFiles(const QString &folder = QString());

// The message for the user: which files, what they hold, where, and to rebuild or reinstall.
QString damagedFilesMessage(const QStringList &files, const QString &folder);

} // namespace kl
