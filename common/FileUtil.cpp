/*
 * Whole-file reading and atomic replacement through QSaveFile, each reporting failure instead of
 * returning partial data.
 */
#include "FileUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kl {

std::optional<QByteArray> readWholeFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = f.readAll();
    // readAll can return a short array on a read error, so the error state decides.
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

bool writeFileAtomically(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(data) != data.size()) {
        // Discards the temporary file so the old file stays untouched.
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace kl
