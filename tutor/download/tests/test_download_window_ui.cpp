// The download window: page signal, caption, and closing during a transfer.
#include "DownloadWindow.h"
#include "DownloadController.h"
#include "LoopbackServer.h"
#include "Messages.h"
#include "PageView.h"
#include "RecordingShell.h"
#include "Paths.h"
#include "SettingsStore.h"
#include "Shell.h"
#include "TestSupport.h"
#include "TransferClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace kl;
using kltest::RecordingShell;

namespace {

class DownloadWindowUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        kltest::resetUserFolders();
        setMessageHooks({{}, [this] { ++ends; }});
        setShellForTesting(&shellRec);
        server.file = kltest::patternBytes(400000);
        ASSERT_TRUE(server.listen());
        const QString src = kltest::runFolder() + QStringLiteral("/server-files");
        ASSERT_TRUE(kltest::writeFile(src + QStringLiteral("/ip.txt"), kltest::addressLine(QStringLiteral("127.0.0.1"), server.port())));
        ASSERT_TRUE(kltest::writeFile(src + QStringLiteral("/list.txt"),
                                      kltest::descriptionLine(QStringLiteral("varlosetup.exe"), server.file.size(), QStringLiteral("s1"))));
        settings().write(setting::kDownloadAddressUrl, src + QStringLiteral("/ip.txt"));
        settings().write(setting::kDownloadListUrl, src + QStringLiteral("/list.txt"));
    }
    void TearDown() override
    {
        setMessageHooks({});
        setShellForTesting(nullptr);
    }
    int ends = 0;
    RecordingShell shellRec;
    kltest::LoopbackServer server;
};

} // namespace

TEST_F(DownloadWindowUi, FilesGoToTheUserFolder)
{
    DownloadWindow w;
    EXPECT_EQ(w.controller()->folder(), userFolder() + QStringLiteral("/download"));
    EXPECT_TRUE(w.controller()->folder().startsWith(kltest::runFolder()));
    QSignalSpy written(w.controller(), &DownloadController::pageWritten);
    ASSERT_TRUE(written.wait(5000));
    EXPECT_TRUE(QFileInfo::exists(userFolder() + QStringLiteral("/download/wbvarlo.htm")));
    EXPECT_EQ(w.pageView()->objectName(), QStringLiteral("WebBrowser1"));
}

TEST_F(DownloadWindowUi, PageWrittenWhileHiddenIsShownOnTheFirstShow)
{
    DownloadWindow w;
    w.setAttribute(Qt::WA_DontShowOnScreen);
    QSignalSpy written(w.controller(), &DownloadController::pageWritten);
    ASSERT_TRUE(written.wait(5000));
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.pageView()->currentAddress(), w.controller()->pagePath());
    w.hide();
}

TEST_F(DownloadWindowUi, PageButtonRunsThroughTheStatusText)
{
    server.intervalMs = 1000000; // first chunk only: the transfer stays open
    server.chunkSize = 100000;
    DownloadWindow w;
    QSignalSpy written(w.controller(), &DownloadController::pageWritten);
    ASSERT_TRUE(written.wait(5000));
    QSignalSpy req(&server, &kltest::LoopbackServer::requestReceived);
    // other status texts do nothing
    emit w.pageView()->statusTextChanged(QString());
    emit w.pageView()->statusTextChanged(QStringLiteral("hello"));
    EXPECT_EQ(w.controller()->action(), DownloadController::Action::Start);
    emit w.pageView()->statusTextChanged(QStringLiteral("sorvandown"));
    EXPECT_EQ(w.controller()->action(), DownloadController::Action::Checking);
    ASSERT_TRUE(req.wait(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.windowTitle().contains(QStringLiteral("英语Varlo下载（已完成:")); }, 3000));
    EXPECT_TRUE(w.windowTitle().startsWith(w.MainFrame::captionText()));
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("%）")));
    w.controller()->closing();
}

