#include "ArticleSession.h"

namespace kl {

int ArticleSession::pageFromSetting(const QString &value)
{
    qint64 v = 0;
    if (!TestClock::wholeNumber(value, &v) || v < 0)
        return 0;
    return v > ArticleJudge::kLastPageIndex ? ArticleJudge::kLastPageIndex : static_cast<int>(v);
}

void ArticleSession::emptyInput()
{
    if (!input_.isEmpty())
        inputChanged(QString());
}

void ArticleSession::inputChanged(const QString &text)
{
    input_ = text.left(ArticleJudge::kMaxInput);
    // 1. Nothing gets in by pasting: the box is emptied and that change judged first.
    if (pasteSeen_ && !input_.isEmpty()) {
        input_.clear();
        inputChanged(QString());
    }
    // 3. Clock.
    clock.onChange(input_.isEmpty());
    // 4–11. Judging.
    const ArticleJudge::Outcome out = judge.judge(input_, clock.resetMarked());
    if (clock.resetMarked())
        clock.accuracy = QStringLiteral("0");
    if (!muteFeedback && playFeedback)
        for (FeedbackSound s : out.sounds)
            playFeedback(s);
    if (out.pageTurned) {
        clock.hidePaceBars();
        input_.clear();
    }
    // 12. Figures.
    clock.showFigures(out.length + judge.finishedChars(), judge.rightCount());
    // 14. End of a fixed-length test.
    if (clock.quantityReached()) {
        if (competition && competitionEnded) {
            clock.stopTimer1();
            competitionEnded(true);
            return;
        }
        endTest(true);
    }
    // 15.
    judge.markNext();
}

void ArticleSession::endTest(bool quantity)
{
    clock.stopTimer1();
    const QString text = clock.resultText(quantity);
    if (showResult)
        showResult(text);
    clock.afterResult();
    emptyInput();
    clock.afterResult(); // the emptied box must not leave figures behind
}

void ArticleSession::keyDown(bool pasteKey)
{
    pasteSeen_ = pasteKey;
    if (clock.keyCount.isEmpty())
        clock.keyCount = QStringLiteral("0");
    if (competition)
        clock.keyCount = QString::number(clock.keyCount.toLongLong() + 1);
}

void ArticleSession::keyUp()
{
    if (judge.lastLen() == ArticleJudge::kMaxInput)
        emptyInput();
}

static void pageKeyCommon(ArticleSession &s)
{
    s.judge.fillPage();
    s.emptyInput();
    s.judge.setTypedPos(0);
    s.judge.forgetInput();
    s.judge.markNext();
    s.clock.stopForPageKey();
}

void ArticleSession::pageUp()
{
    if (competition)
        return;
    const int p = judge.pageIndex() - 1;
    judge.setPageIndex(p < 0 ? 0 : p);
    pageKeyCommon(*this);
}

void ArticleSession::pageDown()
{
    if (competition)
        return;
    int p = judge.pageIndex();
    if (p > ArticleJudge::kLastPageIndex - 1)
        p = ArticleJudge::kLastPageIndex - 1;
    judge.setPageIndex(p + 1);
    pageKeyCommon(*this);
}

void ArticleSession::chooseMode(int option)
{
    clock.clearForNewTest();
    emptyInput();
    clock.clearForNewTest(); // the emptied box must leave no figures: no test is under way
    clock.applyMode(option);
}

void ArticleSession::targetChanged(const QString &text)
{
    clock.clearForNewTest();
    emptyInput();
    clock.clearForNewTest();
    clock.targetChanged(text);
}

void ArticleSession::tick()
{
    if (!clock.timer1On())
        return;
    if (clock.tick() != TestClock::TickResult::TimedTestEnded)
        return;
    if (competition && competitionEnded) {
        clock.stopTimer1();
        competitionEnded(false);
        return;
    }
    endTest(false);
    judge.markNext();
}

void ArticleSession::timer4()
{
    clock.timer4Fired();
    emptyInput();
}

void ArticleSession::showArticle(const QString &text, int pageIndex)
{
    judge.setArticle(text);
    judge.setPageIndex(pageIndex);
    judge.fillPage();
    emptyInput();
    judge.setTypedPos(0);
    judge.forgetInput();
    clock.hidePaceBars();
    judge.markNext();
}

} // namespace kl
