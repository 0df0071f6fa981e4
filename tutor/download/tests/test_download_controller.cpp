// The download page's decisions when the description arrives, and whole runs with the loopback
// server and file: addresses.
#include "DownloadController.h"
#include "LoopbackServer.h"
#include "PageTexts.h"
#include "SettingsStore.h"
#include "TestSupport.h"
#include "TextCodec.h"
#include "TransferClient.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace kl;
using kltest::LoopbackServer;
using Action = DownloadController::Action;

namespace {


// Each test starts from fresh user folders, a 200000-byte pattern served on a new loopback port
// and a description that matches it.
class Controller : public ::testing::Test {
protected:
    void SetUp() override
    {
        kltest::resetUserFolders();
        folder = kltest::runFolder() + QStringLiteral("/data/keyloom/download");
        QDir().mkpath(folder);
        server.file = kltest::patternBytes(200000);
        ASSERT_TRUE(server.listen());
        desc = {QStringLiteral("varlosetup.exe"), server.file.size(), QStringLiteral("2024-05-01")};
    }
    // Short delays and timeouts make a failing test end within seconds.
    std::unique_ptr<DownloadController> make()
    {
        auto c = std::make_unique<DownloadController>(folder, QStringLiteral("/opt/keyloom"));
        c->setResumeDelayMs(50);
        c->setFetchTimeoutMs(3000);
        c->client()->setConnectTimeoutMs(3000);
        c->client()->setStallTimeoutMs(3000);
        return c;
    }
    // The controller must read the address file and then delete it, as with the description file
    // below.
    void giveAddress(DownloadController &c)
    {
        ASSERT_TRUE(kltest::writeFile(path(kAddressFile), kltest::addressLine(QStringLiteral("127.0.0.1"), server.port())));
        c.addressArrived(10);
        EXPECT_FALSE(QFileInfo::exists(path(kAddressFile)));
    }
    void giveDescription(DownloadController &c, const QByteArray &line)
    {
        ASSERT_TRUE(kltest::writeFile(path(kDescriptionFile), line));
        c.descriptionArrived(line.size());
        EXPECT_FALSE(QFileInfo::exists(path(kDescriptionFile)));
    }
    void giveDescription(DownloadController &c) { giveDescription(c, kltest::descriptionLine(desc.name, desc.size, desc.stamp)); }
    void writeRecord(const DownloadRecord &r)
    {
        DownloadRecords rs;
        rs.append(r);
        ASSERT_TRUE(rs.save(path(kRecordsFile)));
    }
    QString path(const QString &name) const { return folder + QLatin1Char('/') + name; }
    QString tmp() const { return path(desc.name + QStringLiteral(".tmp")); }
    QString page() const { return fromGbk(kltest::readFile(path(kPageFile))); }

    QString folder;
    LoopbackServer server;
    InstallerDescription desc;
};

} // namespace

// Each case lays out a final file, a temporary file and a record, then checks the action the
// description brings, which of the three survive, and the bar width.
TEST_F(Controller, DescriptionDecidesWhatThePageOffers)
{
    struct Case {
        const char *why;
        qint64 finalLength;    // -1: no complete file
        qint64 tmpLength;      // -1: no partial file
        bool record;
        QString recordStamp;
        bool companionInstalled;
        Action action;
        bool finalKept, tmpKept, recordKept;
        int width;
    };
    const QString s = QStringLiteral("2024-05-01");
    // Width 394 is 100000 of 200000 bytes on the 788-pixel bar; every other case shows an empty
    // bar.
    const Case cases[] = {
        {"complete file of the wrong length", desc.size - 1, -1, true, s, false, Action::Start, false, false, false, 0},
        {"complete file, not installed", desc.size, -1, true, s, false, Action::Install, true, false, true, 0},
        {"complete file, installed", desc.size, -1, true, s, true, Action::Done, true, false, true, 0},
        {"nothing yet, stale record", -1, -1, true, s, false, Action::Start, false, false, false, 0},
        {"partial file without record", -1, 5000, false, s, false, Action::Start, false, false, false, 0},
        {"partial file that fits its record", -1, 100000, true, s, false, Action::Start, false, true, true, 394},
        {"partial file of another stamp", -1, 100000, true, QStringLiteral("2020-01-01"), false, Action::Start, false, false, false, 0},
    };
    const QString companionDir = kltest::runFolder() + QStringLiteral("/companion");
    QDir().mkpath(companionDir);
    ASSERT_TRUE(kltest::writeFile(companionDir + QStringLiteral("/varlosoft.exe"), "x"));
    for (const Case &k : cases) {
        SCOPED_TRACE(k.why);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // The companion counts as installed when its Startup setting names the folder holding
        // varlosoft.exe; the other cases name no such folder.
        companionSettings().writeSetting(QStringLiteral("Startup"), QStringLiteral("varlosoftpath"),
                                         k.companionInstalled ? companionDir : QStringLiteral("123456.exe"));
        if (k.finalLength >= 0) {
            ASSERT_TRUE(kltest::writeFile(path(desc.name), server.file.left(k.finalLength)));
        }
        if (k.tmpLength >= 0) {
            ASSERT_TRUE(kltest::writeFile(tmp(), server.file.left(k.tmpLength)));
        }
        // The record's position is the temporary file's length when there is one, else the full
        // size.
        if (k.record)
            writeRecord({desc.name, desc.size, k.recordStamp, k.tmpLength >= 0 ? k.tmpLength : desc.size});
        auto c = make();
        QSignalSpy written(c.get(), &DownloadController::pageWritten);
        giveDescription(*c);
        ASSERT_EQ(written.count(), 1);
        EXPECT_EQ(c->action(), k.action);
        EXPECT_EQ(QFileInfo::exists(path(desc.name)), k.finalKept);
        EXPECT_EQ(QFileInfo::exists(tmp()), k.tmpKept);
        EXPECT_EQ(DownloadRecords::load(path(kRecordsFile)).find(desc.name) >= 0, k.recordKept);
        EXPECT_EQ(c->width(), k.width);
        // the page carries the action in its first anchor, in GBK
        EXPECT_TRUE(page().contains(QStringLiteral("<a ID=\"bb1\">") + c->actionHtml()));
        EXPECT_TRUE(page().contains(page::progressImage(k.width)));
        EXPECT_TRUE(kltest::readFile(path(kPageFile)).contains(toGbkLossy(QStringLiteral("英语Varlo"))));
        // no transfer was started by itself
        QTest::qWait(80);
        EXPECT_TRUE(server.requestedPositions.isEmpty());
    }
}

