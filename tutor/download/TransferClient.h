#pragma once
// The client side of the installer transfer: a plain text-and-bytes exchange over TCP that can
// resume an interrupted transfer from the download records.
//
//   client "varlosoft~-~"                        on connecting
//   server "varlosoft~-~ok"                      (ignored)
//   client "fffffff~-~" + position(10) + name(30)  send the file from that 1-based position
//   server "ddddddd~-~"   client answers the same and takes every following byte as file data
//   client "-------------~-"                     done, nothing to fetch, or leaving
#include "DataMarker.h"
#include "DownloadFiles.h"

#include <QAbstractSocket>
#include <QObject>
#include <QString>

class QFile;
class QTcpSocket;
class QTimer;

namespace kl {

class TransferClient : public QObject {
    Q_OBJECT
public:
    // Files are kept in `folder` (records, "<name>.tmp", the finished installer).
    explicit TransferClient(const QString &folder, QObject *parent = nullptr);
    ~TransferClient() override;

    static inline const QByteArray kHello = QByteArrayLiteral("varlosoft~-~");
    static inline const QByteArray kRequest = QByteArrayLiteral("fffffff~-~");
    static inline const QByteArray kData = DataMarkerScanner::kMarker;
    static inline const QByteArray kEnd = QByteArrayLiteral("-------------~-");

    void setConnectTimeoutMs(int ms) { connectTimeoutMs_ = ms; }
    // A running request that receives nothing for this long is given up.
    void setStallTimeoutMs(int ms) { stallTimeoutMs_ = ms; }
    void setSpeedIntervalMs(int ms) { speedIntervalMs_ = ms; }

    QString folder() const { return folder_; }
    QString recordsPath() const;
    QString tmpPath(const QString &name) const;
    QString finalPath(const QString &name) const;

    void connectToServer(const QString &host, quint16 port);
    bool hasServer() const { return port_ != 0; }
    bool isConnected() const;

    // Starts fetching the installer `d`: picks the position from the records (resuming when the
    // record and the ".tmp" file agree), saves the records and sends the request; connects
    // first when the connection is not open.
    void startTransfer(const InstallerDescription &d);
    // "-------------~-" without a transfer (nothing to fetch); only when connected.
    void sendEnd();
    // The window is closing: when connected and not stopped yet, send "-------------~-" and stop
    // taking data. True when the message went out.
    bool stop();

    bool stopped() const { return stopped_; }
    bool dataMode() const { return dataMode_; }
    bool transferring() const { return requested_ && !finished_; }
    qint64 startPosition() const { return start_; }
    qint64 bytesThisTransfer() const { return thisTransfer_; }
    // Bytes the file holds so far: this transfer plus what came before it.
    qint64 bytesDone() const { return thisTransfer_ + start_ - 1; }
    int progressWidth() const;
    // Bytes a server sent beyond the announced size (dropped).
    qint64 droppedBytes() const { return dropped_; }

    // Once a second while a transfer runs (the speed timer calls it).
    void speedTick();

signals:
    void connected();
    // After every block written.
    void progress(int width);
    // From the speed timer: size, bytes done, bytes of the last second, progress width.
    void speedReport(qint64 size, qint64 done, qint64 bytesLastSecond, int width);
    // The installer is complete under its final name.
    void completed(const QString &path);
    void connectionError(const QString &description, int number);
    // A failure of our own (file, disk), for the page.
    void failed(const QString &text);

private:
    void onConnected();
    void onReadyRead();
    void onError(QAbstractSocket::SocketError e);
    void sendRequest();
    void writeBlock(const QByteArray &block);
    void complete();
    void abandon(const QString &text);
    void closeFile();
    void send(const QByteArray &bytes);

    QString folder_;
    QTcpSocket *socket_;
    QTimer *speedTimer_;
    QTimer *connectTimer_;
    QTimer *stallTimer_;
    int connectTimeoutMs_ = 10000;
    int stallTimeoutMs_ = 30000;
    int speedIntervalMs_ = 1000;
    QString host_;
    quint16 port_ = 0;

    InstallerDescription desc_;
    DownloadRecords records_;
    int record_ = -1;
    qint64 start_ = 1;
    qint64 thisTransfer_ = 0;
    qint64 thisSecond_ = 0;
    qint64 dropped_ = 0;
    bool pendingRequest_ = false;
    bool requested_ = false;
    bool finished_ = false;
    bool dataMode_ = false;
    bool stopped_ = false;
    DataMarkerScanner pre_; // text before data mode
    QFile *file_ = nullptr;
};

} // namespace kl
