#include "Evaluate.h"

#include <array>

namespace bw {

namespace {

constexpr int8_t RedZone[11][10] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // rank 1
    {0, 2, 2, 3, 4, 4, 4, 3, 2, 2}, // rank 2
    {0, 2, 2, 3, 4, 4, 4, 3, 2, 2}, // rank 3
    {0, 1, 2, 3, 3, 3, 3, 3, 2, 1}, // rank 4
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, // rank 5
    {0}, {0}, {0}, {0}, {0}};

// What a chariot and a cannon reach along one line (rank or file), by position and occupancy.
struct LineReach {
    uint8_t chariotCount = 0;
    int8_t chariotHit[2] = {-1, -1}; // occupied squares a chariot stops on, each direction
    uint8_t cannonCount = 0;
    int8_t cannonHit[2] = {-1, -1}; // first occupied square beyond the screen, each direction
};

template <int N>
struct LineTable {
    LineReach at[N][1 << N];
    LineTable()
    {
        for (int pos = 0; pos < N; ++pos)
            for (int mask = 0; mask < (1 << N); ++mask) {
                LineReach r;
                for (int dir = 0; dir < 2; ++dir) {
                    const int step = dir == 0 ? 1 : -1;
                    bool chariotDone = false, screened = false;
                    for (int q = pos + step; q >= 0 && q < N; q += step) {
                        const bool occ = (mask >> q) & 1;
                        if (!chariotDone) {
                            ++r.chariotCount;
                            if (occ) {
                                r.chariotHit[dir] = static_cast<int8_t>(q);
                                chariotDone = true;
                            }
                        }
                        if (!screened) {
                            if (occ)
                                screened = true;
                            else
                                ++r.cannonCount;
                        } else if (occ) {
                            ++r.cannonCount;
                            r.cannonHit[dir] = static_cast<int8_t>(q);
                            break;
                        }
                    }
                }
                at[pos][mask] = r;
            }
    }
};

const LineTable<9> &rankTable()
{
    static const LineTable<9> t;
    return t;
}
const LineTable<10> &fileTable()
{
    static const LineTable<10> t;
    return t;
}

// Bit of a slot in a reach mask; the empty square adds nothing.
constexpr auto SlotBit = [] {
    std::array<uint32_t, 33> b{};
    for (int i = 0; i < 32; ++i)
        b[i] = 1u << i;
    return b;
}();

// Fixed-step pieces: for each colour and square (index x*12+y), the target squares and the square
// that must be empty on the way (cell 0, a margin cell, when nothing can block).
struct StepTable {
    uint8_t count[2][132] = {};
    uint8_t target[2][132][8] = {};
    uint8_t block[2][132][8] = {};
    void add(int side, int x, int y, int tx, int ty, int bx = 0, int by = 0)
    {
        const int sq = x * 12 + y;
        const int k = count[side][sq]++;
        target[side][sq][k] = static_cast<uint8_t>(tx * 12 + ty);
        block[side][sq][k] = static_cast<uint8_t>(bx * 12 + by);
    }
};

struct StepTables {
    StepTable king, advisor, elephant, horse, pawn;
    StepTables()
    {
        for (int side = 0; side < 2; ++side) {
            const int palaceLo = side == 0 ? 8 : 1, palaceHi = side == 0 ? 10 : 3;
            const int halfLo = side == 0 ? 6 : 1, halfHi = side == 0 ? 10 : 5;
            for (int x = 1; x <= 9; ++x)
                for (int y = 1; y <= 10; ++y) {
                    auto inPalace = [&](int tx, int ty) { return tx >= 4 && tx <= 6 && ty >= palaceLo && ty <= palaceHi; };
                    const int steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
                    for (auto &d : steps)
                        if (inPalace(x + d[0], y + d[1]))
                            king.add(side, x, y, x + d[0], y + d[1]);
                    const int diag[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
                    for (auto &d : diag) {
                        if (inPalace(x + d[0], y + d[1]))
                            advisor.add(side, x, y, x + d[0], y + d[1]);
                        const int tx = x + 2 * d[0], ty = y + 2 * d[1];
                        if (tx >= 1 && tx <= 9 && ty >= halfLo && ty <= halfHi)
                            elephant.add(side, x, y, tx, ty, x + d[0], y + d[1]);
                    }
                    const int jumps[8][4] = {{2, 1, 1, 0},  {2, -1, 1, 0},  {-2, 1, -1, 0}, {-2, -1, -1, 0},
                                             {1, 2, 0, 1},  {-1, 2, 0, 1},  {1, -2, 0, -1}, {-1, -2, 0, -1}};
                    for (auto &j : jumps) {
                        const int tx = x + j[0], ty = y + j[1];
                        if (tx >= 1 && tx <= 9 && ty >= 1 && ty <= 10)
                            horse.add(side, x, y, tx, ty, x + j[2], y + j[3]);
                    }
                    const int fy = side == 0 ? y - 1 : y + 1;
                    if (fy >= 1 && fy <= 10)
                        pawn.add(side, x, y, x, fy);
                    if (side == 0 ? y <= 5 : y >= 6) {
                        if (x + 1 <= 9)
                            pawn.add(side, x, y, x + 1, y);
                        if (x - 1 >= 1)
                            pawn.add(side, x, y, x - 1, y);
                    }
                }
        }
    }
};

const StepTables &stepTables()
{
    static const StepTables t;
    return t;
}

} // namespace

int32_t &ThinkerParams::at(int index)
{
    if (index < 7)
        return worth[index];
    if (index < 14)
        return reachWorth[index - 7];
    return pawnZoneBonus[index - 14];
}

int pawnZone(int colour, int y, int x)
{
    return colour == 0 ? RedZone[y][x] : RedZone[11 - y][x];
}

namespace {

// What one piece reaches: the pieces it attacks or protects (bits by slot) and its mobility.
struct Reach {
    uint32_t pieces = 0;
    int squares = 0;
};

// A fixed-step piece of `side` on (x, y): the table's targets whose blocking square is empty.
inline Reach stepReach(const StepTable &t, const BoardGrid &g, int side, int x, int y)
{
    Reach r;
    const int sq = x * 12 + y;
    const int n = t.count[side][sq];
    const uint8_t *target = t.target[side][sq], *block = t.block[side][sq];
    for (int k = 0; k < n; ++k)
        if (g.cell[block[k]] == EmptySquare) {
            ++r.squares;
            r.pieces |= SlotBit[g.cell[target[k]]];
        }
    return r;
}

// The flying general: the king of `side` on (x, y) reaches the other king when they face each
// other on an open file.
inline Reach facingKingReach(const Board &b, int side, int x, int y)
{
    const int other = 16 - side * 16;
    const Square k = b.position.piece[other];
    if (k.x != x)
        return {};
    const int lo = k.y < y ? k.y : y, hi = k.y < y ? y : k.y;
    for (int yy = lo + 1; yy < hi; ++yy)
        if (b.grid.at(x, yy) != EmptySquare)
            return {};
    return {SlotBit[other], 1};
}

// Occupancy of every rank (bit x-1) and file (bit y-1), for the sliding pieces.
struct Occupancy {
    uint16_t rank[11] = {};
    uint16_t file[10] = {};
};

// A chariot or cannon on (x, y): its rank and file looked up by their occupancy.
inline Reach lineReach(const Occupancy &occ, const BoardGrid &g, bool chariot, int x, int y)
{
    const LineReach &r = rankTable().at[x - 1][occ.rank[y]];
    const LineReach &f = fileTable().at[y - 1][occ.file[x]];
    const int8_t *rankHit = chariot ? r.chariotHit : r.cannonHit;
    const int8_t *fileHit = chariot ? f.chariotHit : f.cannonHit;
    Reach out;
    out.squares = chariot ? r.chariotCount + f.chariotCount : r.cannonCount + f.cannonCount;
    for (int d = 0; d < 2; ++d) {
        if (rankHit[d] >= 0)
            out.pieces |= 1u << g.at(rankHit[d] + 1, y);
        if (fileHit[d] >= 0)
            out.pieces |= 1u << g.at(x, fileHit[d] + 1);
    }
    return out;
}

} // namespace

void buildAttackTable(const Board &board, AttackTable &table)
{
    const BoardGrid &g = board.grid;
    const Square *piece = board.position.piece;
    Occupancy occ;
    for (int i = 0; i < 32; ++i)
        if (const int x = piece[i].x) {
            occ.rank[piece[i].y] |= static_cast<uint16_t>(1u << (x - 1));
            occ.file[x] |= static_cast<uint16_t>(1u << (piece[i].y - 1));
        }
    const StepTables &steps = stepTables();
    for (int i = 0; i < 32; ++i) {
        const int x = piece[i].x, y = piece[i].y;
        const int side = i >> 4;
        Reach r;
        if (x != 0) {
            switch (SlotType[i]) {
            case King: {
                const Reach facing = facingKingReach(board, side, x, y);
                r = stepReach(steps.king, g, side, x, y);
                r.pieces |= facing.pieces;
                r.squares += facing.squares;
                break;
            }
            case Advisor:
                r = stepReach(steps.advisor, g, side, x, y);
                break;
            case Elephant:
                r = stepReach(steps.elephant, g, side, x, y);
                break;
            case Horse:
                r = stepReach(steps.horse, g, side, x, y);
                break;
            case Pawn:
                r = stepReach(steps.pawn, g, side, x, y);
                break;
            case Chariot:
            case Cannon:
                r = lineReach(occ, g, SlotType[i] == Chariot, x, y);
                break;
            }
        }
        table.reach[i] = r.pieces;
        table.mobility[i] = r.squares;
    }
}

int evaluate(const Board &board, const ThinkerParams &params, AttackTable &a)
{
    buildAttackTable(board, a);
    const Square *piece = board.position.piece;
    const int side = board.position.sideToMove;
    const uint32_t sideMask = side == 0 ? 0x0000FFFFu : 0xFFFF0000u;
    const uint32_t otherMask = ~sideMask;
    const int ownKing = 16 * side, otherKing = 16 - ownKing;

    for (int i = side * 16; i < side * 16 + 16; ++i)
        if (a.reach[i] & (1u << otherKing))
            return 9700;

    int worth[32], bonus[32] = {}, balance[32] = {};
    uint32_t onBoard = 0;
    for (int i = 0; i < 32; ++i) {
        if (piece[i].x == 0) {
            worth[i] = 0;
            continue;
        }
        onBoard |= 1u << i;
        const int t = SlotType[i];
        int w = params.worth[t] + params.reachWorth[t] * a.mobility[i];
        if (t == Pawn)
            w += params.pawnZoneBonus[pawnZone(i >> 4, piece[i].y, piece[i].x)];
        worth[i] = w;
    }
    int w32[32], w8[32];
    for (int i = 0; i < 32; ++i) {
        w32[i] = worth[i] / 32;
        w8[i] = worth[i] / 8;
    }
    for (uint32_t m = onBoard; m; m &= m - 1) {
        const int i = __builtin_ctz(m);
        const uint32_t r = a.reach[i];
        const uint32_t same = i < 16 ? 0x0000FFFFu : 0xFFFF0000u;
        int b = 0;
        for (uint32_t q = r & same; q; q &= q - 1) {
            const int j = __builtin_ctz(q);
            b += w32[j];
            ++balance[j];
        }
        for (uint32_t q = r & ~same; q; q &= q - 1) {
            const int j = __builtin_ctz(q);
            b += w8[j];
            --balance[j];
        }
        bonus[i] = b;
    }
    int score = 0;
    for (uint32_t m = onBoard & sideMask; m; m &= m - 1) {
        const int i = __builtin_ctz(m);
        score += worth[i] + bonus[i];
    }
    auto largestLoose = [&](uint32_t mask) {
        bool found = false;
        int best = 0;
        for (uint32_t m = onBoard & mask; m; m &= m - 1) {
            const int k = __builtin_ctz(m);
            if (balance[k] < 0 && (!found || worth[k] > best)) {
                best = worth[k];
                found = true;
            }
        }
        return best;
    };
    for (uint32_t m = onBoard & otherMask; m; m &= m - 1) {
        const int i = __builtin_ctz(m);
        score -= worth[i] + bonus[i];
        if (a.reach[i] & (1u << ownKing)) {
            if (balance[i] < 0)
                return score;
            return score - largestLoose(sideMask);
        }
    }
    return score + largestLoose(otherMask);
}

} // namespace bw
