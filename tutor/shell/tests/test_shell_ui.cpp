#include "MenuHost.h"
#include "MainFrame.h"
#include "AudioEngine.h"
#include "Messages.h"
#include "QuitSignals.h"
#include "RecordingShell.h"
#include "SettingsStore.h"
#include "Shell.h"
#include "SingleInstance.h"
#include "TestSupport.h"
#include "WindowManager.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <unistd.h>

using namespace kl;
using kltest::RecordingShell;

namespace {

class TestWindow : public MainFrame {
public:
    explicit TestWindow(int index)
        : MainFrame(index, index == kMousePractice ? Body::MousePage : index == kDownload ? Body::DownloadPage : Body::Panel,
                    QStringLiteral("\\0%1.htm").arg(index), QStringLiteral("Panel"))
    {
    }
    void leftBySwitch() override { ++leftCount; }
    int leftCount = 0;
};

struct Recorder {
    QStringList messages;
    int ends = 0;
    Recorder()
    {
        setMessageHooks({[this](const QString &t, const QString &m, MessageIcon) { messages << t + "|" + m; },
                         [this] { ++ends; }});
    }
    ~Recorder() { setMessageHooks({}); }
};

class ShellUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        kltest::resetUserFolders();
        auto &wm = WindowManager::instance();
        wm.reset();
        created.fill(0);
        for (int i = 0; i < kWindowCount; ++i)
            wm.registerWindow(i, [this, i] {
                ++created[static_cast<size_t>(i)];
                order << i;
                return new TestWindow(i);
            });
    }
    void TearDown() override { WindowManager::instance().reset(); }
    TestWindow *win(int i) { return static_cast<TestWindow *>(WindowManager::instance().existingWindow(i)); }
    std::array<int, kWindowCount> created{};
    QList<int> order;
};

// A mouse move with no button held, as the window system delivers it.
void hover(QWidget *w)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(ShellUi, StartWindowForStoredChoice)
{
    struct Case {
        const char *stored;
        int window;
    };
    for (const Case c : {Case{"0", 0}, Case{"1", 1}, Case{"2", 2}, Case{"3", 3}, Case{"4", 4}, Case{"5", 5}, Case{" 3 ", 3},
                         Case{"6", 0}, Case{"-1", 0}, Case{"abc", 0}, Case{"", 0}})
        EXPECT_EQ(MenuHost::startWindowFor(c.stored), c.window) << c.stored;
}

TEST_F(ShellUi, FirstStartOpensMousePracticeTicks86AndNothingElse)
{
    MenuHost host;
    host.load();
    ASSERT_NE(win(kMousePractice), nullptr);
    EXPECT_TRUE(win(kMousePractice)->isVisible());
    EXPECT_EQ(order, QList<int>{kMousePractice});
    EXPECT_TRUE(host.findChild<QAction *>("Musethelpwb86")->isChecked());
    EXPECT_FALSE(host.findChild<QAction *>("Musethelpwb98")->isChecked());
    EXPECT_FALSE(host.recordsEntry()->isVisible());
    auto *vol8 = host.findChild<QAction *>("mubeiyin_8");
    ASSERT_NE(vol8, nullptr);
}

TEST_F(ShellUi, UnfinishedDownloadLoadsTheDownloadPageFirst)
{
    settings().writeSetting("downvarlo", "dodown", "do");
    settings().writeSetting("Startup", "wbBackup", "4");
    settings().writeSetting("Startup", "wboption", "1");
    MenuHost host;
    host.load();
    EXPECT_EQ(order, (QList<int>{kDownload, kArticle}));
    EXPECT_FALSE(win(kDownload)->isVisible());
    EXPECT_TRUE(win(kArticle)->isVisible());
    EXPECT_TRUE(host.findChild<QAction *>("Musethelpwb98")->isChecked());
    EXPECT_EQ(win(kArticle)->tabs().picture(kArticle), TabPicture::Own);
}

TEST_F(ShellUi, MenuBarSwitchesAndOwnEntryOnlyWritesTheChoice)
{
    WindowManager::instance().showWindow(kArticle);
    TestWindow *articleWindow = win(kArticle);
    articleWindow->switchTo(kArticle);
    EXPECT_EQ(settings().readSetting("Startup", "wbBackup", "0"), "4");
    EXPECT_TRUE(articleWindow->isVisible());
    EXPECT_EQ(order, QList<int>{kArticle});

    articleWindow->switchTo(kFingeringDrill);
    EXPECT_EQ(settings().readSetting("Startup", "wbBackup", "0"), "1");
    EXPECT_FALSE(articleWindow->isVisible());
    EXPECT_EQ(articleWindow->leftCount, 1);
    EXPECT_TRUE(win(kFingeringDrill)->isVisible());

    // back again: the same window object, not a new one
    win(kFingeringDrill)->switchTo(kArticle);
    EXPECT_EQ(created[kArticle], 1);
    EXPECT_TRUE(articleWindow->isVisible());
}

