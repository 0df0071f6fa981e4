/*
 * Fetches one small file over file:, http: or https: into a target path. fetch drops any running
 * reply and starts a new one, watched by a guard timer, a size check on progress and the finished
 * signal. Each acts only while its reply is still reply_, so a replaced or aborted reply is
 * ignored. done ends in finished or failed, and fail aborts the reply before reporting.
 */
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
        // Disconnecting before abort keeps the finished signal that abort emits from reaching
        // done.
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
    // An absolute path is always read as a local file.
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
    // The timer belongs to the reply, so it goes away with it; its extra second lets the transfer
    // timeout of http(s) replies report first.
    connect(guard, &QTimer::timeout, this, [this, r] {
        if (reply_ == r)
            fail(QStringLiteral("取得 %1 超时").arg(address_));
    });
    guard->start(timeoutMs_ + 1000);
    connect(r, &QNetworkReply::downloadProgress, this, [this, r](qint64 received, qint64 total) {
        // A total announced above maxBytes_ aborts at once; an unknown total of -1 is caught later
        // by the received count.
        if (reply_ == r && (received > maxBytes_ || total > maxBytes_))
            fail(QStringLiteral("%1 过大").arg(address_));
    });
    connect(r, &QNetworkReply::finished, this, [this, r] {
        if (reply_ == r)
            done();
    });
}

namespace {

// The system's own error texts are English ("Host ... not found"); the page speaks Chinese.
QString errorText(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::HostNotFoundError: return QStringLiteral("找不到服务器，请检查网络连接");
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("服务器拒绝连接");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("服务器断开了连接");
    case QNetworkReply::TimeoutError:
    // The request's transfer timeout aborts the reply, which Qt reports as OperationCanceledError.
    case QNetworkReply::OperationCanceledError: return QStringLiteral("连接超时");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError: return QStringLiteral("网络不通，请检查网络连接");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("安全连接失败");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError: return QStringLiteral("代理服务器出错");
    case QNetworkReply::ContentNotFoundError: return QStringLiteral("服务器上没有这个文件");
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::AuthenticationRequiredError: return QStringLiteral("服务器拒绝访问");
    case QNetworkReply::ProtocolUnknownError: return QStringLiteral("不支持的地址类型");
    case QNetworkReply::InternalServerError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError: return QStringLiteral("服务器暂时不能提供服务");
    default: return QStringLiteral("网络错误（%1）").arg(static_cast<int>(e));
    }
}

} // namespace

void FileFetcher::done()
{
    QNetworkReply *r = reply_;
    // reply_ is cleared before any signal, so a handler may start the next fetch; deleteLater
    // keeps r readable until this method returns.
    reply_ = nullptr;
    r->deleteLater();
    if (r->error() != QNetworkReply::NoError) {
        emit failed(QStringLiteral("%1（%2）").arg(errorText(r->error()), address_));
        return;
    }
    // Reading one byte past the limit tells an oversized body from one exactly at the limit,
    // without reading more.
    const QByteArray data = r->read(maxBytes_ + 1);
    if (data.size() > maxBytes_) {
        emit failed(QStringLiteral("%1 过大").arg(address_));
        return;
    }
    if (data.isEmpty()) {
        emit failed(QStringLiteral("%1 是空文件").arg(address_));
        return;
    }
    // The target is written only after every check above has passed.
    if (!writeFileAtomically(target_, data)) {
        emit failed(QStringLiteral("无法写入 %1").arg(QDir::toNativeSeparators(target_)));
        return;
    }
    emit finished(data.size());
}

void FileFetcher::fail(const QString &reason)
{
    // fail can be reached from the invalid-address timer with no reply running; then only the
    // signal goes out.
    if (QNetworkReply *r = reply_) {
        reply_ = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    emit failed(reason);
}

} // namespace kl
