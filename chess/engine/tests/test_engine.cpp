#include "Evaluate.h"
#include "RandomPositions.h"
#include "ReferenceSearch.h"
#include "Search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <set>

using namespace bw;

// Counts every allocation of the process, so that a test can show the search makes none.
static std::atomic<long> g_allocations{0};
void *operator new(std::size_t n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

Position emptyPosition(int side = 0)
{
    Position p;
    for (auto &sq : p.piece)
        sq = {0, 0};
    p.sideToMove = side;
    return p;
}

void put(Position &p, int slot, int x, int y) { p.piece[slot] = {static_cast<int8_t>(x), static_cast<int8_t>(y)}; }

std::vector<Position> samplePositions(int games, int every, int setups)
{
    std::vector<Position> out;
    for (uint32_t seed = 1; seed <= static_cast<uint32_t>(games); ++seed) {
        const auto g = bwtest::randomGame(seed * 7919, 80);
        for (size_t i = 0; i < g.size(); i += every)
            out.push_back(g[i]);
    }
    for (uint32_t seed = 1; seed <= static_cast<uint32_t>(setups); ++seed)
        out.push_back(bwtest::randomSetup(seed * 31, seed % 2 ? 0.5 : 0.8));
    return out;
}

// Compares the engine with the literal search: every root score and the chosen move.
void expectSameAsReference(const Position &p, int depth, uint32_t randomState, const ThinkerParams &params = {})
{
    static Engine engine;
    engine.setRandomState(randomState);
    Move move;
    ASSERT_TRUE(engine.think(p, depth, params, move));
    const bwref::RefResult ref = bwref::refThink(p, depth, params, randomState);
    ASSERT_EQ(engine.rootCount(), static_cast<int>(ref.rootScores.size()));
    for (int i = 0; i < engine.rootCount(); ++i)
        ASSERT_EQ(engine.rootScore(i), ref.rootScores[i]) << "root move " << i << " depth " << depth;
    EXPECT_EQ(move, ref.move);
}

} // namespace

TEST(Evaluation, WeightsByTheirNumbers)
{
    // P0..P18 as the parameter file and dialog number them, with their designed defaults.
    const int designed[19] = {0, 250, 250, 300, 400, 300, 100, 0, 1, 1, 12, 6, 6, 15, 0, 70, 90, 110, 120};
    ThinkerParams p;
    for (int i = 0; i < ThinkerParams::Count; ++i)
        EXPECT_EQ(p.at(i), designed[i]) << "P" << i;
    p.at(4) = 401;
    p.at(13) = 16;
    p.at(18) = 121;
    EXPECT_EQ(p.worth[Chariot], 401);
    EXPECT_EQ(p.reachWorth[Pawn], 16);
    EXPECT_EQ(p.pawnZoneBonus[4], 121);
    EXPECT_FALSE(p == ThinkerParams{});
}

TEST(Evaluation, StartPositionWorths)
{
    Board s = makeBoard(standardPosition());
    AttackTable t;
    buildAttackTable(s, t);
    EXPECT_EQ(t.mobility[13], 1); // red pawn (5,7)
    EXPECT_EQ(t.mobility[7], 4);  // red chariot (1,10)
    EXPECT_TRUE(t.reaches(7, 11)); // its own pawn on (1,7)
    EXPECT_TRUE(t.reaches(7, 5));  // its own horse on (2,10)
    const ThinkerParams P;
    EXPECT_EQ(P.worth[Pawn] + P.reachWorth[Pawn] * t.mobility[13] + P.pawnZoneBonus[pawnZone(0, 7, 5)], 115);
    EXPECT_EQ(P.worth[Chariot] + P.reachWorth[Chariot] * t.mobility[7], 424);
    // The start is symmetric: both sides score the same.
    const int red = evaluate(s, P, t);
    s.position.sideToMove = 1;
    EXPECT_EQ(evaluate(s, P, t), red);
}

TEST(Evaluation, PawnZonesMirror)
{
    EXPECT_EQ(pawnZone(0, 5, 1), 1);
    EXPECT_EQ(pawnZone(0, 2, 5), 4);
    EXPECT_EQ(pawnZone(0, 1, 5), 0);
    EXPECT_EQ(pawnZone(0, 7, 5), 0);
    EXPECT_EQ(pawnZone(1, 6, 1), 1);
    EXPECT_EQ(pawnZone(1, 9, 4), 4);
    EXPECT_EQ(pawnZone(1, 10, 4), 0);
    EXPECT_EQ(pawnZone(1, 7, 2), 2);
}

