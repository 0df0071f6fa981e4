// The browser-engine page view, built as a module that the tutor loads on first use.
#include "PageView.h"

#include <QLayout>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace kl {
namespace {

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
        html_.clear();
        if (!view_ && !isVisible())
            return; // shown later: showEvent loads the engine and the page
        ensureView();
        load();
    }
    QString currentAddress() const override { return address_; }
    void showHtml(const QString &html, const QString &baseFolder) override
    {
        address_.clear();
        html_ = html;
        base_ = QUrl::fromLocalFile(baseFolder + QLatin1Char('/'));
        if (!view_ && !isVisible())
            return; // shown later
        ensureView();
        load();
    }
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
        auto *guard = new PageKeyGuard(this);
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
        if (!html_.isNull()) {
            view_->setHtml(html_, base_);
            return;
        }
        if (address_.isEmpty())
            return;
        if (address_ == QStringLiteral("about:blank"))
            view_->setUrl(QUrl(address_));
        else
            view_->setUrl(address_.contains(QStringLiteral("://")) ? QUrl(address_) : QUrl::fromLocalFile(address_));
    }

    QWebEngineView *view_ = nullptr;
    QString address_;
    QString html_; // a page of our own instead of an address
    QUrl base_;
};

} // namespace
} // namespace kl

extern "C" Q_DECL_EXPORT kl::PageView *kl_create_browser_page_view(QWidget *parent)
{
    return new kl::BrowserPageView(parent);
}
