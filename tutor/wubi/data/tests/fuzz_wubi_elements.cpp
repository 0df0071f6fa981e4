// Feeds arbitrary bytes to the element-file parser.
#include "WubiElements.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kl::wubi;
    const ElementTable t = parseElementStrokes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (auto it = t.cbegin(); it != t.cend(); ++it)
        formatElements(it->elements);
    return 0;
}
