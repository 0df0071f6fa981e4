#pragma once
#include <QString>

namespace kl {

// Folder of the shipped, read-only data files. The folder of the running executable when the
// data lies beside it (the build tree), otherwise <prefix>/share/keyloom. KL_PROGRAM_DIR in the
// environment overrides both (tests).
QString programFolder();

// programFolder() joined with a file name; accepts names written with a leading "\" or "/".
QString programFile(const QString &name);

// Folder for files a program writes: $XDG_DATA_HOME/<app> (default ~/.local/share/<app>).
// Created on first use.
QString userFolder(const QString &app = QStringLiteral("keyloom"));

// $XDG_CONFIG_HOME (default ~/.config).
QString configHome();

} // namespace kl
