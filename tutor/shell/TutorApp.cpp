#include "TutorApp.h"

#include "MenuHost.h"
#include "FrameLogic.h"
#include "SettingsStore.h"

#include "MainFrame.h"
#include "PageView.h"

#include <QApplication>
#include <QEvent>
#include <cstdio>
#include <ctime>
#include <QFont>
#include <QFontDatabase>
#include <unistd.h>

namespace kl {

bool startNeedsBrowser()
{
    auto &store = settings();
    if (store.read(setting::kDownloadUnfinished, QString()) == QStringLiteral("do"))
        return true;
    const int start = MenuHost::startWindowFor(store.read(setting::kStartWindow, QStringLiteral("0")));
    return start == kMousePractice || start == kDownload;
}

void prepareApplication()
{
    // A start window that shows a web page loads the browser engine at once; it wants its GL
    // contexts shared, which has to be said before the application exists. Other windows start
    // without the engine and the GL stack it brings.
    if (startNeedsBrowser()) {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    } else {
        // Should a page be opened later, the engine renders in software (our simple pages never
        // miss the GPU) and gets its shared GL context only then (see createBrowserPageView).
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
        const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--disable-gpu"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --disable-gpu");
    }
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

namespace kl {
namespace {

long long monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

class StartupTrace : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (done_)
            return false;
        auto *w = qobject_cast<QWidget *>(obj);
        if (!w)
            return false;
        if (!windowSeen_ && e->type() == QEvent::Paint) {
            if (auto *frame = qobject_cast<MainFrame *>(w)) {
                windowSeen_ = true;
                std::printf("window_ms %lld\n", monotonicMs());
                std::fflush(stdout);
                if (!frame->panel() && frame->pageView()) {
                    // a window without a panel shows its page: the content is there when it has loaded
                    connect(frame->pageView(), &PageView::loadFinished, this, [this] { report(); });
                }
            }
        }
        if (windowSeen_ && e->type() == QEvent::Paint) {
            auto *frame = qobject_cast<MainFrame *>(w->window());
            if (frame && frame->panel() && (w == frame->panel() || frame->panel()->isAncestorOf(w)))
                QMetaObject::invokeMethod(this, [this] { report(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void report()
    {
        if (done_)
            return;
        done_ = true;
        std::printf("content_ms %lld\n", monotonicMs());
        std::fflush(stdout);
    }
    bool windowSeen_ = false;
    bool done_ = false;
};

} // namespace

void installStartupTrace(QApplication &app)
{
    if (qEnvironmentVariableIsEmpty("KL_STARTUP_TRACE"))
        return;
    app.installEventFilter(new StartupTrace(&app));
}

} // namespace kl
