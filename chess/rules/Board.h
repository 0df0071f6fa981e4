#pragma once
// A position with its grid, and the one way a piece moves on it: applyMove and undoMove keep the
// two in step. The game, the loading of saved games and the engine's search all move pieces
// through these two functions.
#include "Position.h"

namespace bw {

// What a move did on a board: enough to take it back (and to replay it).
struct MoveRecord {
    int8_t slot = 0;
    int8_t captured = EmptySquare;
    int8_t fromX = 0, fromY = 0, toX = 0, toY = 0;
};

struct Board {
    Position position;
    BoardGrid grid{};
};

inline Board makeBoard(const Position &p)
{
    Board b;
    b.position = p;
    rebuildGrid(b.grid, p);
    return b;
}

// Moves the piece of `slot` to (toX, toY), taking what stands there, and passes the turn. The
// move is not checked. A taken piece keeps its y (only x becomes 0), so undoMove puts it back
// by x alone. Inline: the search makes millions of moves.
inline MoveRecord applyMove(Board &b, int slot, int toX, int toY)
{
    Square &piece = b.position.piece[slot];
    MoveRecord r;
    r.slot = static_cast<int8_t>(slot);
    r.captured = static_cast<int8_t>(b.grid.at(toX, toY));
    r.fromX = piece.x;
    r.fromY = piece.y;
    r.toX = static_cast<int8_t>(toX);
    r.toY = static_cast<int8_t>(toY);
    if (r.captured != EmptySquare)
        b.position.piece[r.captured].x = 0;
    b.grid.at(piece.x, piece.y) = EmptySquare;
    b.grid.at(toX, toY) = slot;
    piece = {r.toX, r.toY};
    b.position.sideToMove ^= 1;
    return r;
}

// Takes back the move that applyMove recorded (the last one made on b).
inline void undoMove(Board &b, const MoveRecord &r)
{
    b.position.sideToMove ^= 1;
    b.position.piece[r.slot] = {r.fromX, r.fromY};
    b.grid.at(r.fromX, r.fromY) = r.slot;
    b.grid.at(r.toX, r.toY) = r.captured;
    if (r.captured != EmptySquare)
        b.position.piece[r.captured].x = r.toX;
}

} // namespace bw
