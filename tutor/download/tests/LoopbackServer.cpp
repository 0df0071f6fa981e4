/*
 * Plays the server side of the installer exchange on localhost. onRead parses whole messages out
 * of a per-connection buffer: a greeting is answered, a request is recorded and answered with
 * optional noise and the data marker, and only the client's echoed marker starts pump, which
 * writes the file from the requested offset all at once or one chunk per timer tick. The public
 * fields choose the misbehaviour and collect counts of what arrived.
 */
#include "LoopbackServer.h"

#include "DownloadFiles.h"
#include "TextCodec.h"
#include "TransferClient.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace kltest {

using kl::TransferClient;

QByteArray patternBytes(qint64 size)
{
    QByteArray out(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        out[i] = static_cast<char>((i * 131 + (i >> 8) * 7 + (i >> 16)) & 0xff);
    return out;
}

QByteArray descriptionLine(const QString &name, qint64 size, const QString &stamp)
{
    return kl::toGbkLossy(QStringLiteral("File-Name:") + kl::padField(name, kl::kNameWidth)
                          + kl::padField(QString::number(size), kl::kSizeWidth) + kl::padField(stamp, kl::kStampWidth) + QStringLiteral("\r\n"));
}

QByteArray addressLine(const QString &host, quint16 port)
{
    // The port is written 222 lower: port 5000 gives "4778".
    return (QStringLiteral("seip:") + kl::padField(host, 15) + QStringLiteral("port:") + kl::padField(QString::number(int(port) - 222), 6)
            + QStringLiteral("\r\n"))
        .toLatin1();
}

// The QPointer turns null once the socket is deleted after disconnecting; the timer is a child of
// the socket and goes with it. Conn objects live until the server is destroyed.
struct LoopbackServer::Conn {
    QPointer<QTcpSocket> socket;
    QByteArray in;
    qint64 next = -1;     // next file offset to send, -1: not sending
    qint64 sentThisTransfer = 0;
    bool extraSent = false;
    QTimer *timer = nullptr;
};

LoopbackServer::LoopbackServer(QObject *parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackServer::onConnection);
}

LoopbackServer::~LoopbackServer()
{
    // Disconnecting first keeps a socket that outlives the server from calling back into a deleted
    // Conn.
    for (Conn *c : conns_) {
        if (c->socket)
            c->socket->disconnect(this);
        delete c;
    }
}

bool LoopbackServer::listen(quint16 port)
{
    return server_.listen(QHostAddress::LocalHost, port);
}

void LoopbackServer::onConnection()
{
    while (QTcpSocket *s = server_.nextPendingConnection()) {
        ++connections;
        auto *c = new Conn;
        c->socket = s;
        c->timer = new QTimer(s);
        conns_.append(c);
        connect(s, &QTcpSocket::readyRead, this, [this, c] { onRead(c); });
        connect(c->timer, &QTimer::timeout, this, [this, c] { pump(c); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        // Data before any request tests that the client ignores a marker it did not ask for.
        if (markerOnConnect)
            s->write(TransferClient::kData + QByteArray("unasked bytes"));
    }
}

void LoopbackServer::onRead(Conn *c)
{
    if (!c->socket)
        return;
    c->in += c->socket->readAll();
    for (;;) {
        QByteArray &in = c->in;
        if (in.isEmpty())
            return;
        if (in.startsWith(TransferClient::kHello)) {
            in.remove(0, TransferClient::kHello.size());
            ++hellos;
            c->socket->write("varlosoft~-~ok");
        } else if (in.startsWith(TransferClient::kRequest)) {
            // The request is decoded as GBK to count characters, and its byte length is found by
            // encoding the head again, as a GBK name may take two bytes per character. An
            // unreadable position becomes -1 and sends from offset 0.
            const QString rest = kl::fromGbk(in.mid(TransferClient::kRequest.size()));
            if (rest.size() < kl::kPositionWidth + kl::kNameWidth)
                return; // wait for the rest
            const QString head = rest.left(kl::kPositionWidth + kl::kNameWidth);
            in.remove(0, TransferClient::kRequest.size() + kl::toGbkLossy(head).size());
            const qint64 pos = kl::parseNumberField(head.left(kl::kPositionWidth)).value_or(-1);
            const QString name = head.mid(kl::kPositionWidth).trimmed();
            requestedPositions << pos;
            requestedNames << name;
            emit requestReceived(pos, name);
            // A silent server records the request but never answers, which lets the client's stall
            // timeout fire.
            if (silent)
                continue;
            c->socket->write(noiseBefore);
            c->socket->write(TransferClient::kData);
            // Positions are 1-based: position 64000 sends from offset 63999.
            c->next = pos >= 1 ? pos - 1 : 0;
            c->sentThisTransfer = 0;
            c->extraSent = false;
        } else if (in.startsWith(TransferClient::kData)) {
            in.remove(0, TransferClient::kData.size());
            ++acks;
            // An echo without a pending request sends nothing; with an interval the first chunk
            // goes at once and the timer sends the rest.
            if (c->next >= 0) {
                pump(c);
                if (intervalMs > 0 && c->next >= 0)
                    c->timer->start(intervalMs);
            }
        } else if (in.startsWith(TransferClient::kEnd)) {
            in.remove(0, TransferClient::kEnd.size());
            ++ends;
            c->next = -1;
            c->timer->stop();
            emit endReceived();
        } else {
            // a message cut in two waits for its rest; anything else is dropped
            for (const QByteArray &m : {TransferClient::kHello, TransferClient::kRequest, TransferClient::kData, TransferClient::kEnd})
                if (m.startsWith(in))
                    return;
            in.clear();
            return;
        }
    }
}

void LoopbackServer::pump(Conn *c)
{
    if (!c->socket || c->next < 0)
        return;
    do {
        qint64 n = qMin<qint64>(chunkSize, file.size() - c->next);
        // A drop caps each chunk at what is left before dropAfter: with 50000 and 16384-byte
        // chunks it sends 16384 three times, then 848, and hangs up. After the first drop,
        // dropOnlyOnce lets later transfers finish.
        const bool drop = dropAfter >= 0 && !(dropOnlyOnce && droppedOnce_);
        if (drop)
            n = qMin(n, dropAfter - c->sentThisTransfer);
        if (n > 0) {
            c->socket->write(file.constData() + c->next, n);
            c->next += n;
            c->sentThisTransfer += n;
            bytesSent += n;
        }
        if (drop && c->sentThisTransfer >= dropAfter) {
            droppedOnce_ = true;
            c->next = -1;
            c->timer->stop();
            c->socket->disconnectFromHost(); // what was written still goes out first
            emit dropped();
            return;
        }
        if (c->next >= file.size()) {
            if (!c->extraSent && extraBytes > 0)
                c->socket->write(QByteArray(extraBytes, 'X'));
            c->extraSent = true;
            c->next = -1;
            c->timer->stop();
            return;
        }
    } while (intervalMs <= 0);
}

} // namespace kltest
