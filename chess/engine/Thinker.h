#pragma once
// The engine's worker thread. The window starts, aborts and shuts it down; the worker hands it
// progress and the answer through the notifier (the window queues them onto its own thread).
// Progress and the last answer can also be read (tests do). Every shared field is guarded by one
// mutex; the idle worker sleeps on a condition variable instead of polling.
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

// What the worker reports about a request: its progress, and at the end its answer.
struct ThinkerNews {
    uint32_t request = 0; // as returned by Thinker::start
    int progress = 0;
    bool answered = false;
    Move move;      // the answer, when answered
    Position asked; // the position of the request
};

class Thinker {
public:
    Thinker();
    ~Thinker();
    Thinker(const Thinker &) = delete;
    Thinker &operator=(const Thinker &) = delete;

    void setDepth(int d);
    // Begins a request (aborting a running one); returns its number, which the news carries.
    uint32_t start(const Position &p);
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
    // stored, with that news. Set before the first start; it must not block and must not call
    // back into the Thinker synchronously.
    void setNotifier(std::function<void(const ThinkerNews &)> notify);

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
    uint32_t request_ = 0; // the number of the latest request
    Position workPosition_;
    std::function<void(const ThinkerNews &)> notify_;
    Engine engine_;
    std::thread worker_;
};

} // namespace bw
