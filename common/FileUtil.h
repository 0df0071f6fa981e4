#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace kl {

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<QByteArray> readWholeFile(const QString &path);

// Replaces path with data atomically: the data goes to a temporary file beside it, which is
// renamed over the old file only after it has been written completely. On failure the old
// file is left as it was. Creates missing parent folders.
bool writeFileAtomically(const QString &path, const QByteArray &data);

} // namespace kl
