#include "Position.h"

#include <cstdlib>
#include <cstring>

namespace bw {

bool Position::operator==(const Position &o) const
{
    for (int s = 0; s < 32; ++s)
        if (piece[s].x != o.piece[s].x || piece[s].y != o.piece[s].y)
            return false;
    return sideToMove == o.sideToMove;
}

std::array<uint8_t, RecordSize> toRecordBytes(const Position &p)
{
    std::array<uint8_t, RecordSize> b{};
    for (int s = 0; s < 32; ++s) {
        b[2 * s] = static_cast<uint8_t>(p.piece[s].x);
        b[2 * s + 1] = static_cast<uint8_t>(p.piece[s].y);
    }
    const uint32_t side = static_cast<uint32_t>(p.sideToMove);
    for (int i = 0; i < 4; ++i)
        b[64 + i] = static_cast<uint8_t>(side >> (8 * i));
    return b;
}

Position fromRecordBytes(const uint8_t *data, int size, const Position &base)
{
    std::array<uint8_t, RecordSize> b = toRecordBytes(base);
    if (size > RecordSize)
        size = RecordSize;
    if (size > 0)
        std::memcpy(b.data(), data, static_cast<size_t>(size));
    Position p;
    for (int s = 0; s < 32; ++s) {
        p.piece[s].x = static_cast<int8_t>(b[2 * s]);
        p.piece[s].y = static_cast<int8_t>(b[2 * s + 1]);
    }
    uint32_t side = 0;
    for (int i = 0; i < 4; ++i)
        side |= static_cast<uint32_t>(b[64 + i]) << (8 * i);
    p.sideToMove = static_cast<int32_t>(side);
    return p;
}

void rebuildGrid(BoardGrid &grid, const Position &p)
{
    for (int &c : grid.cell)
        c = EmptySquare;
    for (int s = 0; s < 32; ++s)
        if (p.piece[s].x != 0)
            grid.at(p.piece[s].x, p.piece[s].y) = s;
}

BoardGrid makeGrid(const Position &p)
{
    BoardGrid g;
    rebuildGrid(g, p);
    return g;
}

Position standardPosition()
{
    static const int8_t red[16][2] = {{5, 10}, {4, 10}, {6, 10}, {3, 10}, {7, 10}, {2, 10}, {8, 10}, {1, 10},
                                      {9, 10}, {2, 8},  {8, 8},  {1, 7},  {3, 7},  {5, 7},  {7, 7},  {9, 7}};
    Position p;
    for (int s = 0; s < 16; ++s) {
        p.piece[s] = {red[s][0], red[s][1]};
        // Black mirrors red across the river.
        p.piece[16 + s] = {red[s][0], static_cast<int8_t>(11 - red[s][1])};
    }
    p.sideToMove = 0;
    return p;
}

bool isLegalSquare(int kind, int x, int y)
{
    if (x < 1 || x > 9 || y < 1 || y > 10)
        return false;
    switch (kind) {
    case 0:
        return x >= 4 && x <= 6 && y >= 8 && y <= 10;
    case 1:
        return (x == 4 && y == 10) || (x == 4 && y == 8) || (x == 5 && y == 9) || (x == 6 && y == 10) ||
               (x == 6 && y == 8);
    case 2:
        return (x == 1 && y == 8) || (x == 3 && y == 10) || (x == 3 && y == 6) || (x == 5 && y == 8) ||
               (x == 7 && y == 10) || (x == 7 && y == 6) || (x == 9 && y == 8);
    case 6:
        if (y >= 8)
            return false;
        if (y >= 6)
            return x % 2 == 1;
        return true;
    case 7:
        return x >= 4 && x <= 6 && y >= 1 && y <= 3;
    case 8:
        return (x == 4 && y == 1) || (x == 4 && y == 3) || (x == 5 && y == 2) || (x == 6 && y == 1) ||
               (x == 6 && y == 3);
    case 9:
        return (x == 1 && y == 3) || (x == 3 && y == 1) || (x == 3 && y == 5) || (x == 5 && y == 3) ||
               (x == 7 && y == 1) || (x == 7 && y == 5) || (x == 9 && y == 3);
    case 13:
        if (y <= 3)
            return false;
        if (y <= 5)
            return x % 2 == 1;
        return true;
    case 3: case 4: case 5: case 10: case 11: case 12:
        return true;
    default:
        return false;
    }
}

namespace {

// Pieces strictly between two squares on one file or rank.
int piecesBetween(const BoardGrid &g, int fx, int fy, int tx, int ty)
{
    int n = 0;
    if (fx == tx) {
        const int lo = fy < ty ? fy : ty, hi = fy < ty ? ty : fy;
        for (int y = lo + 1; y < hi; ++y)
            n += g.at(fx, y) != EmptySquare;
    } else {
        const int lo = fx < tx ? fx : tx, hi = fx < tx ? tx : fx;
        for (int x = lo + 1; x < hi; ++x)
            n += g.at(x, fy) != EmptySquare;
    }
    return n;
}

} // namespace

bool isLegalMove(const BoardGrid &grid, int slot, int fromX, int fromY, int toX, int toY)
{
    const int k = pieceKind(slot);
    const int t = grid.at(toX, toY);
    if (!isLegalSquare(k, toX, toY)) {
        // Only the flying general may leave its palace, and only to take the other king.
        if (k != 0 && k != 7)
            return false;
        if (k == 0 && pieceKind(t) == 7) {
            for (int y = fromY - 1; y >= 1; --y)
                if (grid.at(fromX, y) != EmptySquare)
                    return pieceKind(grid.at(fromX, y)) == 7;
            return false;
        }
        if (pieceKind(t) != 0)
            return false;
        for (int y = fromY + 1; y <= 10; ++y)
            if (grid.at(fromX, y) != EmptySquare)
                return pieceKind(grid.at(fromX, y)) == 0;
        return false;
    }
    if (t != EmptySquare && pieceColour(t) == pieceColour(slot))
        return false;
    const int dx = toX - fromX, dy = toY - fromY;
    const int adx = std::abs(dx), ady = std::abs(dy);
    switch (pieceType(slot)) {
    case King:
        return adx + ady == 1;
    case Advisor:
        return adx <= 1 && ady <= 1;
    case Elephant:
        return adx == 2 && ady == 2 && grid.at((fromX + toX) / 2, (fromY + toY) / 2) == EmptySquare;
    case Horse: {
        if (!((adx == 1 && ady == 2) || (adx == 2 && ady == 1)))
            return false;
        int lx = fromX, ly = fromY;
        if (dx == 2)
            lx = fromX + 1;
        else if (dx == -2)
            lx = fromX - 1;
        else if (dy == 2)
            ly = fromY + 1;
        else
            ly = fromY - 1;
        return grid.at(lx, ly) == EmptySquare;
    }
    case Chariot:
        if (dx != 0 && dy != 0)
            return false;
        return piecesBetween(grid, fromX, fromY, toX, toY) == 0;
    case Cannon:
        if (dx != 0 && dy != 0)
            return false;
        return piecesBetween(grid, fromX, fromY, toX, toY) == (t == EmptySquare ? 0 : 1);
    case Pawn:
        if (pieceColour(slot) == 0)
            return toY <= fromY && (fromY - toY) + adx <= 1;
        return toY >= fromY && (toY - fromY) + adx <= 1;
    default:
        return false;
    }
}

bool isValidPosition(const Position &p)
{
    if (p.sideToMove != 0 && p.sideToMove != 1)
        return false;
    for (int s = 0; s < 32; ++s) {
        const int x = p.piece[s].x, y = p.piece[s].y;
        if (x == 0)
            continue;
        if (x < 1 || x > 9 || y < 1 || y > 10)
            return false;
        for (int e = 0; e < s; ++e)
            if (p.piece[e].x == x && p.piece[e].y == y)
                return false;
        if (!isLegalSquare(pieceKind(s), x, y))
            return false;
    }
    return true;
}

bool kingAttacked(const BoardGrid &grid, const Position &p, int side)
{
    const int enemyKing = side == 0 ? 16 : 0;
    const Square k = p.piece[enemyKing];
    if (k.x == 0)
        return false;
    for (int s = side * 16; s < side * 16 + 16; ++s) {
        const Square f = p.piece[s];
        if (f.x == 0)
            continue;
        if (isLegalMove(grid, s, f.x, f.y, k.x, k.y))
            return true;
    }
    return false;
}

} // namespace bw
