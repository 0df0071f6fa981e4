// Volume table, speech splitting and the music controller (with a recording player), and the
// real services on a sound output that plays nothing (SDL's dummy driver).
#include "Audio.h"
#include "AudioEngine.h"
#include "MusicLogic.h"
#include "SettingsStore.h"
#include "SpeechText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace kl;

namespace {

struct VolumeCase {
    int level;
    uint32_t word;
};

// Each of the 16 levels is checked on its own, so a failure names its level.
TEST(VolumeWord, MatchesTheTableForEveryLevel)
{
    const VolumeCase cases[] = {
        {0, 0x000F000Fu},  {1, 0x10001000u},  {2, 0x20002000u},  {3, 0x30003000u},
        {4, 0x40004000u},  {5, 0x50005000u},  {6, 0x60006000u},  {7, 0x70007000u},
        {8, 0x80008000u},  {9, 0x90009000u},  {10, 0xAFFFAFFFu}, {11, 0xBFFFBFFFu},
        {12, 0xCFFFCFFFu}, {13, 0xDFFFDFFFu}, {14, 0xEFFFEFFFu}, {15, 0xFFFFFFFFu},
    };
    for (const VolumeCase &c : cases)
        EXPECT_EQ(volumeWord(c.level), c.word) << "level " << c.level;
}

TEST(VolumeWord, OutputVolumeKeepsLevelZeroAudibleAndRisesWithTheLevel)
{
    // Level 0 must map to a small but nonzero volume; level 8 must give half of level 15's volume.
    EXPECT_GT(musicOutputVolume(volumeWord(0)), 0);
    EXPECT_LE(musicOutputVolume(volumeWord(0)), 3);
    EXPECT_EQ(musicOutputVolume(volumeWord(8)), 64);
    EXPECT_EQ(musicOutputVolume(volumeWord(15)), 128);
    // Each level must be strictly louder than the one below it.
    for (int level = 1; level <= 15; ++level)
        EXPECT_GT(musicOutputVolume(volumeWord(level)), musicOutputVolume(volumeWord(level - 1))) << level;
}

TEST(SpeechText, SplitsAfterPunctuationAndCapsLongRuns)
{
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    // The cases show three things: a lone punctuation mark becomes a piece of its own, a piece
    // that is only blanks is dropped, and a leading blank stays in its piece, because trimming is
    // used only for the emptiness check.
    const Case cases[] = {
        {"逗号", {"逗号"}},
        {"春天来了，花开了。", {"春天来了，", "花开了。"}},
        {"一，，二", {"一，", "，", "二"}},
        {"  ", {}},
        {"", {}},
        {"abc, def", {"abc,", " def"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(audio::splitForSpeech(c.text), c.pieces) << c.text;
    // 25 characters with a limit of 10 give pieces of 10, 10 and 5.
    const auto capped = audio::splitForSpeech(std::string(25, 'a'), 10);
    EXPECT_EQ(capped, (std::vector<std::string>{std::string(10, 'a'), std::string(10, 'a'), std::string(5, 'a')}));
    // A character outside the basic plane stays whole at a cut.
    const auto pair = audio::splitForSpeech("a\xF0\xA0\x80\x80" "b", 2);
    // With a limit of 2, the cut falls after the whole pair, not between its halves.
    EXPECT_EQ(pair.front(), "a\xF0\xA0\x80\x80");
}

// ---- music controller ----

class MemoryStore final : public SettingsStore {
public:
    // Keys are joined as "section/key", the form the tests write directly, such as "Startup/song".
    QString readSetting(const QString &s, const QString &k, const QString &def) const override
    {
        return values.value(s + '/' + k, def);
    }
    void writeSetting(const QString &s, const QString &k, const QString &v) override
    {
        values[s + '/' + k] = v;
        ++writes;
    }
    QMap<QString, QString> values;
    int writes = 0;
};

// Records the commands it gets; modes as a media control would report them.
class RecordingPlayer final : public MusicPlayer {
public:
    void setFileName(const QString &p) override { file = p; }
    QString fileName() const override { return file; }
    void open() override
    {
        log << "open:" + QFileInfo(file).fileName();
        mode_ = file.isEmpty() ? ModeNotOpen : ModeStopped;
    }
    void rewind() override { log << "prev"; }
    void play() override
    {
        log << "play";
        if (mode_ != ModeNotOpen)
            mode_ = ModePlaying;
    }
    void close() override
    {
        log << "close";
        mode_ = ModeNotOpen;
    }
    int mode() const override { return mode_; }
    // Acts like a piece reaching its end: stopped, then completed.
    void finishPiece()
    {
        mode_ = ModeStopped;
        emit completed();
    }
    // Acts like the report of an open: completed with the mode left as it is.
    void reportOpenDone() { emit completed(); }

    QString file;
    QStringList log;
    int mode_ = ModeNotOpen;
};

class MusicControllerTest : public ::testing::Test {
protected:
    // The controller owns the player, so only a raw pointer is kept. Random picks return
    // nextRandom, and each test gets its own song folder through the counter.
    void SetUp() override
    {
        auto p = std::make_unique<RecordingPlayer>();
        player = p.get();
        controller = std::make_unique<MusicController>(store, std::move(p));
        controller->setVolumeSink([this](uint32_t w) { words.push_back(w); });
        controller->setRandomSource([this] { return nextRandom; });
        songDir = kltest::runFolder() + "/song-" + QString::number(++counter);
    }
    void makeSongs(const QStringList &names)
    {
        for (const QString &n : names)
            ASSERT_TRUE(kltest::writeFile(songDir + '/' + n, "MThd"));
    }

    MemoryStore store;
    RecordingPlayer *player = nullptr;
    std::unique_ptr<MusicController> controller;
    std::vector<uint32_t> words;
    double nextRandom = 0.0;
    QString songDir;
    static inline int counter = 0;
};

TEST_F(MusicControllerTest, StartUpWithoutAutoStartSetsLevelEightAndWaits)
{
    makeSongs({"a.mid"});
    controller->startUp(songDir);
    const MusicMenuState &s = controller->state();
    EXPECT_TRUE(s.playEnabled);
    EXPECT_FALSE(s.closeEnabled);
    EXPECT_FALSE(s.autoStartTicked);
    EXPECT_EQ(s.volumeLevel, 8);
    // Start-up sends the word for level 8 once and gives the player no command.
    EXPECT_EQ(words, std::vector<uint32_t>{0x80008000u});
    EXPECT_FALSE(controller->autoStartPending());
    EXPECT_TRUE(player->log.isEmpty());
}

TEST_F(MusicControllerTest, AutoStartOpensARandomPieceAndTheReportPlaysTheNext)
{
    store.values["Startup/song"] = "1";
    // notes.txt is left out while b.MID is kept, so the suffix match ignores case.
    makeSongs({"a.mid", "b.MID", "c.mid", "notes.txt"});
    controller->startUp(songDir);
    EXPECT_EQ(controller->songFiles(), (QStringList{"a.mid", "b.MID", "c.mid"}));
    EXPECT_TRUE(controller->state().closeEnabled);
    EXPECT_FALSE(controller->state().playEnabled);
    EXPECT_TRUE(controller->state().autoStartTicked);
    EXPECT_TRUE(controller->autoStartPending());

    // 0.5 times 3 songs is 1.5, which gives index 1, b.MID. At 0.99 the index is 2, c.mid.
    nextRandom = 0.5; // index 1 of 3
    controller->autoStartFired();
    EXPECT_FALSE(controller->autoStartPending());
    EXPECT_EQ(player->log, QStringList{"open:b.MID"}); // opened, not played yet

    nextRandom = 0.99;
    // A report while stopped closes the player, opens a new random piece and plays it.
    player->reportOpenDone();
    EXPECT_EQ(player->log, (QStringList{"open:b.MID", "close", "open:c.mid", "play"}));

    // A report that finds the player playing (an open overtaken by play) does nothing.
    player->reportOpenDone();
    EXPECT_EQ(player->log.size(), 4);

    nextRandom = 0.0;
    // At 0.0 the end of a piece brings a.mid.
    player->finishPiece();
    EXPECT_EQ(player->log.mid(4), (QStringList{"close", "open:a.mid", "play"}));
}

TEST_F(MusicControllerTest, AutoStartFiresAfterTwoSeconds)
{
    store.values["Startup/song"] = "1";
    makeSongs({"a.mid"});
    controller->startUp(songDir);
    // Nothing may open after 500 ms; the open must come from a later timer within 5 s.
    QTest::qWait(500);
    EXPECT_TRUE(player->log.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player->log.isEmpty(); }, 5000));
    EXPECT_EQ(player->log, QStringList{"open:a.mid"});
}

TEST_F(MusicControllerTest, AutoStartWithEmptyOrMissingFolderDoesNothing)
{
    store.values["Startup/song"] = "1";
    // The same controller runs twice, first with a missing folder and then with an empty one.
    for (bool create : {false, true}) {
        if (create)
            QDir().mkpath(songDir);
        controller->startUp(songDir);
        controller->autoStartFired();
        EXPECT_TRUE(player->log.isEmpty()) << create;
        EXPECT_TRUE(controller->pickSong().isEmpty());
    }
}

TEST_F(MusicControllerTest, PlayAndCloseEntriesSwapTheirStates)
{
    makeSongs({"a.mid"});
    controller->startUp(songDir);
    controller->fileChosen(songDir + "/a.mid");
    player->log.clear();
    controller->closeClicked();
    EXPECT_EQ(player->log, QStringList{"close"});
    EXPECT_TRUE(controller->state().playEnabled);
    EXPECT_FALSE(controller->state().closeEnabled);
    controller->playClicked();
    // Play after a close reopens the same file, rewinds and plays.
    EXPECT_EQ(player->log, (QStringList{"close", "open:a.mid", "prev", "play"}));
    EXPECT_FALSE(controller->state().playEnabled);
    EXPECT_TRUE(controller->state().closeEnabled);
    // The windows that speak use the same two commands.
    controller->closeMusic();
    controller->restartMusic();
    EXPECT_EQ(player->log.mid(4), (QStringList{"close", "open:a.mid", "prev", "play"}));
}

TEST_F(MusicControllerTest, PlayWithNothingOpenedStartsARandomPiece)
{
    makeSongs({"a.mid", "b.mid"});
    controller->startUp(songDir);
    // 0.7 times 2 is 1.4, which gives index 1, b.mid. After the close, 0.0 is ignored and b.mid
    // comes back.
    nextRandom = 0.7;
    controller->playClicked();
    EXPECT_EQ(player->log, (QStringList{"open:b.mid", "prev", "play"}));
    EXPECT_EQ(player->mode(), MusicPlayer::ModePlaying);
    EXPECT_TRUE(controller->state().closeEnabled);
    // played again after a close, the same piece comes back
    controller->closeClicked();
    nextRandom = 0.0;
    controller->playClicked();
    EXPECT_EQ(player->log.mid(3), (QStringList{"close", "open:b.mid", "prev", "play"}));
}

TEST_F(MusicControllerTest, PlayWithNoSongsLeavesTheMenuAsItIs)
{
    controller->startUp(songDir); // no such folder
    controller->playClicked();
    EXPECT_TRUE(player->log.isEmpty());
    EXPECT_TRUE(controller->state().playEnabled);
    EXPECT_FALSE(controller->state().closeEnabled);
}

TEST_F(MusicControllerTest, RestartAfterSpeechNeverStartsMusicOfItsOwn)
{
    makeSongs({"a.mid"});
    controller->startUp(songDir);
    // restartMusic with nothing open must not open a piece.
    controller->closeMusic();
    controller->restartMusic();
    EXPECT_NE(player->mode(), MusicPlayer::ModePlaying);
    EXPECT_FALSE(player->log.contains("open:a.mid"));
}

TEST_F(MusicControllerTest, VolumeLevelsSendTheirWords)
{
    controller->startUp(songDir);
    words.clear();
    for (int level : {0, 15, 3})
        controller->volumeChosen(level);
    EXPECT_EQ(words, (std::vector<uint32_t>{0x000F000Fu, 0xFFFFFFFFu, 0x30003000u}));
    EXPECT_EQ(controller->state().volumeLevel, 3);
    // An out-of-range level changes neither the level nor the words sent.
    controller->volumeChosen(16); // no such entry
    EXPECT_EQ(controller->state().volumeLevel, 3);
}

TEST_F(MusicControllerTest, AutoPlayEntryTogglesTheSettingOnly)
{
    controller->startUp(songDir);
    const MusicMenuState before = controller->state();
    controller->autoPlayToggled();
    EXPECT_EQ(store.values["Startup/song"], "1");
    EXPECT_TRUE(controller->state().autoStartTicked);
    controller->autoPlayToggled();
    EXPECT_EQ(store.values["Startup/song"], "0");
    EXPECT_FALSE(controller->state().autoStartTicked);
    EXPECT_TRUE(player->log.isEmpty());
    EXPECT_FALSE(controller->autoStartPending());
    EXPECT_EQ(controller->state().playEnabled, before.playEnabled);
    EXPECT_EQ(controller->state().closeEnabled, before.closeEnabled);
    // Any value other than "0" counts as on.
    store.values["Startup/song"] = "x";
    controller->autoPlayToggled();
    EXPECT_EQ(store.values["Startup/song"], "0");
}

TEST_F(MusicControllerTest, ChosenFilePlaysAndNamesItself)
{
    controller->startUp(songDir);
    // An empty choice is ignored; a real one closes, opens, plays and puts the full path in the
    // caption.
    controller->fileChosen(QString());
    EXPECT_TRUE(player->log.isEmpty());
    EXPECT_FALSE(controller->state().selectTicked);

    controller->fileChosen("/tmp/我的 歌.mid");
    EXPECT_EQ(player->log, (QStringList{"close", "open:我的 歌.mid", "play"}));
    EXPECT_TRUE(controller->state().selectTicked);
    EXPECT_EQ(controller->state().selectCaption, QStringLiteral("自选（/tmp/我的 歌.mid）"));
    EXPECT_TRUE(controller->state().closeEnabled);
    EXPECT_FALSE(controller->state().playEnabled);
}

TEST_F(MusicControllerTest, PickSongCoversTheWholeList)
{
    makeSongs({"a.mid", "b.mid", "c.mid", "d.mid"});
    controller->startUp(songDir);
    const struct {
        double r;
        const char *name;
    } cases[] = {{0.0, "a.mid"}, {0.2499, "a.mid"}, {0.25, "b.mid"}, {0.75, "d.mid"}, {0.9999, "d.mid"}};
    for (const auto &c : cases) {
        nextRandom = c.r;
        EXPECT_EQ(QFileInfo(controller->pickSong()).fileName(), c.name) << c.r;
    }
}

// ---- the real services on the dummy driver ----

TEST(RealServices, MissingFilesAndSoundfontStaySilentAndNeverReport)
{
    auto sound = createSoundPlayer();
    sound->playSound(kltest::runFolder() + "/no-such.wav");
    sound->playSound(QString());
    sound->stop();

    const QString midi = kltest::runFolder() + "/tiny.mid";
    const QByteArray bytes("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xff\x2f\0", 26);
    // A file that exists, so the loop covers both a missing file and a missing soundfont.
    ASSERT_TRUE(kltest::writeFile(midi, bytes));
    const QString oldFont = soundFontPath();
    setSoundFontPath(kltest::runFolder() + "/no-such.sf2");

    auto music = createMusicPlayer();
    QSignalSpy reports(music.get(), &MusicPlayer::completed);
    // Playing before anything was opened does nothing.
    music->play();
    EXPECT_EQ(music->mode(), MusicPlayer::ModeNotOpen);
    for (const QString &file : {kltest::runFolder() + "/no-such.mid", midi}) {
        music->setFileName(file);
        music->open();
        music->rewind();
        music->play();
        // The mode is read only after the engine's queued work is flushed and 50 ms have passed.
        ASSERT_TRUE(audio::Engine::instance().flush());
        QTest::qWait(50);
        EXPECT_EQ(music->mode(), MusicPlayer::ModeNotOpen) << file.toStdString();
    }
    EXPECT_EQ(reports.count(), 0);
    setSoundFontPath(oldFont);
}

TEST(RealServices, VoiceDescriptionSaysSimplified)
{
    auto voice = newVoice();
    // Whichever voice the factories make must name a description from its own list and must not be
    // speaking on creation.
    EXPECT_TRUE(voice->description().contains("Simplified"));
    EXPECT_TRUE(voice->voiceDescriptions().contains(voice->description()));
    EXPECT_FALSE(voice->isSpeaking());
}

} // namespace
