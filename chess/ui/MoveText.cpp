#include "MoveText.h"

namespace bw {

namespace {

const char16_t PieceNames[] = u"帅仕相马车炮兵将士象马车炮卒";
const char16_t Numerals[] = u"零一二三四五六七八九";
const char16_t FullDigits[] = u"０１２３４５６７８９";
const char16_t Directions[] = u"进退平";
const char16_t Positions[] = u"前后";

QString ch(const char16_t *table, int i) { return QString(QChar(table[i])); }

} // namespace

QString moveText(int slot, int fromX, int fromY, int toX, int toY, const BoardGrid &grid)
{
    const int kind = pieceKind(slot);
    const bool red = pieceColour(slot) == 0;
    const char16_t *digits = red ? Numerals : FullDigits;
    int ahead = 0, behind = 0;
    for (int y = 1; y <= 10; ++y) {
        if (y == fromY)
            continue;
        const int t = grid.at(fromX, y);
        if (t == EmptySquare || pieceKind(t) != kind)
            continue;
        const bool inFront = red ? y < fromY : y > fromY;
        (inFront ? ahead : behind) += 1;
    }
    int dir; // 0 进, 1 退, 2 平
    if (toY == fromY)
        dir = 2;
    else if (red)
        dir = toY > fromY ? 1 : 0;
    else
        dir = toY < fromY ? 1 : 0;
    const bool diagonalMover = kind == 1 || kind == 2 || kind == 3 || kind == 8 || kind == 9 || kind == 10;
    const int destFile = red ? 10 - toX : toX;
    int number;
    if (diagonalMover || dir == 2)
        number = destFile;
    else
        number = std::abs(toY - fromY);

    const QString name = ch(PieceNames, kind);
    const QString tail = ch(Directions, dir) + ch(digits, number);
    if (ahead + behind >= 2)
        return ch(FullDigits, ahead + 1) + name + tail;
    if (ahead + behind == 1)
        return ch(Positions, ahead == 0 ? 0 : 1) + name + tail;
    return name + ch(digits, red ? 10 - fromX : fromX) + tail;
}

QString moveListLine(int moveNumber, const QString &text)
{
    return QString::asprintf("%2d ", moveNumber) + text;
}

} // namespace bw
