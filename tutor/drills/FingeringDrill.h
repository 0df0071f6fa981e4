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

    static constexpr int kNotALetter = -1;

    // A key pressed in the window: its letter (0 = A … 25 = Z, whatever the state of Shift or Caps
    // Lock), kNotALetter for any other key. Returns true when it was the marked letter, after which
    // another letter is marked (never the same one twice in a row). Any key has the capital read.
    bool press(int letter);

    // The letter drawn after `current` for a random number r in [0, 1): int(26 r), and the next
    // letter instead (Z followed by A) when that is the current one.
    static int drawNext(int current, double r);

private:
    std::function<double()> random_;
    int current_ = 0;
    QString spoken_ = QStringLiteral("a");
};

// Timing of the hands animation, run by two clocks: the flip clock alternates between the finger
// frame of the current letter and the resting frame; the rest clock holds the resting frame a
// little longer. The cycle: rest until the first flip (600 ms), finger 600 ms the first time and
// 500 ms afterwards, rest 1400 ms.
class HandsCycle {
public:
    void open();

    // Ticks of the two clocks; each returns the frame to show (0 = rest, k = letter k − 1), or -1
    // for no change.
    int flipTick(int currentLetter);
    int restTick();

    bool flipClockRunning() const { return flipRunning_; }
    int flipClockMs() const { return flipMs_; }
    bool restClockRunning() const { return restRunning_; }
    int restClockMs() const { return restMs_; }
    bool fingerShown() const { return fingerShown_; }

private:
    bool fingerShown_ = false;
    bool flipRunning_ = false;
    int flipMs_ = 600;
    bool restRunning_ = false;
    int restMs_ = 900;
};

} // namespace kl::drills
