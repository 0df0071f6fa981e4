#pragma once
// A small downloader: fetches one small file from a file: or http(s): address into our folder
// and reports when it is there. Stands in for the page's two download controls.
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
#include <QNetworkReply>

namespace kl {

class FileFetcher : public QObject {
    Q_OBJECT
public:
    explicit FileFetcher(QObject *parent = nullptr);
    ~FileFetcher() override;

    // The whole fetch must finish within this time; the file must not be larger than maxBytes.
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    void setMaxBytes(qint64 n) { maxBytes_ = n; }

    // Starts fetching `address` into `targetPath`; a fetch already running is abandoned.
    void fetch(const QString &address, const QString &targetPath);
    bool busy() const { return reply_ != nullptr; }

signals:
    // The file is in place with `count` bytes (at least 1).
    void finished(qint64 count);
    // Nothing was placed; `reason` is for the page.
    void failed(const QString &reason);

private:
    void done();
    void fail(const QString &reason);

    QNetworkAccessManager *net_;
    QPointer<QNetworkReply> reply_;
    QString target_;
    QString address_;
    int timeoutMs_ = 15000;
    qint64 maxBytes_ = 64 * 1024;
};

} // namespace kl
