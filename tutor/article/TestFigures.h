#pragma once
// The figures of the article window's test as numbers: total, right, wrong, accuracy, the
// typing time, speed and key-downs. The rules compute them here; the window only turns them
// into label texts, and nothing reads a figure back from a label.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace kl {

struct TestFigures {
    // Which parts of the typing time the labels show. Before the first tick of a test only the
    // seconds label holds a number; a page key empties both.
    enum class TimeShown { MinutesAndSeconds, SecondsOnly, Nothing };

    int total = 0;                     // characters judged
    int right = 0;                     // of them right
    std::optional<int> accuracy;       // percent; none: no change judged since the figures were cleared
    std::optional<qint64> speed;       // right characters a minute; none until time has gone
    qint64 elapsedMs = 0;              // typing time, idle pauses taken out
    TimeShown timeShown = TimeShown::SecondsOnly;
    qint64 keyDowns = 0;               // key-downs in the input box since the test began
    qint64 corrections = 0;            // characters the typist took back

    int wrong() const { return total - right; }
    // The typing time the labels show, in whole seconds (the seconds label alone shows only
    // the seconds within the minute).
    qint64 shownSeconds() const;
    // The figures of a new test: zero counts, no accuracy, speed or minutes.
    void clearCounts();
};

// Whole-number accuracy: 29 of 100 is 29, never the 28 a binary fraction would give; nothing
// typed is 100.
int accuracyPercent(int total, int right);
// Right characters a minute over seconds of typing, rounded half up; none when no time has gone.
std::optional<qint64> speedPerMinute(int right, qint64 seconds);
// value ÷ divisor in whole hundredths, rounded down; 0 for a divisor of zero.
qint64 hundredths(qint64 value, qint64 divisor);
// A number of hundredths in its shortest form: "1.5", "2", "0.33".
QString hundredthsText(qint64 hundredths);
// 码长: key-downs per character judged. 击键: key-downs per second shown. Both in hundredths.
qint64 codeLength(const TestFigures &f);
qint64 keysPerSecond(const TestFigures &f);

// The texts of the figure labels, empty where a label shows nothing.
struct FigureTexts {
    QString total, right, wrong, accuracy, minutes, seconds, speed;
};
FigureTexts figureTexts(const TestFigures &f);

} // namespace kl
