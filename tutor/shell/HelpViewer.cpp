/*
 * Shows local help pages in one shared dialog. showPage creates the dialog on first use, points
 * its text browser at the file, titles the window from the page, and brings it to the front. Later
 * calls reuse the same dialog for as long as it stays open.
 */
#include "HelpViewer.h"

#include <QDesktopServices>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kl {

HelpViewer::HelpViewer(QWidget *parent) : QDialog(parent), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpViewer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    resize(820, 680);
    setAttribute(Qt::WA_DeleteOnClose);
}

void HelpViewer::showPage(const QString &path)
{
    // WA_DeleteOnClose destroys the dialog when it closes, and QPointer then reads null, so the
    // next call builds a new one.
    static QPointer<HelpViewer> viewer;
    if (!viewer)
        viewer = new HelpViewer;
    viewer->browser_->setSource(QUrl::fromLocalFile(path));
    // Falls back to "Keyloom" when the page has no title of its own.
    viewer->setWindowTitle(viewer->browser_->documentTitle().isEmpty() ? QStringLiteral("Keyloom") : viewer->browser_->documentTitle());
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

} // namespace kl
