#pragma once
// Leaf evaluation: an attack table of bitmasks, piece worths and the crude exchange estimate.
#include "MoveGen.h"

#include <cstdint>

namespace bw {

// P0..P6 base worth, P7..P13 worth per reachable square, P14..P18 pawn-zone bonus.
struct ThinkerParams {
    int32_t p[19] = {0, 250, 250, 300, 400, 300, 100, 0, 1, 1, 12, 6, 6, 15, 0, 70, 90, 110, 120};
    bool operator==(const ThinkerParams &o) const
    {
        for (int i = 0; i < 19; ++i)
            if (p[i] != o.p[i])
                return false;
        return true;
    }
};

// reach[i] has bit j set when piece i reaches the square of piece j.
struct AttackTable {
    uint32_t reach[32];
    int32_t mobility[32];
    bool reaches(int i, int j) const { return (reach[i] >> j) & 1u; }
};

// Zone 0..4 of a pawn of `colour` on (x, y).
int pawnZone(int colour, int y, int x);

void buildAttackTable(const Board &b, AttackTable &table);

// Score of the position for the side to move.
int evaluate(const Board &b, const ThinkerParams &params, AttackTable &scratch);

} // namespace bw