// A complete installer brings the full image and the 100 % text after the page; reapplyAnchors
// sends the install button, the image and the text again, anchors 0 to 2.
TEST_F(Controller, CompleteInstallerShowsAFullBarHalfASecondLater)
{
    ASSERT_TRUE(kltest::writeFile(path(desc.name), server.file));
    auto c = make();
    QSignalSpy anchors(c.get(), &DownloadController::anchorChanged);
    giveDescription(*c);
    ASSERT_TRUE(QTest::qWaitFor([&] { return anchors.count() >= 2; }, 3000));
    EXPECT_EQ(anchors.at(0).at(0).toInt(), 1);
    EXPECT_EQ(anchors.at(0).at(1).toString(), page::progressImage(788));
    EXPECT_EQ(anchors.at(1).at(1).toString(), QStringLiteral("&nbsp;100%"));
    // a page that loads later gets the same state again
    anchors.clear();
    c->reapplyAnchors();
    ASSERT_EQ(anchors.count(), 3);
    EXPECT_EQ(anchors.at(0).at(1).toString(), page::installButton());
    EXPECT_EQ(anchors.at(1).at(1).toString(), page::progressImage(788));
    EXPECT_EQ(anchors.at(2).at(1).toString(), QStringLiteral("&nbsp;100%"));
}

// The "do" flag with a record and a temporary file that agree makes the controller connect and
// resume with no button press, showing Checking and the stored part of the bar.
TEST_F(Controller, UnfinishedTransferResumesByItself)
{
    const qint64 have = 64000;
    ASSERT_TRUE(kltest::writeFile(tmp(), server.file.left(have)));
    writeRecord({desc.name, desc.size, desc.stamp, have});
    settings().write(setting::kDownloadUnfinished, QStringLiteral("do"));
    auto c = make();
    QSignalSpy req(&server, &LoopbackServer::requestReceived);
    giveAddress(*c);
    giveDescription(*c);
    EXPECT_EQ(c->action(), Action::Checking);
    EXPECT_TRUE(page().contains(page::checking()));
    EXPECT_EQ(c->width(), page::progressWidth(have, desc.size));
    ASSERT_TRUE(req.wait(5000));
    // The request asks from the record's position 64000, so the last stored byte is fetched again.
    EXPECT_EQ(req.first().at(0).toLongLong(), have);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->action() == Action::Install; }, 10000));
    EXPECT_EQ(kltest::readFile(path(desc.name)), server.file);
    EXPECT_EQ(settings().read(setting::kDownloadUnfinished, QStringLiteral("x")), QString());
    EXPECT_EQ(c->captionSuffix(), QStringLiteral("　　英语Varlo下载（已完成:100%）"));
}

