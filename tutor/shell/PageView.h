#pragma once
// The page views of the main windows. Backdrop pages are decoration and use a light view that
// starts no browser engine; pages that need a real browser (mouse practice, download page) use
// the browser engine, created only when the view is first shown.
#include <QWidget>

namespace kl {

class PageView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Shows a page: "about:blank", a file path or a file:/http: address.
    virtual void navigate(const QString &address) = 0;
    virtual QString currentAddress() const = 0;
    // Shows a page made by the program itself; relative references resolve against `baseFolder`.
    // currentAddress() is then empty.
    virtual void showHtml(const QString &html, const QString &baseFolder) = 0;
    // Runs a script in the page (browser views only).
    virtual void runJavaScript(const QString &script) { Q_UNUSED(script); }
    // The widget that receives the mouse (for frame hover handling).
    virtual QWidget *mouseTarget() = 0;

signals:
    // The page assigned window.status (browser views only).
    void statusTextChanged(const QString &text);
    void loadFinished(bool ok);
};

// Refuses Ctrl+N and Ctrl+O, which would open new windows or files from inside a page.
class PageKeyGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *obj, QEvent *e) override;
};

PageView *createLightPageView(QWidget *parent);
PageView *createBrowserPageView(QWidget *parent);

// Turns a designed page name ("\04.htm") or address into something navigate() accepts.
QString pageAddress(const QString &designedName);

} // namespace kl
