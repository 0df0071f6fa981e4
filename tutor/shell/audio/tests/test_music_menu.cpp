// The "背景音乐" menu: its entries, their ticks and enabled states, and the file dialog's request.
#include "Audio.h"
#include "MusicLogic.h"
#include "MusicMenu.h"
#include "Paths.h"
#include "SettingsStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QWidget>

using namespace kl;

namespace {

QStringList g_commands;

class QuietPlayer final : public MusicPlayer {
public:
    using MusicPlayer::MusicPlayer;
    void setFileName(const QString &p) override { file_ = p; }
    QString fileName() const override { return file_; }
    void open() override { g_commands << "open"; }
    void rewind() override { g_commands << "prev"; }
    void play() override { g_commands << "play"; }
    void close() override { g_commands << "close"; }
    int mode() const override { return ModeNotOpen; }

private:
    QString file_;
};

class MusicMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kltest::resetUserFolders();
        g_commands.clear();
        AudioFactories f;
        f.musicPlayer = [](QObject *parent) -> std::unique_ptr<MusicPlayer> { return std::make_unique<QuietPlayer>(parent); };
        setAudioFactories(f);
    }
    void TearDown() override { setAudioFactories({}); }

    QAction *action(MusicMenu &m, const char *name) { return m.menu()->findChild<QAction *>(name); }

    IniSettingsStore store = IniSettingsStore::atPath(kltest::runFolder() + "/config/zorq/zorq.ini");
    QWidget host;
};

TEST_F(MusicMenuTest, EntriesFollowTheSongSettingAtStart)
{
    for (const char *song : {"0", "1"}) {
        store.writeSetting("Startup", "song", song);
        MusicMenu menu(store, &host);
        menu.startUp();
        const bool on = QString(song) == "1";
        EXPECT_EQ(action(menu, "Mubeibofan")->text(), QStringLiteral("◎播　放"));
        EXPECT_EQ(action(menu, "Mubeibofan")->isEnabled(), !on) << song;
        EXPECT_EQ(action(menu, "Mubeiclose")->isEnabled(), on) << song;
        EXPECT_EQ(action(menu, "Mubeiplay")->isChecked(), on) << song;
        EXPECT_FALSE(action(menu, "Mubeiselect")->isChecked());
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(action(menu, QStringLiteral("mubeiyin_%1").arg(i).toLatin1())->isChecked(), i == 8);
        EXPECT_EQ(menu.controller().songFolder(), programFile("song"));
        EXPECT_EQ(menu.controller().autoStartPending(), on);
        menu.shutdown();
        EXPECT_FALSE(menu.controller().autoStartPending());
    }
}

TEST_F(MusicMenuTest, ClickingEntriesDrivesThePlayerAndTheTicks)
{
    MusicMenu menu(store, &host);
    menu.startUp();
    action(menu, "mubeiyin_3")->trigger();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(action(menu, QStringLiteral("mubeiyin_%1").arg(i).toLatin1())->isChecked(), i == 3);
    action(menu, "Mubeibofan")->trigger();
    EXPECT_EQ(g_commands, (QStringList{"open", "prev", "play"}));
    EXPECT_FALSE(action(menu, "Mubeibofan")->isEnabled());
    EXPECT_TRUE(action(menu, "Mubeiclose")->isEnabled());
    menu.closeMusic();
    EXPECT_TRUE(action(menu, "Mubeibofan")->isEnabled());
    EXPECT_FALSE(action(menu, "Mubeiclose")->isEnabled());
    action(menu, "Mubeiplay")->trigger();
    EXPECT_TRUE(action(menu, "Mubeiplay")->isChecked());
    EXPECT_EQ(store.readSetting("Startup", "song", "0"), "1");
    EXPECT_EQ(g_commands.size(), 4); // the toggle plays nothing
}

TEST_F(MusicMenuTest, ChooseFileAsksInTheSongFolderAndNamesTheChoice)
{
    MusicMenu menu(store, &host);
    menu.startUp();
    QString askedFolder, askedFilter, answer;
    menu.setFileChooser([&](QWidget *, const QString &folder, const QString &filter) {
        askedFolder = folder;
        askedFilter = filter;
        return answer;
    });
    QAction *select = action(menu, "Mubeiselect");
    select->trigger();
    EXPECT_EQ(askedFolder, programFile("song"));
    EXPECT_EQ(askedFilter, QStringLiteral("Midifiles(*.mid);;all files(*.*)"));
    EXPECT_FALSE(select->isChecked()); // cancelled: nothing changes
    EXPECT_EQ(select->text(), QStringLiteral("自选文件…"));
    EXPECT_TRUE(g_commands.isEmpty());

    answer = "/home/u/乐曲/x.mid";
    select->trigger();
    EXPECT_TRUE(select->isChecked());
    EXPECT_EQ(select->text(), QStringLiteral("自选（/home/u/乐曲/x.mid）"));
    EXPECT_EQ(g_commands, (QStringList{"close", "open", "play"}));
    EXPECT_TRUE(action(menu, "Mubeiclose")->isEnabled());
    EXPECT_FALSE(action(menu, "Mubeibofan")->isEnabled());
}

} // namespace
