#pragma once
// Puts the typing competition into the running tutor: the records window behind the options
// menu entry "※ 打字成绩" (made visible), a "竞赛设置" entry beside it that opens the settings
// window, and a competition run from the start command until its article window closes.
#include "CompetitionLink.h"

namespace kl
{

// A competition run as the article window sees it: the rules come from the competition
// settings, the records window shows the result of each test, and each test is followed by a
// text drawn anew.
class CompetitionRun : public CompetitionLink
{
public:
    bool isOn() const { return on_; }
    void start() { on_ = true; }

    CompetitionRules rules() const override;
    void testEnded(QWidget *window, const TestFigures &figures, const QString &summary) override;
    qint64 nextTextCode() override;
    void windowClosed() override { on_ = false; }

private:
    bool on_ = false;
};

// The competition in the tutor; main() makes one and keeps it for the program's life.
class Competition
{
public:
    // The run an article window opening now belongs to, or nullptr when none is on (the window
    // factory asks).
    CompetitionLink *currentRun() { return run_.isOn() ? &run_ : nullptr; }
    CompetitionRun &run() { return run_; }

    // The start command after its checks: closes the practice windows without ending the
    // program and opens the article window for a new run.
    void startRun();

    // Adds the menu entries once the menu host exists (call before startTutor()).
    void install();
    // The menu steps alone (tests call it with a menu host of their own).
    void installMenu();

private:
    CompetitionRun run_;
};

} // namespace kl
