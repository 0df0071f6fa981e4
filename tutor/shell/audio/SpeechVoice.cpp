// Speech on espeak-ng with the Mandarin voice that reads hanzi as Mandarin ("cmn-latn-pinyin";
// the plain "cmn" voice reads most hanzi as English letters). A speech thread synthesises the text
// piece by piece (split after punctuation, so that reading starts after the first piece), and the
// audio worker plays the pieces one after another on the speech channel.
#include "Audio.h"
#include "AudioEngine.h"
#include "SpeechText.h"
#include "WindowThread.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <espeak-ng/speak_lib.h>

#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kl::audio {

namespace {

class SpeechVoice;

// Worker-side output of speech: one channel, one utterance at a time.
struct SpeechOut {
    // Set from speechChannel() by each speak's worker task; stays -1 until then.
    int channel = -1;
    // The worker drops every task carrying another number; cancelSpeech sets it to 0, so no later
    // task matches.
    uint64_t utterance = 0;
    // Decoded pieces in synthesis order, owned here until clear or pieceFinished frees them.
    std::deque<Mix_Chunk *> pending;
    Mix_Chunk *playing = nullptr;
    // Set by the speech thread's closing task; maybeEnd reports only after this and an empty
    // queue.
    bool synthDone = false;
    bool paused = false;
    bool ended = false;
    QPointer<SpeechVoice> owner;

    // Halts the channel before freeing the chunk it may still be mixing.
    void clear()
    {
        Engine::instance().haltChannel(channel);
        if (playing)
            Mix_FreeChunk(playing);
        playing = nullptr;
        for (Mix_Chunk *c : pending)
            Mix_FreeChunk(c);
        pending.clear();
    }
    void startNext();
    void pieceFinished();
    void maybeEnd();
};

SpeechOut &speechOut()
{
    // Never destroyed: the output closes from the engine's own destructor at exit, after the
    // statics made later than the engine are gone, and frees the pieces not yet played then.
    static SpeechOut &out = *new SpeechOut;
    // The close handler is registered only once, through this static's initializer.
    static const bool released = (Engine::instance().addCloseHandler([] { out.clear(); }), true);
    Q_UNUSED(released);
    return out;
}

// The utterance allowed to sound; any other is cut. Bumped by every speak and by cancels.
std::atomic<uint64_t> g_currentUtterance{0};

class SpeechVoice final : public Voice {
public:
    explicit SpeechVoice(QObject *parent) : Voice(parent)
    {
        const QStringList all = voiceDescriptions();
        // As the windows expect: the first voice whose description says "Simplified".
        for (const QString &d : all)
            if (d.contains(QStringLiteral("Simplified"))) {
                description_ = d;
                break;
            }
        if (description_.isEmpty() && !all.isEmpty())
            description_ = all.first();
    }
    ~SpeechVoice() override
    {
        // Only cancels if this voice's utterance is still the current one, so deleting an
        // overtaken voice leaves newer speech playing.
        if (utterance_ != 0 && g_currentUtterance.load() == utterance_)
            cancelSpeech();
    }

    QStringList voiceDescriptions() const override
    {
        return {QStringLiteral("Chinese Mandarin - Simplified (espeak-ng cmn-latn-pinyin)")};
    }
    QString description() const override { return description_; }

    void speak(const QString &text) override;
    void pause() override;
    void resume() override;
    // Turns false as soon as any later speak or cancel bumps the counter, before the worker
    // reports anything.
    bool isSpeaking() const override { return speaking_ && utterance_ == g_currentUtterance.load(); }

    void ended(uint64_t utterance)
    {
        // An end for an earlier utterance, or a second end, is ignored, so endStream comes once
        // per speak.
        if (utterance != utterance_ || !speaking_)
            return;
        speaking_ = false;
        emit endStream();
    }

    static void cancelSpeech();

private:
    QString description_;
    uint64_t utterance_ = 0;
    bool speaking_ = false;
};

// ---- the speech thread ----

class Synth {
public:
    static Synth &instance()
    {
        static Synth s;
        return s;
    }
    void request(uint64_t utterance, std::string text)
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
        // Only the newest request matters: older ones are cut anyway.
        queue_.clear();
        queue_.push_back({utterance, std::move(text)});
        wake_.notify_one();
    }
    ~Synth()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            wake_.notify_one();
        }
        if (thread_.joinable())
            thread_.join();
    }

