#include "MoveGen.h"

namespace bw {

void SearchState::load(const Position &p)
{
    for (int s = 0; s < 32; ++s) {
        pieceX[s] = p.piece[s].x;
        pieceY[s] = p.piece[s].y;
    }
    sideToMove = p.sideToMove;
    rebuildGrid(grid, p);
}

Position SearchState::toPosition() const
{
    Position p;
    for (int s = 0; s < 32; ++s)
        p.piece[s] = {pieceX[s], pieceY[s]};
    p.sideToMove = sideToMove;
    return p;
}

namespace {

constexpr int HorseDelta[8][4] = {
    // dx, dy, leg dx, leg dy
    {2, 1, 1, 0}, {2, -1, 1, 0}, {-2, 1, -1, 0}, {-2, -1, -1, 0},
    {1, 2, 0, 1}, {-1, 2, 0, 1}, {1, -2, 0, -1}, {-1, -2, 0, -1}};
constexpr int Diag[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int Rays[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

} // namespace

int generateMoves(SearchState &s, int ply)
{
    const int side = s.sideToMove;
    const int first = side * 16;
    const int enemyKing = 16 - first;
    const BoardGrid &g = s.grid;
    Move *list = s.moveList[ply];
    int count = s.moveCount[ply];
    int result = 1;

    // Adds (slot, x, y) when the target is not an own piece; stops generation on the enemy king.
    // The list cannot overflow (see MaxMovesPossible); the guard only protects memory.
    auto tryAdd = [&](int slot, int x, int y) -> bool {
        const int t = g.at(x, y);
        if (t != EmptySquare && (t >> 4) == side)
            return false;
        if (count < MaxMovesPerPly)
            list[count++] = Move{static_cast<uint8_t>(slot), static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
        return t == enemyKing;
    };

    const int palaceLo = side == 0 ? 8 : 1, palaceHi = side == 0 ? 10 : 3;
    const int halfLo = side == 0 ? 6 : 1, halfHi = side == 0 ? 10 : 5;

    for (int slot = first; slot < first + 16; ++slot) {
        const int x = s.pieceX[slot];
        if (x == 0)
            continue;
        const int y = s.pieceY[slot];
        switch (SlotType[slot]) {
        case King: {
            const int kx = s.pieceX[enemyKing], ky = s.pieceY[enemyKing];
            if (kx == x) {
                bool open = true;
                const int lo = ky < y ? ky : y, hi = ky < y ? y : ky;
                for (int yy = lo + 1; yy < hi; ++yy)
                    if (g.at(x, yy) != EmptySquare) {
                        open = false;
                        break;
                    }
                if (open && tryAdd(slot, kx, ky)) {
                    result = 0;
                    goto done;
                }
            }
            static constexpr int Steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
            for (const auto &d : Steps) {
                const int tx = x + d[0], ty = y + d[1];
                if (tx < 4 || tx > 6 || ty < palaceLo || ty > palaceHi)
                    continue;
                if (tryAdd(slot, tx, ty)) {
                    result = 0;
                    goto done;
                }
            }
            break;
        }
        case Advisor:
            for (const auto &d : Diag) {
                const int tx = x + d[0], ty = y + d[1];
                if (tx < 4 || tx > 6 || ty < palaceLo || ty > palaceHi)
                    continue;
                if (tryAdd(slot, tx, ty)) {
                    result = 0;
                    goto done;
                }
            }
            break;
        case Elephant:
            for (const auto &d : Diag) {
                const int tx = x + 2 * d[0], ty = y + 2 * d[1];
                if (tx < 1 || tx > 9 || ty < halfLo || ty > halfHi)
                    continue;
                if (g.at(x + d[0], y + d[1]) != EmptySquare)
                    continue;
                if (tryAdd(slot, tx, ty)) {
                    result = 0;
                    goto done;
                }
            }
            break;
        case Horse:
            for (const auto &d : HorseDelta) {
                const int tx = x + d[0], ty = y + d[1];
                if (tx < 1 || tx > 9 || ty < 1 || ty > 10)
                    continue;
                if (g.at(x + d[2], y + d[3]) != EmptySquare)
                    continue;
                if (tryAdd(slot, tx, ty)) {
                    result = 0;
                    goto done;
                }
            }
            break;
        case Chariot:
            for (const auto &d : Rays) {
                int tx = x + d[0], ty = y + d[1];
                while (tx >= 1 && tx <= 9 && ty >= 1 && ty <= 10) {
                    const int t = g.at(tx, ty);
                    if (t == EmptySquare) {
                        if (count < MaxMovesPerPly)
                            list[count++] = Move{static_cast<uint8_t>(slot), static_cast<uint8_t>(tx),
                                                 static_cast<uint8_t>(ty)};
                    } else {
                        if (tryAdd(slot, tx, ty)) {
                            result = 0;
                            goto done;
                        }
                        break;
                    }
                    tx += d[0];
                    ty += d[1];
                }
            }
            break;
        case Cannon:
            for (const auto &d : Rays) {
                int tx = x + d[0], ty = y + d[1];
                bool screened = false;
                while (tx >= 1 && tx <= 9 && ty >= 1 && ty <= 10) {
                    const int t = g.at(tx, ty);
                    if (!screened) {
                        if (t == EmptySquare) {
                            if (count < MaxMovesPerPly)
                                list[count++] = Move{static_cast<uint8_t>(slot), static_cast<uint8_t>(tx),
                                                     static_cast<uint8_t>(ty)};
                        } else {
                            screened = true;
                        }
                    } else if (t != EmptySquare) {
                        if (tryAdd(slot, tx, ty)) {
                            result = 0;
                            goto done;
                        }
                        break;
                    }
                    tx += d[0];
                    ty += d[1];
                }
            }
            break;
        case Pawn: {
            const int fwd = side == 0 ? -1 : 1;
            const bool crossed = side == 0 ? y <= 5 : y >= 6;
            const int cand[3][2] = {{x, y + fwd}, {x + 1, y}, {x - 1, y}};
            const int n = crossed ? 3 : 1;
            for (int i = 0; i < n; ++i) {
                const int tx = cand[i][0], ty = cand[i][1];
                if (tx < 1 || tx > 9 || ty < 1 || ty > 10)
                    continue;
                if (tryAdd(slot, tx, ty)) {
                    result = 0;
                    goto done;
                }
            }
            break;
        }
        }
    }
done:
    s.moveCount[ply] = count;
    return result;
}

} // namespace bw