// The stamp differs from the record, so the description alone deletes the temporary file and the
// request starts at 1.
TEST_F(Controller, ChangedStampAfterAnInterruptionStartsOver)
{
    ASSERT_TRUE(kltest::writeFile(tmp(), server.file.left(5000)));
    writeRecord({desc.name, desc.size, QStringLiteral("old-stamp"), 5000});
    settings().write(setting::kDownloadUnfinished, QStringLiteral("do"));
    auto c = make();
    QSignalSpy req(&server, &LoopbackServer::requestReceived);
    giveAddress(*c);
    giveDescription(*c);
    EXPECT_FALSE(QFileInfo::exists(tmp()));
    ASSERT_TRUE(req.wait(5000));
    EXPECT_EQ(req.first().at(0).toLongLong(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->action() == Action::Install; }, 10000));
    EXPECT_EQ(kltest::readFile(path(desc.name)), server.file);
}

// Each line must be refused before it can name a file: no description is kept, the action shows
// the refusal instead of a start button, and pressing the button requests nothing.
TEST_F(Controller, HostileDescriptionsAreRefusedInThePage)
{
    struct Case {
        const char *why;
        QByteArray line;
    };
    const Case cases[] = {
        {"path in the name", kltest::descriptionLine(QStringLiteral("../../../.profile"), 100, QStringLiteral("s"))},
        {"absolute name", kltest::descriptionLine(QStringLiteral("/etc/cron.d/x"), 100, QStringLiteral("s"))},
        {"huge size", kltest::descriptionLine(QStringLiteral("varlosetup.exe"), 9999999999LL, QStringLiteral("s"))},
        {"records file", kltest::descriptionLine(QStringLiteral("wbvarlodownold.txt"), 100, QStringLiteral("s"))},
        {"noise", QByteArray("\xff\xfe\x00garbage", 10)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.why);
        auto c = make();
        giveAddress(*c);
        QSignalSpy written(c.get(), &DownloadController::pageWritten);
        giveDescription(*c, k.line);
        ASSERT_EQ(written.count(), 1);
        EXPECT_FALSE(c->description().has_value());
        EXPECT_TRUE(c->actionHtml().contains(QStringLiteral("■安装文件说明不可用")));
        EXPECT_FALSE(c->actionHtml().contains(QStringLiteral("开始下载")));
        c->pageButton();
        QTest::qWait(100);
        EXPECT_TRUE(server.requestedPositions.isEmpty());
    }
    // The name with parent folders created no file outside the download folder.
    EXPECT_FALSE(QFileInfo::exists(kltest::runFolder() + QStringLiteral("/data/keyloom/.profile")));
}

// The address comes from a file: URL and the description from a plain path, so begin fetches both
// without an HTTP server; then start, finish, install, and a changed file.
TEST_F(Controller, WholeRunFromFileAddressesToTheInstaller)
{
    const QString src = kltest::runFolder() + QStringLiteral("/server-files");
    ASSERT_TRUE(kltest::writeFile(src + QStringLiteral("/ip.txt"), kltest::addressLine(QStringLiteral("127.0.0.1"), server.port())));
    ASSERT_TRUE(kltest::writeFile(src + QStringLiteral("/list.txt"), kltest::descriptionLine(desc.name, desc.size, desc.stamp)));
    settings().write(setting::kDownloadAddressUrl, QUrl::fromLocalFile(src + QStringLiteral("/ip.txt")).toString());
    settings().write(setting::kDownloadListUrl, src + QStringLiteral("/list.txt"));
    auto c = make();
    QSignalSpy written(c.get(), &DownloadController::pageWritten);
    QSignalSpy install(c.get(), &DownloadController::runInstaller);
    QSignalSpy connected(c->client(), &TransferClient::connected);
    c->begin();
    ASSERT_TRUE(written.wait(5000));
    EXPECT_EQ(c->action(), Action::Start);
    ASSERT_TRUE(connected.count() > 0 || connected.wait(5000));

    c->pageButton();
    EXPECT_EQ(c->action(), Action::Checking);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->action() == Action::Install; }, 10000));
    EXPECT_EQ(kltest::readFile(path(desc.name)), server.file);
    // the installer is only handed over when the user asks for it
    EXPECT_EQ(install.count(), 0);
    c->pageButton();
    ASSERT_EQ(install.count(), 1);
    EXPECT_EQ(install.first().first().toString(), path(desc.name));

    // a file that changed since is not run but deleted, and the download is offered again
    ASSERT_TRUE(kltest::writeFile(path(desc.name), server.file.left(1000)));
    c->pageButton();
    EXPECT_EQ(install.count(), 1);
    EXPECT_FALSE(QFileInfo::exists(path(desc.name)));
    EXPECT_EQ(c->action(), Action::Start);
    EXPECT_TRUE(c->actionHtml().endsWith(page::startButton()));
}

