#include "Thinker.h"

#include <chrono>

namespace bw {

void AutoResetEvent::set(std::unique_lock<std::mutex> &)
{
    signalled_ = true;
    cv_.notify_one();
}

void AutoResetEvent::wait(std::unique_lock<std::mutex> &held)
{
    cv_.wait(held, [this] { return signalled_; });
    signalled_ = false;
}

// Between root moves: publish progress and look at the quit and abort flags, each under the lock.
class Thinker::Control final : public ThinkControl {
public:
    Control(Thinker &t, uint32_t request) : t_(t), request_(request) {}
    void publishProgress(int value) override
    {
        {
            std::lock_guard g(t_.lock_);
            t_.progressValue_ = value;
        }
        if (t_.notify_) {
            ThinkerNews news;
            news.request = request_;
            news.progress = value;
            t_.notify_(news);
        }
    }
    bool stopRequested() override
    {
        {
            std::lock_guard g(t_.lock_);
            if (t_.quitRequest_) {
                quit = true;
                return true;
            }
        }
        std::lock_guard g(t_.lock_);
        if (t_.abortRequest_) {
            abort = true;
            return true;
        }
        return false;
    }
    bool quit = false;
    bool abort = false;

private:
    Thinker &t_;
    const uint32_t request_;
};

Thinker::Thinker() : workPosition_(standardPosition())
{
    worker_ = std::thread([this] { run(); });
}

Thinker::~Thinker()
{
    bool stopped;
    {
        std::lock_guard g(lock_);
        stopped = stopped_;
    }
    if (!stopped)
        shutdown();
    if (worker_.joinable())
        worker_.join();
}

void Thinker::run()
{
    std::unique_lock l(lock_);
    for (;;) {
        // Sleep until there is something to do.
        wake_.wait(l, [this] { return quitRequest_ || abortRequest_ || busy_; });
        if (quitRequest_)
            break;
        if (abortRequest_) {
            abortAck_.set(l);
            abortRequest_ = false;
            busy_ = false;
            continue;
        }
        const Position p = workPosition_;
        const int d = depth_;
        const uint32_t request = request_;
        l.unlock();
        Control control(*this, request);
        Move move;
        const bool done = engine_.think(p, d, params, move, &control);
        l.lock();
        if (done) {
            result_ = move;
            resultReady_ = true;
            busy_ = false;
            if (notify_) {
                const ThinkerNews news{request, progressValue_, true, move, p};
                l.unlock();
                notify_(news);
                l.lock();
            }
            continue;
        } else if (control.quit) {
            break;
        } else {
            abortAck_.set(l);
            abortRequest_ = false;
        }
        busy_ = false;
    }
    threadEnded_ = true;
    exitEvent_.set(l);
}

void Thinker::setNotifier(std::function<void(const ThinkerNews &)> notify)
{
    std::lock_guard g(lock_);
    notify_ = std::move(notify);
}

void Thinker::setDepth(int d)
{
    std::lock_guard g(lock_);
    depth_ = d;
}

int Thinker::depth()
{
    std::lock_guard g(lock_);
    return depth_;
}

uint32_t Thinker::start(const Position &p)
{
    bool busy;
    {
        std::lock_guard g(lock_);
        busy = busy_;
    }
    if (busy)
        abort();
    std::lock_guard g(lock_);
    progressValue_ = 0;
    workPosition_ = p;
    busy_ = true;
    resultReady_ = false;
    wake_.notify_one();
    return ++request_;
}

void Thinker::abort()
{
    std::unique_lock l(lock_);
    // A worker that has already ended would never answer.
    if (threadEnded_)
        return;
    abortRequest_ = true;
    wake_.notify_one();
    abortAck_.wait(l);
    resultReady_ = false;
    progressValue_ = 0;
}

int Thinker::progress()
{
    std::lock_guard g(lock_);
    return progressValue_;
}

bool Thinker::isResultReady()
{
    std::lock_guard g(lock_);
    return resultReady_;
}

bool Thinker::takeResult(const Position &p, Move &out)
{
    if (!isResultReady())
        return false;
    std::lock_guard g(lock_);
    if (!(workPosition_ == p))
        return false;
    out = result_;
    return true;
}

void Thinker::shutdown()
{
    {
        std::unique_lock l(lock_);
        if (stopped_)
            return;
        quitRequest_ = true;
        wake_.notify_one();
        if (!threadEnded_)
            exitEvent_.wait(l);
        stopped_ = true;
    }
    if (worker_.joinable())
        worker_.join();
    if (shutdownPauseMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(shutdownPauseMs));
}

void Thinker::setRandomState(uint32_t s)
{
    // Only while idle: the worker owns the engine during a request.
    std::lock_guard g(lock_);
    engine_.setRandomState(s);
}

bool Thinker::isBusy()
{
    std::lock_guard g(lock_);
    return busy_;
}

} // namespace bw
