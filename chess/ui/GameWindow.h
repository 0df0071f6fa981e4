#pragma once
// The main window of the chess game: menu, board, four buttons, progress bar, hidden move list;
// the title bar shows the state of play.
#include "GameLogic.h"
#include "Thinker.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>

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
    void start(const Position &p) override { t_.start(p); }
    void abort() override { t_.abort(); }
    int progress() override { return t_.progress(); }
    bool isResultReady() override { return t_.isResultReady(); }
    bool takeResult(const Position &p, Move &out) override { return t_.takeResult(p, out); }

private:
    Thinker &t_;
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
    // Record commands without their file dialogs (also used by tests).
    bool openRecordFile(const QString &path);
    bool saveRecordFile(const QString &path);

    // GameView
    void setCaption(const QString &text) override;
    void setButtonEnabled(int id, bool enabled) override;
    void setProgress(int value) override;
    void addMoveLine(const QString &line) override;
    void removeLastMoveLine() override;
    void clearMoveLines() override;
    void showMessage(const QString &text, const QString &caption, MessageIcon icon) override;
    void boardChanged() override;
    void animateMove(int slot, int fromX, int fromY, int toX, int toY, bool fromPointer) override;

    // Tests run without modal message boxes: messages are collected instead.
    void setQuietMessages(bool quiet) { quietMessages_ = quiet; }
    QStringList takeMessages();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void buildMenu();
    void buildCommands();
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

    Thinker thinker_;
    ThinkerAdapter port_{thinker_};
    GameLogic logic_;
    BoardView *board_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QListWidget *moveList_ = nullptr;
    QHash<int, IconButton *> buttons_;
    QHash<int, QAction *> commands_;
    QTimer timer_;
    bool quietMessages_ = false;
    QStringList messages_;
};

} // namespace bw
