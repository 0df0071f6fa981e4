// Feeds arbitrary bytes to the fill record and character list readers.
#include "HollowData.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kl::wubi;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Every record the reader accepts is encoded again, so the writer also runs on whatever shapes
    // the reader lets through.
    const QList<HollowGlyph> table = parseHollowTable(bytes);
    for (const HollowGlyph &g : table)
        encodeHollowGlyph(g);
    const HollowLists lists = parseHollowLists(bytes);
    // The same bytes are read a second time as character lists. The table pairs the hollow list
    // with the records, and lookups use the glyph list, which need not match the hollow list.
    HollowTable t;
    t.set(lists.hollowChars, table);
    for (QChar c : lists.glyphChars)
        t.find(c);
    return 0;
}
