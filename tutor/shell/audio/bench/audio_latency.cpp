// How long until sound is heard: the time from a call on the window thread to the first mixed
// buffer that is not silent. Runs on SDL's disk driver at real-time pace (one buffer per buffer
// length), so the times are those a sound card would see, less the device's own latency.
// Usage: audio_latency [program folder]   (default: the folder of this build's programs)
#include "Audio.h"
#include "AudioEngine.h"
#include "MusicLogic.h"
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstdio>

using namespace kl;
using Clock = std::chrono::steady_clock;

namespace {

std::atomic<long long> g_firstLoudNs{0};

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

class NullStore final : public SettingsStore {
public:
    QString readSetting(const QString &, const QString &, const QString &def) const override { return def; }
    void writeSetting(const QString &, const QString &, const QString &) override {}
};

// Runs action, then waits for the first loud buffer; returns milliseconds, or -1.
double measure(const std::function<void()> &action)
{
    g_firstLoudNs = 0;
    const long long start = nowNs();
    action();
    if (!QTest::qWaitFor([] { return g_firstLoudNs.load() != 0; }, 20000))
        return -1;
    return double(g_firstLoudNs.load() - start) / 1e6;
}

void settle(int ms)
{
    QTest::qWait(ms);
}

// Marks the time of the first mixed buffer with a sample above the noise floor.
void watchForFirstLoudBuffer()
{
    audio::Engine::instance().setOutputMonitor([](const int16_t *s, int n) {
        if (g_firstLoudNs.load() != 0)
            return;
        for (int i = 0; i < n; ++i)
            if (s[i] > 200 || s[i] < -200) {
                g_firstLoudNs = nowNs();
                return;
            }
    });
}

void measureSoundEffects(SoundPlayer &sound, const QString &folder)
{
    std::printf("  first sound effect, output not yet open : %7.1f\n",
                measure([&] { sound.playSound(folder + "/wbcsright.WAV"); }));
    settle(300);
    double worst = 0, sum = 0;
    for (int i = 0; i < 10; ++i) {
        const double t = measure([&] { sound.playSound(folder + "/wbcsright.WAV"); });
        worst = std::max(worst, t);
        sum += t;
        settle(150);
    }
    std::printf("  sound effect, output open (mean / worst of 10): %5.1f / %5.1f\n", sum / 10, worst);
}

void measureMusicButtons(MusicController &music, const QString &piece)
{
    std::printf("  chosen MIDI file, first ever (soundfont load): %7.1f\n",
                measure([&] { music.fileChosen(piece); }));
    settle(500);
    music.closeClicked();
    settle(200);
    double sum = 0, worst = 0;
    for (int i = 0; i < 5; ++i) {
        const double t = measure([&] { music.playClicked(); });
        sum += t;
        worst = std::max(worst, t);
        settle(400);
        music.closeClicked();
        settle(200);
    }
    std::printf("  \"◎播　放\" after \"Ｘ关　闭\" (mean / worst of 5): %5.1f / %5.1f\n", sum / 5, worst);
}

// Opening alone (the completion report of an open), as the automatic start does it.
void measureMusicOpen(MusicPlayer &player, const QString &piece)
{
    bool opened = false;
    const auto reported = QObject::connect(&player, &MusicPlayer::completed, [&] { opened = true; });
    player.setFileName(piece);
    QElapsedTimer t;
    t.start();
    player.open();
    if (!QTest::qWaitFor([&] { return opened; }, 20000))
        std::printf("  (the open never reported)\n");
    std::printf("  opening a MIDI file (report of the open)    : %7.1f\n", double(t.nsecsElapsed()) / 1e6);
    player.close();
    QObject::disconnect(reported); // the player reports on, after `opened` is gone
}

void measureSpeech(Voice &voice)
{
    std::printf("  speech \"逗号\", first time (voice data load)  : %7.1f\n",
                measure([&] { voice.speak(QStringLiteral("逗号")); }));
    settle(1000);
    std::printf("  speech of a 144-character page, first piece: %7.1f\n", measure([&] {
                    voice.speak(QStringLiteral("春天来了，小草从地下钻出来，嫩嫩的，绿绿的。园子里，田野里，瞧去，一大片一大片满是的。"
                                                "坐着，躺着，打两个滚，踢几脚球，赛几趟跑，捉几回迷藏。风轻悄悄的，草软绵绵的。"));
                }));
    settle(300);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir tmp;
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", (tmp.path() + "/out.raw").toUtf8());
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QDir(QCoreApplication::applicationDirPath() + "/../bin").absolutePath();
    watchForFirstLoudBuffer();

    NullStore store;
    MusicController music(store, createMusicPlayer());
    music.startUp(folder + "/song");
    if (music.songFiles().isEmpty()) {
        std::fprintf(stderr, "no songs in %s/song\n", qPrintable(folder));
        return 1;
    }
    // A piece whose first note is on its first beat (some begin with an up-beat rest).
    const QString first = music.songFiles().contains("molihua.mid") ? QStringLiteral("molihua.mid") : music.songFiles().first();

    std::printf("audio latency (ms, call to first non-silent mixed buffer; buffer = 1024 frames = 23 ms)\n");
    // The players live until the output is shut down, as in the program.
    auto sound = createSoundPlayer();
    measureSoundEffects(*sound, folder);
    measureMusicButtons(music, folder + "/song/" + first);
    auto player = createMusicPlayer();
    measureMusicOpen(*player, folder + "/song/" + first);
    auto voice = newVoice();
    measureSpeech(*voice);
    audio::Engine::instance().shutdown();
    return 0;
}
