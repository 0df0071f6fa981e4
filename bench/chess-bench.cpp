// Engine figures: move-generation counts from the start (perft), the speed of the engine's
// search against the literal full-width search with a check that both give the same answer,
// and the time of the deeper levels 5 and 6 from the start; "nodes" lists the nodes searched at
// every level.
#include "MoveGen.h"
#include "ReferenceSearch.h"
#include "Search.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>

using namespace bw;

namespace {

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// A middle game: the engine plays itself for a while from the start.
Position middleGame(uint32_t seed, int plies)
{
    static Engine e;
    // The random state can reach 0, which reseeds from the clock: a fixed tick keeps the
    // positions the same from run to run.
    e.setTickFunction([]() -> uint32_t { return 777; });
    e.setRandomState(seed);
    Position p = standardPosition();
    for (int i = 0; i < plies; ++i) {
        Move m;
        e.think(p, 2, ThinkerParams{}, m);
        if (m.isNull())
            break;
        for (auto &sq : p.piece)
            if (sq.x == m.x && sq.y == m.y)
                sq.x = 0;
        p.piece[m.slot] = {static_cast<int8_t>(m.x), static_cast<int8_t>(m.y)};
        p.sideToMove ^= 1;
    }
    return p;
}

void compareSearch(const char *name, const Position &p, int depth)
{
    static Engine engine;
    const uint32_t rs = 123;
    const auto t0 = std::chrono::steady_clock::now();
    const bwref::RefResult ref = bwref::refThink(p, depth, ThinkerParams{}, rs);
    const auto t1 = std::chrono::steady_clock::now();
    // The engine is fast enough to be timed over several runs; the fastest run is reported,
    // which is the figure least disturbed by other work on the machine.
    int runs = 0;
    Move move;
    double best = 1e9;
    const auto begin = std::chrono::steady_clock::now();
    do {
        const auto a = std::chrono::steady_clock::now();
        engine.setRandomState(rs);
        engine.think(p, depth, ThinkerParams{}, move);
        const auto b = std::chrono::steady_clock::now();
        best = std::min(best, seconds(a, b));
        ++runs;
    } while (seconds(begin, std::chrono::steady_clock::now()) < 1.0 && runs < 100);
    bool same = move == ref.move && engine.rootCount() == static_cast<int>(ref.rootScores.size());
    for (int i = 0; same && i < engine.rootCount(); ++i)
        same = engine.rootScore(i) == ref.rootScores[i];
    const double refMs = seconds(t0, t1) * 1000, fastMs = best * 1000;
    std::printf("search %d %.1f %.2f %.1f %s %llu nodes   (%s)\n", depth, refMs, fastMs, refMs / fastMs,
                same ? "yes" : "no", static_cast<unsigned long long>(engine.nodeCount()), name);
    std::fflush(stdout);
}

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Levels 5 and 6 from the start: wall and processor time, the fastest of a few runs (the
// processor time shows the cost when other work shares the machine).
void thinkDeep()
{
    const Position start = standardPosition();
    for (int depth : {5, 6}) {
        static Engine engine;
        double best = 1e9, bestCpu = 1e9;
        Move move;
        for (int run = 0; run < 3; ++run) {
            engine.setRandomState(123);
            const double c0 = threadCpuSeconds();
            const auto a = std::chrono::steady_clock::now();
            engine.think(start, depth, ThinkerParams{}, move);
            best = std::min(best, seconds(a, std::chrono::steady_clock::now()));
            bestCpu = std::min(bestCpu, threadCpuSeconds() - c0);
        }
        std::printf("think %d %.1f ms wall %.1f ms cpu %llu nodes   (start, move %d to %d,%d)\n", depth, best * 1000,
                    bestCpu * 1000, static_cast<unsigned long long>(engine.nodeCount()), move.slot, move.x, move.y);
        std::fflush(stdout);
    }
}

// Nodes visited and the move chosen at every level, for a few positions: a change that should
// not alter the search must leave every figure the same.
void nodesByLevel()
{
    const Position positions[] = {standardPosition(), middleGame(11, 16), middleGame(500, 24), middleGame(901, 30)};
    const char *names[] = {"start", "middle game A", "middle game B", "middle game C"};
    static Engine engine;
    for (int i = 0; i < 4; ++i)
        for (int level = 1; level <= MaxPlies; ++level) {
            Move move;
            engine.setRandomState(123);
            engine.think(positions[i], level, ThinkerParams{}, move);
            std::printf("nodes %d %llu move %d to %d,%d   (%s)\n", level,
                        static_cast<unsigned long long>(engine.nodeCount()), move.slot, move.x, move.y, names[i]);
            std::fflush(stdout);
        }
}

} // namespace

int main(int argc, char **argv)
{
    // "chess-bench nodes" lists the node counts of every level.
    if (argc > 1 && std::string_view(argv[1]) == "nodes") {
        nodesByLevel();
        return 0;
    }
    // "chess-bench think" times only the deeper levels.
    if (argc > 1 && std::string_view(argv[1]) == "think") {
        thinkDeep();
        return 0;
    }
    for (int d = 1; d <= 5; ++d) {
        long long n = 0;
        double best = 1e9;
        for (int run = 0; run < (d < 5 ? 5 : 3); ++run) {
            Board board = makeBoard(standardPosition());
            const auto t0 = std::chrono::steady_clock::now();
            n = countMoves(board, d);
            best = std::min(best, seconds(t0, std::chrono::steady_clock::now()));
        }
        std::printf("perft %d %lld %.3f\n", d, n, best);
        std::fflush(stdout);
    }
    const Position start = standardPosition();
    const Position mid1 = middleGame(11, 16), mid2 = middleGame(500, 24), mid3 = middleGame(901, 30);
    for (int depth : {3, 4}) {
        compareSearch("start", start, depth);
        compareSearch("middle game A", mid1, depth);
        compareSearch("middle game B", mid2, depth);
        if (depth == 3)
            compareSearch("middle game C", mid3, depth);
    }
    thinkDeep();
    return 0;
}
