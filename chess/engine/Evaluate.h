#pragma once
// Leaf evaluation: an attack table of bitmasks, piece worths and the crude exchange estimate.
#include "MoveGen.h"

#include <cstdint>

namespace bw {

// The evaluation's weights, by piece type (PieceType) where they are per piece. The parameter
// file and dialog number them P0..P18: worth P0..P6, reachWorth P7..P13, pawnZoneBonus P14..P18.
struct ThinkerParams {
    int32_t worth[7] = {0, 250, 250, 300, 400, 300, 100};  // base worth of a piece
    int32_t reachWorth[7] = {0, 1, 1, 12, 6, 6, 15};       // worth of each square a piece reaches
    int32_t pawnZoneBonus[5] = {0, 70, 90, 110, 120};      // a pawn's bonus by its zone (pawnZone)

    static constexpr int Count = 19;
    // Weight P<index> (0..18).
    int32_t &at(int index);
    int32_t at(int index) const { return const_cast<ThinkerParams *>(this)->at(index); }
    bool operator==(const ThinkerParams &o) const = default;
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
