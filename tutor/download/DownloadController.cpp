/*
 * Downloads an installer in steps. Two small files, the server address and the installer
 * description, are fetched with FileFetcher. A TransferClient is then connected to that address
 * and fetches the installer into the folder. The state lives in action_ with its HTML actionHtml_
 * and the progress width width_. It reaches the page in two ways: writePage writes a whole page
 * file, and anchorChanged updates anchor 0 (action), 1 (progress image) and 2 (percent). begin
 * must run first, and the address and description may arrive in either order. pendingStart_ holds
 * a start request until the address is known.
 */
#include "DownloadController.h"

#include "FileFetcher.h"
#include "PageTexts.h"
#include "SettingsStore.h"
#include "TextCodec.h"
#include "TransferClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace kl {

namespace {
// descriptionArrived resumes a kept part on its own only when this setting reads "do".
QString dodown()
{
    return settings().read(setting::kDownloadUnfinished, QString());
}

// Reads at most 64 KiB and deletes the file, so each fetched file is consumed once. It returns
// nullopt when the file cannot be opened.
std::optional<QByteArray> takeFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // the small files are a line or two; more is not what we asked for
    QByteArray data = f.read(64 * 1024);
    f.close();
    QFile::remove(path);
    return data;
}
} // namespace

DownloadController::DownloadController(const QString &folder, const QString &pageBase, QObject *parent)
    : QObject(parent), folder_(folder), pageBase_(pageBase), addressFetcher_(new FileFetcher(this)),
      descriptionFetcher_(new FileFetcher(this)), client_(new TransferClient(folder, this))
{
    QDir().mkpath(folder_);
    connect(addressFetcher_, &FileFetcher::finished, this, &DownloadController::addressArrived);
    connect(descriptionFetcher_, &FileFetcher::finished, this, &DownloadController::descriptionArrived);
    // A failed address is reported only when a start waits for it or nothing more useful is shown,
    // so it never replaces an Install, Done or Installing action. addressFailed_ lets a later
    // start fetch the address again.
    connect(addressFetcher_, &FileFetcher::failed, this, [this](const QString &why) {
        addressFailed_ = true;
        const bool wanted = pendingStart_;
        pendingStart_ = false;
        if (wanted || action_ == Action::None || action_ == Action::Notice || action_ == Action::Retry || action_ == Action::Start
            || action_ == Action::Checking)
            notice(page::failure(QStringLiteral("无法取得下载服务器的地址：") + why));
    });
    // No page has been written before the description is handled, so even its failure must write
    // one.
    connect(descriptionFetcher_, &FileFetcher::failed, this, [this](const QString &why) {
        notice(page::failure(QStringLiteral("无法取得安装文件的说明：") + why));
        showKept();
        writePage();
    });

    // During a transfer the speed line becomes the action, as a Notice, and all three anchors and
    // the caption are refreshed together.
    connect(client_, &TransferClient::speedReport, this, [this](qint64 size, qint64 done, qint64 lastSecond, int width) {
        width_ = width;
        action_ = Action::Notice;
        actionHtml_ = page::speedLine(size, done, lastSecond);
        emit anchorChanged(0, actionHtml_);
        emit anchorChanged(1, page::progressImage(width_));
        emit anchorChanged(2, page::percentText(width_));
        captionSuffix_ = page::captionSuffix(width_);
        emit captionChanged(captionSuffix_);
    });
    // The width is only stored here. The next speed report or reapplyAnchors shows it.
    connect(client_, &TransferClient::progress, this, [this](int width) { width_ = width; });
    connect(client_, &TransferClient::completed, this, [this](const QString &) {
        width_ = page::kFullWidth;
        emit anchorChanged(1, page::progressImage(width_));
        emit anchorChanged(2, page::percentText(width_));
        captionSuffix_ = page::captionSuffix(width_);
        emit captionChanged(captionSuffix_);
        // the installer runs only when the user asks for it
        installedOrInstall();
        putAction();
    });
    // Transfer errors go through notice, so they are dropped once Install or Done is shown and no
    // transfer runs, and showKept then tells of a resumable part.
    connect(client_, &TransferClient::connectionError, this, [this](const QString &description, int number) {
        notice(page::connectionError(description, number));
        showKept();
    });
    connect(client_, &TransferClient::failed, this, [this](const QString &text) {
        notice(page::failure(text));
        showKept();
    });
}

DownloadController::~DownloadController() = default;

QString DownloadController::defaultAddressUrl()
{
    return QStringLiteral("http://download.keyloom.invalid/varlo/wbvarloipport.txt");
}