TEST_F(ShellUi, ClickingATabLabelSwitches)
{
    WindowManager::instance().showWindow(kEnglishTest);
    auto *label = win(kEnglishTest)->findChild<QLabel *>("PLabel3_3");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "五笔练习");
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_NE(win(kWubiPractice), nullptr);
    EXPECT_TRUE(win(kWubiPractice)->isVisible());
    EXPECT_EQ(settings().readSetting("Startup", "wbBackup", "0"), "3");
}

TEST_F(ShellUi, PanelFollowsTheResizeRules)
{
    TestWindow w(kArticle);
    w.show();
    for (int H : {9400, 10200, 15930}) {
        const int clientH = (H - 570) / kTwipsPerPixel;
        w.resize(1280, clientH);
        ASSERT_NE(w.panel(), nullptr);
        EXPECT_EQ(w.panel()->y(), px(panelTop(outerHeightTwips(clientH)))) << H;
        EXPECT_EQ(w.panel()->x(), px(panelLeft(outerWidthTwips(1280), 12255)));
        auto *shadow = w.findChild<QWidget *>("TPicture1");
        EXPECT_EQ(shadow->geometry().topLeft(), w.panel()->geometry().topLeft() + QPoint(px(60), px(75)));
    }
    EXPECT_EQ(px(710), 47);
}

TEST_F(ShellUi, LaunchersStartCompanionsQuietly)
{
    RecordingShell rec;
    setShellForTesting(&rec);
    Recorder messages;
    TestWindow w(kFingeringDrill);
    w.show();
    auto *chess = w.findChild<QLabel *>("PPLabel2_1");
    QTest::mousePress(chess, Qt::LeftButton);
    EXPECT_EQ(w.launcherPicture(1), LauncherPicture::Pressed);
    QTest::mouseRelease(chess, Qt::LeftButton);
    EXPECT_EQ(w.launcherPicture(1), LauncherPicture::Normal);
    ASSERT_EQ(rec.started.size(), 1);
    // no boardwise.exe in the program folder: the program beside the tutor, without ".exe"
    EXPECT_TRUE(rec.started[0].endsWith("/boardwise"));
    setShellForTesting(nullptr);

    // the real shell with the programs missing from the program folder: nothing happens, nothing
    // is said
    const QByteArray savedFolder = qgetenv("KL_PROGRAM_DIR");
    const QString empty = kltest::runFolder() + "/no-programs";
    QDir().mkpath(empty);
    qputenv("KL_PROGRAM_DIR", empty.toLocal8Bit());
    w.launchCompanion(0);
    w.launchCompanion(1);
    qputenv("KL_PROGRAM_DIR", savedFolder);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ShellUi, ChoosingAnEditionStoresItTellsAndEnds)
{
    Recorder rec;
    MenuHost host;
    host.findChild<QAction *>("Musethelpwb98")->trigger();
    EXPECT_EQ(settings().readSetting("Startup", "wboption", "0"), "1");
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0], "Keyloom——输入法设置|已设置五笔98版为您学习的输入法！\n软件会自动关闭，请重新运行软件！");
    EXPECT_EQ(rec.ends, 1);
    // choosing the edition already stored still tells and ends
    host.findChild<QAction *>("Musethelpwb98")->trigger();
    EXPECT_EQ(rec.ends, 2);
    host.findChild<QAction *>("Musethelpwb86")->trigger();
    EXPECT_EQ(settings().readSetting("Startup", "wboption", "1"), "0");
    EXPECT_EQ(rec.messages.last(), "Keyloom——输入法设置|已设置五笔86版为您学习的输入法！\n软件会自动关闭，请重新运行软件！");
}

TEST_F(ShellUi, SetupAndTutorialOpenOurPages)
{
    RecordingShell rec;
    setShellForTesting(&rec);
    MenuHost host;
    host.findChild<QAction *>("Musethelpsetup")->trigger();
    host.findChild<QAction *>("Musethelptext")->trigger();
    setShellForTesting(nullptr);
    ASSERT_EQ(rec.opened.size(), 2);
    EXPECT_TRUE(rec.opened[0].endsWith("/wbsetup.htm"));
    EXPECT_TRUE(rec.opened[1].endsWith("/wb.htm"));
}

TEST_F(ShellUi, SecondCopyShowsItsMessageAndLeavesTheFirstAlone)
{
    SingleInstance first("keyloom");
    ASSERT_TRUE(first.isFirst());
    Recorder rec;
    EXPECT_EQ(startTutor(), 0);
    EXPECT_EQ(rec.messages, QStringList{"Keyloom|程序已运行！"});
    EXPECT_EQ(order, QList<int>{}); // no window opened by the second copy
    EXPECT_TRUE(first.isFirst());
    SingleInstance third("keyloom");
    EXPECT_FALSE(third.isFirst());
}

