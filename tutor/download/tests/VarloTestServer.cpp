// Serves a made-up installer on the loopback interface, for trying the download page by hand:
//   varlo-test-server <folder> [size-bytes] [KB-per-second] [stamp]
// writes <folder>/ipport.txt and <folder>/list.txt (point the settings "downvarlo"/"ipurl" and
// "listurl" at them) and <folder>/expected.bin, the bytes a finished download must hold.
#include "LoopbackServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QTime>

namespace {
bool writeTo(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 2) {
        err << "usage: varlo-test-server <folder> [size-bytes] [KB-per-second] [stamp]\n";
        return 2;
    }
    const QString dir = args[1];
    const qint64 size = args.size() > 2 ? args[2].toLongLong() : 8 * 1024 * 1024;
    const int rate = args.size() > 3 ? args[3].toInt() : 400;
    const QString stamp = args.size() > 4 ? args[4] : QStringLiteral("2024-05-01");
    QDir().mkpath(dir);

    kltest::LoopbackServer server;
    server.file = kltest::patternBytes(size);
    // ten chunks a second at the chosen rate
    server.intervalMs = 100;
    server.chunkSize = qMax(1, rate * 1024 / 10);
    if (!server.listen()) {
        err << "cannot listen\n";
        return 1;
    }
    if (!writeTo(dir + "/ipport.txt", kltest::addressLine(QStringLiteral("127.0.0.1"), server.port()))
        || !writeTo(dir + "/list.txt", kltest::descriptionLine(QStringLiteral("varlosetup.exe"), size, stamp))
        || !writeTo(dir + "/expected.bin", server.file)) {
        err << "cannot write into " << dir << "\n";
        return 1;
    }
    QTextStream out(stdout);
    QObject::connect(&server, &kltest::LoopbackServer::requestReceived, [&out](qint64 pos, const QString &name) {
        out << QTime::currentTime().toString("HH:mm:ss.zzz") << " request " << name << " from " << pos << Qt::endl;
    });
    QObject::connect(&server, &kltest::LoopbackServer::endReceived, [&out] { out << QTime::currentTime().toString("HH:mm:ss.zzz") << " end" << Qt::endl; });
    out << "listening on 127.0.0.1:" << server.port() << Qt::endl;
    return app.exec();
}
