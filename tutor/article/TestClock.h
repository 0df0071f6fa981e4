#pragma once
// The clock and the figures of the article window: typing time with idle pauses removed, total,
// right, wrong, accuracy and speed, the four test modes, the pace bars and the end of a timed or
// fixed-length test. The figures live as the texts of their labels, as the window shows them;
// the checks read them back from there.
#include "Clock.h"

#include <QString>
#include <array>
#include <cstdint>

namespace kl {

enum class TestMode { None = 0, Pace = 1, Timed = 2, Quantity = 3 };

// Moments at which the competition banner changes its text.
enum class BannerMoment { Load, Tick, Pause, EndedByChange };

class TestClock {
public:
    static constexpr int kTickMs = 50;
    static constexpr int kPauseTicks = 180;
    // About nine seconds without a change pause the clock. The time shown up to the pause is
    // kept; the rest of the gap is never counted, so the shown time only grows.
    static constexpr int kPauseMs = kPauseTicks * kTickMs;
    static constexpr int kPaceCells = 144;
    // Longest target the box takes: nine digits always fit a 32-bit number.
    static constexpr int kTargetDigits = 9;

    explicit TestClock(const Clock &clock) : clock_(clock) {}

    // Label texts.
    QString minutes;          // Label13
    QString seconds = QStringLiteral("0");   // Label14
    QString total = QStringLiteral("0");     // Label9
    QString right = QStringLiteral("0");     // Label10
    QString wrong = QStringLiteral("0");     // Label11
    QString accuracy;         // Label12; empty = reset mark
    QString speed;            // Label19
    QString modeCaption = QStringLiteral("测试：");   // Label17
    QString target;           // Text7
    QString keyCount;         // testFigures(6) of a competition: key-downs in the input box
    QString banner;           // Label30

    // Key-downs in the input box and characters the typist deleted, since the test began.
    qint64 keystrokes = 0;
    qint64 corrections = 0;

    TestMode mode() const { return mode_; }
    bool timer1On() const { return timer1_; }
    bool timer3On() const { return timer3_; }
    int timer3IntervalMs() const { return timer3Interval_; }
    bool clockStarted() const { return clockStarted_; }
    bool paused() const { return paused_; }
    int idleTicks() const { return idleTicks_; }
    int paceCount() const { return paceCount_; }
    bool paceBarVisible(int row) const { return paceVisible_[static_cast<size_t>(row)]; }
    int paceBarWidthTwips(int row) const { return paceWidth_[static_cast<size_t>(row)]; }

    bool resetMarked() const { return accuracy.isEmpty(); }

    // Clock steps of a change of the input box. An empty input box does not start the clock:
    // only typing does (the window empties the box itself after a test, which must not start
    // the next one). A change after a pause takes the idle gap out once; a running clock shows
    // the time of the change, so that the speed is never computed from a stale time.
    void onChange(bool inputEmpty);
    // Figures after a change: total and right characters.
    void showFigures(int totalChars, int rightChars);

    enum class TickResult { None, Paused, TimedTestEnded };
    // Timer1.
    TickResult tick();

    // Fixed-length end: "定量" chosen and the total reached the target. An empty target means a
    // test without an end.
    bool quantityReached() const;
    // The summary of a finished test, one figure a line (CR LF): time, count, right, wrong,
    // accuracy, speed, and the Wubi figures 码长, 击键 and 回改.
    QString resultText() const;
    // The same figures on one line (the records window shows it under the table).
    QString resultLine() const;
    // 码长: keystrokes per character typed, two decimals; 击键: keystrokes per second.
    QString codeLength() const;
    QString keysPerSecond() const;
    // After the summary closes: figures cleared, the clock stopped; the next keystroke starts
    // the next test at once (the caller empties the input box).
    void afterResult();
    void stopTimer1() { timer1_ = false; }

    // Mode choice and target box (the caller empties the input box between the steps).
    void clearForNewTest();
    void applyMode(int option);
    void targetChanged(const QString &text);
    // What the target box lets through: digits only, at most kTargetDigits of them.
    static QString filterTarget(const QString &text);
    // Pace interval for a target: nullopt-like 0 when the target gives no pace.
    static int paceIntervalMs(const QString &target);

    // Timer3.
    void paceTick();
    void hidePaceBars();
    // A page key: displays emptied, total/right/wrong "0", the clock stopped and not started.
    void stopForPageKey();

    // The competition banner (timed: "Loadinoption1" is "0").
    QString bannerText(BannerMoment moment, bool timed) const;
    // testFigures(0)–(5) from the labels.
    std::array<QString, 6> competitionFigures() const;

    // The whole number a label or target holds, when it holds one.
    static bool wholeNumber(const QString &text, qint64 *value);

private:
    const Clock &clock_;
    TestMode mode_ = TestMode::None;
    bool timer1_ = false;
    bool timer3_ = false;
    int timer3Interval_ = 1000;
    bool clockStarted_ = false;
    bool paused_ = false;
    int64_t clockStart_ = 0;
    int64_t lastChange_ = 0;
    int idleTicks_ = 0;
    void showElapsed(int64_t now);
    int64_t elapsedSeconds() const;
    int paceCount_ = 0;
    std::array<bool, 6> paceVisible_{};
    std::array<int, 6> paceWidth_{};
};

} // namespace kl
