#include "MoveGen.h"
#include "Position.h"
#include "RandomPositions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <tuple>

using namespace bw;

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

std::vector<std::tuple<int, int>> targetsOf(const Position &p, int slot)
{
    Board b = makeBoard(p);
    b.position.sideToMove = slot / 16;
    MoveList list;
    generateMoves(b, list);
    std::vector<std::tuple<int, int>> out;
    for (int i = 0; i < list.count; ++i)
        if (list.move[i].slot == slot)
            out.emplace_back(list.move[i].x, list.move[i].y);
    return out;
}

using Targets = std::vector<std::tuple<int, int>>;

} // namespace

TEST(Position, RecordLayoutIsSixtyEightLittleEndianBytes)
{
    Position p = standardPosition();
    p.sideToMove = 1;
    const auto b = toRecordBytes(p);
    ASSERT_EQ(b.size(), 68u);
    EXPECT_EQ(b[0], 5); // red king x
    EXPECT_EQ(b[1], 10);
    EXPECT_EQ(b[2 * 16], 5); // black king
    EXPECT_EQ(b[2 * 16 + 1], 1);
    EXPECT_EQ(b[2 * 9], 2); // red cannon (2,8)
    EXPECT_EQ(b[2 * 9 + 1], 8);
    EXPECT_EQ(b[64], 1);
    EXPECT_EQ(b[65] | b[66] | b[67], 0);
    EXPECT_EQ(fromRecordBytes(b.data(), 68, emptyPosition()), p);
}

TEST(Position, ShortRecordIsReadOverTheBase)
{
    Position base = standardPosition();
    uint8_t bytes[20];
    for (int i = 0; i < 20; i += 2) {
        bytes[i] = static_cast<uint8_t>(1 + i / 2 % 9);
        bytes[i + 1] = 5;
    }
    const Position p = fromRecordBytes(bytes, 20, base);
    for (int s = 0; s < 10; ++s)
        EXPECT_EQ(p.piece[s].x, 1 + s % 9);
    for (int s = 10; s < 32; ++s) {
        EXPECT_EQ(p.piece[s].x, base.piece[s].x);
        EXPECT_EQ(p.piece[s].y, base.piece[s].y);
    }
    EXPECT_EQ(p.sideToMove, 0);
}

TEST(Position, StandardStartAndGrid)
{
    const Position p = standardPosition();
    const BoardGrid g = makeGrid(p);
    EXPECT_EQ(g.at(5, 10), 0);
    EXPECT_EQ(g.at(5, 1), 16);
    EXPECT_EQ(g.at(8, 3), 26);
    EXPECT_EQ(g.at(9, 4), 31);
    EXPECT_EQ(g.at(5, 5), EmptySquare);
    for (int x = 0; x <= 10; ++x)
        for (int y : {0, 11})
            EXPECT_EQ(g.at(x, y), EmptySquare);
    EXPECT_TRUE(isValidPosition(p));
    EXPECT_EQ(pieceKind(EmptySquare), -1);
    EXPECT_EQ(pieceType(EmptySquare), -1);
    EXPECT_EQ(pieceColour(EmptySquare), -1);
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(pieceKind(firstSlotOfKind[k]), k);
}

