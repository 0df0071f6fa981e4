// The transfer client against a loopback server that behaves, hangs up, or misbehaves.
#include "LoopbackServer.h"
#include "PageTexts.h"
#include "SettingsStore.h"
#include "TestSupport.h"
#include "TransferClient.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace kl;
using kltest::LoopbackServer;

namespace {

// Reads the unfinished-transfer flag. The "<absent>" default differs from both values the tests
// compare against ("do" while a transfer is unfinished, empty after one completes), so a flag that
// was never written fails either check.
QString dodown()
{
    return settings().readSetting(QStringLiteral("downvarlo"), QStringLiteral("dodown"), QStringLiteral("<absent>"));
}

class Transfer : public ::testing::Test {
protected:
    // Each test starts from reset user folders and an existing download folder. The served file is
    // 300 × 1024 + 17 = 307217 bytes, and the description takes its size from that file so the two
    // agree. If the server cannot listen, the ASSERT stops the test before any client is built.
    void SetUp() override
    {
        kltest::resetUserFolders();
        folder = kltest::runFolder() + QStringLiteral("/data/keyloom/download");
        QDir().mkpath(folder);
        server.file = kltest::patternBytes(300 * 1024 + 17);
        ASSERT_TRUE(server.listen());
        desc = {QStringLiteral("varlosetup.exe"), server.file.size(), QStringLiteral("2024-05-01")};
    }
    // Both limits are 3 s, well inside runTransfer's 10 s wait, so a hang is expected to show up
    // as a client signal rather than a wait timeout. Connecting starts at once; the transfer
    // itself waits for startTransfer.
    std::unique_ptr<TransferClient> makeClient()
    {
        auto c = std::make_unique<TransferClient>(folder);
        c->setConnectTimeoutMs(3000);
        c->setStallTimeoutMs(3000);
        c->connectToServer(QStringLiteral("127.0.0.1"), server.port());
        return c;
    }
    // Runs one transfer to its end (completed, error or failure); false on timeout.
    bool runTransfer(TransferClient &c)
    {
        // The spies are attached before startTransfer, so a signal emitted from inside that call
        // is still counted.
        QSignalSpy done(&c, &TransferClient::completed);
        QSignalSpy err(&c, &TransferClient::connectionError);
        QSignalSpy fail(&c, &TransferClient::failed);
        c.startTransfer(desc);
        return QTest::qWaitFor([&] { return done.count() + err.count() + fail.count() > 0; }, 10000);
    }
    QString path(const QString &name) const { return folder + QLatin1Char('/') + name; }
    // Names come back sorted, so the expected lists in the tests are written in name order.
    QStringList folderFiles() const { return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name); }

    QString folder;
    LoopbackServer server;
    InstallerDescription desc;
};

} // namespace

TEST_F(Transfer, FreshDownloadArrivesWhole)
{
    auto c = makeClient();
    QSignalSpy done(c.get(), &TransferClient::completed);
    QSignalSpy progress(c.get(), &TransferClient::progress);
    c->startTransfer(desc);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, 10000));
    EXPECT_EQ(done.first().first().toString(), path(desc.name));
    EXPECT_EQ(kltest::readFile(path(desc.name)), server.file);
    EXPECT_FALSE(QFileInfo::exists(path(desc.name + ".tmp")));
    // A fresh download asks from position 1, and no earlier request was made.
    EXPECT_EQ(server.requestedPositions, QList<qint64>{1});
    EXPECT_EQ(server.requestedNames, QStringList{desc.name});
    EXPECT_EQ(server.hellos, 1);
    EXPECT_EQ(server.acks, 1);
    // The end message reaches the server after completed fires, so the count is polled instead of
    // read once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.ends == 1; }, 5000));
    // A finished transfer leaves the flag empty, not "do".
    EXPECT_EQ(dodown(), QString());
    const DownloadRecords r = DownloadRecords::load(c->recordsPath());
    ASSERT_EQ(r.find(desc.name), 0);
    EXPECT_EQ(r.at(0).position, desc.size);
    EXPECT_EQ(r.at(0).stamp, desc.stamp);
    EXPECT_EQ(c->progressWidth(), page::kFullWidth);
    // The .tmp file is gone after completion, and only the finished file and the records file are
    // left.
    EXPECT_EQ(folderFiles(), (QStringList{desc.name, kRecordsFile}));
}

