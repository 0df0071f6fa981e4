/*
 * Fetches an installer over TCP into "<name>.tmp" inside the folder and renames it to its final
 * name once the announced size has arrived. startTransfer checks the description, picks the start
 * position from the records and the temporary file, checks disk space and sends the request at
 * once or, through pendingRequest_, after onConnected. onReadyRead feeds text to the marker
 * scanner until the data marker, answers it and passes the rest to writeBlock, which writes, saves
 * the position and calls complete at the exact size. Connect, stall and speed timers run
 * alongside; abandon and onError reset the same flags and close the file.
 */
#include "TransferClient.h"

#include "PageTexts.h"
#include "SettingsStore.h"
#include "TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTcpSocket>
#include <QTimer>

namespace kl {

namespace {
// Stores the unfinished-download flag: "do" once writeBlock opens the temporary file, empty after
// complete renames it or deletes a file of the wrong length.
void setDodown(const QString &value)
{
    settings().write(setting::kDownloadUnfinished, value);
}
} // namespace

TransferClient::TransferClient(const QString &folder, QObject *parent)
    : QObject(parent), folder_(folder), socket_(new QTcpSocket(this)), speedTimer_(new QTimer(this)),
      connectTimer_(new QTimer(this)), stallTimer_(new QTimer(this))
{
    QDir().mkpath(folder_);
    connectTimer_->setSingleShot(true);
    stallTimer_->setSingleShot(true);
    connect(socket_, &QTcpSocket::connected, this, &TransferClient::onConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &TransferClient::onReadyRead);
    connect(socket_, &QTcpSocket::errorOccurred, this, &TransferClient::onError);
    connect(speedTimer_, &QTimer::timeout, this, &TransferClient::speedTick);
    // A connection made just before the timeout wins. Otherwise both request flags are cleared, so
    // a later connect sends no request nobody waits for, and the page gets Qt's timeout error
    // number.
    connect(connectTimer_, &QTimer::timeout, this, [this] {
        if (socket_->state() == QAbstractSocket::ConnectedState)
            return;
        socket_->abort();
        pendingRequest_ = false;
        requested_ = false;
        emit connectionError(QStringLiteral("连接服务器超时"), static_cast<int>(QAbstractSocket::SocketTimeoutError));
    });
    // Only a running transfer the window has not stopped is given up; the empty text keeps abandon
    // from emitting failed, so only the connection error reaches the page, while the record and
    // temporary file stay for a resume.
    connect(stallTimer_, &QTimer::timeout, this, [this] {
        if (!transferring() || stopped_)
            return;
        abandon(QString());
        socket_->abort();
        emit connectionError(QStringLiteral("服务器长时间没有发送数据"), static_cast<int>(QAbstractSocket::SocketTimeoutError));
    });
}

TransferClient::~TransferClient()
{
    closeFile();
}

QString TransferClient::recordsPath() const
{
    return folder_ + QLatin1Char('/') + kRecordsFile;
}

QString TransferClient::tmpPath(const QString &name) const
{
    return folder_ + QLatin1Char('/') + name + QStringLiteral(".tmp");
}

QString TransferClient::finalPath(const QString &name) const
{
    return folder_ + QLatin1Char('/') + name;
}

bool TransferClient::isConnected() const
{
    return socket_->state() == QAbstractSocket::ConnectedState;
}

int TransferClient::progressWidth() const
{
    return page::progressWidth(bytesDone(), desc_.size);
}

// Host and port are kept so startTransfer can reconnect later; a port of 0 makes hasServer false.
// An earlier connection is dropped first.
void TransferClient::connectToServer(const QString &host, quint16 port)
{
    host_ = host;
    port_ = port;
    socket_->abort();
    socket_->connectToHost(host_, port_);
    connectTimer_->start(connectTimeoutMs_);
}

void TransferClient::send(const QByteArray &bytes)
{
    if (isConnected())
        socket_->write(bytes);
}

void TransferClient::onConnected()
{
    connectTimer_->stop();
    // The greeting goes out before any request; a request deferred while connecting is sent now.
    send(kHello);
    emit connected();
    if (pendingRequest_) {
        pendingRequest_ = false;
        sendRequest();
    }
}

void TransferClient::startTransfer(const InstallerDescription &d)
{
    // a name that reached us unchecked must not steer a file outside our folder
    if (!isSafeFileName(d.name) || d.size < 1 || d.size > kMaxInstallerSize) {
        emit failed(QStringLiteral("安装文件说明不可用"));
        return;
    }
    closeFile();
    desc_ = d;
    thisTransfer_ = 0;
    thisSecond_ = 0;
    dropped_ = 0;
    dataMode_ = false;
    finished_ = false;
    requested_ = false;
    pre_.reset();

    records_ = DownloadRecords::load(recordsPath());
    record_ = records_.find(d.name);
    // -1 stands for no temporary file; it only passes the check below when the recorded position
    // is 1.
    const qint64 tmpLength = QFileInfo(tmpPath(d.name)).exists() ? QFileInfo(tmpPath(d.name)).size() : -1;
    bool resume = false;
    if (record_ >= 0) {
        const DownloadRecord &r = records_.at(record_);
        // the position is the number of bytes the ".tmp" file holds; resuming fetches the last of
        // them again, so the file must hold exactly that many
        resume = r.size == d.size && r.stamp == d.stamp && r.position >= 1 && r.position <= d.size
                 && (r.position == 1 || tmpLength == r.position);
    }
    // Example: a record of the same size and stamp at position 64000 with a 64000-byte temporary
    // file gives start_ 64000, so the request asks from byte 64000 and writeBlock seeks to offset
    // 63999, writing the last stored byte again.
    if (resume) {
        start_ = records_.at(record_).position;
    } else {
        // Anything else starts over at position 1, and the reset record is saved before any
        // request goes out.
        start_ = 1;
        const DownloadRecord fresh{d.name, d.size, d.stamp, 1};
        if (record_ >= 0) {
            records_.replace(record_, fresh);
        } else {
            records_.append(fresh);
            record_ = records_.count() - 1;
        }
        records_.save(recordsPath());
    }

    const QStorageInfo disk(folder_);
    // The space needed is what is left: size 200000 from start 64000 needs 136001 bytes, shown as
    // 132 KB. An invalid volume or unknown free size skips the check.
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < d.size - (start_ - 1)) {
        emit failed(QStringLiteral("磁盘空间不足，需要 %1 KB").arg(page::thousands((d.size - start_ + 1) / 1024)));
        return;
    }

