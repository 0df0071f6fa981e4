/*
 * Wraps the page view around a DownloadController. The controller decides; the window carries its
 * signals to the page and keeps a written page or a fallback page until the window is shown. It
 * also starts the installer, and turns a press of the page's button, seen as a status-text change,
 * into pageButton.
 */
#include "DownloadWindow.h"

#include "DownloadController.h"
#include "Messages.h"
#include "PageTexts.h"
#include "PageView.h"
#include "Paths.h"
#include "Shell.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace kl {

QString DownloadWindow::downloadFolder()
{
    return userFolder() + QStringLiteral("/download");
}

DownloadWindow::DownloadWindow(QWidget *parent)
    : MainFrame(kDownload, Body::DownloadPage, QStringLiteral("downvarlo.htm"), QString(), parent),
      controller_(new DownloadController(downloadFolder(), programFolder(), this))
{
    connect(pageView(), &PageView::statusTextChanged, this, &DownloadWindow::statusText);
    connect(controller_, &DownloadController::anchorChanged, this,
            [this](int i, const QString &html) { pageView()->runJavaScript(page::anchorScript(i, html)); });
    // A page still loading missed earlier anchorChanged scripts, so the anchors are put in again
    // once the controller's own page has loaded.
    connect(pageView(), &PageView::loadFinished, this, [this](bool ok) {
        if (ok && pageView()->currentAddress() == controller_->pagePath())
            controller_->reapplyAnchors();
    });
    connect(controller_, &DownloadController::pageWritten, this, [this](const QString &path) {
        pageWritten_ = true;
        ownPage_.clear();
        pageView()->navigate(path);
    });
    connect(controller_, &DownloadController::pageUnwritable, this, [this](const QString &html) {
        pageWritten_ = false;
        ownPage_ = html;
        // Shown now only when visible; otherwise showEvent shows it later.
        if (isVisible())
            pageView()->showHtml(ownPage_, programFolder());
    });
    connect(controller_, &DownloadController::captionChanged, this, [this](const QString &suffix) {
        captionSuffix_ = suffix;
        refreshCaption();
    });
    connect(controller_, &DownloadController::runInstaller, this, [this](const QString &path) {
        // installerBlocker decides whether the file is opened as a document or only its folder is
        // shown with an explanation.
        const QString blocker = DownloadController::installerBlocker(path);
        if (blocker.isEmpty()) {
            shell().openDocument(path);
            return;
        }
        // Say why nothing starts, and show the file where it lies so that the user can take it
        // to a system that runs it.
        showMessage(QStringLiteral("Keyloom——安装"),
                    blocker + QStringLiteral("\n安装程序保存在：%1\n现在打开它所在的文件夹。").arg(QDir::toNativeSeparators(path)),
                    MessageIcon::Information, this);
        shell().openDocument(QFileInfo(path).absolutePath());
    });
    // the two small files are fetched as soon as the window exists, shown or not
    controller_->begin();
}

QString DownloadWindow::captionText() const
{
    return MainFrame::captionText() + captionSuffix_;
}

void DownloadWindow::statusText(const QString &text)
{
    if (text == QStringLiteral("sorvandown"))
        controller_->pageButton();
}

void DownloadWindow::showEvent(QShowEvent *e)
{
    MainFrame::showEvent(e);
    // MainFrame::showEvent runs first, so a page written while hidden replaces what it put up; the
    // navigation is skipped when that page is already shown.
    if (pageWritten_ && pageView()->currentAddress() != controller_->pagePath())
        pageView()->navigate(controller_->pagePath());
    else if (!pageWritten_ && !ownPage_.isEmpty())
        pageView()->showHtml(ownPage_, programFolder());
}

void DownloadWindow::closeEvent(QCloseEvent *e)
{
    // The close is refused and the window only hidden.
    e->ignore();
    hide();
    controller_->closing();
    // ending_ keeps a second close within that second from scheduling endProgram again.
    if (!ending_) {
        ending_ = true;
        QTimer::singleShot(1000, this, [] { endProgram(); });
    }
}

} // namespace kl
