#pragma once
// The chess position record, the board grid and the window's one-move check (isLegalMove); the
// engine's ordered generator is in MoveGen.h, moving a piece in Board.h.
#include <array>
#include <cstdint>

namespace bw {

constexpr int EmptySquare = 32;
constexpr int SlotCount = 32;

// Kind 0..13 of every slot (0 帅 .. 6 兵 red, 7 将 .. 13 卒 black).
constexpr std::array<int8_t, 33> SlotKind = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6, 6, 6,
                                             7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 13, 13, 13, -1};
constexpr std::array<int8_t, 14> firstSlotOfKind = {0, 1, 3, 5, 7, 9, 11, 16, 17, 19, 21, 23, 25, 27};
// How many slots each kind owns.
constexpr std::array<int8_t, 14> slotsOfKind = {1, 2, 2, 2, 2, 2, 5, 1, 2, 2, 2, 2, 2, 5};

// PieceType of every slot (kind mod 7), -1 for EmptySquare.
constexpr std::array<int8_t, 33> SlotType = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6, 6, 6,
                                             0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6, 6, 6, -1};

enum PieceType : int { King = 0, Advisor = 1, Elephant = 2, Horse = 3, Chariot = 4, Cannon = 5, Pawn = 6 };

// Lookups by slot; slot 32 (EmptySquare) answers -1 for all three.
constexpr int pieceKind(int slot) { return SlotKind[slot]; }
constexpr int pieceType(int slot) { return SlotType[slot]; }
constexpr int pieceColour(int slot) { return slot == EmptySquare ? -1 : slot / 16; }

struct Square {
    int8_t x = 0; // 1..9, 0 = off the board
    int8_t y = 0; // 1..10
};

// 68 bytes, byte for byte a game record file: (x, y) of slots 0..31, then the side to move.
struct Position {
    Square piece[32];
    int32_t sideToMove = 0; // 0 red, 1 black

    bool operator==(const Position &o) const;
};
static_assert(sizeof(Position) == 68, "Position must stay the 68-byte record");

constexpr int RecordSize = 68;
// Little-endian record bytes, independent of the host's byte order.
std::array<uint8_t, RecordSize> toRecordBytes(const Position &p);
// Reads up to 68 bytes over `base` (a shorter record leaves the rest of base in place).
Position fromRecordBytes(const uint8_t *data, int size, const Position &base);

struct BoardGrid {
    int32_t cell[11 * 12];
    int32_t at(int x, int y) const { return cell[x * 12 + y]; }
    int32_t &at(int x, int y) { return cell[x * 12 + y]; }
};

void rebuildGrid(BoardGrid &grid, const Position &p);
BoardGrid makeGrid(const Position &p);

Position standardPosition();

bool isLegalSquare(int kind, int x, int y);
bool isLegalMove(const BoardGrid &grid, int slot, int fromX, int fromY, int toX, int toY);
bool isValidPosition(const Position &p);
bool kingAttacked(const BoardGrid &grid, const Position &p, int side);

} // namespace bw
