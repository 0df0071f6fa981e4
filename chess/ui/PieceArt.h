#pragma once
// Artwork drawn by the program itself, as vectors at whatever size is needed: piece discs,
// button icons, the window icon and the board with its engraved lines, river and file numbers.
#include <QIcon>
#include <QImage>
#include <QPixmap>

class QPainter;

namespace bw {

// A disc (red or black) with the piece's character in white, for kinds 0..13, drawn into
// `devicePixels` square pixels (the pixmap carries `dpr`).
QPixmap drawPiece(int kind, int devicePixels, qreal dpr);

enum class ButtonIcon { LeftArrow, RightArrow, Computer, Cross };
// Paints an icon into a square of `side` pixels with its top-left at the painter's origin.
void paintButtonIcon(QPainter &p, ButtonIcon which, qreal side);

QIcon gameIcon();

// Paints the empty board (306 x 340 logical pixels, the lines as the game always drew them)
// with the painter's current transform. The river text is drawn upright whatever the view.
void paintEmptyBoard(QPainter &p);

} // namespace bw
