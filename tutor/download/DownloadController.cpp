#include "DownloadController.h"

#include "FileFetcher.h"
#include "PageTexts.h"
#include "SettingsStore.h"
#include "TextCodec.h"
#include "TransferClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace kl {

namespace {
const QString kSection = QStringLiteral("downvarlo");

QString dodown()
{
    return settings().readSetting(kSection, QStringLiteral("dodown"), QString());
}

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
    connect(addressFetcher_, &FileFetcher::failed, this, [this](const QString &why) {
        addressFailed_ = true;
        const bool wanted = pendingStart_;
        pendingStart_ = false;
        if (wanted || action_ == Action::None || action_ == Action::Notice || action_ == Action::Start || action_ == Action::Checking)
            notice(page::failure(QStringLiteral("无法取得下载服务器的地址：") + why));
    });
    connect(descriptionFetcher_, &FileFetcher::failed, this, [this](const QString &why) {
        notice(page::failure(QStringLiteral("无法取得安装文件的说明：") + why));
        writePage();
    });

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
    connect(client_, &TransferClient::connectionError, this, [this](const QString &description, int number) {
        notice(page::connectionError(description, number));
    });
    connect(client_, &TransferClient::failed, this, [this](const QString &text) { notice(page::failure(text)); });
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

void DownloadController::begin()
{
    fetchAddress();
    descriptionFetcher_->fetch(settings().readSetting(kSection, kDescriptionKey, defaultDescriptionUrl()),
                               folder_ + QLatin1Char('/') + kDescriptionFile);
}

void DownloadController::fetchAddress()
{
    addressFailed_ = false;
    addressFetcher_->fetch(settings().readSetting(kSection, kAddressKey, defaultAddressUrl()), folder_ + QLatin1Char('/') + kAddressFile);
}

bool DownloadController::companionInstalled()
{
    const QString dir = companionSettings().readSetting(QStringLiteral("Startup"), QStringLiteral("varlosoftpath"), QStringLiteral("123456.exe"));
    return QFileInfo(QDir(dir).filePath(QStringLiteral("varlosoft.exe"))).isFile();
}

void DownloadController::setAction(Action a, const QString &notice)
{
    action_ = a;
    switch (a) {
    case Action::Start: actionHtml_ = page::startButton(); break;
    case Action::Install: actionHtml_ = page::installButton(); break;
    case Action::Checking: actionHtml_ = page::checking(); break;
    case Action::Installing: actionHtml_ = page::installing(); break;
    case Action::Done: actionHtml_ = page::done(folder_ + QLatin1Char('/') + kInstallerName); break;
    case Action::Notice:
    case Action::None: actionHtml_ = notice; break;
    }
}

void DownloadController::putAction()
{
    emit anchorChanged(0, actionHtml_);
}

void DownloadController::installedOrInstall()
{
    setAction(companionInstalled() ? Action::Done : Action::Install);
}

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
        setAction(Action::Notice, html);
    }
    putAction();
}

void DownloadController::writePage()
{
    const QString path = pagePath();
    QFile::remove(path);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(toGbkLossy(page::buildPage(actionHtml_, width_, pageBase_)));
    f.close();
    emit pageWritten(path);
}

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
            QTimer::singleShot(resumeDelayMs_, this, [this] {
                if (action_ == Action::Checking)
                    requestTransfer();
            });
        } else {
            setAction(Action::Start);
            writePage();
        }
    }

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
        emit runInstaller(fin);
        installedOrInstall();
        putAction();
        break;
    }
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

bool DownloadController::closing()
{
    return client_->stop();
}

} // namespace kl
