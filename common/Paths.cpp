/*
 * Resolves the read-only data folder and the per-user data and config folders, letting environment
 * variables win when they hold absolute paths.
 */
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kl {

namespace {
QString envPath(const char *name)
{
    const QString v = qEnvironmentVariable(name);
    // Empty or relative values count as unset, so the normal search is used instead.
    return QDir::isAbsolutePath(v) ? v : QString();
}
} // namespace

QString programFolder()
{
    const QString forced = envPath("KL_PROGRAM_DIR");
    if (!forced.isEmpty())
        return forced;
    // Without an application object the folder comes from the /proc/self/exe link minus its last
    // section, so "/opt/x/bin/kl" gives "/opt/x/bin".
    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                        : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section('/', 0, -2);
    // The build tree keeps the generated data beside the programs; an installed copy keeps it
    // under share/.
    if (QFileInfo::exists(exeDir + QStringLiteral("/.keyloom-data")))
        return exeDir;
    // The path is normalized so that "/usr/bin" gives "/usr/share/keyloom".
    const QString installed = QDir::cleanPath(exeDir + QStringLiteral("/../share/keyloom"));
    if (QFileInfo::exists(installed))
        return installed;
    return exeDir;
}

QString programFile(const QString &name)
{
    QString n = name;
    // "\\data\\a.txt" becomes "data/a.txt" before joining.
    while (n.startsWith('\\') || n.startsWith('/'))
        n.remove(0, 1);
    n.replace('\\', '/');
    return programFolder() + '/' + n;
}

QString userFolder(const QString &app)
{
    QString base = envPath("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString dir = base + '/' + app;
    // Runs on every call; mkpath also succeeds when the folder already exists.
    QDir().mkpath(dir);
    return dir;
}

QString configHome()
{
    QString base = envPath("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base;
}

} // namespace kl
