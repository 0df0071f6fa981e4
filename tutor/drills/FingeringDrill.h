#pragma once
// Rules of the fingering window: which letter is marked, what the voice reads, and the timing of
// the hands animation. No widgets; the window forwards its key presses and timer ticks here.
#include <QString>
#include <functional>

namespace kl::drills {

class FingeringDrill {
public:
    // `random` yields numbers uniform in [0, 1).
    explicit FingeringDrill(std::function<double()> random);

    // Opening: A is marked and the voice reads "a".
    void open();

    int currentLetter() const { return current_; }
    QString spokenLetter() const { return spoken_; }

    // A key-down in the window; `keyCode` is the letter key's code (65 = A … 90 = Z), whatever the
    // state of Shift or Caps Lock. Returns true when it was the marked letter's key, after which
    // another letter is marked (never the same one twice in a row).
    bool keyDown(int keyCode);

    // The letter drawn after `current` for a random number r in [0, 1): int(26 r), and the next
    // letter instead (Z followed by A) when that is the current one.
    static int drawNext(int current, double r);

private:
    std::function<double()> random_;
    int current_ = 0;
    QString spoken_ = QStringLiteral("a");
};

// Timing of the hands animation: Timer1 alternates between the finger frame of the current letter
// and the resting frame; Timer2 holds the resting frame a little longer. The cycle: rest until the
// first tick (600 ms), finger 600 ms the first time and 500 ms afterwards, rest 1400 ms.
class HandsCycle {
public:
    void open();

    // Ticks; each returns the frame to show (0 = rest, k = letter k − 1), or -1 for no change.
    int tick1(int currentLetter);
    int tick2();

    bool timer1Active() const { return timer1Active_; }
    int timer1Interval() const { return timer1Interval_; }
    bool timer2Active() const { return timer2Active_; }
    int timer2Interval() const { return timer2Interval_; }
    bool fingerShown() const { return fingerShown_; }

private:
    bool fingerShown_ = false;
    bool timer1Active_ = false;
    int timer1Interval_ = 600;
    bool timer2Active_ = false;
    int timer2Interval_ = 900;
};

} // namespace kl::drills
