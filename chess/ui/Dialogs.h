#pragma once
// The game's dialogs: settings, engine parameters, board set-up, about.
#include "Evaluate.h"
#include "GameFiles.h"
#include "GameLogic.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace bw {

class BoardView;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(const GameSettings &current, QWidget *parent = nullptr);
    GameSettings values() const;
    void setDefaults(); // the hidden 设为默认 button

private:
    void load(const GameSettings &s);
    GameSettings base_;
    QRadioButton *mode_[3] = {};
    QRadioButton *player1_[2] = {};
    QRadioButton *player2_[2] = {};
    QSpinBox *level_ = nullptr;
};

class ParamsDialog : public QDialog {
    Q_OBJECT
public:
    ParamsDialog(const ThinkerParams &current, QWidget *parent = nullptr);
    ThinkerParams values() const { return values_; }
    // Reads every field; false with the message and the offending field when one is not an
    // integer from 0 to 1000.
    bool validate(QString &message, QLineEdit **bad = nullptr);
    QLineEdit *field(int param) const;
    void accept() override;

private:
    ThinkerParams values_;
    QLineEdit *fields_[19] = {};
};

// The set-up dialog's commands by their designed numbers: its buttons (whose objectNames carry
// the numbers) and the items of the menu on a square.
enum SetupCommand : int {
    SetupCancelCommand = 2,
    SetupOkCommand = 1023,
    StandardBoardCommand = 1024,
    ClearBoardCommand = 1025,
    OpenRecordCommand = 1031,
    SaveRecordCommand = 1032,
    RemovePieceCommand = 32778,
    PlaceRedPawn = 32780,
    PlaceRedCannon = 32781,
    PlaceRedChariot = 32782,
    PlaceRedKing = 32783,
    PlaceRedHorse = 32784,
    PlaceRedElephant = 32785,
    PlaceRedAdvisor = 32786,
    PlaceBlackPawn = 32787,
    PlaceBlackCannon = 32788,
    PlaceBlackChariot = 32789,
    PlaceBlackHorse = 32790,
    PlaceBlackElephant = 32791,
    PlaceBlackAdvisor = 32792,
    PlaceBlackKing = 32793,
};

class SetupDialog : public QDialog {
    Q_OBJECT
public:
    SetupDialog(const Position &current, QWidget *parent = nullptr);
    SetupBoard &board() { return board_; }
    Position builtPosition() const { return built_; }

    // The buttons' work without file dialogs (tests call these directly).
    bool confirm();               // 确定
    bool openFile(const QString &path);
    bool saveFile(const QString &path);
    // A Place… command puts its piece on (x, y), RemovePieceCommand clears the square.
    void placeFromMenu(int commandId, int x, int y);

    void setQuietMessages(bool quiet) { quiet_ = quiet; }
    QStringList takeMessages();

private:
    void showMessage(const QString &text, const QString &caption, bool stop);
    void refresh();
    void showFirstSide();
    void readRadios();
    void popupAt(QPoint boardPos, QPoint globalPos);
    void runCommand(int id);

    SetupBoard board_;
    Position built_;
    int mainSide_ = 0;
    BoardView *view_ = nullptr;
    QRadioButton *red_ = nullptr;
    QRadioButton *black_ = nullptr;
    bool quiet_ = false;
    QStringList messages_;
};

// Opens one of the pages shipped in the program folder with the desktop's browser, or, when
// there is none, in a simple page window of our own. False when the page is missing.
bool openShippedPage(const QString &page, const QString &anchor, QWidget *parent);

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

} // namespace bw
