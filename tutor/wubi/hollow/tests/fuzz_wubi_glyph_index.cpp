// Feeds arbitrary bytes to the glyph image index and record readers.
#include "HollowData.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kl::wubi;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Only the first 64 index entries are tried, and a range is decoded only when its end lies
    // inside the input, so `mid` never reaches past the bytes given.
    const QList<qint32> index = parseGlyphIndex(bytes);
    for (int k = 0; k < index.size() && k < 64; ++k)
        if (auto r = glyphRecordRange(index, k); r && r->end <= bytes.size())
            decodeGlyphRecord(bytes.mid(r->begin, r->end - r->begin));
    // The whole input is also decoded as one record, so the decoder sees bytes that no index entry
    // points at.
    decodeGlyphRecord(bytes);
    return 0;
}
