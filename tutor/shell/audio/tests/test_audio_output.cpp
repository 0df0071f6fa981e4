// The services on a real sound output: SDL's disk driver, running flat out (no delay), writing
// what it mixes to a file. The samples are watched as they are mixed and read back from the file.
#include "Audio.h"
#include "AudioEngine.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cmath>
#include <mutex>

using namespace kl;

namespace {

QString g_outputFile;

class DiskOutput : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Before anything opens the output, which happens on first use only.
        ASSERT_FALSE(audio::Engine::instance().started());
        g_outputFile = kltest::runFolder() + "/disk-audio.raw";
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIODELAY", "0");
        qputenv("SDL_DISKAUDIOFILE", g_outputFile.toUtf8());
    }
};
const auto *g_env = ::testing::AddGlobalTestEnvironment(new DiskOutput);

// Counts mixed frames and the frames that are not silent, as they are mixed.
class Monitor {
public:
    Monitor()
    {
        // Opens the output (it opens on first use only).
        audio::Engine::instance().post([](bool) {});
        audio::Engine::instance().setOutputMonitor([this](const int16_t *s, int count) {
            std::lock_guard lock(mutex_);
            for (int i = 0; i + 1 < count; i += 2) {
                ++frames_;
                const int peak = std::max(std::abs(int(s[i])), std::abs(int(s[i + 1])));
                if (peak > 64)
                    ++loud_;
                maxPeak_ = std::max(maxPeak_, peak);
            }
        });
    }
    ~Monitor() { audio::Engine::instance().setOutputMonitor(nullptr); }
    void reset()
    {
        std::lock_guard lock(mutex_);
        frames_ = loud_ = 0;
        maxPeak_ = 0;
    }
    long long frames() const
    {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    long long loud() const
    {
        std::lock_guard lock(mutex_);
        return loud_;
    }
    // Lets at least `seconds` of output be mixed from now on.
    bool pass(double seconds, int timeoutMs = 20000)
    {
        const long long target = frames() + (long long)(seconds * 44100);
        return QTest::qWaitFor([&] { return frames() >= target; }, timeoutMs);
    }

private:
    mutable std::mutex mutex_;
    long long frames_ = 0, loud_ = 0;
    int maxPeak_ = 0;
};

// A sine tone as a mono 16-bit WAV file.
QString writeTone(const QString &name, double seconds, double hz, double amplitude)
{
    std::vector<int16_t> s(size_t(seconds * 22050));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(amplitude * 32767 * std::sin(2 * M_PI * hz * double(i) / 22050));
    const auto wav = audio::monoWav(s, 22050);
    const QString path = kltest::runFolder() + '/' + name;
    EXPECT_TRUE(kltest::writeFile(path, QByteArray(reinterpret_cast<const char *>(wav.data()), qsizetype(wav.size()))));
    return path;
}

// A MIDI file of a few piano notes, about a second long at 120 beats a minute.
QString writeMidi(const QString &name)
{
    QByteArray track;
    auto ev = [&](std::initializer_list<int> b) {
        for (int v : b)
            track.append(char(v));
    };
    ev({0x00, 0xC0, 0x00});
    for (int note : {60, 64, 67, 72}) {
        ev({0x00, 0x90, note, 100});
        ev({0x81, 0x70, 0x80, note, 0}); // 240 ticks later (an eighth at 480 per quarter)
    }
    ev({0x00, 0xFF, 0x2F, 0x00});
    QByteArray file("MThd\0\0\0\6\0\0\0\1\x01\xE0", 14);
    file += "MTrk";
    for (int shift : {24, 16, 8, 0})
        file.append(char((track.size() >> shift) & 0xFF));
    file += track;
    const QString path = kltest::runFolder() + '/' + name;
    EXPECT_TRUE(kltest::writeFile(path, file));
    return path;
}

class AudioOutputTest : public ::testing::Test {
protected:
    Monitor monitor;
};

TEST_F(AudioOutputTest, PlayedSoundReachesTheOutput)
{
    auto player = createSoundPlayer();
    const QString tone = writeTone("tone.wav", 0.3, 440, 0.5);
    ASSERT_TRUE(monitor.pass(0.1)); // the output is open and running
    monitor.reset();
    player->playSound(tone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.loud() > 0; }, 10000));
    ASSERT_TRUE(monitor.pass(1.0));
    // About 0.3 s of tone, nothing lost and nothing repeated.
    EXPECT_NEAR(double(monitor.loud()) / 44100, 0.3, 0.05);
}

TEST_F(AudioOutputTest, NewSoundCutsOffTheOldOne)
{
    auto player = createSoundPlayer();
    const QString longTone = writeTone("long.wav", 3.0, 330, 0.6);
    const QString shortTone = writeTone("short.wav", 0.1, 880, 0.6);
    ASSERT_TRUE(monitor.pass(0.1));
    monitor.reset();
    player->playSound(longTone);
    player->playSound(shortTone);
    // The driver runs flat out: let the worker get both sounds going before counting time.
    ASSERT_TRUE(audio::Engine::instance().flush());
    ASSERT_TRUE(monitor.pass(4.0));
    // The short tone and at most a few buffers of the long one: not its three seconds.
    EXPECT_GE(double(monitor.loud()) / 44100, 0.09);
    EXPECT_LT(double(monitor.loud()) / 44100, 0.5);

    // Two players (two windows) do not cut each other.
    auto other = createSoundPlayer();
    monitor.reset();
    player->playSound(writeTone("a.wav", 0.4, 440, 0.3));
    other->playSound(writeTone("b.wav", 0.4, 660, 0.3));
    ASSERT_TRUE(audio::Engine::instance().flush());
    ASSERT_TRUE(monitor.pass(1.0));
    EXPECT_GE(double(monitor.loud()) / 44100, 0.35);
}

