#pragma once
// The one sound output of the process, shared by every player and voice. A worker thread owns
// every SDL and SDL_mixer call; the window thread only posts tasks to it, so nothing it does can
// stall the window. SDL is initialised by the worker when the first task arrives.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct Mix_Chunk;

namespace kl::audio {

class Engine {
public:
    // A singleton because it owns a device: SDL's audio output can be opened once per process.
    static Engine &instance();

    // Runs task on the worker; ready is false when no sound output could be opened.
    void post(std::function<void(bool ready)> task);
    // Runs task on the worker only if the output has already been asked for (used by settings
    // that must not open the output on their own).
    void postIfStarted(std::function<void(bool ready)> task);
    bool started() const { return started_.load(); }
    // Waits until every task posted so far has run (tests, benchmarks). False on timeout.
    bool flush(int timeoutMs = 10000);

    // Channel numbers are handed out on any thread; the worker grows the mixer to fit.
    int acquireChannel();
    void releaseChannel(int channel);

    // Worker only. Called when a channel stops by itself (not when we halt it).
    void setChannelHandler(int channel, std::function<void()> onFinished);
    // Worker only: halts a channel without reporting it as finished.
    void haltChannel(int channel);
    // Worker only: plays chunk on channel from its start (the previous sound on it is cut).
    bool playOnChannel(int channel, Mix_Chunk *chunk);

    // Worker only. Music ends: the handler runs when the current piece ends by itself.
    void setMusicFinishedHandler(std::function<void()> onFinished);
    // Worker only: bumps the music generation, so that an end report still in flight is dropped.
    void forgetMusicEnd();

    // Observes every mixed output buffer (audio thread; interleaved signed 16-bit stereo at
    // outputRate()). For tests and benchmarks.
    void setOutputMonitor(std::function<void(const int16_t *samples, int count)> monitor);
    int outputRate() const { return rate_.load(); }

    // Worker only: release runs before the output closes at shutdown, to free what a player or
    // voice still holds in the mixer (music, chunks); it stays registered for later starts.
    void addCloseHandler(std::function<void()> release);

    // Closes the output and stops the worker (tests that read the written output, and exit).
    void shutdown();

    ~Engine();

private:
    Engine() = default;
    void run();
    bool openOutput();
    static void channelFinished(int channel);
    static void musicFinished();
    static void postMix(void *udata, uint8_t *stream, int len);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void(bool)>> tasks_;
    std::thread worker_;
    bool running_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    std::atomic<bool> started_{false};
    bool ready_ = false;
    std::atomic<int> rate_{0};

    // Worker-side state.
    int mixedChannels_ = 0;
    std::vector<std::function<void()>> channelHandlers_;
    std::function<void()> musicHandler_;
    std::vector<std::function<void()>> closeHandlers_;

    // Shared with the audio thread.
    std::mutex channelMutex_;
    std::vector<uint32_t> channelGen_;
    std::vector<int> freeChannels_;
    int nextChannel_ = 0;
    std::atomic<uint32_t> musicGen_{0};
    std::mutex monitorMutex_;
    std::function<void(const int16_t *, int)> monitor_;
};

// Builds a WAV image of mono signed 16-bit samples (for the mixer's loader).
std::vector<uint8_t> monoWav(const std::vector<int16_t> &samples, int rate);

} // namespace kl::audio
