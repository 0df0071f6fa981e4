#pragma once
// The server's side of the installer transfer on the loopback interface, with ways to misbehave:
// hang up in the middle, send noise, send more than the file, or go silent.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace kltest {

// Bytes of a test installer: a pattern that differs at every offset of a block, so that a byte
// written at the wrong place shows.
QByteArray patternBytes(qint64 size);

// The description line of the installer ("File-Name:" + name, size, stamp).
QByteArray descriptionLine(const QString &name, qint64 size, const QString &stamp);
// The server address line for a server on `port` (the file names a number 222 below it).
QByteArray addressLine(const QString &host, quint16 port);

class LoopbackServer : public QObject {
    Q_OBJECT
public:
    explicit LoopbackServer(QObject *parent = nullptr);
    ~LoopbackServer() override;
    bool listen(quint16 port = 0);
    quint16 port() const { return server_.serverPort(); }

    // What is served.
    QByteArray file;
    // Misbehaviour.
    qint64 dropAfter = -1;       // hang up after this many file bytes of a transfer (-1: never)
    bool dropOnlyOnce = true;    // later transfers run to the end
    QByteArray noiseBefore;      // sent before "ddddddd~-~"
    qint64 extraBytes = 0;       // sent after the end of the file
    bool silent = false;         // never answers a request
    bool markerOnConnect = false; // sends "ddddddd~-~" and bytes before anyone asked
    int chunkSize = 16 * 1024;
    int intervalMs = 0;          // 0: as fast as possible, else one chunk per interval

    // What was seen.
    QList<qint64> requestedPositions;
    QStringList requestedNames;
    int hellos = 0;
    int acks = 0;
    int ends = 0;
    int connections = 0;
    qint64 bytesSent = 0;

signals:
    void requestReceived(qint64 position, const QString &name);
    void endReceived();
    void dropped();

private:
    struct Conn;
    void onConnection();
    void onRead(Conn *c);
    void pump(Conn *c);

    QTcpServer server_;
    QList<Conn *> conns_;
    bool droppedOnce_ = false;
};

} // namespace kltest