TEST(Rules, LegalSquaresByKind)
{
    struct Case { int kind, x, y; bool ok; };
    const Case cases[] = {
        {0, 4, 8, true},   {0, 6, 10, true}, {0, 3, 9, false}, {0, 5, 7, false},
        {1, 5, 9, true},   {1, 5, 8, false}, {1, 4, 8, true},  {2, 3, 6, true},
        {2, 5, 5, false},  {2, 9, 8, true},  {2, 2, 8, false}, {6, 5, 8, false},
        {6, 2, 7, false},  {6, 3, 6, true},  {6, 2, 5, true},  {6, 4, 1, true},
        {7, 5, 2, true},   {7, 5, 4, false}, {8, 5, 2, true},  {8, 4, 2, false},
        {9, 5, 3, true},   {9, 5, 6, false}, {13, 2, 5, false}, {13, 3, 4, true},
        {13, 5, 3, false}, {13, 2, 6, true}, {4, 1, 1, true},  {4, 0, 1, false},
        {12, 9, 10, true}, {3, 10, 5, false}, {11, 5, 11, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isLegalSquare(c.kind, c.x, c.y), c.ok) << c.kind << " " << c.x << "," << c.y;
}

TEST(Rules, StandardStartHasFortyFourMovesForEitherSide)
{
    for (int side : {0, 1}) {
        Position p = standardPosition();
        p.sideToMove = side;
        MoveList list;
        EXPECT_FALSE(generateMoves(makeBoard(p), list));
        EXPECT_EQ(list.count, 44);
        const Move first = list.move[0];
        EXPECT_EQ(first.slot, side * 16);
        EXPECT_EQ(first.x, 5);
        EXPECT_EQ(first.y, side == 0 ? 9 : 2);
    }
}

TEST(Rules, CandidateOrderPerPiece)
{
    struct Case { const char *name; int slot, x, y; Targets expected; };
    const Case cases[] = {
        {"horse centre", 5, 5, 5, {{7, 6}, {7, 4}, {3, 6}, {3, 4}, {6, 7}, {4, 7}, {6, 3}, {4, 3}}},
        {"chariot rays", 7, 8, 9, {{9, 9}, {7, 9}, {6, 9}, {5, 9}, {4, 9}, {3, 9}, {2, 9}, {1, 9}, {8, 10}, {8, 8},
                                   {8, 7}, {8, 6}, {8, 5}, {8, 4}, {8, 3}, {8, 2}, {8, 1}}},
        {"advisor centre", 1, 5, 9, {{6, 10}, {6, 8}, {4, 10}, {4, 8}}},
        {"elephant", 3, 5, 8, {{7, 10}, {7, 6}, {3, 10}, {3, 6}}},
        {"red pawn across", 11, 5, 5, {{5, 4}, {6, 5}, {4, 5}}},
        {"red pawn home", 11, 5, 6, {{5, 5}}},
        {"red pawn last rank", 11, 5, 1, {{6, 1}, {4, 1}}},
        {"black pawn home", 27, 5, 5, {{5, 6}}},
        {"black pawn across", 27, 5, 6, {{5, 7}, {6, 6}, {4, 6}}},
        {"elephant stays home", 3, 3, 6, {{5, 8}, {1, 8}}},
    };
    for (const Case &c : cases) {
        Position p = emptyPosition();
        put(p, 0, 5, 10);
        put(p, 16, 4, 2);
        put(p, c.slot, c.x, c.y);
        EXPECT_EQ(targetsOf(p, c.slot), c.expected) << c.name;
    }
}

TEST(Rules, BlockedHorseCannonScreensAndOwnPieces)
{
    Position p = emptyPosition();
    put(p, 0, 4, 10);
    put(p, 16, 6, 1);
    put(p, 5, 5, 5);    // red horse
    put(p, 27, 6, 5);   // black pawn on its right leg
    put(p, 11, 5, 4);   // red pawn on its upper leg
    EXPECT_EQ(targetsOf(p, 5), (Targets{{3, 6}, {3, 4}, {6, 7}, {4, 7}}));

    Position c = emptyPosition();
    put(c, 0, 4, 10);
    put(c, 16, 6, 1);
    put(c, 9, 1, 5);    // red cannon
    put(c, 11, 3, 5);   // own pawn as screen
    put(c, 21, 5, 5);   // black horse behind it: capturable
    put(c, 22, 7, 5);   // beyond a second screen: never
    const Targets t = targetsOf(c, 9);
    EXPECT_NE(std::find(t.begin(), t.end(), std::tuple{5, 5}), t.end());
    EXPECT_EQ(std::find(t.begin(), t.end(), std::tuple{7, 5}), t.end());
    EXPECT_EQ(std::find(t.begin(), t.end(), std::tuple{3, 5}), t.end());
    const BoardGrid g = makeGrid(c);
    EXPECT_TRUE(isLegalMove(g, 9, 1, 5, 5, 5));
    EXPECT_FALSE(isLegalMove(g, 9, 1, 5, 7, 5));
    EXPECT_FALSE(isLegalMove(g, 9, 1, 5, 3, 5));
    EXPECT_FALSE(isLegalMove(g, 9, 1, 5, 4, 5)); // cannot jump to an empty square
}

TEST(Rules, FlyingGeneral)
{
    Position p = emptyPosition(0);
    put(p, 0, 5, 10);
    put(p, 16, 5, 1);
    put(p, 7, 1, 10);
    MoveList list;
    EXPECT_TRUE(generateMoves(makeBoard(p), list));
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.move[0], (Move{0, 5, 1}));
    BoardGrid g = makeGrid(p);
    EXPECT_TRUE(isLegalMove(g, 0, 5, 10, 5, 1));
    EXPECT_TRUE(isLegalMove(g, 16, 5, 1, 5, 10));
    EXPECT_TRUE(kingAttacked(g, p, 0));
    EXPECT_TRUE(kingAttacked(g, p, 1));
    put(p, 11, 5, 5); // own pawn in between
    g = makeGrid(p);
    EXPECT_FALSE(isLegalMove(g, 0, 5, 10, 5, 1));
    EXPECT_FALSE(isLegalMove(g, 16, 5, 1, 5, 10));
    EXPECT_FALSE(kingAttacked(g, p, 1));
    // A king whose target is an own piece is never legal.
    put(p, 11, 0, 0);
    put(p, 1, 5, 9);
    g = makeGrid(p);
    EXPECT_FALSE(isLegalMove(g, 0, 5, 10, 5, 9));
}

