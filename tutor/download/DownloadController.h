#pragma once
// What the download page does, without widgets: fetches the server address and the installer
// description, decides whether to offer the download, resume it or the installer, drives the
// transfer and tells the window which page to show and what to put into its three anchors.
#include "DownloadFiles.h"

#include <QObject>
#include <QString>
#include <optional>

namespace kl {

class FileFetcher;
class TransferClient;

class DownloadController : public QObject {
    Q_OBJECT
public:
    enum class Action { None, Start, Install, Checking, Installing, Done, Notice, Retry };

    // `folder`: where the page's files are written (a user folder, never the program folder);
    // `pageBase`: the folder holding the page's pictures and style sheet.
    DownloadController(const QString &folder, const QString &pageBase, QObject *parent = nullptr);
    ~DownloadController() override;

    // The addresses of the two small files, unless settings kDownloadAddressUrl and
    // kDownloadListUrl name others.
    static QString defaultAddressUrl();
    static QString defaultDescriptionUrl();

    void setResumeDelayMs(int ms) { resumeDelayMs_ = ms; }
    void setFetchTimeoutMs(int ms);

    // Starts both fetches (the window does this when it is created).
    void begin();
    // The page's button was pressed (status text "sorvandown").
    void pageButton();
    // Puts the current state into the three anchors again (a page that was still loading
    // when they changed missed them).
    void reapplyAnchors();
    // The window closes: tell the server we leave. True when "-------------~-" went out.
    bool closing();

    Action action() const { return action_; }
    QString actionHtml() const { return actionHtml_; }
    int width() const { return width_; }
    QString captionSuffix() const { return captionSuffix_; }
    QString folder() const { return folder_; }
    QString pagePath() const;
    std::optional<InstallerDescription> description() const { return desc_; }
    TransferClient *client() const { return client_; }

    // Why the download folder cannot hold the page and the files; empty when it can.
    QString folderProblem() const;

    // Why this system cannot run the installer at `path`; empty when it can (a program of this
    // system, or a Windows installer with Wine at hand).
    static QString installerBlocker(const QString &path);

    // The companion program is installed (its folder, from its own settings, holds varlosoft.exe).
    static bool companionInstalled();

    // Handlers of the two fetches, public so that tests can place the files themselves.
    void addressArrived(qint64 count);
    void descriptionArrived(qint64 count);

signals:
    void anchorChanged(int index, const QString &html);
    void pageWritten(const QString &path);
    void captionChanged(const QString &suffix);
    // The user asked to install and the installer checked out.
    void runInstaller(const QString &path);
    // The page could not be written to the folder: show this page of ours instead.
    void pageUnwritable(const QString &html);

private:
    void setAction(Action a, const QString &notice = QString());
    void putAction();
    void installedOrInstall();
    void writePage();
    void requestTransfer();
    void fetchAddress();
    void fetchDescription();
    void notice(const QString &html);
    // Bar and percentage show what a broken-off transfer left in the folder.
    void showKept();
    std::optional<DownloadRecord> keptPart() const;

    QString folder_;
    QString pageBase_;
    FileFetcher *addressFetcher_;
    FileFetcher *descriptionFetcher_;
    TransferClient *client_;
    Action action_ = Action::None;
    QString actionHtml_;
    int width_ = 0;
    QString captionSuffix_;
    std::optional<InstallerDescription> desc_;
    bool addressFailed_ = false;
    bool pendingStart_ = false;
    int resumeDelayMs_ = 2000;
};

} // namespace kl
