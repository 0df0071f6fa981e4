#include "ArticleSession.h"

#include <algorithm>

namespace kl {

namespace {
QStringList pageCells(const ArticleJudge &judge)
{
    QStringList cells;
    cells.reserve(ArticleJudge::kCells);
    for (int k = 0; k < ArticleJudge::kCells; ++k)
        cells.append(judge.cellText(k));
    return cells;
}
} // namespace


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
        change(QString(), false);
}

void ArticleSession::inputChanged(const QString &text)
{
    change(text, true);
}

bool ArticleSession::testUnderWay() const
{
    return clock.mode() == TestMode::Timed || clock.mode() == TestMode::Quantity;
}

bool ArticleSession::articleExhausted() const
{
    const qint64 size = judge.articleText().size();
    return size > 0 && static_cast<qint64>(judge.pageIndex()) * ArticleJudge::kCells + judge.typedPos() >= size;
}

void ArticleSession::change(const QString &textIn, bool byUser)
{
    // 1. Nothing gets in by pasting: the box is emptied and that change judged first.
    if (pasteSeen_ && !textIn.isEmpty()) {
        if (!input_.isEmpty())
            change(QString(), false);
        return;
    }
    // What the typist took back: the characters after the part that stayed.
    if (byUser) {
        qsizetype same = 0;
        const qsizetype common = std::min(input_.size(), textIn.size());
        while (same < common && input_.at(same) == textIn.at(same))
            ++same;
        clock.figures.corrections += input_.size() - same;
    }
    // The page holds kCells characters; anything typed after them belongs to the next page.
    input_ = textIn.left(ArticleJudge::kCells);
    const QString carry = textIn.mid(ArticleJudge::kCells);
    // 3. Clock.
    clock.onChange(input_.isEmpty());
    // The page as it is before a change that completes it (the judge then shows the next one).
    QStringList leftCells;
    const QString leftTyped = input_;
    if (pageLeft && input_.size() >= ArticleJudge::kCells)
        leftCells = pageCells(judge);
    // 4–11. Judging.
    const ArticleJudge::Outcome out = judge.judge(input_, clock.resetMarked());
    if (out.pageTurned && pageLeft && !leftCells.isEmpty())
        pageLeft(leftCells, leftTyped);
    if (clock.resetMarked())
        clock.figures.accuracy = 0;
    if (!muteFeedback && playFeedback)
        for (FeedbackSound s : out.sounds)
            playFeedback(s);
    if (out.pageTurned) {
        clock.hidePaceBars();
        input_.clear();
    }
    // 12. Figures.
    clock.showFigures(out.length + judge.finishedChars(), judge.rightCount());
    // 14. End of a fixed-length test, or of a test that has typed the whole text.
    if (clock.quantityReached() || (testUnderWay() && clock.clockStarted() && articleExhausted())) {
        if (competition && competitionEnded) {
            clock.stopTicking();
            competitionEnded(true);
            return;
        }
        endTest();
        judge.markNext();
        return;
    }
    if (out.pageTurned && !carry.isEmpty()) {
        // The rest of a word committed into the last cell starts the next page.
        change(carry, false);
        return;
    }
    // 15.
    judge.markNext();
}

void ArticleSession::endTest()
{
    clock.stopTicking();
    // The speed as of now: a timed test ends on a tick, after the last change.
    clock.showFigures(static_cast<int>(input_.size()) + judge.finishedChars(), judge.rightCount());
    if (pageLeft && !input_.isEmpty())
        pageLeft(pageCells(judge), input_);
    const QString text = clock.resultText();
    if (showResult)
        showResult(text);
    clock.afterResult();
    emptyInput();
    clock.afterResult(); // the emptied box must not leave figures behind
}

void ArticleSession::keyDown(bool pasteKey)
{
    pasteSeen_ = pasteKey;
    // The first key of a new test counts from zero.
    if (clock.resetMarked() && !clock.clockStarted()) {
        clock.figures.keyDowns = 0;
        clock.figures.corrections = 0;
    }
    ++clock.figures.keyDowns;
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
    if (!clock.ticking())
        return;
    if (clock.tick() != TestClock::TickResult::TimedTestEnded)
        return;
    if (competition && competitionEnded) {
        clock.showFigures(static_cast<int>(input_.size()) + judge.finishedChars(), judge.rightCount());
        clock.stopTicking();
        competitionEnded(false);
        return;
    }
    endTest();
    judge.markNext();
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