private:
    struct Request {
        uint64_t utterance;
        std::string text;
    };
    struct Collect {
        uint64_t utterance;
        std::vector<int16_t> samples;
    };

    // espeak calls this during espeak_Synth with each block of samples; user_data is the Collect
    // passed there. Returning 1 aborts the synthesis.
    static int callback(short *wav, int count, espeak_EVENT *events)
    {
        auto *c = static_cast<Collect *>(events ? events->user_data : nullptr);
        if (!c)
            return 0;
        if (g_currentUtterance.load() != c->utterance)
            return 1; // cut: stop synthesising
        if (wav && count > 0)
            c->samples.insert(c->samples.end(), wav, wav + count);
        return 0;
    }

    // Tried once on the speech thread; after a failure rate_ stays 0 and every request synthesises
    // nothing.
    bool init()
    {
        if (initTried_)
            return rate_ > 0;
        initTried_ = true;
        // With synchronous output, espeak_Synth returns only after all callbacks, so Collect can
        // live on the stack.
        rate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate_ <= 0)
            return false;
        espeak_SetSynthCallback(&Synth::callback);
        // Falls back to "cmn"; if neither voice loads, rate_ is zeroed.
        if (espeak_SetVoiceByName("cmn-latn-pinyin") != EE_OK && espeak_SetVoiceByName("cmn") != EE_OK)
            rate_ = 0;
        return rate_ > 0;
    }

    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            // The lock is released while synthesising, so request can replace the queue meanwhile.
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_)
                break;
            Request r = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            synthesise(r);
            lock.lock();
        }
        lock.unlock();
        if (rate_ > 0)
            espeak_Terminate();
    }

    // A newer speak stops this one between pieces through the check below, and within a piece
    // through the callback. The closing post is made even when init failed or no piece gave
    // samples, so the voice still reports an end.
    void synthesise(const Request &r)
    {
        const bool ok = init();
        const int rate = rate_;
        for (const std::string &piece : ok ? splitForSpeech(r.text) : std::vector<std::string>{}) {
            if (g_currentUtterance.load() != r.utterance)
                return;
            Collect c{r.utterance, {}};
            // The length includes the terminating null.
            espeak_Synth(piece.c_str(), piece.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &c);
            if (c.samples.empty())
                continue;
            // Runs on the audio worker; it is dropped if a newer speak or a cancel has reset the
            // output.
            Engine::instance().post([u = r.utterance, wav = monoWav(c.samples, rate)](bool ready) {
                SpeechOut &out = speechOut();
                if (!ready || out.utterance != u)
                    return;
                // The 1 makes SDL close the memory stream after loading.
                Mix_Chunk *chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
                if (!chunk)
                    return;
                out.pending.push_back(chunk);
                // Plays at once only when idle and not paused; otherwise pieceFinished or resume
                // takes it.
                if (!out.playing && !out.paused)
                    out.startNext();
            });
        }
        Engine::instance().post([u = r.utterance](bool ready) {
            SpeechOut &out = speechOut();
            if (!ready || out.utterance != u)
                return;
            out.synthDone = true;
            out.maybeEnd();
        });
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> queue_;
    std::thread thread_;
    bool stop_ = false;
    bool initTried_ = false;
    int rate_ = 0;
};

void SpeechOut::startNext()
{
    if (pending.empty())
        return;
    if (playing) {
        Engine::instance().haltChannel(channel);
        Mix_FreeChunk(playing);
    }
    playing = pending.front();
    pending.pop_front();
    // A chunk the channel refuses counts as finished: it is freed and the next piece starts.
    if (!Engine::instance().playOnChannel(channel, playing))
        pieceFinished();
}

void SpeechOut::pieceFinished()
{
    if (playing)
        Mix_FreeChunk(playing);
    playing = nullptr;
    // While paused, waiting pieces stay queued for resume.
    if (!pending.empty()) {
        if (!paused)
            startNext();
        return;
    }
    maybeEnd();
}

void SpeechOut::maybeEnd()
{
    if (ended || playing || !pending.empty() || !synthDone)
        return;
    ended = true;
    // Owner and number are copied now, so a following speak does not change what is reported.
    onWindowThread([owner = owner, u = utterance] {
        if (owner)
            owner->ended(u);
    });
}

int speechChannel()
{
    // Acquired on the first speak and shared by every speech voice.
    static const int channel = Engine::instance().acquireChannel();
    return channel;
}

void SpeechVoice::speak(const QString &text)
{
    // Bumped before anything is posted, so the previous utterance is cut at once.
    const uint64_t u = ++g_currentUtterance;
    utterance_ = u;
    speaking_ = true;
    const int channel = speechChannel();
    Engine::instance().post([u, channel, owner = QPointer<SpeechVoice>(this)](bool ready) {
        if (!ready)
            return;
        SpeechOut &out = speechOut();
        out.channel = channel;
        out.clear();
        out.utterance = u;
        out.synthDone = false;
        out.paused = false;
        out.ended = false;
        out.owner = owner;
        Engine::instance().setChannelHandler(channel, [] { speechOut().pieceFinished(); });
    });
    Synth::instance().request(u, text.toStdString());
}

void SpeechVoice::pause()
{
    if (!isSpeaking())
        return;
    Engine::instance().post([u = utterance_](bool ready) {
        SpeechOut &out = speechOut();
        if (!ready || out.utterance != u)
            return;
        // Only playback pauses; synthesis goes on, and new pieces wait in the queue.
        out.paused = true;
        if (out.playing)
            Mix_Pause(out.channel);
    });
}

void SpeechVoice::resume()
{
    if (!isSpeaking())
        return;
    Engine::instance().post([u = utterance_](bool ready) {
        SpeechOut &out = speechOut();
        if (!ready || out.utterance != u || !out.paused)
            return;
        out.paused = false;
        if (out.playing)
            Mix_Resume(out.channel);
        else
            out.startNext();
        out.maybeEnd();
    });
}

void SpeechVoice::cancelSpeech()
{
    // Makes every utterance in flight stale. The output is emptied and no end is reported, so the
    // cut speech emits no endStream.
    ++g_currentUtterance;
    Engine::instance().postIfStarted([](bool ready) {
        if (!ready)
            return;
        SpeechOut &out = speechOut();
        out.clear();
        out.utterance = 0;
    });
}

} // namespace

std::unique_ptr<Voice> createSpeechVoice(QObject *parent)
{
    return std::make_unique<SpeechVoice>(parent);
}

} // namespace kl::audio
