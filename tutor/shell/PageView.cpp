#include "PageView.h"

#include "Paths.h"

#include <QEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QT_BEGIN_NAMESPACE
// Exported by Qt GUI; the browser engine uses the same pair to find the context it shares.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE

namespace kl {

QString pageAddress(const QString &designedName)
{
    if (designedName == QStringLiteral("about:blank") || designedName.contains(QStringLiteral("://")))
        return designedName;
    return programFile(designedName);
}

bool PageKeyGuard::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
        auto *k = static_cast<QKeyEvent *>(e);
        if ((k->modifiers() & Qt::ControlModifier) && (k->key() == Qt::Key_N || k->key() == Qt::Key_O)) {
            k->accept();
            return true;
        }
    }
    return QObject::eventFilter(obj, e);
}

namespace {

class LightPageView final : public PageView {
public:
    explicit LightPageView(QWidget *parent) : PageView(parent), browser_(new QTextBrowser(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser_);
        browser_->setFrameShape(QFrame::NoFrame);
        browser_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        browser_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        browser_->setOpenLinks(false);
        browser_->setFocusPolicy(Qt::NoFocus);
        browser_->setContextMenuPolicy(Qt::NoContextMenu);
        browser_->viewport()->setMouseTracking(true);
        browser_->installEventFilter(new PageKeyGuard(this));
    }
    void navigate(const QString &address) override
    {
        address_ = address;
        if (address == QStringLiteral("about:blank")) {
            browser_->clear();
            return;
        }
        const QUrl url = address.contains(QStringLiteral("://")) ? QUrl(address) : QUrl::fromLocalFile(address);
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
            browser_->clear();
            emit loadFinished(false);
            return;
        }
        browser_->setSource(url);
        emit loadFinished(true);
    }
    QString currentAddress() const override { return address_; }
    void showHtml(const QString &html, const QString &baseFolder) override
    {
        address_.clear();
        browser_->document()->setBaseUrl(QUrl::fromLocalFile(baseFolder + QLatin1Char('/')));
        browser_->setHtml(html);
        emit loadFinished(true);
    }
    QWidget *mouseTarget() override { return browser_->viewport(); }

private:
    QTextBrowser *browser_;
    QString address_;
};

} // namespace

PageView *createLightPageView(QWidget *parent)
{
    return new LightPageView(parent);
}

PageView *createBrowserPageView(QWidget *parent)
{
    // The browser engine lives in a module loaded on first use, so that a tutor that never shows
    // a web page never maps the engine (nor the GL stack it pulls in).
    using Factory = PageView *(*)(QWidget *);
    static Factory factory = [] () -> Factory {
        // The engine shares its GL contexts with a global one. A tutor that started in a window
        // without a page did not create it at start-up, to start light; the engine would crash
        // on the missing context, so it is made now, before the engine loads.
        if (!qt_gl_global_share_context()) {
            auto *shared = new QOpenGLContext(QCoreApplication::instance());
            if (shared->create()) {
                qt_gl_set_global_share_context(shared);
            } else {
                delete shared;
            }
        }
        QStringList dirs = {QCoreApplication::applicationDirPath(), programFolder()};
        for (const QString &dir : dirs) {
            QLibrary lib(dir + QStringLiteral("/libkeyloom-browser.so"));
            if (lib.load())
                if (auto f = reinterpret_cast<Factory>(lib.resolve("kl_create_browser_page_view")))
                    return f;
        }
        qWarning("keyloom: the browser module is missing; pages are shown as plain documents");
        return nullptr;
    }();
    if (factory)
        return factory(parent);
    return new LightPageView(parent);
}

} // namespace kl
