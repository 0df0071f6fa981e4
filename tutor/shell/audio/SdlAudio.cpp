// Sound effects and background music on SDL2_mixer; MIDI through its FluidSynth backend.
#include "Audio.h"
#include "AudioEngine.h"
#include "WindowThread.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

namespace kl {

using audio::Engine;
using audio::onWindowThread;

namespace {

AudioFactories g_factories;

// A file's identity for the chunk cache: a changed file is read again.
struct FileStamp {
    long long size = -1;
    long long mtimeNs = -1;
    bool operator==(const FileStamp &) const = default;
};

bool stampOf(const std::string &path, FileStamp &stamp)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp.size = st.st_size;
    stamp.mtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

// One channel and the last sound loaded for it; touched on the audio worker only.
struct ChannelSound {
    int channel = -1;
    Mix_Chunk *chunk = nullptr;
    std::string path;
    FileStamp stamp;

    // Loads path unless it is the sound already held. False when the file is missing or unreadable.
    bool load(const std::string &p)
    {
        FileStamp s;
        if (!stampOf(p, s)) {
            drop();
            return false;
        }
        if (chunk && p == path && s == stamp)
            return true;
        Engine::instance().haltChannel(channel);
        drop();
        chunk = Mix_LoadWAV(p.c_str());
        if (!chunk)
            return false;
        path = p;
        stamp = s;
        return true;
    }
    void drop()
    {
        if (chunk) {
            Engine::instance().haltChannel(channel);
            Mix_FreeChunk(chunk);
        }
        chunk = nullptr;
        path.clear();
        stamp = {};
    }
};

std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// Releases a channel sound: on the worker if the output was ever started, else at once.
void disposeChannelSound(std::shared_ptr<ChannelSound> s)
{
    Engine &e = Engine::instance();
    if (e.started()) {
        e.post([s](bool ready) {
            if (ready) {
                Engine::instance().haltChannel(s->channel);
                s->drop();
            }
            Engine::instance().releaseChannel(s->channel);
        });
    } else {
        // no worker runs (never started, or shut down): the chunk is only memory now
        s->drop();
        e.releaseChannel(s->channel);
    }
}

class SdlSoundPlayer final : public SoundPlayer {
public:
    SdlSoundPlayer() : sound_(std::make_shared<ChannelSound>()) { sound_->channel = Engine::instance().acquireChannel(); }
    ~SdlSoundPlayer() override { disposeChannelSound(sound_); }

    void playSound(const QString &path) override
    {
        Engine::instance().post([s = sound_, p = localPath(path)](bool ready) {
            if (!ready)
                return;
            // The sound still playing stops even when the new file cannot be played.
            Engine::instance().haltChannel(s->channel);
            if (s->load(p))
                Engine::instance().playOnChannel(s->channel, s->chunk);
        });
    }

    void stop() override
    {
        Engine::instance().postIfStarted([s = sound_](bool ready) {
            if (ready)
                Engine::instance().haltChannel(s->channel);
        });
    }

private:
    std::shared_ptr<ChannelSound> sound_;
};

// Loaded on its first play rather than at window load, so that no window's load opens the sound
// output; later plays reuse the loaded sound.
class SdlPreloadedSound final : public PreloadedSound {
public:
    explicit SdlPreloadedSound(const QString &path)
        : sound_(std::make_shared<ChannelSound>()), path_(localPath(path))
    {
        sound_->channel = Engine::instance().acquireChannel();
    }
    ~SdlPreloadedSound() override { disposeChannelSound(sound_); }

    void play() override
    {
        Engine::instance().post([s = sound_, p = path_](bool ready) {
            if (ready && (s->chunk || s->load(p)))
                Engine::instance().playOnChannel(s->channel, s->chunk);
        });
    }

