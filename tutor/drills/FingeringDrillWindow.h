#pragma once
// Fingering teaching: a keyboard with one letter marked, two hands showing the finger that strikes
// it, and the letter read aloud. Pressing the marked key marks another letter at random.
#include "FingeringDrill.h"
#include "MainFrame.h"
#include "PracticeRecorder.h"

#include <QImage>
#include <array>
#include <memory>

class QCheckBox;
class QTimer;

namespace kl::progress {
class HistoryRecorder;
}

namespace kl {

class SoundPlayer;
class Voice;

// Designed name "Form6", kept as its objectName.
class FingeringDrillWindow : public MainFrame {
    Q_OBJECT
public:
    // history: where finished lessons are recorded (none: nowhere).
    explicit FingeringDrillWindow(progress::HistoryRecorder *history = nullptr, QWidget *parent = nullptr);
    ~FingeringDrillWindow() override;

    void leftBySwitch() override;
    void unloadWindow() override;

    const drills::FingeringDrill &drill() const { return drill_; }
    const drills::HandsCycle &handsCycle() const { return cycle_; }
    // The frame the hands animation shows (0 at rest, k for letter k − 1).
    int shownFrame() const;

    // Window-level key-down; the window sees every key (tests call it too).
    void windowKeyDown(int keyCode);
    // Timer ticks, public so that tests can step the animation and the reading.
    void timer1Tick();
    void timer2Tick();
    void timer3Tick();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void buildPanel();
    void showMark();
    void startReading();
    void replaceVoice();
    void check1Clicked(bool checked);
    void syncTimers();

    drills::FingeringDrill drill_;
    progress::PracticeRecorder history_{QStringLiteral("指法练习")};
    drills::HandsCycle cycle_;
    QCheckBox *readAloudBox_ = nullptr;
    std::array<QWidget *, 26> marks_{};
    class HandsView *hands_ = nullptr;
    QTimer *flipTimer_ = nullptr;   // Timer1: the hands' flip clock
    QTimer *restTimer_ = nullptr;   // Timer2: the hands' rest clock
    QTimer *rereadTimer_ = nullptr; // Timer3: reads the letter again a second after a reading
    std::unique_ptr<Voice> voice_;
    std::unique_ptr<SoundPlayer> sound_;
    QStringList layoutList_; // Combo1: the keyboard layouts
};

} // namespace kl