TEST(Evaluation, SpecialLeaves)
{
    // Side to move can take the enemy king: 9700 before anything else.
    Position p = emptyPosition(0);
    put(p, 0, 4, 10);
    put(p, 16, 5, 1);
    put(p, 7, 5, 5);
    Board s = makeBoard(p);
    AttackTable t;
    EXPECT_EQ(evaluate(s, ThinkerParams{}, t), 9700);
    // All parameters zero: every ordinary leaf scores 0.
    ThinkerParams zero;
    for (int i = 0; i < ThinkerParams::Count; ++i)
        zero.at(i) = 0;
    for (const Position &q : samplePositions(5, 9, 20)) {
        s = makeBoard(q);
        const int v = evaluate(s, zero, t);
        if (v != 9700) {
            EXPECT_EQ(v, 0);
        }
    }
}

TEST(Evaluation, CheckByProtectedPieceCostsTheLoosePiece)
{
    // Black to move, in check from a protected red chariot; black's horse hangs.
    Position p = emptyPosition(1);
    put(p, 0, 4, 10);
    put(p, 16, 5, 1);
    put(p, 7, 5, 4);   // red chariot gives check
    put(p, 8, 9, 4);   // red chariot protects it along the rank... and attacks the horse
    put(p, 21, 9, 2);  // black horse, attacked by the chariot on (9,4)
    Board s = makeBoard(p);
    AttackTable t;
    const int v = evaluate(s, ThinkerParams{}, t);
    EXPECT_EQ(v, bwref::refEvaluate(s, ThinkerParams{}));
    // The same leaf by hand: black's worths and bonuses minus red's, then the loose horse.
    bwref::RefTable rt;
    bwref::refBuildAttackTable(s, rt);
    EXPECT_TRUE(rt.reach[7][16]);  // check
    EXPECT_TRUE(rt.reach[8][7]);   // the checker is protected
    EXPECT_TRUE(rt.reach[8][21]);  // the horse is attacked and unprotected
    const ThinkerParams P;
    int worth[32] = {}, bonus[32] = {}, balance[32] = {};
    for (int i : {0, 7, 8, 16, 21})
        worth[i] = P.worth[pieceType(i)] + P.reachWorth[pieceType(i)] * rt.mobility[i];
    for (int i : {0, 7, 8, 16, 21})
        for (int j : {0, 7, 8, 16, 21})
            if (rt.reach[i][j]) {
                bonus[i] += i / 16 == j / 16 ? worth[j] / 32 : worth[j] / 8;
                balance[j] += i / 16 == j / 16 ? 1 : -1;
            }
    ASSERT_LT(balance[21], 0);
    ASSERT_GE(balance[7], 0);
    int expected = worth[16] + bonus[16] + worth[21] + bonus[21] - (worth[0] + bonus[0]) - (worth[7] + bonus[7]);
    const int loose = std::max(balance[16] < 0 ? worth[16] : 0, worth[21]);
    EXPECT_EQ(v, expected - loose);
}

TEST(Evaluation, MatchesLiteralEvaluationEverywhere)
{
    Board s;
    AttackTable t;
    ThinkerParams odd;
    for (int i = 0; i < ThinkerParams::Count; ++i)
        odd.at(i) = (i * 37 + 11) % 300;
    int n = 0;
    for (const Position &p : samplePositions(40, 1, 1500)) {
        s = makeBoard(p);
        for (int side : {0, 1}) {
            s.position.sideToMove = side;
            ASSERT_EQ(evaluate(s, ThinkerParams{}, t), bwref::refEvaluate(s, ThinkerParams{}));
            ASSERT_EQ(evaluate(s, odd, t), bwref::refEvaluate(s, odd));
            bwref::RefTable rt;
            bwref::refBuildAttackTable(s, rt);
            for (int i = 0; i < 32; ++i) {
                ASSERT_EQ(t.mobility[i], rt.mobility[i]);
                for (int j = 0; j < 32; ++j)
                    ASSERT_EQ(t.reaches(i, j), rt.reach[i][j]);
            }
            ++n;
        }
    }
    EXPECT_GT(n, 5000);
}

TEST(Search, SameRootScoresAndChoiceAsLiteralSearch)
{
    const auto positions = samplePositions(12, 11, 30);
    uint32_t rs = 5;
    for (int depth = 1; depth <= 3; ++depth)
        for (size_t i = 0; i < positions.size(); ++i) {
            if (depth == 3 && i % 3)
                continue; // the literal search is slow; a third of the positions is plenty
            rs = rs * 7 % 1021 + 1;
            expectSameAsReference(positions[i], depth, rs);
            if (HasFatalFailure())
                return;
        }
}

TEST(Search, SameAsLiteralSearchAtDepthFour)
{
    // Sparse set-ups keep the literal search affordable.
    for (uint32_t seed : {3u, 8u, 21u}) {
        expectSameAsReference(bwtest::randomSetup(seed, 0.3), 4, 77 + seed);
        if (HasFatalFailure())
            return;
    }
}

