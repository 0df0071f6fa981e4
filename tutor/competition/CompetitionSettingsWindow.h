#pragma once
// The competition settings window ("打字竞赛设置"): timed or fixed-length test, the numeric
// keypad variant and the text code; every choice is stored the moment it changes. Its start
// command closes the practice windows and opens the article window in competition mode.
#include "SettingKeys.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kl
{

class Competition;

// Designed name "Loadin", kept as its objectName.
class CompetitionSettingsWindow : public QWidget
{
    Q_OBJECT
public:
    // The start command starts a run of competition.
    explicit CompetitionSettingsWindow(Competition &competition, QWidget *parent = nullptr);

    // Opens the window (non-modal, centred), or raises the one already open. Each new opening
    // draws a new text code.
    static CompetitionSettingsWindow *open(Competition &competition);
    // The open window, if any.
    static CompetitionSettingsWindow *current();

    // The start command (click of Command1).
    void startTest();

    // Tests replace the random source of the text code (numbers in [0, 1)).
    static void setRandomForTesting(std::function<double()> random);

    QStringList layoutList() const { return combo1_; }

private:
    void load();
    void chooseOption(int index);
    void storeText(const SettingKey &key, const QString &text);
    QLineEdit *numberBox(const QString &name, const QString &text, const QRect &twips);
    bool eventFilter(QObject *obj, QEvent *e) override;

    Competition &competition_;
    std::array<QRadioButton *, 2> option1_{};
    QLineEdit *text1_ = nullptr, *text3_ = nullptr, *text4_ = nullptr, *nameBox_ = nullptr;
    QCheckBox *check1_ = nullptr;
    QPushButton *command1_ = nullptr;
    QStringList combo1_;
};

} // namespace kl