    void stop() override
    {
        Engine::instance().postIfStarted([s = sound_](bool ready) {
            if (ready)
                Engine::instance().haltChannel(s->channel);
        });
    }

private:
    std::shared_ptr<ChannelSound> sound_;
    std::string path_;
};

// ---- music ----

std::atomic<int> g_musicVolume{-1};

std::mutex g_soundFontMutex;
QString g_soundFont;
bool g_soundFontSet = false;

int currentMusicVolume()
{
    const int v = g_musicVolume.load();
    return v >= 0 ? v : musicOutputVolume(volumeWord(8));
}

// Worker-side state of the one music stream of the mixer.
struct MusicStream {
    Mix_Music *music = nullptr;
    bool midi = false;
    // A tiny piece kept loaded after the first MIDI file: FluidSynth keeps the soundfont's
    // samples cached while any synthesiser uses them, so later pieces open without reading the
    // soundfont again.
    Mix_Music *keepWarm = nullptr;

    void halt()
    {
        if (music && Mix_PlayingMusic())
            Mix_HaltMusic();
        Engine::instance().forgetMusicEnd();
    }
    void free()
    {
        halt();
        if (music)
            Mix_FreeMusic(music);
        music = nullptr;
    }
    // The output closes: the synthesiser kept warm goes too (made again by the next MIDI piece).
    void release()
    {
        free();
        if (keepWarm)
            Mix_FreeMusic(keepWarm);
        keepWarm = nullptr;
    }
};

MusicStream &musicStream()
{
    static MusicStream s;
    static const bool released = (Engine::instance().addCloseHandler([] { s.release(); }), true);
    Q_UNUSED(released);
    return s;
}

bool isMidiFile(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char head[4] = {};
    const bool ok = std::fread(head, 1, 4, f) == 4;
    std::fclose(f);
    return ok && std::memcmp(head, "MThd", 4) == 0;
}

// A valid one-note MIDI file, used to keep the soundfont warm.
const std::vector<uint8_t> &silentMidi()
{
    static const std::vector<uint8_t> bytes = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
        'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xff, 0x2f, 0x00,
    };
    return bytes;
}

class SdlMusicPlayer final : public MusicPlayer {
public:
    explicit SdlMusicPlayer(QObject *parent) : MusicPlayer(parent) {}
    ~SdlMusicPlayer() override
    {
        Engine::instance().postIfStarted([](bool ready) {
            if (ready)
                musicStream().free();
        });
    }

    void setFileName(const QString &path) override { file_ = path; }
    QString fileName() const override { return file_; }
    int mode() const override { return mode_; }

    void open() override
    {
        if (file_.isEmpty())
            return;
        const int gen = ++gen_;
        mode_ = ModeStopped;
        QPointer<SdlMusicPlayer> self(this);
        const std::string path = localPath(file_);
        std::string font = localPath(soundFontPath());
        Engine::instance().post([self, gen, path, font](bool ready) {
            const bool ok = ready && load(path, font);
            onWindowThread([self, gen, ok] {
                if (!self || self->gen_ != gen)
                    return;
                if (!ok) {
                    self->mode_ = ModeNotOpen;
                    return;
                }
                emit self->completed();
            });
        });
    }

    void rewind() override
    {
        if (mode_ == ModeNotOpen)
            return;
        ++gen_;
        mode_ = ModeStopped;
        Engine::instance().post([](bool ready) {
            if (ready)
                musicStream().halt();
        });
    }

    void play() override
    {
        if (mode_ == ModeNotOpen || mode_ == ModePlaying)
            return;
        const int gen = ++gen_;
        mode_ = ModePlaying;
        QPointer<SdlMusicPlayer> self(this);
        Engine::instance().post([self, gen](bool ready) {
            MusicStream &m = musicStream();
            bool ok = ready && m.music;
            if (ok) {
                m.halt();
                Engine::instance().setMusicFinishedHandler([self, gen] {
                    onWindowThread([self, gen] {
                        if (!self || self->gen_ != gen)
                            return;
                        self->mode_ = ModeStopped;
                        emit self->completed();
                    });
                });
                Mix_VolumeMusic(currentMusicVolume());
                ok = Mix_PlayMusic(m.music, 1) == 0;
                Mix_VolumeMusic(currentMusicVolume());
            }
            if (!ok)
                onWindowThread([self, gen] {
                    if (self && self->gen_ == gen)
                        self->mode_ = ModeNotOpen;
                });
        });
    }