TEST_F(ShellUi, HoverAndBodyMovesDriveThePictures)
{
    WindowManager::instance().showWindow(kEnglishTest);
    TestWindow &w = *win(kEnglishTest);
    auto *tab1 = w.findChild<QWidget *>("PImage3_1");
    ASSERT_NE(tab1, nullptr);
    ASSERT_TRUE(tab1->hasMouseTracking());
    hover(tab1);
    EXPECT_EQ(w.tabs().picture(1), TabPicture::Hovered);
    EXPECT_EQ(WindowManager::instance().menuBarHover().tab, 1);
    auto *options = w.findChild<QWidget *>("PLabel2");
    hover(options);
    EXPECT_TRUE(w.findChild<QWidget *>("PImage6_2")->isVisible());
    hover(w.panel());
    EXPECT_EQ(w.tabs().picture(1), TabPicture::Normal);
    EXPECT_FALSE(w.findChild<QWidget *>("PImage6_2")->isVisible());
    EXPECT_EQ(WindowManager::instance().menuBarHover().tab, kNoTab);
}

TEST_F(ShellUi, WindowsOfTheManagerShareTheHoveredEntry)
{
    auto &wm = WindowManager::instance();
    TestWindow &english = *static_cast<TestWindow *>(wm.window(kEnglishTest));
    english.highlightTab(1);
    // a window made afterwards starts with no entry hovered
    TestWindow &article = *static_cast<TestWindow *>(wm.window(kArticle));
    EXPECT_EQ(wm.menuBarHover().tab, kNoTab);
    article.highlightTab(3);
    EXPECT_EQ(wm.menuBarHover().tab, 3);
    // entry 3 is the hovered one for the English window too: its picture is left alone
    english.highlightTab(3);
    EXPECT_EQ(english.tabs().picture(3), TabPicture::Normal);
    EXPECT_EQ(english.tabs().picture(1), TabPicture::Normal);
    // a window made outside the manager keeps its own
    TestWindow loose(kMousePractice);
    loose.highlightTab(3);
    EXPECT_EQ(loose.tabs().picture(3), TabPicture::Hovered);
}

TEST_F(ShellUi, MenuEntryHighlightGoesWithItsMenu)
{
    // The mouse that closes a menu (or the modal window a menu entry opens) may never move over
    // the window again: closing the menu takes the highlight of its entry away.
    MenuHost host;
    setMenuHost(&host);
    TestWindow w(kEnglishTest);
    w.show();
    for (bool options : {true, false}) {
        QWidget *entry = w.findChild<QWidget *>(options ? "PLabel2" : "PLabel4");
        QWidget *highlight = w.findChild<QWidget *>(options ? "PImage6_2" : "PImage6_3");
        ASSERT_NE(entry, nullptr);
        hover(entry);
        ASSERT_TRUE(highlight->isVisible()) << options;
        w.popupFrameMenu(options);
        QMenu *menu = QApplication::activePopupWidget() ? qobject_cast<QMenu *>(QApplication::activePopupWidget()) : nullptr;
        ASSERT_NE(menu, nullptr) << options;
        menu->hide();
        EXPECT_FALSE(highlight->isVisible()) << options;
    }
    setMenuHost(nullptr);
}

// ---- ending on SIGTERM / SIGINT ----

namespace {

class ClosingWindow : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        ++closes;
        QWidget::closeEvent(e);
    }
};

void (*currentHandler(int sig))(int)
{
    struct sigaction now {};
    ::sigaction(sig, nullptr, &now);
    return now.sa_handler;
}

} // namespace

TEST(QuitSignals, EndTheProgramThroughItsWindowsEvenAfterTheSoundOutputOpened)
{
    // The sound output opens on first use; SDL must leave both signals alone when it does
    // (its own handlers would turn them into quit events nobody reads).
    ASSERT_FALSE(audio::Engine::instance().started());
    for (const int sig : {SIGTERM, SIGINT})
        ASSERT_EQ(currentHandler(sig), SIG_DFL) << sig;
    std::atomic<bool> opened = false;
    audio::Engine::instance().post([&opened](bool) { opened = true; });
    ASSERT_TRUE(audio::Engine::instance().flush());
    ASSERT_TRUE(opened.load());
    for (const int sig : {SIGTERM, SIGINT})
        EXPECT_EQ(currentHandler(sig), SIG_DFL) << sig;

    for (const int sig : {SIGTERM, SIGINT}) {
        QuitSignals quit;
        ASSERT_NE(currentHandler(sig), SIG_DFL);
        ClosingWindow window;
        window.show();
        QDialog modal(&window);
        modal.setModal(true);
        modal.show();
        QSignalSpy received(&quit, &QuitSignals::received);
        QTimer::singleShot(0, [sig] { ::kill(::getpid(), sig); });
        QTimer lost; // the signal went nowhere
        lost.setSingleShot(true);
        QObject::connect(&lost, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        lost.start(5000);
        EXPECT_EQ(QApplication::exec(), 0) << sig;
        ASSERT_EQ(received.count(), 1) << sig;
        EXPECT_EQ(received.at(0).at(0).toInt(), sig);
        EXPECT_EQ(window.closes, 1) << sig;
        EXPECT_FALSE(modal.isVisible()) << sig;
    }
    // Without the handler the default action is back.
    EXPECT_EQ(currentHandler(SIGTERM), SIG_DFL);
}
