#pragma once
// Sound and speech services of the tutor. Every call returns at once; with no sound device the
// services stay silent and never report anything. The sound output is opened on first use, never
// at program start-up, and all decoding, synthesis and mixing run off the window thread.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace kl {

// One per window: a new sound cuts off the sound still playing; a missing or unreadable file
// is skipped silently.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void playSound(const QString &path) = 0;
    virtual void stop() = 0;
};

// A sound loaded when the window loads and played many times (the explosions of the article
// window): play() restarts it from its beginning, cutting off its previous playing.
class PreloadedSound {
public:
    virtual ~PreloadedSound() = default;
    virtual void play() = 0;
    virtual void stop() = 0;
};

// A speech voice. speak() queues nothing: a new text replaces what is being read, and a text given
// to any other voice cuts this one off too (one voice speaks at a time).
class Voice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Voice() override = default;
    // Descriptions of the voices on offer; the chosen one is the first containing "Simplified".
    virtual QStringList voiceDescriptions() const = 0;
    virtual QString description() const = 0;
    virtual void speak(const QString &text) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool isSpeaking() const = 0;

signals:
    // The text given to the last speak() has been read to its end.
    void endStream();
};

// The background-music player of the menu host. It works like a media control: a file name, the
// commands open, rewind ("Prev"), play and close, and a mode.
class MusicPlayer : public QObject {
    Q_OBJECT
public:
    enum Mode { ModeNotOpen = 524, ModeStopped = 525, ModePlaying = 526 };

    using QObject::QObject;
    ~MusicPlayer() override = default;
    virtual void setFileName(const QString &path) = 0;
    virtual QString fileName() const = 0;
    // Opens the file name. A file that cannot be opened leaves the player not open, silently.
    virtual void open() = 0;
    virtual void rewind() = 0;
    // Plays the open file from its current position; without an open file nothing happens.
    virtual void play() = 0;
    virtual void close() = 0;
    virtual int mode() const = 0;

signals:
    // Completion report: an open has finished, or a piece has played to its end. Listeners read
    // mode() when they get it (a report overtaken by a later command finds the later mode).
    void completed();
};

// The word sent to the MIDI output for volume level 0..15 (low 16 bits left, high 16 bits right).
uint32_t volumeWord(int level);
// Music output volume (0..128, the mixer's scale) for a volume word: its left channel, linear,
// but never below a floor, so that the quietest level stays audible.
int musicOutputVolume(uint32_t word);
// Sets the volume of the background music (applies to the playing piece and to later ones). Does
// not open the sound output by itself.
void setMusicVolumeWord(uint32_t word);

// The General-MIDI soundfont used for the music (default /usr/share/sounds/sf2/TimGM6mb.sf2, or
// $KL_SOUNDFONT). Without a readable soundfont the music stays silent.
void setSoundFontPath(const QString &path);
QString soundFontPath();

// Factories of the real services. Tests may replace them with fakes (setAudioFactories).
std::unique_ptr<SoundPlayer> createSoundPlayer();
std::unique_ptr<PreloadedSound> createPreloadedSound(const QString &path);
std::unique_ptr<Voice> newVoice(QObject *parent = nullptr);
std::unique_ptr<MusicPlayer> createMusicPlayer(QObject *parent = nullptr);

struct AudioFactories {
    std::unique_ptr<SoundPlayer> (*soundPlayer)() = nullptr;
    std::unique_ptr<Voice> (*voice)(QObject *parent) = nullptr;
    std::unique_ptr<PreloadedSound> (*preloadedSound)(const QString &path) = nullptr;
    std::unique_ptr<MusicPlayer> (*musicPlayer)(QObject *parent) = nullptr;
};
// Installs factories used instead of the real services (nullptr members keep the real one).
void setAudioFactories(const AudioFactories &f);

} // namespace kl
