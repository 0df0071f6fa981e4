#include "TutorApp.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <unistd.h>

namespace kl {

void prepareApplication()
{
    // the browser engine of the mouse-practice and download pages shares its GL contexts
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine refuses to start its sandbox for root; a root session (a fresh machine, CI) would
    // otherwise lose the mouse-practice and download pages.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void styleApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("keyloom"));
    app.setOrganizationName(QStringLiteral("zorq"));
    app.setApplicationDisplayName(QString());
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPointSizeF(10);
    f.setStyleHint(QFont::SansSerif);
    app.setFont(f);
    app.setStyle(QStringLiteral("Fusion"));
}

} // namespace kl
