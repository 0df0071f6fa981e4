#pragma once
// The engine's search state and its ordered move generator.
#include "Position.h"

namespace bw {

struct Move {
    uint8_t slot = 0;
    uint8_t x = 0;
    uint8_t y = 0;
    bool isNull() const { return slot == 0 && x == 0 && y == 0; }
    bool operator==(const Move &o) const { return slot == o.slot && x == o.x && y == o.y; }
};

constexpr int MaxPlies = 6;
// One side can never list more than 120 moves: the slots fix the pieces (2 chariots and 2 cannons
// with at most 17 squares each, 2 horses with 8, 2 advisors and 2 elephants with 4, 5 pawns with
// 3, a king with 4 steps and the flying capture). 125 places per ply therefore never run out.
constexpr int MaxMovesPerPly = 125;
constexpr int MaxMovesPossible = 2 * 17 + 2 * 17 + 2 * 8 + 2 * 4 + 2 * 4 + 5 * 3 + 5;
static_assert(MaxMovesPossible <= MaxMovesPerPly);

struct SearchState {
    int8_t pieceX[32] = {};
    int8_t pieceY[32] = {};
    BoardGrid grid{};
    int32_t sideToMove = 0;
    int32_t ply = 0;
    int32_t maxDepth = 1;
    Move moveList[MaxPlies][MaxMovesPerPly];
    int32_t moveCount[MaxPlies] = {};

    void load(const Position &p);
    Position toPosition() const;
};

// Appends every move of the side to move to moveList[ply], in the fixed candidate order; returns 0
// as soon as a listed move lands on the enemy king (that move included), else 1.
int generateMoves(SearchState &s, int ply);

} // namespace bw
