#include "AudioEngine.h"

#include "Wav.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <chrono>

namespace kl::audio {

namespace {
constexpr int kRate = 44100;
// About 23 ms at 44.1 kHz: short enough that a key sound follows the key at once.
constexpr int kBufferFrames = 1024;
constexpr int kInitialChannels = 16;
} // namespace

Engine &Engine::instance()
{
    static Engine engine;
    return engine;
}

Engine::~Engine()
{
    shutdown();
}

void Engine::post(std::function<void(bool)> task)
{
    std::lock_guard lock(mutex_);
    if (!running_) {
        if (worker_.joinable())
            worker_.join();
        running_ = true;
        stopping_ = false;
        worker_ = std::thread([this] { run(); });
    }
    started_ = true;
    tasks_.push_back(std::move(task));
    wake_.notify_one();
}

void Engine::postIfStarted(std::function<void(bool)> task)
{
    {
        std::lock_guard lock(mutex_);
        if (!running_)
            return;
    }
    post(std::move(task));
}

bool Engine::flush(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    if (!running_)
        return true;
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return tasks_.empty() && !busy_; });
}

int Engine::acquireChannel()
{
    std::lock_guard lock(channelMutex_);
    if (!freeChannels_.empty()) {
        const int c = freeChannels_.back();
        freeChannels_.pop_back();
        return c;
    }
    const int c = nextChannel_++;
    channelGen_.resize(size_t(nextChannel_), 0);
    return c;
}

void Engine::releaseChannel(int channel)
{
    std::lock_guard lock(channelMutex_);
    freeChannels_.push_back(channel);
}

void Engine::setChannelHandler(int channel, std::function<void()> onFinished)
{
    if (int(channelHandlers_.size()) <= channel)
        channelHandlers_.resize(size_t(channel) + 1);
    channelHandlers_[size_t(channel)] = std::move(onFinished);
}

void Engine::haltChannel(int channel)
{
    // -1 would halt every channel: a voice that never spoke has no channel yet
    if (!ready_ || channel < 0 || channel >= mixedChannels_)
        return;
    // The mixer reports a halt like an end; the generation moves on after it, so that report
    // (and one racing in from the audio thread) is recognised as stale and dropped.
    Mix_HaltChannel(channel);
    std::lock_guard lock(channelMutex_);
    ++channelGen_[size_t(channel)];
}

bool Engine::playOnChannel(int channel, Mix_Chunk *chunk)
{
    if (!ready_ || !chunk)
        return false;
    if (channel >= mixedChannels_) {
        int want = std::max(mixedChannels_ * 2, kInitialChannels);
        while (want <= channel)
            want *= 2;
        mixedChannels_ = Mix_AllocateChannels(want);
        if (channel >= mixedChannels_)
            return false;
    }
    haltChannel(channel);
    return Mix_PlayChannel(channel, chunk, 0) == channel;
}

void Engine::setMusicFinishedHandler(std::function<void()> onFinished)
{
    musicHandler_ = std::move(onFinished);
}

void Engine::addCloseHandler(std::function<void()> release)
{
    closeHandlers_.push_back(std::move(release));
}

void Engine::forgetMusicEnd()
{
    ++musicGen_;
}

void Engine::setOutputMonitor(std::function<void(const int16_t *, int)> monitor)
{
    std::lock_guard lock(monitorMutex_);
    monitor_ = std::move(monitor);
}

void Engine::channelFinished(int channel)
{
    Engine &e = instance();
    uint32_t gen;
    {
        std::lock_guard lock(e.channelMutex_);
        if (channel < 0 || channel >= int(e.channelGen_.size()))
            return;
        gen = e.channelGen_[size_t(channel)];
    }
    e.post([channel, gen](bool) {
        Engine &en = instance();
        {
            std::lock_guard lock(en.channelMutex_);
            if (en.channelGen_[size_t(channel)] != gen)
                return;
        }
        if (channel < int(en.channelHandlers_.size()) && en.channelHandlers_[size_t(channel)])
            en.channelHandlers_[size_t(channel)]();
    });
}

void Engine::musicFinished()
{
    Engine &e = instance();
    const uint32_t gen = e.musicGen_.load();
    e.post([gen](bool) {
        Engine &en = instance();
        if (en.musicGen_.load() == gen && en.musicHandler_)
            en.musicHandler_();
    });
}

void Engine::postMix(void *, uint8_t *stream, int len)
{
    Engine &e = instance();
    std::lock_guard lock(e.monitorMutex_);
    if (e.monitor_)
        e.monitor_(reinterpret_cast<const int16_t *>(stream), len / 2);
}

bool Engine::openOutput()
{
    // SDL would otherwise take SIGINT and SIGTERM for its own quit event, which nobody reads
    // here: the program could no longer be ended. The tutor handles both itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    Mix_Init(MIX_INIT_MID);
    // Exactly 16-bit stereo: SDL converts for the device if it wants something else.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    rate_ = freq;
    mixedChannels_ = Mix_AllocateChannels(kInitialChannels);
    Mix_ChannelFinished(&Engine::channelFinished);
    Mix_HookMusicFinished(&Engine::musicFinished);
    Mix_SetPostMix(&Engine::postMix, nullptr);
    return true;
}

void Engine::run()
{
    ready_ = openOutput();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !tasks_.empty() || stopping_; });
        if (tasks_.empty() && stopping_)
            break;
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        lock.unlock();
        // A task may cause mixer callbacks that post new tasks: the queue is never held here.
        task(ready_);
        lock.lock();
        busy_ = false;
        if (tasks_.empty())
            idle_.notify_all();
    }
    lock.unlock();
    for (const auto &release : closeHandlers_)
        release();
    if (ready_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // SDL keeps per-thread data (its error text) that it frees by itself only for threads it made
    SDL_TLSCleanup();
    ready_ = false;
    mixedChannels_ = 0;
    channelHandlers_.clear();
    musicHandler_ = nullptr;
    lock.lock();
    idle_.notify_all();
}

void Engine::shutdown()
{
    std::thread worker;
    {
        std::lock_guard lock(mutex_);
        if (!running_)
            return;
        stopping_ = true;
        running_ = false;
        wake_.notify_one();
        worker = std::move(worker_);
    }
    if (worker.joinable())
        worker.join();
    started_ = false;
}

std::vector<uint8_t> monoWav(const std::vector<int16_t> &samples, int rate)
{
    return monoWav16(samples, rate);
}

} // namespace kl::audio
