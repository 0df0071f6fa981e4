// Feeds arbitrary bytes to the word-file reader and the word lookups.
#include "WubiCodes.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    using namespace kl::wubi;
    for (Edition e : {Edition::Wubi86, Edition::Wubi98}) {
        QFile f(dir.path() + '/' + wordFileName(e));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
        f.close();
        const CodeTables t = loadCodeTables(e, true, dir.path());
        for (const QString &w : {QStringLiteral("中国"), QStringLiteral("共产党"), QStringLiteral("中华人民")})
            lookupWordCode(t, w);
        if (t.twoWords.size() >= 2)
            lookupWordCode(t, QStringView(t.twoWords).left(2));
    }
    return 0;
}
