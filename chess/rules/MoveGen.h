#pragma once
// The engine's ordered move generator.
#include "Board.h"

namespace bw {

struct Move {
    uint8_t slot = 0;
    uint8_t x = 0;
    uint8_t y = 0;
    bool isNull() const { return slot == 0 && x == 0 && y == 0; }
    bool operator==(const Move &o) const { return slot == o.slot && x == o.x && y == o.y; }
};

// One side can never list more than 120 moves: the slots fix the pieces (2 chariots and 2 cannons
// with at most 17 squares each, 2 horses with 8, 2 advisors and 2 elephants with 4, 5 pawns with
// 3, a king with 4 steps and the flying capture). 125 places therefore never run out.
constexpr int MaxMovesPerPly = 125;
constexpr int MaxMovesPossible = 2 * 17 + 2 * 17 + 2 * 8 + 2 * 4 + 2 * 4 + 5 * 3 + 5;
static_assert(MaxMovesPossible <= MaxMovesPerPly);

struct MoveList {
    Move move[MaxMovesPerPly];
    int32_t count = 0;
};

// Lists the moves of the side to move in the fixed candidate order: pieces by slot, each piece's
// targets in its own fixed order. When a listed move lands on the enemy king the listing ends
// with that move and the answer is true (the side to move can take the king); else false.
bool generateMoves(const Board &b, MoveList &list);

// Moves listed `depth` plies deep from b (perft), a king capture ending its line; b is left as it
// was. The counts pin down the generator and applyMove/undoMove together.
long long countMoves(Board &b, int depth);

} // namespace bw