QString DownloadController::defaultDescriptionUrl()
{
    return QStringLiteral("http://download.keyloom.invalid/varlo/varlodownwblist.txt");
}

void DownloadController::setFetchTimeoutMs(int ms)
{
    addressFetcher_->setTimeoutMs(ms);
    descriptionFetcher_->setTimeoutMs(ms);
}

QString DownloadController::pagePath() const
{
    return folder_ + QLatin1Char('/') + kPageFile;
}

// Returns an empty string when the folder is usable. The checks run in order: a file in the
// folder's place, no directory (creation failed), then no write permission.
QString DownloadController::folderProblem() const
{
    const QFileInfo fi(folder_);
    const QString where = QDir::toNativeSeparators(folder_);
    if (fi.exists() && !fi.isDir())
        return QStringLiteral("下载文件夹 %1 的位置上是一个同名的文件，无法保存下载的文件。请把这个文件移走或改名，再打开本页。").arg(where);
    if (!fi.isDir())
        return QStringLiteral("无法建立下载文件夹 %1，请检查它所在的文件夹。").arg(where);
    if (!fi.isWritable())
        return QStringLiteral("下载文件夹 %1 不能写入，请检查它的权限。").arg(where);
    return QString();
}

void DownloadController::begin()
{
    // Nothing can be fetched into a folder that cannot take files: say why, once, and stop.
    const QString problem = folderProblem();
    if (!problem.isEmpty()) {
        setAction(Action::Notice, page::failure(problem));
        writePage();
        return;
    }
    fetchAddress();
    fetchDescription();
}

void DownloadController::fetchDescription()
{
    descriptionFetcher_->fetch(settings().read(setting::kDownloadListUrl, defaultDescriptionUrl()),
                               folder_ + QLatin1Char('/') + kDescriptionFile);
}

// addressFailed_ is cleared before each attempt, so only a new failure sets it again.
void DownloadController::fetchAddress()
{
    addressFailed_ = false;
    addressFetcher_->fetch(settings().read(setting::kDownloadAddressUrl, defaultAddressUrl()), folder_ + QLatin1Char('/') + kAddressFile);
}

// An empty result means the file can be started. Only the first four bytes are read: an ELF header
// or a "#!" script runs as it is, and an "MZ" program runs only when wine is found on the path.
QString DownloadController::installerBlocker(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("找不到安装程序文件 %1。").arg(QDir::toNativeSeparators(path));
    const QByteArray head = f.read(4);
    if (head == QByteArrayLiteral("\x7f" "ELF") || head.startsWith("#!"))
        return QString(); // a program of this system: it is started as it is
    if (head.startsWith("MZ") && !QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty())
        return QString();
    if (head.startsWith("MZ"))
        return QStringLiteral("安装程序 %1 是 Windows 程序，本系统不能直接运行它（装上 Wine 之后才可以）。")
            .arg(QFileInfo(path).fileName());
    return QStringLiteral("%1 不是本系统能运行的程序。").arg(QFileInfo(path).fileName());
}

bool DownloadController::companionInstalled()
{
    const QString dir = companionSettings().read(setting::kCompanionFolder, QStringLiteral("123456.exe"));
    return QFileInfo(QDir(dir).filePath(QStringLiteral("varlosoft.exe"))).isFile();
}

// The notice text is used only for Retry, Notice and None. Every other action builds its own HTML.
void DownloadController::setAction(Action a, const QString &notice)
{
    action_ = a;
    switch (a) {
    case Action::Start: actionHtml_ = page::startButton(); break;
    case Action::Install: actionHtml_ = page::installButton(); break;
    case Action::Checking: actionHtml_ = page::checking(); break;
    case Action::Installing: actionHtml_ = page::installing(); break;
    case Action::Done: actionHtml_ = page::done(folder_ + QLatin1Char('/') + kInstallerName); break;
    case Action::Retry:
    case Action::Notice:
    case Action::None: actionHtml_ = notice; break;
    }
}

// Only anchor 0 is pushed. Progress anchors are sent by the callers that change width_.
void DownloadController::putAction()
{
    emit anchorChanged(0, actionHtml_);
}

void DownloadController::installedOrInstall()
{
    setAction(companionInstalled() ? Action::Done : Action::Install);
}

