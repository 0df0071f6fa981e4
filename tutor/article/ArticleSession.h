#pragma once
// The article window without widgets: the page and its judging (ArticleJudge), the clock and
// figures (TestClock) and the steps that tie them together on every change of the input box,
// page key, mode choice and timer. The window forwards its events here and shows the result.
#include "ArticleJudge.h"
#include "TestClock.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace kl {

class ArticleSession {
public:
    explicit ArticleSession(const Clock &clock) : clock(clock) {}

    ArticleJudge judge;
    TestClock clock;

    // What the input box holds (the window mirrors it).
    const QString &input() const { return input_; }

    // Shows the summary of a finished test modally; returns when the user closed it.
    std::function<void(const QString &text)> showResult;
    // The end of a competition test, its figures final in clock.figures: the window hands them
    // to the competition run and starts the next text. Without it a competition test ends like
    // a normal one.
    std::function<void(bool endedByChange)> competitionEnded;
    // Plays a feedback sound.
    std::function<void(FeedbackSound)> playFeedback;
    // A page left with typing on it (turned, or a test ended on it): the page's cells and what
    // was typed over them (the learner's history).
    std::function<void(const QStringList &cells, const QString &typed)> pageLeft;
    bool competition = false;
    bool muteFeedback = false;   // the explosion effect plays its own sounds

    // A change of the input box to text (as the user left it). Characters beyond the last
    // cell of the page (a word committed into the last cell) carry over to the next page.
    void inputChanged(const QString &text);
    // Empties the input box; like a real box, only a change of its text runs the change steps.
    void emptyInput();

    // Key events of the input box.
    void keyDown(bool pasteKey);
    void keyUp();
    bool pasteSeen() const { return pasteSeen_; }

    // Page keys (nothing during a competition).
    void pageUp();
    void pageDown();

    // Test box.
    void chooseMode(int option);
    void targetChanged(const QString &text);

    // The 50 ms clock tick and the pace bars' step.
    void tick();
    void paceTick() { clock.paceTick(); }

    // Whether every character of the article has been typed: a timed or fixed-length test
    // ends there, since the empty cells after it cannot be typed right.
    bool articleExhausted() const;

    // A new text (book, library article, file) at a page: figures and clock run on.
    void showArticle(const QString &text, int pageIndex);
    // The page label.
    int pageNumber() const { return judge.pageIndex() + 1; }

    // The bookpage a stored value gives: a whole number from 0, at most the last page a page
    // key can reach.
    static int pageFromSetting(const QString &value);

private:
    void change(const QString &text, bool byUser);
    void endTest();
    bool testUnderWay() const;

    QString input_;
    bool pasteSeen_ = false;
};

} // namespace kl
