#pragma once
// Board geometry shared by the game window and the set-up dialog (pixels of the 306 x 340 board).
#include <QPoint>
#include <optional>

namespace bw {

constexpr int BoardWidth = 306;
constexpr int BoardHeight = 340;
constexpr int Cell = 34;
constexpr int BoardLeft = 15; // the board's place in the window's client area
constexpr int BoardTop = 10;

struct BoardSquare {
    int x, y;
    bool operator==(const BoardSquare &o) const { return x == o.x && y == o.y; }
};

// Square under a point given relative to the board's own origin. The first pixel column and
// row of every cell, and anything left of or above the board, is no square.
inline std::optional<BoardSquare> squareAtBoardPoint(int a, int b)
{
    if (a < 0 || b < 0 || a % Cell <= 0 || b % Cell <= 0 || a / Cell > 8 || b / Cell > 9)
        return std::nullopt;
    return BoardSquare{a / Cell + 1, b / Cell + 1};
}

// Square under a point of the window's client area.
inline std::optional<BoardSquare> squareAt(int px, int py) { return squareAtBoardPoint(px - BoardLeft, py - BoardTop); }

// Top-left of a piece icon standing on (x, y).
inline QPoint iconPosition(int x, int y) { return QPoint(x * Cell - 33, y * Cell - 33); }

// The icon follows the pointer (window point) and stays inside the board.
inline QPoint clampedIconPosition(int px, int py)
{
    int left = px - 31, top = py - 26;
    left = left < 1 ? 1 : left > 273 ? 273 : left;
    top = top < 1 ? 1 : top > 307 ? 307 : top;
    return QPoint(left, top);
}

} // namespace bw
