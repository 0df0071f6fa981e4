/*
 * Provides the desktop implementation of Shell, returned by shell() unless a test has installed
 * its own, and turns designed program names into files of the program folder.
 */
#include "Shell.h"

#include "HelpViewer.h"
#include "Paths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace kl {

namespace {

class DesktopShell final : public Shell {
public:
    void openDocument(const QString &path) override
    {
        const QFileInfo fi(path);
        // A missing path or a folder is ignored silently.
        if (!fi.isFile())
            return;
        const QString suffix = fi.suffix().toLower();
        // The suffix is lowercased first, so ".HTM" also opens in the help viewer.
        if (suffix == QStringLiteral("htm") || suffix == QStringLiteral("html")) {
            HelpViewer::showPage(fi.absoluteFilePath());
            return;
        }
        QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
    }
    void openAddress(const QString &url) override { QDesktopServices::openUrl(QUrl(url)); }
    void startProgram(const QString &path) override
    {
        const QFileInfo fi(path);
        if (!fi.isFile() || !fi.isExecutable())
            return;
        // Started detached, without arguments, with its own folder as working directory.
        QProcess::startDetached(fi.absoluteFilePath(), {}, fi.absolutePath());
    }
};

Shell *g_shell = nullptr;

} // namespace

Shell &shell()
{
    // A test shell wins; setShellForTesting(nullptr) brings back the desktop shell.
    if (g_shell)
        return *g_shell;
    static DesktopShell s;
    return s;
}

void setShellForTesting(Shell *s)
{
    g_shell = s;
}

QString programPath(const QString &designedName)
{
    const QString path = programFile(designedName);
    if (QFileInfo::exists(path))
        return path;
    // A missing ".../boardwise.exe" becomes ".../boardwise" (".EXE" too, case ignored), returned
    // without checking that it exists.
    if (path.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        return path.left(path.size() - 4);
    return path;
}

} // namespace kl
