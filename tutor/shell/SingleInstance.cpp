#include "SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace kl {

SingleInstance::SingleInstance(const QString &name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    lock_ = std::make_unique<QLockFile>(dir + '/' + name + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0); // stale only when its owner is gone, never by age
    first_ = lock_->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

} // namespace kl
