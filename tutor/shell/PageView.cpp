#include "PageView.h"

#include "Paths.h"

#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace kl {

QString pageAddress(const QString &designedName)
{
    if (designedName == QStringLiteral("about:blank") || designedName.contains(QStringLiteral("://")))
        return designedName;
    return programFile(designedName);
}

namespace {

// Refuses Ctrl+N and Ctrl+O, which would open new windows or files from inside a page.
class KeyGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *obj, QEvent *e) override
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
};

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
        browser_->installEventFilter(new KeyGuard(this));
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
    QWidget *mouseTarget() override { return browser_->viewport(); }

private:
    QTextBrowser *browser_;
    QString address_;
};

// Reports each assignment to window.status as a console message with a marker, so that the page
// can signal the program.
const QString kStatusMarker = QStringLiteral("\x01kl-status:");

class SignallingPage final : public QWebEnginePage {
public:
    SignallingPage(QWebEngineProfile *profile, PageView *owner) : QWebEnginePage(profile, owner), owner_(owner) {}

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int, const QString &) override
    {
        if (message.startsWith(kStatusMarker))
            emit owner_->statusTextChanged(message.mid(kStatusMarker.size()));
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    PageView *owner_;
};

class BrowserPageView final : public PageView {
public:
    explicit BrowserPageView(QWidget *parent) : PageView(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        setMouseTracking(true);
    }
    void navigate(const QString &address) override
    {
        address_ = address;
        if (!view_ && !isVisible())
            return; // shown later: showEvent loads the engine and the page
        ensureView();
        load();
    }
    QString currentAddress() const override { return address_; }
    void runJavaScript(const QString &script) override
    {
        if (view_)
            view_->page()->runJavaScript(script);
    }
    QWidget *mouseTarget() override { return this; }

protected:
    void showEvent(QShowEvent *e) override
    {
        PageView::showEvent(e);
        if (!view_) {
            ensureView();
            load();
        }
    }

private:
    void ensureView()
    {
        if (view_)
            return;
        view_ = new QWebEngineView(this);
        auto *page = new SignallingPage(QWebEngineProfile::defaultProfile(), this);
        QWebEngineScript status;
        status.setName(QStringLiteral("kl-status"));
        status.setInjectionPoint(QWebEngineScript::DocumentCreation);
        status.setWorldId(QWebEngineScript::MainWorld);
        status.setSourceCode(QStringLiteral(
            "(function(){var s='';try{Object.defineProperty(window,'status',{configurable:true,"
            "get:function(){return s;},set:function(v){s=String(v);console.log('\\u0001kl-status:'+s);}});}catch(e){}})();"));
        page->scripts().insert(status);
        page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        view_->setPage(page);
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        connect(view_, &QWebEngineView::loadFinished, this, &PageView::loadFinished);
        auto *guard = new KeyGuard(this);
        view_->installEventFilter(guard);
        // the engine's own focus widget receives the keys
        connect(view_, &QWebEngineView::loadStarted, this, [this, guard] {
            if (QWidget *fp = view_->focusProxy())
                fp->installEventFilter(guard);
        });
        layout()->addWidget(view_);
    }
    void load()
    {
        if (address_.isEmpty())
            return;
        if (address_ == QStringLiteral("about:blank"))
            view_->setUrl(QUrl(address_));
        else
            view_->setUrl(address_.contains(QStringLiteral("://")) ? QUrl(address_) : QUrl::fromLocalFile(address_));
    }

    QWebEngineView *view_ = nullptr;
    QString address_;
};

} // namespace

PageView *createLightPageView(QWidget *parent)
{
    return new LightPageView(parent);
}

PageView *createBrowserPageView(QWidget *parent)
{
    return new BrowserPageView(parent);
}

} // namespace kl
