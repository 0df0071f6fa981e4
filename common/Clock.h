#pragma once
// Millisecond clock, injected into every piece of logic that measures time so that tests can
// choose the time.
#include <chrono>
#include <cstdint>

namespace kl {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowMs() const = 0;
};

class SteadyClock final : public Clock {
public:
    int64_t nowMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    static SteadyClock &instance()
    {
        static SteadyClock c;
        return c;
    }
};

// A clock that only moves when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t start = 0) : now_(start) {}
    int64_t nowMs() const override { return now_; }
    void set(int64_t ms) { now_ = ms; }
    void advance(int64_t ms) { now_ += ms; }

private:
    int64_t now_;
};

} // namespace kl
