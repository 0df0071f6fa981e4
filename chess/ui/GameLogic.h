#pragma once
// The play loop of the game window without widgets: position, turns, history, engine requests,
// status line. The window forwards its events here and shows what the GameView calls say.
#include "Board.h"
#include "MoveGen.h"
#include "Thinker.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace bw {

enum ButtonId { TakeBackButton = 1001, ComputerButton = 1002, ReplayButton = 1003, StopButton = 1004 };
enum class MessageIcon { Information, Stop };

// Levels 1 to 4 are the designed depths; 5 and 6 are the deeper ones the engine can search.
constexpr int MaxLevel = 6;

// Who plays, who has which colour, the level and how colours are given at each new game.
struct GameSettings {
    int32_t playerType[2] = {0, 1}; // 0 human, 1 computer
    int32_t redPlayer = 0;
    int32_t blackPlayer = 1;
    int32_t level = 3;
    int32_t firstMoveMode = 1; // 0 alternate, 1 computer may open as black, 2 player 2 has red
};

// The moves played, with a current place for taking back and replaying.
class MoveHistory {
public:
    void append(const MoveRecord &r);
    bool back(MoveRecord &r);
    bool forward(MoveRecord &r);
    bool atStart() const { return current_ == 0; }
    bool atEnd() const { return current_ == records_.size(); }
    size_t place() const { return current_; } // moves played before the current place
    const MoveRecord &at(size_t i) const { return records_[i]; }
    void clear();
    size_t size() const { return records_.size(); }

private:
    std::vector<MoveRecord> records_; // records_[0 .. current_-1] lie before the current place
    size_t current_ = 0;
};

class GameView {
public:
    virtual ~GameView() = default;
    virtual void setCaption(const QString &text) = 0;
    virtual void setButtonEnabled(int id, bool enabled) = 0;
    virtual void setProgress(int value) = 0;
    // The notation of every move of the game, including those that can be replayed; `current`
    // is the line of the last move played (-1 at the start).
    virtual void showMoveLines(const QStringList &lines, int current) = 0;
    // The last move or the kings in danger changed (board marks).
    virtual void marksChanged() = 0;
    virtual void showMessage(const QString &text, const QString &caption, MessageIcon icon) = 0;
    virtual void boardChanged() = 0;
    // The model already shows the piece on its target; the view lets it glide there from the
    // from square, or from where the pointer left it when `fromPointer` is set.
    virtual void animateMove(int slot, int fromX, int fromY, int toX, int toY, bool fromPointer) = 0;
};

// What the window needs of the engine thread (Thinker in the program, a fake in tests). The
// engine's progress and answer come back as ThinkerNews, handed to GameLogic::engineNews.
class ThinkerPort {
public:
    virtual ~ThinkerPort() = default;
    virtual void setDepth(int d) = 0;
    // Returns the request's number, which its news carries.
    virtual uint32_t start(const Position &p) = 0;
    virtual void abort() = 0;
};

class GameLogic {
public:
    GameLogic(GameView &view, ThinkerPort &thinker);

    void startUp(); // defaults, depth, new game from the standard start
    void newGame(const Position &p);
    // A saved game: its start and its moves, ending at the last move. The engine is not started.
    // False (and nothing changed) when a move is not legal in its place.
    bool loadGame(const Position &start, const std::vector<MoveRecord> &moves);
    // Plays a move of the side to move when it is legal: `slot` moves to (toX, toY), or, with
    // slot EmptySquare, the lifted piece is dropped there. False (nothing changed) otherwise.
    bool playMove(int slot, int toX, int toY);
    void startThinking();
    // The engine published progress or its answer. Only news of the latest request counts, and
    // only while the game waits for it; an answer counts only for the position on the board.
    void engineNews(const ThinkerNews &news);
    void computerButton();
    void stop();
    void takeBack();
    void replay();
    // Shows the position after move `index` of the list (-1: the start) by taking moves back
    // or replaying them.
    void showMove(int index);
    bool kingMissing();
    void updateStatus();
    QString statusText() const;

    // Dragging: lift the piece of the side to move on (x, y) when the turn allows it.
    bool beginDrag(int x, int y);
    // The lifted piece goes back to its origin (after a refused drop).
    void cancelDrag();
    int liftedSlot() const { return liftedSlot_; }
    Square dragOrigin() const { return dragOrigin_; }

    // Commands around the two settings dialogs.
    void beforeSettingsDialog();
    void applySettingsDialog(const GameSettings &s);
    void beforeParamsDialog();

    const Position &position() const { return board_.position; }
    const BoardGrid &grid() const { return board_.grid; }
    int moveNumber() const { return moveNumber_; }
    bool thinking() const { return thinking_; }
    bool redInDanger() const { return redInDanger_; }
    bool blackInDanger() const { return blackInDanger_; }
    const MoveHistory &history() const { return history_; }
    const QStringList &moveLines() const { return lines_; }
    int currentLine() const { return static_cast<int>(history_.place()) - 1; }
    const Position &startPosition() const { return start_; }
    // The last move played, if any.
    const MoveRecord *lastMove() const;
    // 0 red has won, 1 black has won (the other king was taken), -1 the game goes on.
    int winner() const;
    // The current position as it stands, with a lifted piece back on its origin.
    Position standingPosition() const;
    bool humanToMove() const;
    // The side to move has no move at all (only a set-up can make such a position).
    bool sideHasNoMove() const;
    int playerToMove() const;

    GameSettings settings;
    static bool engineStarted;

private:
    void setPosition(const Position &p);
    void resetGame(const Position &p);
    void showLines();
    void announceWinner(const QString &moveText, int slot);
    void putBackLifted();

    GameView &view_;
    ThinkerPort &thinker_;
    Board board_;
    Position start_;
    int moveNumber_ = 1;
    bool thinking_ = false;
    uint32_t request_ = 0; // the engine request the game waits for
    bool redInDanger_ = false;
    bool blackInDanger_ = false;
    MoveHistory history_;
    QStringList lines_;
    int liftedSlot_ = EmptySquare;
    Square dragOrigin_;
};

} // namespace bw
