#include "FileFetcher.h"

#include "FileUtil.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace kl {

FileFetcher::FileFetcher(QObject *parent) : QObject(parent), net_(new QNetworkAccessManager(this))
{
}

FileFetcher::~FileFetcher()
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

void FileFetcher::fetch(const QString &address, const QString &targetPath)
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
    target_ = targetPath;
    address_ = address;
    QUrl url = QUrl::fromUserInput(address);
    if (QDir::isAbsolutePath(address))
        url = QUrl::fromLocalFile(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("file") && scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        // reported from the event loop, like every other outcome
        QTimer::singleShot(0, this, [this] { fail(QStringLiteral("地址不可用：%1").arg(address_)); });
        return;
    }
    QNetworkRequest req(url);
    req.setTransferTimeout(timeoutMs_);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setMaximumRedirectsAllowed(3);
    QNetworkReply *r = net_->get(req);
    reply_ = r;
    // file: replies know no transfer timeout; this one covers every scheme
    auto *guard = new QTimer(r);
    guard->setSingleShot(true);
    connect(guard, &QTimer::timeout, this, [this, r] {
        if (reply_ == r)
            fail(QStringLiteral("取得 %1 超时").arg(address_));
    });
    guard->start(timeoutMs_ + 1000);
    connect(r, &QNetworkReply::downloadProgress, this, [this, r](qint64 received, qint64 total) {
        if (reply_ == r && (received > maxBytes_ || total > maxBytes_))
            fail(QStringLiteral("%1 过大").arg(address_));
    });
    connect(r, &QNetworkReply::finished, this, [this, r] {
        if (reply_ == r)
            done();
    });
}

void FileFetcher::done()
{
    QNetworkReply *r = reply_;
    reply_ = nullptr;
    r->deleteLater();
    if (r->error() != QNetworkReply::NoError) {
        const QString why = r->errorString();
        emit failed(QStringLiteral("无法取得 %1（%2）").arg(address_, why));
        return;
    }
    const QByteArray data = r->read(maxBytes_ + 1);
    if (data.size() > maxBytes_) {
        emit failed(QStringLiteral("%1 过大").arg(address_));
        return;
    }
    if (data.isEmpty()) {
        emit failed(QStringLiteral("%1 是空文件").arg(address_));
        return;
    }
    if (!writeFileAtomically(target_, data)) {
        emit failed(QStringLiteral("无法写入 %1").arg(QDir::toNativeSeparators(target_)));
        return;
    }
    emit finished(data.size());
}

void FileFetcher::fail(const QString &reason)
{
    if (QNetworkReply *r = reply_) {
        reply_ = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    emit failed(reason);
}

} // namespace kl
