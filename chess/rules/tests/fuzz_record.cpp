// Game records come from outside: any bytes must read, validate and (when valid) play safely.
#include "MoveGen.h"
#include "Position.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const bw::Position p = bw::fromRecordBytes(data, static_cast<int>(size > 68 ? 68 : size), bw::standardPosition());
    if (!bw::isValidPosition(p))
        return 0;
    bw::MoveList list;
    bw::generateMoves(bw::makeBoard(p), list);
    const bw::BoardGrid g = bw::makeGrid(p);
    bw::kingAttacked(g, p, 0);
    bw::kingAttacked(g, p, 1);
    for (int i = 0; i < list.count; ++i) {
        const bw::Move m = list.move[i];
        if (!bw::isLegalMove(g, m.slot, p.piece[m.slot].x, p.piece[m.slot].y, m.x, m.y))
            __builtin_trap(); // the two forms of the rules disagree
        bw::Board b = bw::makeBoard(p);
        bw::undoMove(b, bw::applyMove(b, m.slot, m.x, m.y));
        if (!(b.position == p) || std::memcmp(b.grid.cell, g.cell, sizeof g.cell) != 0)
            __builtin_trap(); // taking the move back did not restore the board
    }
    return 0;
}
