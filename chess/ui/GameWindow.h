#pragma once
// The main window of the chess game: menus with every command, the board (it grows with the
// window), four buttons, progress bar and the move list beside the board; the title bar shows
// the state of play.
#include "GameLogic.h"
#include "Preferences.h"
#include "Thinker.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QListWidget;
class QProgressBar;

namespace bw {

class BoardView;
class IconButton;

// The engine thread seen through the window's port.
class ThinkerAdapter final : public ThinkerPort {
public:
    explicit ThinkerAdapter(Thinker &t) : t_(t) {}
    void setDepth(int d) override { t_.setDepth(d); }
    uint32_t start(const Position &p) override { return t_.start(p); }
    void abort() override { t_.abort(); }

private:
    Thinker &t_;
};

// The window's commands by their designed numbers, which also name their menu items
// ("command<number>", a few "menu<number>"). The buttons 悔棋, 电脑, 还原 and 停止 run the
// commands of their ButtonId numbers, the same as TakeBack, ComputerMove, Replay and Stop.
enum Command : int {
    QuitCommand = 1,
    SetUpCommand = 32771,
    AuthorMailCommand = 32772,
    AuthorPageCommand = 32773,
    StopCommand = 32774,
    SettingsCommand = 32775,
    AboutCommand = 32776,
    ParamsCommand = 32777,
    HelpCommand = 32779,
    OriginalMailCommand = 32780,
    OriginalPageCommand = 32781,
    TakeBackCommand = 32797,
    ReplayCommand = 32798,
    ComputerMoveCommand = 32799,
    NewGameCommand = 57600,
    OpenCommand = 57601,
    SaveCommand = 57603,
    // Commands the game did not have before.
    CopyFenCommand = 40001,
    PasteFenCommand,
    MoveListCommand,
    FlipCommand,
};

class GameWindow : public QMainWindow, public GameView {
    Q_OBJECT
public:
    explicit GameWindow(QWidget *parent = nullptr);
    ~GameWindow() override;

    GameLogic &logic() { return logic_; }
    Thinker &thinker() { return thinker_; }

    // Commands by their numbers (menu items, buttons and the commands reached by keys).
    void runCommand(int id);
    // File commands without their file dialogs (also used by tests). A game file (*.xqg) holds
    // the whole game, any other file is read as a 68-byte position record.
    bool openRecordFile(const QString &path);
    bool saveRecordFile(const QString &path);
    bool openGameFile(const QString &path);
    bool saveGameFile(const QString &path);
    // The position as FEN on the clipboard, and a FEN from it into a new game.
    void copyFen();
    bool pasteFen();

    void setMoveListShown(bool shown);
    void setBoardFlipped(bool flipped);

    // GameView
    void setCaption(const QString &text) override;
    void setButtonEnabled(int id, bool enabled) override;
    void setProgress(int value) override;
    void showMoveLines(const QStringList &lines, int current) override;
    void marksChanged() override;
    void showMessage(const QString &text, const QString &caption, MessageIcon icon) override;
    void boardChanged() override;
    void animateMove(int slot, int fromX, int fromY, int toX, int toY, bool fromPointer) override;

    // Tests run without modal message boxes: messages are collected instead.
    void setQuietMessages(bool quiet) { quietMessages_ = quiet; }
    QStringList takeMessages();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void buildButtons();
    void buildMoveList();
    void buildMenu();
    void layoutClient();
    void savePreferences();
    void onBoardPressed(QPoint pos, Qt::MouseButton button);
    void onBoardMoved(QPoint pos);
    void onBoardReleased(QPoint pos);
    void openLink(const QString &page, const QString &anchor);
    void openHelp();
    void runSettings();
    void runParams();
    void runSetup();
    void runAbout();
    void openRecord();
    void saveRecord();
    void showFileMessage(const QString &text);

    Thinker thinker_;
    ThinkerAdapter port_{thinker_};
    GameLogic logic_;
    QWidget *client_ = nullptr;
    BoardView *board_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QListWidget *moveList_ = nullptr;
    QHash<int, IconButton *> buttons_;
    QHash<int, QAction *> commands_;
    QAction *moveListAction_ = nullptr;
    QAction *flipAction_ = nullptr;
    Preferences prefs_;
    bool updatingList_ = false;
    bool quietMessages_ = false;
    QStringList messages_;
};

} // namespace bw