TEST(Search, DeeperLevelsChooseAsIfEveryRootScoreWereExact)
{
    // Levels 5 and 6 keep exact scores only for the moves that can be chosen; the choice, the
    // three best scores and the random draws must be those of the all-exact search.
    std::vector<std::pair<Position, int>> cases;
    for (const Position &p : samplePositions(2, 20, 6))
        cases.push_back({p, 5});
    for (uint32_t seed : {4u, 9u})
        cases.push_back({bwtest::randomSetup(seed, 0.3), 6});
    Engine fast, exact;
    exact.exactRootScores = true;
    uint32_t rs = 11;
    for (const auto &[p, depth] : cases) {
        rs = rs * 13 % 1021 + 1;
        fast.setRandomState(rs);
        exact.setRandomState(rs);
        Move a, b;
        ASSERT_TRUE(fast.think(p, depth, ThinkerParams{}, a));
        ASSERT_TRUE(exact.think(p, depth, ThinkerParams{}, b));
        EXPECT_EQ(a, b) << "depth " << depth;
        EXPECT_EQ(fast.randomState(), exact.randomState());
        // Every exact score above the third best is found exactly; the others are bounds.
        std::vector<int> sorted;
        for (int i = 0; i < exact.rootCount(); ++i)
            sorted.push_back(exact.rootScore(i));
        std::sort(sorted.rbegin(), sorted.rend());
        const int third = sorted.size() >= 3 ? sorted[2] : -10002;
        for (int i = 0; i < exact.rootCount(); ++i) {
            if (exact.rootScore(i) >= third)
                EXPECT_EQ(fast.rootScore(i), exact.rootScore(i)) << i;
            else
                EXPECT_GE(fast.rootScore(i), exact.rootScore(i)) << i;
        }
    }
}

TEST(Search, SameAsLiteralSearchWithOtherParameters)
{
    ThinkerParams params;
    for (int i = 0; i < ThinkerParams::Count; ++i)
        params.at(i) = (i * 53 + 7) % 1000;
    for (const Position &p : samplePositions(3, 13, 6))
        expectSameAsReference(p, 2, 99, params);
}

TEST(Search, KingCaptureScores)
{
    Engine e;
    // Red chariot can take the black king at the root: 9999 - 22.
    Position p = emptyPosition(0);
    put(p, 0, 4, 10);
    put(p, 16, 5, 1);
    put(p, 7, 5, 6);
    put(p, 27, 1, 6); // something for black to have
    Move m;
    ASSERT_TRUE(e.think(p, 3, ThinkerParams{}, m));
    EXPECT_EQ(m, (Move{7, 5, 1}));
    int found = 0;
    for (int i = 0; i < e.rootCount(); ++i)
        if (e.rootMove(i) == Move{7, 5, 1}) {
            EXPECT_EQ(e.rootScore(i), 9977);
            ++found;
        }
    EXPECT_EQ(found, 1);

    // Depth 2: a root move that lets the opponent take the mover's king scores -9800.
    Position q = emptyPosition(0);
    put(q, 0, 5, 10);
    put(q, 16, 4, 1);
    put(q, 11, 5, 5);
    put(q, 23, 6, 3); // black chariot watching file 6
    ASSERT_TRUE(e.think(q, 2, ThinkerParams{}, m));
    found = 0;
    for (int i = 0; i < e.rootCount(); ++i)
        if (e.rootMove(i) == Move{0, 6, 10}) {
            EXPECT_EQ(e.rootScore(i), -9800);
            ++found;
        }
    EXPECT_EQ(found, 1);
}

TEST(Search, EveryReplyLosingTheKingScoresNineEightHundred)
{
    // Black has only its king on (5,1); a red chariot holds rank 2. Chariot (9,3)->(9,1) gives
    // check along rank 1 and every black reply leaves the king to be taken.
    Position p = emptyPosition(0);
    put(p, 0, 4, 10);
    put(p, 16, 5, 1);
    put(p, 7, 1, 2);
    put(p, 8, 9, 3);
    Engine e;
    Move m;
    ASSERT_TRUE(e.think(p, 3, ThinkerParams{}, m));
    int found = 0;
    for (int i = 0; i < e.rootCount(); ++i)
        if (e.rootMove(i) == Move{8, 9, 1}) {
            EXPECT_EQ(e.rootScore(i), 9800);
            ++found;
        }
    EXPECT_EQ(found, 1);
    const auto ref = bwref::refThink(p, 3, ThinkerParams{}, 1);
    ASSERT_EQ(static_cast<int>(ref.rootScores.size()), e.rootCount());
    for (int i = 0; i < e.rootCount(); ++i)
        EXPECT_EQ(e.rootScore(i), ref.rootScores[i]);
}

