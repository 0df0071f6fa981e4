#pragma once
// Small helpers for tests: a private temporary folder per test and file fixtures.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace kltest {

// The private folder that the test main created for this run (XDG_CONFIG_HOME and XDG_DATA_HOME
// point inside it).
QString runFolder();

// Removes every settings and user file of the run, so that a test starts from a fresh store.
void resetUserFolders();

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace kltest
