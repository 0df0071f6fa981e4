#include "WubiWarn.h"

#include <QMutex>
#include <QSet>
#include <QtGlobal>

namespace kl::wubi {

void warnOnce(const QString &file, const QString &message)
{
    static QMutex mutex;
    static QSet<QString> reported;
    QMutexLocker lock(&mutex);
    if (reported.contains(file))
        return;
    reported.insert(file);
    qWarning("%s", qPrintable(message));
}

} // namespace kl::wubi