TEST(Rules, ValidPositions)
{
    Position p = standardPosition();
    EXPECT_TRUE(isValidPosition(p));
    Position bad = p;
    put(bad, 1, 5, 8); // advisor off its points
    EXPECT_FALSE(isValidPosition(bad));
    bad = p;
    put(bad, 27, 2, 5); // black pawn on an even file before the river
    EXPECT_FALSE(isValidPosition(bad));
    bad = p;
    put(bad, 8, 1, 10); // two pieces on one square
    EXPECT_FALSE(isValidPosition(bad));
    bad = p;
    bad.sideToMove = 2;
    EXPECT_FALSE(isValidPosition(bad));
    bad = p;
    bad.piece[5] = {10, 3};
    EXPECT_FALSE(isValidPosition(bad));
    Position noKing = p;
    noKing.piece[16] = {0, 77}; // y of an absent piece means nothing
    EXPECT_TRUE(isValidPosition(noKing));
}

// The engine's generator and the window's check must agree square for square.
static void expectFormsAgree(const Position &p)
{
    MoveList list;
    const bool kingCapturable = generateMoves(makeBoard(p), list);
    const BoardGrid g = makeGrid(p);
    std::vector<std::tuple<int, int, int>> legal;
    const int enemyKing = p.sideToMove == 0 ? 16 : 0;
    bool kingTaken = false;
    for (int slot = p.sideToMove * 16; slot < p.sideToMove * 16 + 16 && !kingTaken; ++slot) {
        const Square f = p.piece[slot];
        if (f.x == 0)
            continue;
        // Candidates in generation order cannot be known here; compare as sets below.
        for (int x = 1; x <= 9; ++x)
            for (int y = 1; y <= 10; ++y)
                if ((x != f.x || y != f.y) && isLegalMove(g, slot, f.x, f.y, x, y))
                    legal.emplace_back(slot, x, y);
    }
    std::vector<std::tuple<int, int, int>> generated;
    for (int i = 0; i < list.count; ++i)
        generated.emplace_back(list.move[i].slot, list.move[i].x, list.move[i].y);
    const bool canTakeKing = std::any_of(legal.begin(), legal.end(), [&](auto &m) {
        return std::get<1>(m) == p.piece[enemyKing].x && std::get<2>(m) == p.piece[enemyKing].y &&
               p.piece[enemyKing].x != 0;
    });
    EXPECT_EQ(kingCapturable, canTakeKing);
    // Slots in ascending order, each slot's moves a legal set.
    for (size_t i = 1; i < generated.size(); ++i)
        ASSERT_LE(std::get<0>(generated[i - 1]), std::get<0>(generated[i]));
    std::set<std::tuple<int, int, int>> gen(generated.begin(), generated.end());
    ASSERT_EQ(gen.size(), generated.size()) << "duplicate move";
    if (!kingCapturable) {
        std::set<std::tuple<int, int, int>> leg(legal.begin(), legal.end());
        EXPECT_EQ(gen, leg);
    } else {
        const auto last = generated.back();
        EXPECT_EQ(std::get<1>(last), p.piece[enemyKing].x);
        EXPECT_EQ(std::get<2>(last), p.piece[enemyKing].y);
        for (auto &m : generated)
            EXPECT_NE(std::find(legal.begin(), legal.end(), m), legal.end());
        // Every legal move of the slots before the capturing one was listed.
        const int lastSlot = std::get<0>(last);
        for (auto &m : legal)
            if (std::get<0>(m) < lastSlot) {
                EXPECT_TRUE(gen.count(m));
            }
    }
}

TEST(Rules, GeneratorAgreesWithMoveCheckInRandomGames)
{
    int positions = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed)
        for (const Position &p : bwtest::randomGame(seed, 150)) {
            expectFormsAgree(p);
            ++positions;
            if (HasFatalFailure())
                return;
        }
    EXPECT_GT(positions, 3000);
}

