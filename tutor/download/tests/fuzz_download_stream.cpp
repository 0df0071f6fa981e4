// Fuzz target for what the download server sends before the file data: any stream, cut into
// chunks anywhere, must give exactly the bytes after the first data marker, and a stream without
// the marker must not make us keep more than a bounded tail of it.
//
// Input: chunks, each a repeat count and its bytes (so that a few kilobytes of input can make a
// stream of megabytes).
#include "DataMarker.h"

#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    kl::DataMarkerScanner scanner;
    QByteArray stream;   // everything the server sent
    QByteArray received; // what the client took as file data
    bool dataMode = false;
    while (in.remaining_bytes() > 0) {
        const int repeats = in.ConsumeIntegralInRange(1, 200);
        const std::string bytes = in.ConsumeRandomLengthString(4096);
        const QByteArray chunk = QByteArray(bytes.data(), qsizetype(bytes.size())).repeated(repeats);
        stream += chunk;
        if (dataMode) {
            received += chunk;
            continue;
        }
        if (auto rest = scanner.feed(chunk)) {
            dataMode = true;
            received = *rest;
        } else if (scanner.keptBytes() > kl::DataMarkerScanner::kMaxKept) {
            __builtin_trap();
        }
    }
    const qsizetype at = stream.indexOf(kl::DataMarkerScanner::kMarker);
    if (dataMode != (at >= 0))
        __builtin_trap();
    if (dataMode && received != stream.mid(at + kl::DataMarkerScanner::kMarker.size()))
        __builtin_trap();
    return 0;
}
