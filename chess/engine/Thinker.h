#pragma once
// The engine's worker thread. The window starts, aborts and shuts it down and reads progress and
// the result, when told by the notifier that they changed; every shared field is guarded by one
// mutex. The idle worker sleeps on a condition variable instead of polling.
#include "Evaluate.h"
#include "Search.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace bw {

// An event that resets itself when a waiter is released (one waiter at a time).
class AutoResetEvent {
public:
    void set(std::unique_lock<std::mutex> &held);
    void wait(std::unique_lock<std::mutex> &held);

private:
    bool signalled_ = false;
    std::condition_variable cv_;
};

class Thinker {
public:
    Thinker();
    ~Thinker();
    Thinker(const Thinker &) = delete;
    Thinker &operator=(const Thinker &) = delete;

    void setDepth(int d);
    void start(const Position &p);
    void abort();
    int progress();
    bool isResultReady();
    // Delivers the result only when it answers exactly this position.
    bool takeResult(const Position &p, Move &out);
    void shutdown();

    // Changed by the parameter dialog only while the worker is idle (after abort).
    ThinkerParams params;

    // For tests: the worker's random state, and whether the worker is waiting for work.
    void setRandomState(uint32_t s);
    bool isBusy();
    int depth();

    // Called on the worker thread, outside the lock, when progress was published or a result
    // stored, so that a window can fetch them at once instead of polling. Set before the first
    // start; it must not block and must not call back into the Thinker synchronously.
    void setNotifier(std::function<void()> notify);

    // Milliseconds shutdown sleeps after the worker ended (300 in the game).
    int shutdownPauseMs = 300;

private:
    class Control;
    void run();

    std::mutex lock_;
    std::condition_variable wake_; // work, abort or quit for the idle worker
    AutoResetEvent exitEvent_;
    AutoResetEvent abortAck_;
    Move result_;
    bool busy_ = false;
    bool resultReady_ = false;
    bool quitRequest_ = false;
    bool abortRequest_ = false;
    bool stopped_ = false;
    bool threadEnded_ = false;
    int depth_ = 1;
    int progressValue_ = 0;
    Position workPosition_;
    std::function<void()> notify_;
    Engine engine_;
    std::thread worker_;
};

} // namespace bw
