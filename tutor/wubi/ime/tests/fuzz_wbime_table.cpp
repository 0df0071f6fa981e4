// Fuzz target for the reader of the input-method tables: any bytes either decode into a table whose
// lookups stay inside it, or are refused.
#include "WubiTable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    auto table = kl::wbime::WubiTable::decode(bytes);
    if (!table)
        return 0;
    std::vector<uint32_t> out;
    for (const char *code : {"a", "tr", "zz", "khlg", "zzzz", "y"}) {
        table->lookup(code, 20, out);
        for (uint32_t i : out)
            (void)table->candidate(i, code);
    }
    return 0;
}