TEST(Rules, GeneratorAgreesWithMoveCheckInRandomSetUps)
{
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        const Position p = bwtest::randomSetup(seed, seed % 3 == 0 ? 0.3 : 0.8);
        ASSERT_TRUE(isValidPosition(p));
        expectFormsAgree(p);
        if (HasFatalFailure())
            return;
    }
}

TEST(Rules, KingAttackedMatchesMoveCheck)
{
    for (uint32_t seed = 1; seed <= 500; ++seed) {
        const Position p = bwtest::randomSetup(seed);
        const BoardGrid g = makeGrid(p);
        for (int side : {0, 1}) {
            const Square k = p.piece[side == 0 ? 16 : 0];
            bool any = false;
            for (int s = side * 16; s < side * 16 + 16; ++s)
                if (p.piece[s].x != 0 && isLegalMove(g, s, p.piece[s].x, p.piece[s].y, k.x, k.y))
                    any = true;
            EXPECT_EQ(kingAttacked(g, p, side), any);
        }
    }
    Position noKing = standardPosition();
    noKing.piece[16].x = 0;
    EXPECT_FALSE(kingAttacked(makeGrid(noKing), noKing, 0));
}

TEST(Rules, CrowdedSetUpStaysWithinTheMoveList)
{
    // Pieces spread for maximum freedom: the list never reaches its 125 places.
    Position p = emptyPosition(0);
    put(p, 0, 4, 8); // no black king: nothing can stop the generation early
    put(p, 1, 5, 9);
    put(p, 3, 7, 6);
    put(p, 4, 3, 6);
    put(p, 5, 5, 5);
    put(p, 6, 3, 3);
    put(p, 7, 1, 1);
    put(p, 8, 9, 10);
    put(p, 9, 2, 9);
    put(p, 10, 8, 2);
    const int pawns[5][2] = {{2, 4}, {4, 4}, {6, 5}, {8, 5}, {9, 3}};
    for (int i = 0; i < 5; ++i)
        put(p, 11 + i, pawns[i][0], pawns[i][1]);
    ASSERT_TRUE(isValidPosition(p));
    MoveList list;
    generateMoves(makeBoard(p), list);
    EXPECT_LE(list.count, MaxMovesPossible);
    EXPECT_GT(list.count, 60);
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        generateMoves(makeBoard(bwtest::randomSetup(seed, 1.0)), list);
        EXPECT_LE(list.count, MaxMovesPossible);
    }
}

// Making and taking back every listed move leaves the board exactly as it was, and the grid
// after a move is the one the moved position would be drawn from.
static void expectRoundTrips(const Position &p)
{
    Board b = makeBoard(p);
    const Board before = b;
    MoveList list;
    generateMoves(b, list);
    for (int i = 0; i < list.count; ++i) {
        const Move m = list.move[i];
        const int target = b.grid.at(m.x, m.y);
        const MoveRecord r = applyMove(b, m.slot, m.x, m.y);
        EXPECT_EQ(r.captured, target);
        EXPECT_EQ(r.fromX, p.piece[m.slot].x);
        EXPECT_EQ(r.fromY, p.piece[m.slot].y);
        EXPECT_EQ(b.position.sideToMove, 1 - p.sideToMove);
        if (target != EmptySquare) {
            EXPECT_EQ(b.position.piece[target].x, 0);
        }
        ASSERT_EQ(std::memcmp(b.grid.cell, makeGrid(b.position).cell, sizeof b.grid.cell), 0);
        undoMove(b, r);
        ASSERT_TRUE(b.position == before.position);
        // Taken pieces come back on their square, y included.
        ASSERT_EQ(std::memcmp(b.position.piece, before.position.piece, sizeof b.position.piece), 0);
        ASSERT_EQ(std::memcmp(b.grid.cell, before.grid.cell, sizeof b.grid.cell), 0);
    }
}

TEST(Board, ApplyAndUndoRoundTripEveryMove)
{
    int positions = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed)
        for (const Position &p : bwtest::randomGame(seed, 120)) {
            expectRoundTrips(p);
            ++positions;
        }
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        expectRoundTrips(bwtest::randomSetup(seed, seed % 2 ? 0.4 : 1.0));
        ++positions;
    }
    EXPECT_GT(positions, 500);
}

// A rewrite of the generator or of applyMove/undoMove must keep these counts.
TEST(Board, MoveCountsFromTheStart)
{
    const long long expected[] = {44, 1926, 80210, 3334232};
    Board b = makeBoard(standardPosition());
    for (int depth = 1; depth <= 4; ++depth)
        EXPECT_EQ(countMoves(b, depth), expected[depth - 1]) << "depth " << depth;
    EXPECT_TRUE(b.position == standardPosition());
}
