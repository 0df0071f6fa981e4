#include "Thinker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>

using namespace bw;
using namespace std::chrono_literals;

namespace {

// Ends the process if a test body blocks for longer than the limit, so that no test can hang.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
    {
        thread_ = std::thread([this, limit] {
            std::unique_lock l(m_);
            if (!cv_.wait_for(l, limit, [this] { return done_; })) {
                std::fprintf(stderr, "watchdog: test blocked too long\n");
                std::abort();
            }
        });
    }
    ~Watchdog()
    {
        {
            std::lock_guard g(m_);
            done_ = true;
        }
        cv_.notify_one();
        thread_.join();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

bool waitFor(const std::function<bool()> &cond, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (cond())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    return cond();
}

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

Position afterOneMove()
{
    Position p = standardPosition();
    p.piece[10] = {5, 8}; // 炮二平五
    p.sideToMove = 1;
    return p;
}

} // namespace

TEST(Thinker, AnswersARequestAndKeepsTheResultUntilRestarted)
{
    Watchdog w(60s);
    Thinker t;
    t.shutdownPauseMs = 0;
    t.setDepth(2);
    EXPECT_FALSE(t.isResultReady());
    EXPECT_EQ(t.progress(), 0);
    t.start(standardPosition());
    ASSERT_TRUE(waitFor([&] { return t.isResultReady(); }, 20s));
    EXPECT_FALSE(t.isBusy());
    EXPECT_GE(t.progress(), 100);
    Move m;
    ASSERT_TRUE(t.takeResult(standardPosition(), m));
    EXPECT_FALSE(m.isNull());
    EXPECT_LT(m.slot, 16); // red to move
    // takeResult does not clear the flag.
    EXPECT_TRUE(t.isResultReady());
    Move again;
    EXPECT_TRUE(t.takeResult(standardPosition(), again));
    EXPECT_EQ(again, m);
}

TEST(Thinker, NotifiesProgressAndTheResultWithoutPolling)
{
    Watchdog w(60s);
    Thinker t;
    t.shutdownPauseMs = 0;
    std::mutex m;
    std::condition_variable cv;
    std::vector<ThinkerNews> seen;
    std::vector<bool> readyAtNews;
    t.setNotifier([&](const ThinkerNews &news) {
        const bool ready = t.isResultReady(); // the lock is free while the notifier runs
        std::lock_guard g(m);
        seen.push_back(news);
        readyAtNews.push_back(ready);
        cv.notify_one();
    });
    t.setDepth(2);
    const uint32_t request = t.start(standardPosition());
    std::unique_lock l(m);
    ASSERT_TRUE(cv.wait_for(l, 20s, [&] { return !seen.empty() && seen.back().answered; }));
    // One piece of news per root move (44 from the start), then the answer.
    ASSERT_EQ(seen.size(), 45u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].request, request);
        EXPECT_EQ(seen[i].answered, i == 44);
        EXPECT_EQ(readyAtNews[i], i == 44);
    }
    EXPECT_GT(seen[20].progress, seen[10].progress);
    EXPECT_GE(seen[44].progress, 100);
    EXPECT_EQ(seen[44].asked, standardPosition());
    Move move;
    l.unlock();
    EXPECT_TRUE(t.takeResult(standardPosition(), move));
    EXPECT_EQ(seen[44].move, move);
}

TEST(Thinker, TakeResultForAnotherPositionDeliversNothing)
{
    Watchdog w(60s);
    Thinker t;
    t.shutdownPauseMs = 0;
    t.setDepth(1);
    t.start(standardPosition());
    ASSERT_TRUE(waitFor([&] { return t.isResultReady(); }, 20s));
    Move m{1, 2, 3};
    EXPECT_FALSE(t.takeResult(afterOneMove(), m));
    EXPECT_EQ(m, (Move{1, 2, 3}));
    Position sideOnly = standardPosition();
    sideOnly.sideToMove = 1;
    EXPECT_FALSE(t.takeResult(sideOnly, m));
}

TEST(Thinker, AbortWhenIdleReturnsPromptly)
{
    Watchdog w(30s);
    Thinker t;
    t.shutdownPauseMs = 0;
    const auto t0 = std::chrono::steady_clock::now();
    t.abort();
    t.abort();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    EXPECT_FALSE(t.isResultReady());
    EXPECT_EQ(t.progress(), 0);
    // Still usable afterwards.
    t.setDepth(1);
    t.start(standardPosition());
    EXPECT_TRUE(waitFor([&] { return t.isResultReady(); }, 20s));
}

TEST(Thinker, AbortDropsTheRunningRequest)
{
    Watchdog w(120s);
    Thinker t;
    t.shutdownPauseMs = 0;
    t.setDepth(4);
    t.start(afterOneMove());
    ASSERT_TRUE(waitFor([&] { return t.progress() > 0 || t.isResultReady(); }, 30s));
    t.abort();
    EXPECT_FALSE(t.isResultReady());
    EXPECT_EQ(t.progress(), 0);
    EXPECT_FALSE(t.isBusy());
}

TEST(Thinker, StartWhileBusyRestartsWithTheNewPosition)
{
    Watchdog w(120s);
    Thinker t;
    t.shutdownPauseMs = 0;
    t.setDepth(4);
    const uint32_t first = t.start(standardPosition());
    t.setDepth(1);
    EXPECT_EQ(t.start(afterOneMove()), first + 1); // aborts the first request, then begins the second
    ASSERT_TRUE(waitFor([&] { return t.isResultReady(); }, 60s));
    Move m;
    EXPECT_FALSE(t.takeResult(standardPosition(), m));
    ASSERT_TRUE(t.takeResult(afterOneMove(), m));
    EXPECT_GE(m.slot, 16); // black answers
}

TEST(Thinker, ShutdownWhileThinkingEndsAfterTheRootMove)
{
    Watchdog w(120s);
    auto t = std::make_unique<Thinker>();
    t->setDepth(4);
    t->start(afterOneMove());
    std::this_thread::sleep_for(20ms);
    const auto t0 = std::chrono::steady_clock::now();
    t->shutdown(); // waits for the root move in progress, then pauses 300 ms
    const auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 60s);
    t->shutdown(); // a second call does nothing
    t->abort();    // neither blocks once the worker has ended
    t.reset();
}

TEST(Thinker, DestructionWithoutShutdownStopsTheWorker)
{
    Watchdog w(60s);
    auto t = std::make_unique<Thinker>();
    t->shutdownPauseMs = 0;
    t->setDepth(3);
    t->start(standardPosition());
    t.reset();
    SUCCEED() << "destroyed without hanging";
}

TEST(Thinker, IdleWorkerUsesNoProcessor)
{
    Watchdog w(30s);
    Thinker t;
    t.shutdownPauseMs = 0;
    std::this_thread::sleep_for(50ms);
    const double before = processCpuSeconds();
    std::this_thread::sleep_for(400ms);
    const double used = processCpuSeconds() - before;
    // A polling worker would burn about 0.4 s here.
    EXPECT_LT(used, 0.1);
}

TEST(Thinker, DepthAndParamsAreHeldByTheThinker)
{
    Thinker t;
    t.shutdownPauseMs = 0;
    EXPECT_EQ(t.depth(), 1);
    t.setDepth(3);
    EXPECT_EQ(t.depth(), 3);
    EXPECT_EQ(t.params, ThinkerParams{});
    EXPECT_EQ(t.params.worth[Chariot], 400);
}
