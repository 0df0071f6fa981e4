#pragma once
// Traditional Chinese move notation (炮二平五, 马８进７, 前车进二) and move-list lines.
#include "Position.h"

#include <QString>

namespace bw {

// The moving piece must not be counted on `grid` at its from square (a dragged piece is already
// off the grid; otherwise the scans start beside the from square).
QString moveText(int slot, int fromX, int fromY, int toX, int toY, const BoardGrid &grid);

// "%2d " with the move number, then the text.
QString moveListLine(int moveNumber, const QString &text);

} // namespace bw