    void close() override
    {
        ++gen_;
        mode_ = ModeNotOpen;
        Engine::instance().postIfStarted([](bool ready) {
            if (ready)
                musicStream().free();
        });
    }

private:
    // Worker: opens path as the music stream.
    static bool load(const std::string &path, const std::string &font)
    {
        MusicStream &m = musicStream();
        m.free();
        const bool midi = isMidiFile(path);
        if (midi) {
            // Without a soundfont the mixer would try other MIDI players; the music stays silent.
            FILE *f = std::fopen(font.c_str(), "rb");
            if (!f)
                return false;
            std::fclose(f);
            Mix_SetSoundFonts(font.c_str());
        }
        m.music = Mix_LoadMUS(path.c_str());
        if (!m.music)
            return false;
        if (midi && !m.keepWarm) {
            const auto &mid = silentMidi();
            m.keepWarm = Mix_LoadMUS_RW(SDL_RWFromConstMem(mid.data(), int(mid.size())), 1);
        }
        return true;
    }

    QString file_;
    int mode_ = ModeNotOpen;
    int gen_ = 0;
};

} // namespace

uint32_t volumeWord(int level)
{
    if (level <= 0)
        return 0x000F000Fu;
    if (level <= 9)
        return uint32_t(level) * 0x1000u * 0x10001u;
    if (level >= 15)
        return 0xFFFFFFFFu;
    const uint32_t channel = uint32_t(level) * 0x1000u + 0xFFFu; // 10 -> 0xAFFF ... 14 -> 0xEFFF
    return channel | (channel << 16);
}

int musicOutputVolume(uint32_t word)
{
    // The mixer's smallest steps are coarse at the bottom; 2 of 128 (about -36 dB) is still heard.
    constexpr int kFloor = 2;
    const uint32_t left = word & 0xFFFFu;
    const int v = int((left * uint32_t(MIX_MAX_VOLUME) + 0x7FFFu) / 0xFFFFu);
    return std::clamp(v, kFloor, MIX_MAX_VOLUME);
}

void setMusicVolumeWord(uint32_t word)
{
    const int v = musicOutputVolume(word);
    g_musicVolume = v;
    Engine::instance().postIfStarted([v](bool ready) {
        if (ready)
            Mix_VolumeMusic(v);
    });
}

void setSoundFontPath(const QString &path)
{
    std::lock_guard lock(g_soundFontMutex);
    g_soundFont = path;
    g_soundFontSet = true;
}

QString soundFontPath()
{
    std::lock_guard lock(g_soundFontMutex);
    if (g_soundFontSet)
        return g_soundFont;
    const QString env = qEnvironmentVariable("KL_SOUNDFONT");
    return env.isEmpty() ? QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2") : env;
}

void setAudioFactories(const AudioFactories &f)
{
    g_factories = f;
}

std::unique_ptr<SoundPlayer> createSoundPlayer()
{
    if (g_factories.soundPlayer)
        return g_factories.soundPlayer();
    return std::make_unique<SdlSoundPlayer>();
}

std::unique_ptr<PreloadedSound> createPreloadedSound(const QString &path)
{
    if (g_factories.preloadedSound)
        return g_factories.preloadedSound(path);
    return std::make_unique<SdlPreloadedSound>(path);
}

std::unique_ptr<MusicPlayer> createMusicPlayer(QObject *parent)
{
    if (g_factories.musicPlayer)
        return g_factories.musicPlayer(parent);
    return std::make_unique<SdlMusicPlayer>(parent);
}

namespace audio {
std::unique_ptr<Voice> createSpeechVoice(QObject *parent);
}

std::unique_ptr<Voice> newVoice(QObject *parent)
{
    if (g_factories.voice)
        return g_factories.voice(parent);
    return audio::createSpeechVoice(parent);
}

} // namespace kl
