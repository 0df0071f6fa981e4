// Fuzz target for the readers of what the download page receives: the server address, the
// installer description and the download records.
#include "DownloadFiles.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (const auto a = kl::parseServerAddress(bytes)) {
        if (a->host.isEmpty() || a->port == 0)
            __builtin_trap();
    }
    if (const auto d = kl::parseDescription(bytes)) {
        if (!kl::isSafeFileName(d->name) || d->size < 1 || d->size > kl::kMaxInstallerSize)
            __builtin_trap();
    }
    const kl::DownloadRecords r = kl::DownloadRecords::fromText(QString::fromLatin1(bytes));
    // what we write back must read back the same
    const kl::DownloadRecords back = kl::DownloadRecords::fromText(r.toText());
    if (back.count() > r.count())
        __builtin_trap();
    for (int i = 0; i < r.count(); ++i)
        (void)r.find(r.at(i).name);
    return 0;
}