// An address URL on a closed port and a missing description file must both end in notices rather
// than a page that waits.
TEST_F(Controller, UnreachableAddressesShowAnErrorInsteadOfWaiting)
{
    // Listening and closing again leaves a local port nothing listens on.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    settings().write(setting::kDownloadAddressUrl, QStringLiteral("http://127.0.0.1:%1/ip.txt").arg(port));
    settings().write(setting::kDownloadListUrl, kltest::runFolder() + QStringLiteral("/missing/list.txt"));
    auto c = make();
    QSignalSpy written(c.get(), &DownloadController::pageWritten);
    QSignalSpy anchors(c.get(), &DownloadController::anchorChanged);
    c->begin();
    ASSERT_TRUE(written.wait(5000));
    EXPECT_TRUE(page().contains(QStringLiteral("■无法取得安装文件的说明")));
    // Which fetch fails first decides whether the address notice lands in the written page or only
    // in the action, so either is accepted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->actionHtml().contains(QStringLiteral("■无法取得下载服务器的地址")) ||
                                                 page().contains(QStringLiteral("■无法取得下载服务器的地址")); },
                                5000));
}

// The description comes first so the refused connection is the first anchor change: red text in
// anchor 0 ending with Qt's error number, while Start stays offered.
TEST_F(Controller, ConnectionErrorAppearsInTheFirstAnchor)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    auto c = make();
    giveDescription(*c);
    QSignalSpy anchors(c.get(), &DownloadController::anchorChanged);
    ASSERT_TRUE(kltest::writeFile(path(kAddressFile), kltest::addressLine(QStringLiteral("127.0.0.1"), port)));
    c->addressArrived(10);
    ASSERT_TRUE(anchors.wait(5000));
    EXPECT_EQ(anchors.first().at(0).toInt(), 0);
    const QString html = anchors.first().at(1).toString();
    EXPECT_TRUE(html.startsWith(QStringLiteral(R"(<font color="#FF0000" size="2">■连接错误：)"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("(%1)。</font>").arg(int(QAbstractSocket::ConnectionRefusedError))));
    // the button stays so that the user can try again
    EXPECT_EQ(c->action(), Action::Start);
}

// A huge server interval stops the transfer after one 50000-byte chunk and a huge speed interval
// keeps the timer away, so the one speedTick call sees 50000 bytes in total and in the last
// second.
TEST_F(Controller, SpeedTickFillsTheAnchorsAndTheCaption)
{
    server.intervalMs = 1000000; // one chunk, then the transfer waits
    server.chunkSize = 50000;
    auto c = make();
    c->client()->setSpeedIntervalMs(1000000);
    giveAddress(*c);
    giveDescription(*c);
    QSignalSpy anchors(c.get(), &DownloadController::anchorChanged);
    QSignalSpy caption(c.get(), &DownloadController::captionChanged);
    c->pageButton();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->client()->bytesThisTransfer() == 50000; }, 5000));
    anchors.clear();
    c->client()->speedTick();
    ASSERT_EQ(anchors.count(), 3);
    EXPECT_EQ(anchors.at(0).at(1).toString(), page::speedLine(desc.size, 50000, 50000));
    const int w = page::progressWidth(50000, desc.size);
    EXPECT_EQ(anchors.at(1).at(1).toString(), page::progressImage(w));
    EXPECT_EQ(anchors.at(2).at(1).toString(), page::percentText(w));
    ASSERT_EQ(caption.count(), 1);
    EXPECT_EQ(caption.first().first().toString(), QStringLiteral("　　英语Varlo下载（已完成:") + page::percentage(w) + QStringLiteral("%）"));
    // closing answers true the first time and false when called again.
    EXPECT_TRUE(c->closing());
    EXPECT_FALSE(c->closing());
}

// A plain file where the download folder belongs: the controller reports it, emits its own HTML
// through pageUnwritable instead of writing a page, and leaves the file's content alone.
TEST_F(Controller, AFileWhereTheFolderShouldBeGivesOurOwnPage)
{
    QDir(folder).removeRecursively();
    ASSERT_TRUE(kltest::writeFile(folder, "not a folder"));
    auto c = make();
    EXPECT_TRUE(c->folderProblem().contains(QStringLiteral("同名的文件")));
    QSignalSpy written(c.get(), &DownloadController::pageWritten);
    QSignalSpy own(c.get(), &DownloadController::pageUnwritable);
    c->begin();
    ASSERT_EQ(own.count(), 1);
    EXPECT_EQ(written.count(), 0);
    const QString html = own.first().at(0).toString();
    EXPECT_TRUE(html.contains(QStringLiteral("■下载文件夹"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QDir::toNativeSeparators(folder).toHtmlEscaped()));
    // no fetch was started into the file; the file the user has is left as it is
    QTest::qWait(200);
    EXPECT_EQ(kltest::readFile(folder), QByteArray("not a folder"));
    EXPECT_EQ(c->action(), Action::Notice);
}
