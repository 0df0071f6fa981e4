// Game records come from outside: any bytes must read, validate and (when valid) play safely.
#include "MoveGen.h"
#include "Position.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const bw::Position p = bw::fromRecordBytes(data, static_cast<int>(size > 68 ? 68 : size), bw::standardPosition());
    if (!bw::isValidPosition(p))
        return 0;
    static bw::SearchState s;
    s.load(p);
    s.moveCount[0] = 0;
    bw::generateMoves(s, 0);
    const bw::BoardGrid g = bw::makeGrid(p);
    bw::kingAttacked(g, p, 0);
    bw::kingAttacked(g, p, 1);
    for (int i = 0; i < s.moveCount[0]; ++i) {
        const bw::Move m = s.moveList[0][i];
        if (!bw::isLegalMove(g, m.slot, p.piece[m.slot].x, p.piece[m.slot].y, m.x, m.y))
            __builtin_trap(); // the two forms of the rules disagree
    }
    return 0;
}
