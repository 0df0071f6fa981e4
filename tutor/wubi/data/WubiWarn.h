#pragma once
#include <QString>

namespace kl::wubi {
// Reports a problem with a data file once per file and run (qWarning), however often it is read.
void warnOnce(const QString &file, const QString &message);
} // namespace kl::wubi