TEST_F(Transfer, InterruptedTransferResumesAtTheLastStoredByte)
{
    // The server hangs up after 100000 of the 307217 bytes.
    const qint64 cut = 100000;
    server.dropAfter = cut;
    auto c = makeClient();
    QSignalSpy err(c.get(), &TransferClient::connectionError);
    ASSERT_TRUE(runTransfer(*c));
    ASSERT_EQ(err.count(), 1);
    // what came is stored and recorded; the transfer is marked unfinished
    EXPECT_EQ(QFileInfo(path(desc.name + ".tmp")).size(), cut);
    EXPECT_EQ(kltest::readFile(path(desc.name + ".tmp")), server.file.left(cut));
    const DownloadRecords r = DownloadRecords::load(c->recordsPath());
    ASSERT_GE(r.find(desc.name), 0);
    EXPECT_EQ(r.at(r.find(desc.name)).position, cut);
    EXPECT_EQ(dodown(), QStringLiteral("do"));

    // a new run asks for the last byte it has again and finishes the file
    c.reset();
    auto again = makeClient();
    QSignalSpy done(again.get(), &TransferClient::completed);
    ASSERT_TRUE(runTransfer(*again));
    ASSERT_EQ(done.count(), 1);
    // Holding 100000 bytes, the resumed run asks for position 100000, the last byte it already
    // has, not 100001.
    EXPECT_EQ(server.requestedPositions, (QList<qint64>{1, cut}));
    EXPECT_EQ(again->startPosition(), cut);
    EXPECT_EQ(kltest::readFile(path(desc.name)), server.file);
    EXPECT_EQ(dodown(), QString());
}

TEST_F(Transfer, RecordsThatDoNotFitTheFileStartAgain)
{
    struct Case {
        const char *why;
        qint64 tmpLength;
        DownloadRecord record;
        qint64 expectedStart;
    };
    // An expected start of 1 means the partial file was dropped and the download began again. 5000
    // means it resumed. A name differing only in case still counts as a match.
    const Case cases[] = {
        {"stamp changed", 5000, {QStringLiteral("varlosetup.exe"), desc.size, QStringLiteral("2023-01-01"), 5000}, 1},
        {"size changed", 5000, {QStringLiteral("varlosetup.exe"), desc.size + 1, desc.stamp, 5000}, 1},
        {"file shorter than the record", 4000, {QStringLiteral("varlosetup.exe"), desc.size, desc.stamp, 5000}, 1},
        {"file longer than the record", 6000, {QStringLiteral("varlosetup.exe"), desc.size, desc.stamp, 5000}, 1},
        {"position past the end", desc.size + 10, {QStringLiteral("varlosetup.exe"), desc.size, desc.stamp, desc.size + 10}, 1},
        {"record in other case agrees", 5000, {QStringLiteral("VarloSetup.EXE"), desc.size, desc.stamp, 5000}, 5000},
        {"record agrees", 5000, {QStringLiteral("varlosetup.exe"), desc.size, desc.stamp, 5000}, 5000},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.why);
        // Each case starts with an empty folder and a cleared request list, because the server and
        // folder outlive the loop's iterations.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        server.requestedPositions.clear();
        // the partial file holds the right bytes, so a resumed transfer must end with the whole file
        ASSERT_TRUE(kltest::writeFile(path(desc.name + ".tmp"), server.file.left(k.tmpLength)));
        DownloadRecords r;
        r.append(k.record);
        ASSERT_TRUE(r.save(path(kRecordsFile)));
        auto c = makeClient();
        QSignalSpy done(c.get(), &TransferClient::completed);
        ASSERT_TRUE(runTransfer(*c));
        ASSERT_EQ(done.count(), 1);
        EXPECT_EQ(server.requestedPositions, QList<qint64>{k.expectedStart});
        EXPECT_EQ(kltest::readFile(path(desc.name)), server.file);
        // A stale record is replaced rather than kept beside the new one, so exactly one record
        // with the current stamp and size remains.
        const DownloadRecords after = DownloadRecords::load(path(kRecordsFile));
        ASSERT_EQ(after.count(), 1);
        EXPECT_EQ(after.at(0).stamp, desc.stamp);
        EXPECT_EQ(after.at(0).size, desc.size);
    }
}

TEST_F(Transfer, NoiseAndSurplusCannotSpoilTheFile)
{
    static const char noise[] = "garbage \x00\xff ddddddd~- not yet";
    // The length comes from sizeof minus the terminator because the literal holds a NUL byte,
    // where a C-string constructor would stop.
    server.noiseBefore = QByteArray(noise, sizeof noise - 1);
    server.extraBytes = 5000;
    server.chunkSize = 7; // the marker and the data arrive cut into small pieces
    server.file = kltest::patternBytes(20000);
    // SetUp filled in the size of the old file, so it must follow the new 20000-byte file.
    desc.size = server.file.size();
    // a file of another name beside ours must stay untouched
    ASSERT_TRUE(kltest::writeFile(path("keep.txt"), "mine"));
    auto c = makeClient();
    QSignalSpy done(c.get(), &TransferClient::completed);
    ASSERT_TRUE(runTransfer(*c));
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(kltest::readFile(path(desc.name)), server.file);
    // The 5000 surplus bytes may still arrive after completed. They must be counted as dropped,
    // not written into the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->droppedBytes() == 5000; }, 5000));
    EXPECT_EQ(kltest::readFile(path("keep.txt")), QByteArray("mine"));
    EXPECT_EQ(folderFiles(), (QStringList{"keep.txt", desc.name, kRecordsFile}));
}

