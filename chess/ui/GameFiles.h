#pragma once
// The small files of the game: game records (*.ccr, one 68-byte position), "Setting.set" and
// "Thinker.set" (written only), and the set-up board with its validation.
#include "Evaluate.h"
#include "GameLogic.h"
#include "Position.h"

#include <QString>
#include <optional>

namespace bw {

// Game files are read only when they are regular files of at most this size: a FIFO or a
// device named like a game file would otherwise block the game or fill its memory.
constexpr qint64 MaxGameFileBytes = 4 * 1024 * 1024;

enum class FileRefusal { None, CannotOpen, NotRegular, TooLarge };
// Reads a whole regular file without ever blocking on it; `refusal` says why not.
bool readGameFile(const QString &path, QByteArray &out, FileRefusal &refusal);
// The message for a refused file (not for CannotOpen, whose text is the designed one).
QString refusalText(const QString &path, FileRefusal why);

struct RecordRead {
    bool opened = false;
    FileRefusal refusal = FileRefusal::None;
    Position position; // the standard start with up to 68 bytes of the file read over it
};
RecordRead readRecord(const QString &path);
bool writeRecord(const QString &path, const Position &p);

// The two refusal texts of a record that cannot be used.
QString cannotOpenText(const QString &path);
QString notARecordText(const QString &path);

// A whole game as plain text (*.xqg), one line each:
//
//   xqgame 1                         first line: the format and its version
//   start <FEN>                      the start position (a FEN line, see below)
//   <move> [; comment]               one line per move in the order played
//
// A move is written in coordinates: file letter a-i from red's left, rank digit 0-9 from red's
// side, from-square then to-square ("h2e2" is the red cannon's 炮二平五 from the start). Blank
// lines and lines starting with '#' are ignored, as is everything after ';' (the game writes
// the Chinese notation there). Lines end with LF; the text is UTF-8.
struct GameText {
    Position start;
    std::vector<MoveRecord> moves; // fromX..toY filled in
};
QByteArray writeGameText(const Position &start, const std::vector<MoveRecord> &moves, const QStringList &notation);
// The game in the text, or nullopt with the reason in `error`. Moves are checked for their
// form here; GameLogic::loadGame checks that they are legal.
std::optional<GameText> parseGameText(const QByteArray &text, QString &error);
QString squareName(int x, int y); // "h2" for (8, 8)

// Xiangqi FEN: ranks from black's side down, pieces KABNRCP (red upper case, black lower case;
// E and H accepted for elephant and horse), digits for empty squares, then the side to move
// ("w" or "r" red, "b" black). What follows the side is ignored on reading.
QString toFen(const Position &p);
std::optional<Position> fromFen(const QString &fen, QString &error);

QString gameSettingsPath();  // kl::userFolder("boardwise")/Setting.set
QString thinkerParamsPath(); // kl::userFolder("boardwise")/Thinker.set
bool saveGameSettings(const QString &path, const GameSettings &s);
bool saveThinkerParams(const QString &path, const ThinkerParams &p);

// Kinds on a 9 x 10 board, as the set-up dialog edits them.
class SetupBoard {
public:
    SetupBoard() { clearAll(); }
    int kindAt(int x, int y) const { return cell_[x][y]; }
    void loadSetup(const Position &p);
    void clearAll();
    void clearToKings();  // 清除: the two kings only
    void standard();      // 标准
    // Places a kind; kinds bound to certain squares go only where they may stand.
    bool place(int kind, int x, int y);
    void remove(int x, int y) { cell_[x][y] = -1; }
    // The position to play, or nullopt with the message that says why not.
    std::optional<Position> buildPosition(QString &message) const;
    int firstSide = 0;

private:
    int cell_[10][11];
};

} // namespace bw