// Example: with action_ Install and no transfer running, the message is dropped. Otherwise the
// message is shown above a start button if a description is known, or above a retry button if not.
void DownloadController::notice(const QString &html)
{
    // once the installer is here the server is not needed: its errors would only hide the button
    if ((action_ == Action::Install || action_ == Action::Done) && !client_->transferring())
        return;
    // with a description known the start button stays, so that the user can try again
    if (desc_) {
        action_ = Action::Start;
        actionHtml_ = html + QStringLiteral("<br>") + page::startButton();
    } else {
        // nothing to download without a description: offer to fetch it again
        action_ = Action::Retry;
        actionHtml_ = html + QStringLiteral("<br>") + page::retryButton();
    }
    putAction();
}

// A record counts only if its name matches the description (when one is known), is a safe file
// name, has 1 ≤ position < size, and its ".tmp" file is exactly position bytes long. For example,
// size 1000 and position 400 with a 400-byte ".tmp" is returned.
std::optional<DownloadRecord> DownloadController::keptPart() const
{
    // What a broken-off transfer left: a record that agrees with its ".tmp" file.
    const DownloadRecords records = DownloadRecords::load(client_->recordsPath());
    for (int i = 0; i < records.count(); ++i) {
        const DownloadRecord &r = records.at(i);
        if (desc_ && r.name.compare(desc_->name, Qt::CaseInsensitive) != 0)
            continue;
        if (!isSafeFileName(r.name) || r.size < 1 || r.position < 1 || r.position >= r.size)
            continue;
        if (QFileInfo(client_->tmpPath(r.name)).size() == r.position)
            return r;
    }
    return std::nullopt;
}