TEST_F(Transfer, DataNobodyAskedForIsIgnored)
{
    server.markerOnConnect = true;
    auto c = makeClient();
    QSignalSpy connected(c.get(), &TransferClient::connected);
    ASSERT_TRUE(connected.wait(5000));
    // This gives the unsolicited marker time to arrive before the checks that the client did not
    // enter data mode, created no .tmp file and sent no ack.
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(path(desc.name + ".tmp")));
    EXPECT_FALSE(c->dataMode());
    EXPECT_EQ(server.acks, 0);
    // a real request afterwards still works
    QSignalSpy done(c.get(), &TransferClient::completed);
    ASSERT_TRUE(runTransfer(*c));
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(kltest::readFile(path(desc.name)), server.file);
}

TEST_F(Transfer, SilentServerAndRefusedConnectionEndInAnError)
{
    server.silent = true;
    auto c = makeClient();
    // The 300 ms stall limit replaces the 3000 ms set in makeClient, so a server that never
    // answers ends the transfer quickly.
    c->setStallTimeoutMs(300);
    QSignalSpy err(c.get(), &TransferClient::connectionError);
    ASSERT_TRUE(runTransfer(*c));
    ASSERT_EQ(err.count(), 1);
    EXPECT_FALSE(c->transferring());

    // nothing listens on a port we just closed
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
    const quint16 port = gone.serverPort();
    gone.close();
    TransferClient refused(folder);
    refused.setConnectTimeoutMs(3000);
    QSignalSpy err2(&refused, &TransferClient::connectionError);
    refused.connectToServer(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(err2.wait(5000));
    EXPECT_FALSE(err2.first().first().toString().isEmpty());
}

TEST_F(Transfer, StoppingSendsTheEndOnceAndTakesNoMoreData)
{
    // 4096-byte chunks every 20 ms keep the transfer running long enough to be stopped midway.
    server.intervalMs = 20;
    server.chunkSize = 4096;
    auto c = makeClient();
    QSignalSpy progress(c.get(), &TransferClient::progress);
    c->startTransfer(desc);
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress.count() >= 2; }, 5000));
    // Only the first stop reports true. The second finds nothing to stop.
    EXPECT_TRUE(c->stop());
    EXPECT_FALSE(c->stop());
    const qint64 tmpLength = QFileInfo(path(desc.name + ".tmp")).size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.ends >= 1; }, 5000));
    // The extra wait shows that no second end message is sent and no more bytes are written after
    // the stop.
    QTest::qWait(200);
    EXPECT_EQ(server.ends, 1);
    EXPECT_EQ(QFileInfo(path(desc.name + ".tmp")).size(), tmpLength);
    EXPECT_LT(tmpLength, desc.size);
    const DownloadRecords r = DownloadRecords::load(c->recordsPath());
    // The record position equals the bytes on disk, and the flag still says "do" because the file
    // is unfinished.
    EXPECT_EQ(r.at(r.find(desc.name)).position, tmpLength);
    EXPECT_EQ(dodown(), QStringLiteral("do"));
}

TEST_F(Transfer, SpeedReportCountsTheLastSecond)
{
    // With such long intervals on both sides, exactly one 10000-byte chunk arrives and only the
    // hand-called speedTick reports.
    server.intervalMs = 1000000; // one chunk, then nothing for a long time
    server.chunkSize = 10000;
    auto c = makeClient();
    c->setSpeedIntervalMs(1000000); // the test ticks by hand
    QSignalSpy speed(c.get(), &TransferClient::speedReport);
    c->startTransfer(desc);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->bytesThisTransfer() == 10000; }, 5000));
    ASSERT_TRUE(c->transferring());
    c->speedTick();
    c->speedTick();
    ASSERT_EQ(speed.count(), 2);
    // The report arguments are the total size, the bytes so far, the bytes in the last second and
    // the bar width. The second tick saw no new bytes, so its per-second count is 0.
    EXPECT_EQ(speed.at(0).at(0).toLongLong(), desc.size);
    EXPECT_EQ(speed.at(0).at(1).toLongLong(), 10000);
    EXPECT_EQ(speed.at(0).at(2).toLongLong(), 10000);
    EXPECT_EQ(speed.at(0).at(3).toInt(), page::progressWidth(10000, desc.size));
    EXPECT_EQ(speed.at(1).at(2).toLongLong(), 0);
    c->stop();
}

TEST_F(Transfer, HostileDescriptionIsRefusedBeforeAnyFile)
{
    auto c = makeClient();
    QSignalSpy fail(c.get(), &TransferClient::failed);
    // The three descriptions are a name that climbs out of the folder, an absolute path, and a
    // size four times kMaxInstallerSize.
    for (const InstallerDescription &bad : {InstallerDescription{QStringLiteral("../evil.exe"), 100, QStringLiteral("s")},
                                            InstallerDescription{QStringLiteral("/tmp/evil.exe"), 100, QStringLiteral("s")},
                                            InstallerDescription{QStringLiteral("ok.exe"), kMaxInstallerSize * 4, QStringLiteral("s")}})
        c->startTransfer(bad);
    // All three failures are counted right after the loop with no wait, so each is reported from
    // inside startTransfer.
    EXPECT_EQ(fail.count(), 3);
    // The pause would let a stray request reach the server. None may arrive, and not even a
    // records file may appear.
    QTest::qWait(100);
    EXPECT_TRUE(server.requestedPositions.isEmpty());
    EXPECT_TRUE(folderFiles().isEmpty());
}