TEST_F(DownloadWindowUi, ClosingDuringATransferHidesSaysGoodbyeOnceAndEndsASecondLater)
{
    server.intervalMs = 50;
    server.chunkSize = 8192;
    DownloadWindow w;
    w.setAttribute(Qt::WA_DontShowOnScreen);
    QSignalSpy written(w.controller(), &DownloadController::pageWritten);
    ASSERT_TRUE(written.wait(5000));
    QSignalSpy progress(w.controller()->client(), &TransferClient::progress);
    w.controller()->pageButton();
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress.count() >= 2; }, 5000));
    QElapsedTimer t;
    t.start();
    w.close();
    EXPECT_FALSE(w.isVisible());
    w.close(); // a second close says nothing more
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 3000));
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_EQ(ends, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.ends >= 1; }, 2000));
    QTest::qWait(100);
    EXPECT_EQ(server.ends, 1);
    // the transfer stays resumable
    EXPECT_EQ(settings().readSetting(QStringLiteral("downvarlo"), QStringLiteral("dodown"), QString()), QStringLiteral("do"));
    EXPECT_TRUE(QFileInfo::exists(userFolder() + QStringLiteral("/download/varlosetup.exe.tmp")));
    EXPECT_TRUE(shellRec.opened.isEmpty());
}

TEST_F(DownloadWindowUi, InstallButtonRunsWhatThisSystemCanRunAndSaysWhyOtherwise)
{
    // no Wine on the path: a Windows installer cannot run here
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (kltest::runFolder() + QStringLiteral("/no-programs")).toUtf8());
    struct Case {
        QByteArray head;
        bool runs;
    };
    for (const Case &c : {Case{"#!/bin/sh\n", true}, Case{"MZ", false}}) {
        QDir(userFolder() + QStringLiteral("/download")).removeRecursively();
        server.file.replace(0, c.head.size(), c.head);
        QStringList messages;
        setMessageHooks({[&messages](const QString &, const QString &m, MessageIcon) { messages << m; }, [this] { ++ends; }});
        DownloadWindow w;
        QSignalSpy written(w.controller(), &DownloadController::pageWritten);
        ASSERT_TRUE(written.wait(5000));
        emit w.pageView()->statusTextChanged(QStringLiteral("sorvandown"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.controller()->action() == DownloadController::Action::Install; }, 10000));
        EXPECT_TRUE(shellRec.opened.isEmpty());
        emit w.pageView()->statusTextChanged(QStringLiteral("sorvandown"));
        const QString installer = userFolder() + QStringLiteral("/download/varlosetup.exe");
        if (c.runs) {
            EXPECT_EQ(shellRec.opened, QStringList{installer});
            EXPECT_TRUE(messages.isEmpty());
        } else {
            // the reason, where the file is, and its folder opened
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].contains(QStringLiteral("Windows 程序"))) << messages[0].toStdString();
            EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(installer)));
            EXPECT_EQ(shellRec.opened, QStringList{userFolder() + QStringLiteral("/download")});
        }
        EXPECT_TRUE(shellRec.started.isEmpty());
        shellRec.opened.clear();
    }
    qputenv("PATH", path);
}

TEST_F(DownloadWindowUi, AFileWhereTheFolderShouldBeShowsOurMessageNotTheBrowsers)
{
    const QString folder = userFolder() + QStringLiteral("/download");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(kltest::writeFile(folder, "x"));
    DownloadWindow w;
    w.setAttribute(Qt::WA_DontShowOnScreen);
    QSignalSpy loaded(w.pageView(), &PageView::loadFinished);
    w.show();
    // the opening page first, then ours in its place; nothing points at a missing file
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() >= 1 && w.pageView()->currentAddress().isEmpty(); }, 20000));
    EXPECT_FALSE(QFileInfo(w.controller()->pagePath()).exists());
    w.hide();
}
