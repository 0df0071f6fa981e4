#pragma once
// The small files of the game: game records (*.ccr, one 68-byte position), "Setting.set" and
// "Thinker.set" (written only), and the set-up board with its validation.
#include "Evaluate.h"
#include "GameLogic.h"
#include "Position.h"

#include <QString>
#include <optional>

namespace bw {

struct RecordRead {
    bool opened = false;
    Position position; // the standard start with up to 68 bytes of the file read over it
};
RecordRead readRecord(const QString &path);
bool writeRecord(const QString &path, const Position &p);

// The two refusal texts of a record that cannot be used.
QString cannotOpenText(const QString &path);
QString notARecordText(const QString &path);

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
