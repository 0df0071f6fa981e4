#pragma once
// Rules of the English typing test: a page of eight model lines of 46 characters taken from the
// English passage, the judging of each typed character, the count of right characters, the clock
// and the summary. No widgets; the window forwards key-downs, changes and clock ticks here and
// shows what the returned values say.
#include <QString>
#include <array>
#include <vector>

namespace kl::drills {

// The English passage of the test (plain ASCII prose, no line breaks).
QString englishPassage();

class EnglishPage {
public:
    static constexpr int kLineChars = 46;
    static constexpr int kLines = 8;
    static constexpr int kPageChars = kLineChars * kLines; // 368, the divisor of the accuracy
    static constexpr int kWrapLimit = 15000;
    static constexpr int kRestartPosition = 6000;

    enum class Mark { Untyped, Right, Wrong };

    explicit EnglishPage(QString passage);

    // Opening: counters cleared, position = int(5000 r + 10) for r in [0, 1), first page filled.
    void open(double r);
    // Fills the eight model lines from the position. A refill also wraps the position back to 6000
    // once it has passed 15000 (checked after each line) and empties the input lines.
    void fillPage(bool refill);

    // 1-based position in the passage where the next model line starts.
    int position() const { return position_; }
    void setPosition(int p) { position_ = p; }
    QString modelLine(int i) const { return lines_[static_cast<size_t>(i)]; }
    // Colour of character `col` (0-based) of model line i.
    Mark mark(int line, int col) const;
    int currentLine() const { return currentLine_; }
    int correctCount() const { return correct_; }
    bool afterBackspace() const { return afterBackspace_; }
    int minutes() const { return minutes_; }
    int seconds() const { return seconds_; }
    QString readOutChar() const { return readOut_; }
    bool clockRunning() const { return clockRunning_; }

    // What a key-down asks of the window.
    struct KeyResult {
        bool clockStarted = false; // the clock was stopped and now runs (1000 ms ticks)
        bool clockStopped = false; // Down arrow: the clock stops
        bool newPage = false;      // Down arrow: the model lines changed, the input lines are emptied
        int focusLine = -1;        // move the focus to this line (caret at its end), -1 none
    };
    // Key-down in input line `line` whose text is `lineText` (before the key acts); keys as Qt key
    // codes (Qt::Key_Down, Qt::Key_Backspace).
    KeyResult keyDown(int line, int key, const QString &lineText);

    // What a change of an input line asks of the window.
    struct ChangeResult {
        QString sound;           // sound file to play ("\zfcsright.WAV"), empty for none
        bool readOut = false;    // read readOutChar() aloud
        int focusLine = -1;      // move the focus to this line, -1 none
        QString summary;         // page done: show this summary (modal), then call finishPage()
        bool pageDone = false;
        bool clockStopped = false;
    };
    // Change of input line `line` to `text`. `sounds` is the "声音" box, `readAloud` the
    // "朗读当前字母" box.
    ChangeResult change(int line, const QString &text, bool sounds, bool readAloud);

    // After the summary of a finished page: clock and counters back to 0, the next page (the
    // window empties its input lines and puts the focus into line 0).
    void finishPage();

    // A tick of the clock (every second).
    void tick();
    // Text of the clock label.
    QString clockText() const;
    static QString clockText(int minutes, int seconds);

    // The page summary, one figure a line: time, count, right, wrong, accuracy, speed (字/分).
    static QString summaryText(int minutes, int seconds, int correctCount);

private:
    QChar modelChar(int line, int pos1) const;
    void setMark(int line, int pos1, Mark m);
    void resetCounters();

    QString passage_;
    int position_ = 1;
    std::array<QString, kLines> lines_;
    std::array<std::vector<Mark>, kLines> marks_;
    int currentLine_ = 0;
    int correct_ = 0;
    bool afterBackspace_ = false;
    int minutes_ = 0;
    int seconds_ = 0;
    bool clockRunning_ = false;
    QString readOut_ = QStringLiteral(" ");
};

} // namespace kl::drills
