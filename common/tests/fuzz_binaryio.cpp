/*
 * Feeds arbitrary bytes through the length-prefixed GBK text reader until a read fails, then
 * through both whole-text decoders.
 */
#include "BinaryIo.h"
#include "TextCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    kl::ByteReader r(bytes);
    while (r.gbkText()) {
    }
    (void)kl::decodeTextFile(bytes);
    (void)kl::fromGbk(bytes);
    return 0;
}
