#pragma once
// The Wubi practice window: six lesson groups on a tab bar above the practice strip, the answer
// box, the hint tool bar and the keyboard picture. The rules live in lessons::LessonEngine; this
// window lays out the controls, forwards their events and shows what the engine says.
#include "LessonEngine.h"
#include "PracticeRecorder.h"
#include "MainFrame.h"
#include "WubiPracticePictures.h"

#include <QStringList>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace kl::progress {
class HistoryRecorder;
}

namespace kl {

class SoundPlayer;

// Designed name "Wblx", kept as its objectName.
class WubiPracticeWindow : public MainFrame, private lessons::LessonEnvironment {
    Q_OBJECT
public:
    // history: where finished lessons are recorded and the mistake drill reads (none: the user
    // folder's file is only read).
    explicit WubiPracticeWindow(progress::HistoryRecorder *history = nullptr, QWidget *parent = nullptr);
    ~WubiPracticeWindow() override;

    lessons::LessonEngine &engine() { return *engine_; }
    // Shows the engine's state in the controls (after every forwarded event).
    void sync();
    // The strip view, whose canvas image hollow mode paints.
    StripView *stripView() const { return strip_; }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;
    void unloadWindow() override;
    void afterLayout() override;

private:
    // LessonEnvironment
    void playSound(const QString &file) override;
    void selectEnglishLayout() override;
    void selectWubiIme() override;
    void focusAnswerBox() override;
    void clearCanvas() override;
    void paintRadicalStrip(const QList<lessons::StripPicture> &pictures) override;
    void answerJudged(const QString &item, int expectedKey, bool right) override;
    void stripFinished() override;

    // The learner's history and the mistake drill.
    void buildHistoryControls(progress::HistoryRecorder *history);
    QString lessonName() const;
    void startMistakeDrill();
    void hideEvent(QHideEvent *e) override;

    void buildControls();
    void buildTabBar(QWidget *panel);
    void buildOptionBar(QWidget *bar, int b);
    void buildStripAndHintLine(QWidget *panel);
    void buildChoicesAndButtons();
    void buildAnswerBox(QWidget *panel);
    void buildKeyboardAndPager(QWidget *panel);
    void afterEvent();

    std::unique_ptr<SoundPlayer> player_;
    std::unique_ptr<lessons::LessonEngine> engine_;
    std::unique_ptr<progress::PracticeRecorder> history_;
    QPushButton *drillButton_ = nullptr;
    QStringList combo1_; // the window's layout list
    PictureCells radicalSheet_;
    PictureCells iconSheet_;

    QWidget *picture1_ = nullptr;
    std::array<QLabel *, 6> tabs_{};
    QLabel *ring_ = nullptr;
    std::array<QWidget *, 4> bars_{};
    std::array<QLabel *, 4> markers_{};
    std::array<QList<QRadioButton *>, 4> options_{};
    QLabel *label7_ = nullptr;
    StripView *strip_ = nullptr;
    QLineEdit *text1_ = nullptr;
    QWidget *picture6_ = nullptr;
    QLabel *label5_ = nullptr;
    QLabel *label6_ = nullptr;
    std::array<QLabel *, 4> icons_{};
    std::array<int, 4> iconCells_{-1, -1, -1, -1};
    QCheckBox *check1_ = nullptr, *check2_ = nullptr, *check3_ = nullptr;
    QPushButton *command1_ = nullptr, *command2_ = nullptr;
    KeyboardPicture *picture7_ = nullptr;
    QTimer *timer1_ = nullptr;
};

} // namespace kl
