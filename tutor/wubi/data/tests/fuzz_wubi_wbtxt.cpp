// Feeds arbitrary bytes to the wbtxt.dll reader and the lookups that walk its tables.
#include "WubiCodes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    {
        QFile f(dir.path() + QStringLiteral("/wbtxt.dll"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    using namespace kl::wubi;
    for (Edition e : {Edition::Wubi86, Edition::Wubi98}) {
        const QString t = loadCharCodeTable(e, dir.path());
        for (QChar c : {QChar(u'信'), QChar(u'中'), QChar(u'a')})
            readCodeElements(lookupCharCode(t, c));
        wordCodeFromCharTable(t, QStringLiteral("中国人民"));
        wordLettersFromCharTable(t, QStringLiteral("中国"));
        if (!t.isEmpty())
            readCodeElements(QStringView(t).mid(t.size() / 2));
    }
    return 0;
}
