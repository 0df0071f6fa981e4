#pragma once
// Sound and speech services of the tutor. Every call returns at once; with no sound device the
// services stay silent and never report anything.
#include <QObject>
#include <QString>
#include <QStringList>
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

// A speech voice. speak() queues nothing: a new text replaces what is being read.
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

// Factories of the real services. Tests may replace them with fakes (setAudioFactories).
std::unique_ptr<SoundPlayer> createSoundPlayer();
std::unique_ptr<Voice> newVoice(QObject *parent = nullptr);

struct AudioFactories {
    std::unique_ptr<SoundPlayer> (*soundPlayer)() = nullptr;
    std::unique_ptr<Voice> (*voice)(QObject *parent) = nullptr;
};
// Installs factories used instead of the real services (nullptr members keep the real one).
void setAudioFactories(const AudioFactories &f);

} // namespace kl
