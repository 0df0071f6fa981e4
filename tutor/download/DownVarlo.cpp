/*
 * Shows the download page in a page view and passes events between that view and a
 * DownloadController. The controller writes the page to a file and the window navigates to it.
 * Later changes arrive as anchor updates that run as JavaScript, and they are pushed again after
 * each load of that page. The page reports its button by setting status text. Closing only hides
 * the window, stops the controller and ends the program one second later.
 */
#include "DownVarlo.h"

#include "DownloadController.h"
#include "Messages.h"
#include "PageTexts.h"
#include "PageView.h"
#include "Paths.h"
#include "Shell.h"

#include <QCloseEvent>
#include <QTimer>

namespace kl {

QString DownVarlo::downloadFolder()
{
    return userFolder() + QStringLiteral("/download");
}

// The controller gets the download folder for its files and the program folder as the base for the
// page it builds.
DownVarlo::DownVarlo(QWidget *parent)
    : MainFrame(kDownVarlo, Body::DownloadPage, QStringLiteral("downvarlo.htm"), QString(), parent),
      controller_(new DownloadController(downloadFolder(), programFolder(), this))
{
    connect(pageView(), &PageView::statusTextChanged, this, &DownVarlo::statusText);
    connect(controller_, &DownloadController::anchorChanged, this,
            [this](int i, const QString &html) { pageView()->runJavaScript(page::anchorScript(i, html)); });
    // A reload rebuilds the page from the file, which drops the anchors injected since. They are
    // reapplied only when the controller's own page is the one loaded.
    connect(pageView(), &PageView::loadFinished, this, [this](bool ok) {
        if (ok && pageView()->currentAddress() == controller_->pagePath())
            controller_->reapplyAnchors();
    });
    // pageWritten_ tells showEvent that there is a page to return to.
    connect(controller_, &DownloadController::pageWritten, this, [this](const QString &path) {
        pageWritten_ = true;
        pageView()->navigate(path);
    });
    connect(controller_, &DownloadController::captionChanged, this, [this](const QString &suffix) {
        captionSuffix_ = suffix;
        refreshCaption();
    });
    connect(controller_, &DownloadController::runInstaller, this, [](const QString &path) { shell().openDocument(path); });
    // the two small files are fetched as soon as the window exists, shown or not
    controller_->begin();
}

QString DownVarlo::captionText() const
{
    return MainFrame::captionText() + captionSuffix_;
}

void DownVarlo::statusText(const QString &text)
{
    // The page reports a press of its button by setting its status text to this word, and any
    // other status text is ignored.
    if (text == QStringLiteral("sorvandown"))
        controller_->pageButton();
}

void DownVarlo::showEvent(QShowEvent *e)
{
    MainFrame::showEvent(e);
    // If the view has left the controller's page, showing the window again navigates back to it.
    // This happens only once a page has been written.
    if (pageWritten_ && pageView()->currentAddress() != controller_->pagePath())
        pageView()->navigate(controller_->pagePath());
}

void DownVarlo::closeEvent(QCloseEvent *e)
{
    // The close is refused and the window hidden instead. ending_ makes a second close stop the
    // controller again without scheduling endProgram twice.
    e->ignore();
    hide();
    controller_->closing();
    if (!ending_) {
        ending_ = true;
        QTimer::singleShot(1000, this, [] { endProgram(); });
    }
}

} // namespace kl
