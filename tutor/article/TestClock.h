#pragma once
// The clock and the figures of the article window: typing time with idle pauses removed, total,
// right, wrong, accuracy and speed (TestFigures), the four test modes, the pace bars and the end
// of a timed or fixed-length test.
#include "Clock.h"
#include "TestFigures.h"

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

    TestFigures figures;
    QString modeCaption = QStringLiteral("测试：");   // caption of the test box
    QString target;           // the target box as the rules let it through
    QString banner;           // the competition banner

    TestMode mode() const { return mode_; }
    // The 50 ms clock tick runs (a test is being timed).
    bool ticking() const { return ticking_; }
    // The pace bars advance, one cell every paceIntervalMs().
    bool pacing() const { return pacing_; }
    int paceIntervalMs() const { return paceInterval_; }
    bool clockStarted() const { return clockStarted_; }
    bool paused() const { return paused_; }
    int idleTicks() const { return idleTicks_; }
    int paceCount() const { return paceCount_; }
    bool paceBarVisible(int row) const { return paceVisible_[static_cast<size_t>(row)]; }
    int paceBarWidthTwips(int row) const { return paceWidth_[static_cast<size_t>(row)]; }

    // No change judged since the figures were cleared: the next one starts afresh.
    bool resetMarked() const { return !figures.accuracy.has_value(); }

    // Clock steps of a change of the input box. An empty input box does not start the clock:
    // only typing does (the window empties the box itself after a test, which must not start
    // the next one). A change after a pause takes the idle gap out once; a running clock shows
    // the time of the change, so that the speed is never computed from a stale time.
    void onChange(bool inputEmpty);
    // The figures after a change: total and right characters, and from them accuracy and speed.
    void showFigures(int totalChars, int rightChars);

    enum class TickResult { None, Paused, TimedTestEnded };
    // A tick of the 50 ms clock.
    TickResult tick();

    // Fixed-length end: "定量" chosen and the total reached the target. An empty target means a
    // test without an end.
    bool quantityReached() const;
    // The summary of a finished test, one figure a line (CR LF): time, count, right, wrong,
    // accuracy, speed, and the Wubi figures 码长, 击键 and 回改.
    QString resultText() const;
    // The same figures on one line (the records window shows it under the table).
    QString resultLine() const;
    // After the summary closes: figures cleared, the clock stopped; the next keystroke starts
    // the next test at once (the caller empties the input box).
    void afterResult();
    void stopTicking() { ticking_ = false; }

    // Mode choice and target box (the caller empties the input box between the steps).
    void clearForNewTest();
    void applyMode(int option);
    void targetChanged(const QString &text);
    // What the target box lets through: digits only, at most kTargetDigits of them.
    static QString filterTarget(const QString &text);
    // Pace interval for a target: 0 when the target gives no pace.
    static int paceIntervalFor(const QString &target);

    // A step of the pace bars.
    void paceTick();
    void hidePaceBars();
    // A page key: displays emptied, total/right/wrong "0", the clock stopped and not started.
    void stopForPageKey();

    // The competition banner of a timed or fixed-length competition.
    QString bannerText(BannerMoment moment, bool timed) const;

    // The whole number a text (a target, a stored setting) holds, when it holds one.
    static bool wholeNumber(const QString &text, qint64 *value);

private:
    const Clock &clock_;
    TestMode mode_ = TestMode::None;
    bool ticking_ = false;
    bool pacing_ = false;
    int paceInterval_ = 1000;
    bool clockStarted_ = false;
    bool paused_ = false;
    int64_t clockStart_ = 0;
    int64_t lastChange_ = 0;
    int idleTicks_ = 0;
    void showElapsed(int64_t now);
    int paceCount_ = 0;
    std::array<bool, 6> paceVisible_{};
    std::array<int, 6> paceWidth_{};
};

} // namespace kl