    // transferring() is true from here. Connected: send now; connecting: defer to onConnected;
    // known server: reconnect and defer; otherwise the request is taken back and reported.
    requested_ = true;
    if (isConnected()) {
        sendRequest();
    } else if (socket_->state() == QAbstractSocket::HostLookupState || socket_->state() == QAbstractSocket::ConnectingState) {
        pendingRequest_ = true; // sent once connected
    } else if (hasServer()) {
        pendingRequest_ = true;
        connectToServer(host_, port_);
    } else {
        requested_ = false;
        emit failed(QStringLiteral("尚未取得下载服务器的地址"));
    }
}

void TransferClient::sendRequest()
{
    const QString msg = QString::fromLatin1(kRequest) + padField(QString::number(start_), kPositionWidth) + padField(desc_.name, kNameWidth);
    send(toGbkLossy(msg));
    speedTimer_->start(speedIntervalMs_);
    stallTimer_->start(stallTimeoutMs_);
}

void TransferClient::sendEnd()
{
    send(kEnd);
}

bool TransferClient::stop()
{
    // Nothing in this class clears stopped_ again, so after one stop every later chunk is ignored
    // and a second call returns false.
    if (!isConnected() || stopped_)
        return false;
    send(kEnd);
    socket_->flush();
    stopped_ = true;
    dataMode_ = false;
    speedTimer_->stop();
    stallTimer_->stop();
    closeFile();
    return true;
}

void TransferClient::onReadyRead()
{
    QByteArray chunk = socket_->readAll();
    if (finished_ && !stopped_)
        dropped_ += chunk.size(); // more than the announced size: counted, never written
    if (stopped_ || !transferring())
        return;
    stallTimer_->start(stallTimeoutMs_);
    if (!dataMode_) {
        // Before data mode the scanner keeps text until the marker; the bytes after it are the
        // start of the file, and the marker is echoed as the exchange requires.
        std::optional<QByteArray> rest = pre_.feed(chunk);
        if (!rest)
            return;
        chunk = std::move(*rest);
        send(kData);
        dataMode_ = true;
        if (chunk.isEmpty())
            return;
    }
    writeBlock(chunk);
}

