#pragma once
// English typing test: eight model lines of English prose with an input line under each; typed
// characters colour the model blue or red, a clock runs, and a full page ends with a summary.
#include "EnglishPage.h"
#include "MainFrame.h"
#include "PracticeRecorder.h"

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace kl::progress {
class HistoryRecorder;
}

namespace kl {

class SoundPlayer;
class Voice;

// Designed name "Form5", kept as its objectName.
class EnglishTestWindow : public MainFrame {
    Q_OBJECT
public:
    // history: where finished pages are recorded (none: nowhere).
    explicit EnglishTestWindow(progress::HistoryRecorder *history = nullptr, QWidget *parent = nullptr);
    ~EnglishTestWindow() override;

    void unloadWindow() override;

    const drills::EnglishPage &page() const { return page_; }
    QLineEdit *inputLine(int i) const { return inputs_[static_cast<size_t>(i)]; }
    // The clock tick (every second while the clock runs; tests call it directly).
    void timer1Tick();
    bool clockRunning() const;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void buildPanel();
    void buildClockAndSwitches(QWidget *p);
    void buildPageFrame(QWidget *p);
    QLabel *buildModelLine(QWidget *p, int i, int linePx);
    QLineEdit *buildInputLine(QWidget *p, int i, int linePx);
    void renderLine(int i);
    void renderPage();
    void emptyInputs();
    void focusLine(int i);
    void lineChanged(int i, const QString &text);
    bool lineKeyDown(int i, QKeyEvent *e);
    void readAloud();

    drills::EnglishPage page_;
    void recordPage(); // the learner's history
    QLabel *clock_ = nullptr;                                    // Label1
    QCheckBox *readAloudBox_ = nullptr, *soundBox_ = nullptr;   // Check1, Check2
    std::array<QLabel *, drills::EnglishPage::kLines> models_{};
    std::array<QLineEdit *, drills::EnglishPage::kLines> inputs_{};
    QTimer *clockTimer_ = nullptr; // Timer1
    std::unique_ptr<Voice> voice_;
    std::unique_ptr<SoundPlayer> sound_;
    progress::SessionSink history_;
    QStringList layoutList_; // Combo1: the keyboard layouts
};

} // namespace kl
