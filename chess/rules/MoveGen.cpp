#include "MoveGen.h"

namespace bw {

namespace {

constexpr int KingSteps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
constexpr int Diagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int HorseJumps[8][4] = {
    // dx, dy, leg dx, leg dy
    {2, 1, 1, 0}, {2, -1, 1, 0}, {-2, 1, -1, 0}, {-2, -1, -1, 0},
    {1, 2, 0, 1}, {-1, 2, 0, 1}, {1, -2, 0, -1}, {-1, -2, 0, -1}};
constexpr int Rays[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

constexpr bool onBoard(int x, int y) { return x >= 1 && x <= 9 && y >= 1 && y <= 10; }

// The moves of one side. Each piece function returns true when it listed the capture of the
// enemy king, which ends the listing.
class Generator {
public:
    Generator(const Board &b, MoveList &list)
        : grid_(b.grid), piece_(b.position.piece), side_(b.position.sideToMove), enemyKing_(16 - side_ * 16),
          list_(list)
    {
    }

    bool run()
    {
        const int first = side_ * 16;
        for (int slot = first; slot < first + 16; ++slot) {
            const int x = piece_[slot].x;
            if (x == 0)
                continue;
            if (pieceMoves(slot, x, piece_[slot].y))
                return true;
        }
        return false;
    }

private:
    bool pieceMoves(int slot, int x, int y)
    {
        switch (SlotType[slot]) {
        case King:
            return kingMoves(slot, x, y);
        case Advisor:
            return advisorMoves(slot, x, y);
        case Elephant:
            return elephantMoves(slot, x, y);
        case Horse:
            return horseMoves(slot, x, y);
        case Chariot:
            return chariotMoves(slot, x, y);
        case Cannon:
            return cannonMoves(slot, x, y);
        case Pawn:
            return pawnMoves(slot, x, y);
        }
        return false;
    }

    bool inPalace(int x, int y) const
    {
        const int lo = side_ == 0 ? 8 : 1, hi = side_ == 0 ? 10 : 3;
        return x >= 4 && x <= 6 && y >= lo && y <= hi;
    }
    bool inOwnHalf(int x, int y) const
    {
        const int lo = side_ == 0 ? 6 : 1, hi = side_ == 0 ? 10 : 5;
        return x >= 1 && x <= 9 && y >= lo && y <= hi;
    }

    // Lists a move to an empty square. The list cannot overflow (see MaxMovesPossible); the
    // guard only protects memory.
    void addQuiet(int slot, int x, int y)
    {
        if (list_.count < MaxMovesPerPly)
            list_.move[list_.count++] = Move{static_cast<uint8_t>(slot), static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    }
    // Lists the move unless an own piece stands on the target; true when it takes the enemy king.
    bool add(int slot, int x, int y)
    {
        const int t = grid_.at(x, y);
        if (t != EmptySquare && (t >> 4) == side_)
            return false;
        addQuiet(slot, x, y);
        return t == enemyKing_;
    }

    bool kingMoves(int slot, int x, int y)
    {
        // The flying general: the kings face each other on an open file.
        const Square other = piece_[enemyKing_];
        if (other.x == x && fileOpenBetween(x, y, other.y) && add(slot, other.x, other.y))
            return true;
        for (const auto &d : KingSteps)
            if (inPalace(x + d[0], y + d[1]) && add(slot, x + d[0], y + d[1]))
                return true;
        return false;
    }
    bool fileOpenBetween(int x, int y1, int y2) const
    {
        const int lo = y1 < y2 ? y1 : y2, hi = y1 < y2 ? y2 : y1;
        for (int y = lo + 1; y < hi; ++y)
            if (grid_.at(x, y) != EmptySquare)
                return false;
        return true;
    }

    bool advisorMoves(int slot, int x, int y)
    {
        for (const auto &d : Diagonals)
            if (inPalace(x + d[0], y + d[1]) && add(slot, x + d[0], y + d[1]))
                return true;
        return false;
    }

    bool elephantMoves(int slot, int x, int y)
    {
        for (const auto &d : Diagonals) {
            const int tx = x + 2 * d[0], ty = y + 2 * d[1];
            if (!inOwnHalf(tx, ty) || grid_.at(x + d[0], y + d[1]) != EmptySquare) // the eye is blocked
                continue;
            if (add(slot, tx, ty))
                return true;
        }
        return false;
    }

    bool horseMoves(int slot, int x, int y)
    {
        for (const auto &j : HorseJumps) {
            const int tx = x + j[0], ty = y + j[1];
            if (!onBoard(tx, ty) || grid_.at(x + j[2], y + j[3]) != EmptySquare) // the leg is blocked
                continue;
            if (add(slot, tx, ty))
                return true;
        }
        return false;
    }

    // Along each ray: the empty squares, then the first piece met.
    bool chariotMoves(int slot, int x, int y)
    {
        for (const auto &d : Rays)
            for (int tx = x + d[0], ty = y + d[1]; onBoard(tx, ty); tx += d[0], ty += d[1]) {
                if (grid_.at(tx, ty) == EmptySquare) {
                    addQuiet(slot, tx, ty);
                    continue;
                }
                if (add(slot, tx, ty))
                    return true;
                break;
            }
        return false;
    }

    // Along each ray: the empty squares up to the screen, then the first piece beyond it.
    bool cannonMoves(int slot, int x, int y)
    {
        for (const auto &d : Rays) {
            bool screened = false;
            for (int tx = x + d[0], ty = y + d[1]; onBoard(tx, ty); tx += d[0], ty += d[1]) {
                const bool empty = grid_.at(tx, ty) == EmptySquare;
                if (!screened) {
                    if (empty)
                        addQuiet(slot, tx, ty);
                    else
                        screened = true;
                    continue;
                }
                if (empty)
                    continue;
                if (add(slot, tx, ty))
                    return true;
                break;
            }
        }
        return false;
    }

    // Forward; once across the river also right and left.
    bool pawnMoves(int slot, int x, int y)
    {
        const int forward = side_ == 0 ? -1 : 1;
        const bool crossed = side_ == 0 ? y <= 5 : y >= 6;
        const int targets[3][2] = {{x, y + forward}, {x + 1, y}, {x - 1, y}};
        const int n = crossed ? 3 : 1;
        for (int i = 0; i < n; ++i) {
            const int tx = targets[i][0], ty = targets[i][1];
            if (onBoard(tx, ty) && add(slot, tx, ty))
                return true;
        }
        return false;
    }

    const BoardGrid &grid_;
    const Square *piece_;
    const int side_;
    const int enemyKing_;
    MoveList &list_;
};

} // namespace

bool generateMoves(const Board &b, MoveList &list)
{
    list.count = 0;
    return Generator(b, list).run();
}

long long countMoves(Board &b, int depth)
{
    MoveList list;
    generateMoves(b, list);
    if (depth == 1)
        return list.count;
    long long total = 0;
    for (int i = 0; i < list.count; ++i) {
        const Move m = list.move[i];
        const int target = b.grid.at(m.x, m.y);
        if (target == 0 || target == 16) // a king taken: the line ends there
            continue;
        const MoveRecord r = applyMove(b, m.slot, m.x, m.y);
        total += countMoves(b, depth - 1);
        undoMove(b, r);
    }
    return total;
}

} // namespace bw
