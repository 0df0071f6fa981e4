#pragma once
#include "MainFrame.h"

class QTimer;

namespace kl {

class DownloadController;

// The download page: presents the companion program and fetches and installs it. Its body is
// the page view; the rules live in DownloadController.
// Designed name "DownVarlo", kept as its objectName.
class DownloadWindow : public MainFrame {
    Q_OBJECT
public:
    explicit DownloadWindow(QWidget *parent = nullptr);

    DownloadController *controller() const { return controller_; }
    QString captionText() const override;
    // Where the page's files go: a folder of the user's own, the program folder is read-only.
    static QString downloadFolder();

protected:
    // Closing only hides the window; the program ends one second later.
    void closeEvent(QCloseEvent *e) override;
    // The frame shows the opening page on the first show; a page written while the window was
    // still hidden (a transfer resumed in the background) must win.
    void showEvent(QShowEvent *e) override;

private:
    void statusText(const QString &text);

    DownloadController *controller_;
    QString captionSuffix_;
    bool ending_ = false;
    bool pageWritten_ = false;
    QString ownPage_; // our page when none could be written to the download folder
};

} // namespace kl