TEST_F(AudioOutputTest, PreloadedSoundRestartsOnEachPlay)
{
    auto boom = createPreloadedSound(writeTone("boom.wav", 0.5, 110, 0.7));
    ASSERT_TRUE(monitor.pass(0.1));
    monitor.reset();
    boom->play();
    ASSERT_TRUE(audio::Engine::instance().flush());
    ASSERT_TRUE(monitor.pass(1.0));
    EXPECT_NEAR(double(monitor.loud()) / 44100, 0.5, 0.05);
    monitor.reset();
    boom->play();
    boom->play();
    ASSERT_TRUE(audio::Engine::instance().flush());
    ASSERT_TRUE(monitor.pass(1.0));
    EXPECT_NEAR(double(monitor.loud()) / 44100, 0.5, 0.1);
}

TEST_F(AudioOutputTest, SpokenCommaIsMandarinAndEndsTheStream)
{
    auto voice = newVoice();
    QSignalSpy ends(voice.get(), &Voice::endStream);
    ASSERT_TRUE(monitor.pass(0.1));
    monitor.reset();
    voice->speak(QStringLiteral("逗号"));
    EXPECT_TRUE(voice->isSpeaking());
    ASSERT_TRUE(ends.wait(20000));
    EXPECT_EQ(ends.count(), 1);
    EXPECT_FALSE(voice->isSpeaking());
    // "dou4 hao4" in Mandarin lasts about half a second; read as English words (the plain Mandarin
    // voice spells the pinyin in English) or as "Chinese letter" it takes 0.85 to 1.4 s.
    const double spoken = double(monitor.loud()) / 44100;
    EXPECT_GT(spoken, 0.25);
    EXPECT_LT(spoken, 0.75);
}

TEST_F(AudioOutputTest, NewSpeechCutsTheOldAndOnlyTheLastEnds)
{
    auto first = newVoice();
    QSignalSpy firstEnds(first.get(), &Voice::endStream);
    first->speak(QStringLiteral("中华人民共和国，中华人民共和国，中华人民共和国"));
    auto second = newVoice();
    QSignalSpy secondEnds(second.get(), &Voice::endStream);
    second->speak(QStringLiteral("句号"));
    EXPECT_FALSE(first->isSpeaking());
    ASSERT_TRUE(secondEnds.wait(20000));
    ASSERT_TRUE(monitor.pass(1.0));
    EXPECT_EQ(firstEnds.count(), 0);

    // Paused speech stays silent until it is resumed, then ends.
    monitor.reset();
    second->speak(QStringLiteral("一，二，三"));
    second->pause();
    ASSERT_TRUE(monitor.pass(2.0));
    EXPECT_LT(double(monitor.loud()) / 44100, 0.3);
    EXPECT_EQ(secondEnds.count(), 1);
    second->resume();
    ASSERT_TRUE(secondEnds.wait(20000));
    EXPECT_GT(double(monitor.loud()) / 44100, 0.4);
}

TEST_F(AudioOutputTest, MidiPlaysAndReportsCompletionWithStoppedMode)
{
    auto music = createMusicPlayer();
    QSignalSpy reports(music.get(), &MusicPlayer::completed);
    std::vector<int> modes;
    QObject::connect(music.get(), &MusicPlayer::completed, [&] { modes.push_back(music->mode()); });
    setMusicVolumeWord(volumeWord(15));
    music->setFileName(writeMidi("notes.mid"));
    music->open();
    ASSERT_TRUE(reports.wait(20000)); // the open has finished
    EXPECT_EQ(modes, std::vector<int>{MusicPlayer::ModeStopped});
    monitor.reset();
    music->play();
    EXPECT_EQ(music->mode(), MusicPlayer::ModePlaying);
    ASSERT_TRUE(reports.wait(20000)); // the piece has ended
    EXPECT_EQ(modes, (std::vector<int>{MusicPlayer::ModeStopped, MusicPlayer::ModeStopped}));
    EXPECT_GT(double(monitor.loud()) / 44100, 0.5);

    // Closing while playing reports nothing.
    music->rewind();
    music->play();
    music->close();
    ASSERT_TRUE(monitor.pass(3.0));
    QTest::qWait(100);
    EXPECT_EQ(reports.count(), 2);
    EXPECT_EQ(music->mode(), MusicPlayer::ModeNotOpen);
}

// Last (it closes the output): the file the driver wrote holds a played sound and a spoken word.
TEST_F(AudioOutputTest, ZzOutputFileHoldsTheSoundAndTheSpeech)
{
    auto player = createSoundPlayer();
    auto voice = newVoice();
    QSignalSpy ends(voice.get(), &Voice::endStream);
    player->playSound(writeTone("file-tone.wav", 0.5, 523, 0.5));
    ASSERT_TRUE(monitor.pass(0.6));
    voice->speak(QStringLiteral("逗号"));
    ASSERT_TRUE(ends.wait(20000));
    ASSERT_TRUE(monitor.pass(0.2));
    audio::Engine::instance().shutdown();

    QFile f(g_outputFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    long long loud = 0;
    while (!f.atEnd()) {
        const QByteArray block = f.read(1 << 20);
        const auto *s = reinterpret_cast<const int16_t *>(block.constData());
        for (qsizetype i = 0; i < block.size() / 2; ++i)
            if (std::abs(int(s[i])) > 1000)
                ++loud;
    }
    // Stereo samples: the tone alone is 0.5 s (loud most of it), the word adds about 0.2 s more.
    EXPECT_GT(double(loud) / 2 / 44100, 0.55);
}

} // namespace
