#pragma once
// Artwork drawn by the program itself: piece discs, button icons, the window icon and the empty
// board with its engraved lines.
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace bw {

// A 32 x 32 disc (red or black) with the piece's character in white, for kinds 0..13.
const QPixmap &piecePixmap(int kind);

enum class ButtonIcon { LeftArrow, RightArrow, Computer, Cross };
QPixmap buttonIconPixmap(ButtonIcon which);

QIcon gameIcon();

// The empty board, 306 x 340, drawn once.
const QImage &emptyBoardImage();

} // namespace bw
