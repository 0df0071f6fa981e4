// Stand-in services until the sound output is built: they accept every call and stay silent.
#include "Audio.h"

#include <QTimer>

namespace kl {
namespace {

// Set whole by setAudioFactories; the create functions below use a member only when it is set, and
// otherwise fall back to the silent classes.
AudioFactories g_factories;

class SilentSoundPlayer final : public SoundPlayer {
public:
    void playSound(const QString &) override {}
    void stop() override {}
};

class SilentVoice final : public Voice {
public:
    using Voice::Voice;
    QStringList voiceDescriptions() const override { return {}; }
    QString description() const override { return {}; }
    // endStream is emitted on a later pass of the event loop, so a caller that connects after
    // speak still sees it. The timer is tied to this voice, so it does not fire if the voice is
    // deleted first.
    void speak(const QString &) override { QTimer::singleShot(0, this, &Voice::endStream); }
    void pause() override {}
    void resume() override {}
    bool isSpeaking() const override { return false; }
};

} // namespace

void setAudioFactories(const AudioFactories &f)
{
    // Only objects created after this call use the new factories; objects made earlier are kept.
    g_factories = f;
}

std::unique_ptr<SoundPlayer> createSoundPlayer()
{
    if (g_factories.soundPlayer)
        return g_factories.soundPlayer();
    return std::make_unique<SilentSoundPlayer>();
}

std::unique_ptr<Voice> newVoice(QObject *parent)
{
    if (g_factories.voice)
        return g_factories.voice(parent);
    return std::make_unique<SilentVoice>(parent);
}

} // namespace kl