// Appends to actionHtml_, so it must follow the notice that set that HTML. It does nothing while a
// transfer runs or once the installer is ready.
void DownloadController::showKept()
{
    if (client_->transferring() || action_ == Action::Install || action_ == Action::Done)
        return;
    const std::optional<DownloadRecord> kept = keptPart();
    if (!kept)
        return;
    width_ = page::progressWidth(kept->position, kept->size);
    emit anchorChanged(1, page::progressImage(width_));
    emit anchorChanged(2, page::percentText(width_));
    actionHtml_ += QStringLiteral(R"(<br><font color="#000000" size="2">已下载的 %1 KB 保存在本机，再次下载时从中断处接着下载。</font>)")
                       .arg(page::thousands(kept->position / 1024));
    putAction();
}

// The old page is removed first so that a failed write leaves no stale page. The text is converted
// to GBK, and characters it cannot hold are lost.
void DownloadController::writePage()
{
    const QString path = pagePath();
    QFile::remove(path);
    QFile f(path);
    const QByteArray bytes = toGbkLossy(page::buildPage(actionHtml_, width_, pageBase_));
    const bool written = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    f.close();
    if (written) {
        emit pageWritten(path);
        return;
    }
    // A page that is not there would show the browser's own "file not found".
    QString html = actionHtml_;
    const QString problem = folderProblem();
    if (!problem.isEmpty() && !html.contains(problem.toHtmlEscaped()))
        html = page::failure(problem);
    emit pageUnwritable(page::buildPage(html, width_, pageBase_));
}

// A count of zero or less means nothing arrived and is ignored. A missing or unparsable address
// file counts as a failure and drops any waiting start.
void DownloadController::addressArrived(qint64 count)
{
    if (count <= 0)
        return;
    const std::optional<QByteArray> text = takeFile(folder_ + QLatin1Char('/') + kAddressFile);
    const std::optional<ServerAddress> addr = text ? parseServerAddress(*text) : std::nullopt;
    if (!addr) {
        addressFailed_ = true;
        pendingStart_ = false;
        notice(page::failure(QStringLiteral("下载服务器的地址不可用")));
        return;
    }
    client_->connectToServer(addr->host, addr->port);
    if (pendingStart_) {
        pendingStart_ = false;
        requestTransfer();
    }
}

// Three cases follow. If the installer is present, it is kept only when it is a file of the
// described size. If there is no ".tmp" file, any record for the name is stale. If there is a
// ".tmp" file, it is kept only when its record agrees.
void DownloadController::descriptionArrived(qint64 count)
{
    if (count < 1)
        return;
    const std::optional<QByteArray> text = takeFile(folder_ + QLatin1Char('/') + kDescriptionFile);
    DownloadRecords records = DownloadRecords::load(client_->recordsPath());
    QString why;
    desc_ = text ? parseDescription(*text, &why) : std::nullopt;
    if (!desc_) {
        notice(page::failure(QStringLiteral("安装文件说明不可用：") + (why.isEmpty() ? QStringLiteral("读不出") : why)));
        writePage();
        return;
    }
    const InstallerDescription d = *desc_;
    const QString fin = client_->finalPath(d.name);
    const QString tmp = client_->tmpPath(d.name);
    const int rec = records.find(d.name);
    const QFileInfo finInfo(fin);

    if (finInfo.exists()) {
        if (!finInfo.isFile() || finInfo.size() != d.size) {
            QFile::remove(fin);
            records.remove(d.name);
            records.save(client_->recordsPath());
            setAction(Action::Start);
        } else {
            installedOrInstall();
            // A complete installer leaves nothing to transfer, so the client is told to end.
            client_->sendEnd();
        }
        writePage();
    } else if (!QFileInfo::exists(tmp)) {
        records.remove(d.name);
        setAction(Action::Start);
        records.save(client_->recordsPath());
        client_->sendEnd();
        writePage();
    } else {
        if (rec < 0) {
            QFile::remove(tmp);
        } else {
            const DownloadRecord &r = records.at(rec);
            const qint64 tmpLength = QFileInfo(tmp).size();
            // For example, a record with size 5000, the same stamp and position 2000, with a
            // 2000-byte ".tmp", keeps the part and sets the width from 2000 of 5000. Any mismatch
            // removes both the part and its record.
            if (r.size == d.size && r.stamp == d.stamp && r.position >= 1 && r.position <= d.size && r.position == tmpLength) {
                width_ = page::progressWidth(r.position, d.size);
            } else {
                records.remove(d.name);
                QFile::remove(tmp);
            }
        }
        records.save(client_->recordsPath());
        if (dodown() == QStringLiteral("do")) {
            setAction(Action::Checking);
            writePage();
            // The transfer starts only if nothing has changed the action during the delay.
            QTimer::singleShot(resumeDelayMs_, this, [this] {
                if (action_ == Action::Checking)
                    requestTransfer();
            });
        } else {
            setAction(Action::Start);
            writePage();
        }
    }

    // Half a second later, an installer file already in the folder shows a full progress bar.
    QTimer::singleShot(500, this, [this] {
        if (QFileInfo::exists(folder_ + QLatin1Char('/') + kInstallerName)) {
            width_ = page::kFullWidth;
            emit anchorChanged(1, page::progressImage(page::kFullWidth));
            emit anchorChanged(2, page::percentText(page::kFullWidth));
        }
    });
}

void DownloadController::requestTransfer()
{
    if (!desc_)
        return;
    // With no server yet, the start waits in pendingStart_ and addressArrived starts it.
    if (!client_->hasServer()) {
        // the address has not come yet: start once it has; fetch it again when it failed
        pendingStart_ = true;
        if (addressFailed_)
            fetchAddress();
        return;
    }
    client_->startTransfer(*desc_);
}

void DownloadController::pageButton()
{
    switch (action_) {
    case Action::Start:
        setAction(Action::Checking);
        putAction();
        requestTransfer();
        break;
    case Action::Install: {
        if (!desc_)
            break;
        const QString fin = client_->finalPath(desc_->name);
        const QFileInfo fi(fin);
        // action_ is set to Notice first because notice drops messages while the action is
        // Install.
        if (!fi.isFile() || fi.size() != desc_->size) {
            // never hand a short or swapped file to the system
            QFile::remove(fin);
            DownloadRecords records = DownloadRecords::load(client_->recordsPath());
            records.remove(desc_->name);
            records.save(client_->recordsPath());
            width_ = 0;
            emit anchorChanged(1, page::progressImage(0));
            emit anchorChanged(2, page::percentText(0));
            action_ = Action::Notice;
            notice(page::failure(QStringLiteral("安装程序文件不完整，已删除，请重新下载")));
            break;
        }
        // After the installer starts, the action becomes Done if the companion folder already
        // holds its program, and Install otherwise.
        emit runInstaller(fin);
        installedOrInstall();
        putAction();
        break;
    }
    case Action::Retry:
        setAction(Action::Checking);
        putAction();
        // The description is always fetched again, and the address only when it failed or no
        // server is connected.
        if (addressFailed_ || !client_->hasServer())
            fetchAddress();
        fetchDescription();
        break;
    default:
        break;
    }
}

void DownloadController::reapplyAnchors()
{
    emit anchorChanged(0, actionHtml_);
    emit anchorChanged(1, page::progressImage(width_));
    emit anchorChanged(2, page::percentText(width_));
}

// Returns whatever the client's stop reports.
bool DownloadController::closing()
{
    return client_->stop();
}

} // namespace kl
