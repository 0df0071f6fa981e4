// Rich-text reader on arbitrary bytes: must never crash or hang.
#include "ArticleLibrary.h"
#include "RtfReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    (void)kl::rtfToPlainText(bytes);
    (void)kl::articles::documentText(bytes);
    return 0;
}