TEST(Search, RandomChoiceBand)
{
    Engine rng;
    const Move a{1, 1, 1}, b{2, 2, 2}, c{3, 3, 3};
    struct Case { int s1, s2, s3; std::vector<Move> allowed; };
    const Case cases[] = {
        {-100, -105, -106, {a, b, c}}, // q3 about -0.058
        {0, 0, 0, {a}},                // undefined quotients: the best
        {50, 50, 50, {a, b, c}},       // q3 = 0
        {1000, 990, 100, {a, b}},      // q3 outside, q2 inside
        {1000, 500, 100, {a}},
        {-9800, -10001, -10002, {a, b, c}},
        {10, -10001, -10002, {a}},
    };
    for (const Case &k : cases) {
        std::set<int> seen;
        for (uint32_t st = 1; st < 1024; st += 5) {
            rng.setRandomState(st);
            const Move m = chooseAmongBest(k.s1, k.s2, k.s3, a, b, c, rng);
            seen.insert(m.slot);
            EXPECT_NE(std::find(k.allowed.begin(), k.allowed.end(), m), k.allowed.end()) << k.s1;
        }
        EXPECT_EQ(seen.size(), k.allowed.size()) << k.s1 << " " << k.s2 << " " << k.s3;
    }
}

static uint32_t fixedTick() { return 4242; }

TEST(Search, PickRandomSequence)
{
    Engine e;
    e.setTickFunction(&fixedTick);
    e.setRandomState(0);
    const int r = e.pickRandom(3);
    const uint32_t expected = (29u * 4242u + 217u) % 1024u;
    EXPECT_EQ(e.randomState(), expected);
    EXPECT_EQ(r, static_cast<int>(expected * 3 / 1024));
    e.setRandomState(1023);
    e.pickRandom(2);
    EXPECT_EQ(e.randomState(), (29u * 1023u + 217u) % 1024u);
    for (int i = 0; i < 2000; ++i) {
        const int v = e.pickRandom(3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ASSERT_LT(e.randomState(), 1024u);
    }
}

TEST(Search, SameRandomStateSameMove)
{
    Engine a, b;
    for (const Position &p : samplePositions(4, 17, 4)) {
        a.setRandomState(321);
        b.setRandomState(321);
        Move ma, mb;
        ASSERT_TRUE(a.think(p, 2, ThinkerParams{}, ma));
        ASSERT_TRUE(b.think(p, 2, ThinkerParams{}, mb));
        EXPECT_EQ(ma, mb);
    }
}

TEST(Search, NoMoveAtAllGivesTheNullMove)
{
    // Black to move with nothing on the board.
    Position p = emptyPosition(1);
    put(p, 0, 5, 10);
    Engine e;
    e.setRandomState(9);
    Move m{9, 9, 9};
    ASSERT_TRUE(e.think(p, 3, ThinkerParams{}, m));
    EXPECT_EQ(e.rootCount(), 0);
    EXPECT_TRUE(m.isNull());
}

namespace {
struct RecordingControl : ThinkControl {
    std::vector<int> progress;
    int stopAfter = 1000;
    void publishProgress(int v) override { progress.push_back(v); }
    bool stopRequested() override { return static_cast<int>(progress.size()) >= stopAfter; }
};
} // namespace

TEST(Search, ProgressAndStopBetweenRootMoves)
{
    Engine e;
    RecordingControl all;
    Move m;
    ASSERT_TRUE(e.think(standardPosition(), 1, ThinkerParams{}, m, &all));
    ASSERT_EQ(all.progress.size(), 44u);
    for (int i = 0; i < 44; ++i)
        EXPECT_EQ(all.progress[i], (100 + 100 * (i + 1)) / 44);
    EXPECT_EQ(all.progress.back(), 102);

    RecordingControl some;
    some.stopAfter = 5;
    Move untouched{7, 7, 7};
    EXPECT_FALSE(e.think(standardPosition(), 2, ThinkerParams{}, untouched, &some));
    EXPECT_EQ(some.progress.size(), 5u);
    EXPECT_EQ(untouched, (Move{7, 7, 7}));
}

TEST(Search, ThinkingAllocatesNothing)
{
    static Engine e;
    Move m;
    e.think(standardPosition(), 1, ThinkerParams{}, m); // warm up
    const auto g = bwtest::randomGame(17, 40);
    const long before = g_allocations.load();
    ASSERT_TRUE(e.think(standardPosition(), 3, ThinkerParams{}, m));
    ASSERT_TRUE(e.think(g.back(), 3, ThinkerParams{}, m));
    EXPECT_EQ(g_allocations.load(), before);
    // The counter does count: a vector allocates.
    std::vector<int> v(10);
    EXPECT_GT(g_allocations.load(), before);
}
