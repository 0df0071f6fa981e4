// Reader of the fifty-article file on arbitrary bytes.
#include "ArticleLibrary.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const auto &r : kl::articles::parseTextstr(bytes))
        (void)kl::articles::documentText(r.article);
    return 0;
}