void TransferClient::writeBlock(const QByteArray &block)
{
    if (!file_) {
        file_ = new QFile(tmpPath(desc_.name));
        // a fresh transfer starts a fresh file; a resumed one keeps what is there
        const QIODevice::OpenMode mode = start_ == 1 ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadWrite;
        // A resumed file shorter than start_ - 1 bytes cannot continue without a gap, so the
        // transfer is abandoned.
        if (!file_->open(mode) || file_->size() < start_ - 1 || !file_->seek(start_ - 1)) {
            abandon(QStringLiteral("无法写入临时文件 %1").arg(QDir::toNativeSeparators(tmpPath(desc_.name))));
            return;
        }
        speedTimer_->start(speedIntervalMs_);
        setDodown(QStringLiteral("do"));
    }
    // What this transfer still owes: size 200000 from start 64000 with nothing written is 136001;
    // the excess of a block is counted in dropped_ and never written.
    const qint64 wanted = desc_.size - start_ + 1 - thisTransfer_;
    const qint64 take = qMin<qint64>(block.size(), wanted);
    dropped_ += block.size() - take;
    if (take > 0) {
        if (file_->write(block.constData(), take) != take || !file_->flush()) {
            abandon(QStringLiteral("写入临时文件失败（磁盘已满？）"));
            return;
        }
        thisTransfer_ += take;
        thisSecond_ += take;
        // the data is in the file before the record claims it
        records_.setPosition(record_, bytesDone());
        records_.save(recordsPath());
        emit progress(progressWidth());
    }
    if (thisTransfer_ == desc_.size - start_ + 1)
        complete();
}

void TransferClient::complete()
{
    // finished_ makes onReadyRead and onError ignore whatever the server still sends after the end
    // message.
    send(kEnd);
    speedTimer_->stop();
    stallTimer_->stop();
    dataMode_ = false;
    finished_ = true;
    closeFile();
    const QString tmp = tmpPath(desc_.name);
    const QString fin = finalPath(desc_.name);
    // A file of the wrong length is removed with its record, so the next start begins at byte 1.
    if (QFileInfo(tmp).size() != desc_.size) {
        QFile::remove(tmp);
        records_.remove(desc_.name);
        records_.save(recordsPath());
        setDodown(QString());
        emit failed(QStringLiteral("下载的文件长度不对，已删除"));
        return;
    }
    // QFile::rename does not replace an existing file, so an older installer is removed first; if
    // the rename still fails, the temporary file and record remain.
    QFile::remove(fin);
    if (!QFile::rename(tmp, fin)) {
        emit failed(QStringLiteral("无法把临时文件改名为 %1").arg(QDir::toNativeSeparators(fin)));
        return;
    }
    setDodown(QString());
    emit completed(fin);
}

// Clears the request flags and drops the connection but keeps the record and temporary file for a
// resume; empty text means the caller reports the failure itself.
void TransferClient::abandon(const QString &text)
{
    speedTimer_->stop();
    stallTimer_->stop();
    dataMode_ = false;
    requested_ = false;
    pendingRequest_ = false;
    closeFile();
    socket_->abort();
    if (!text.isEmpty())
        emit failed(text);
}

void TransferClient::closeFile()
{
    if (file_) {
        file_->close();
        delete file_;
        file_ = nullptr;
    }
}

void TransferClient::onError(QAbstractSocket::SocketError e)
{
    connectTimer_->stop();
    const bool wasTransferring = transferring();
    QString why;
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: why = QStringLiteral("服务器拒绝连接"); break;
    case QAbstractSocket::RemoteHostClosedError: why = QStringLiteral("服务器断开了连接"); break;
    case QAbstractSocket::HostNotFoundError: why = QStringLiteral("找不到下载服务器"); break;
    case QAbstractSocket::SocketTimeoutError: why = QStringLiteral("连接超时"); break;
    case QAbstractSocket::NetworkError: why = QStringLiteral("网络错误"); break;
    default: why = QStringLiteral("网络错误"); break; // the system's text would be English
    }
    // Errors after stop or completion, such as the server closing after the end message, are not
    // shown.
    if (stopped_ || finished_)
        return;
    // a server that hangs up while we wait for nothing is no error worth showing
    if (e == QAbstractSocket::RemoteHostClosedError && !wasTransferring && !pendingRequest_)
        return;
    speedTimer_->stop();
    stallTimer_->stop();
    dataMode_ = false;
    requested_ = false;
    pendingRequest_ = false;
    closeFile();
    emit connectionError(why, static_cast<int>(e));
}

void TransferClient::speedTick()
{
    if (!transferring())
        return;
    // thisSecond_ counts bytes since the previous tick and restarts at zero after each report.
    emit speedReport(desc_.size, bytesDone(), thisSecond_, progressWidth());
    thisSecond_ = 0;
}

} // namespace kl
