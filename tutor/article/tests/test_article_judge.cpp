// Judging of the article page: every change of the input box against the 144 cells.
#include "ArticleSession.h"

#include <gtest/gtest.h>

using namespace kl;

namespace {

// A text long enough for several pages, every character different from its neighbours.
QString longText(int n)
{
    // The base is repeated until it is long enough and then cut to n, so an article of any length
    // can be built. Because neighbours differ, a deleted character shifts every later character
    // onto a cell that expects something else.
    static const QString base = QStringLiteral("天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳云腾致雨露结为霜金生丽水玉出昆冈");
    QString t;
    while (t.size() < n)
        t += base;
    return t.left(n);
}

// Joins a manual clock that starts at 1000 with a session that reads it. It also records every
// feedback sound and result text the session reports through its two callbacks.
struct Fixture {
    ManualClock time{1000};
    ArticleSession s{time};
    std::vector<FeedbackSound> sounds;
    std::vector<QString> results;

    // The callbacks are set before showArticle, so nothing the session reports from then on is
    // lost. The article opens on page 0.
    explicit Fixture(const QString &article = longText(1000))
    {
        s.playFeedback = [this](FeedbackSound f) { sounds.push_back(f); };
        s.showResult = [this](const QString &t) { results.push_back(t); };
        s.showArticle(article, 0);
    }
    // Acts out one keystroke: an ordinary key-down (false means it is not a paste), the new box
    // text, then key-up. Sounds are cleared first, so after each call they hold only what that one
    // change played.
    void type(const QString &text)
    {
        sounds.clear();
        s.keyDown(false);
        s.inputChanged(text);
        s.keyUp();
    }
    // All three counts come from the clock's figures. wrong is worked out there, and the cases
    // expect it to equal total minus right.
    int total() const { return s.clock.figures.total; }
    int right() const { return s.clock.figures.right; }
    int wrong() const { return s.clock.figures.wrong(); }
};

} // namespace

TEST(ArticleJudge, CellColoursAreTheDesignedOnes)
{
    // Untyped and Wrong cells share one background, Right and Current each have their own, and all
    // four states use the same text colour.
    EXPECT_EQ(cellColours(CellState::Untyped).background, 0x006D69u);
    EXPECT_EQ(cellColours(CellState::Right).background, 0xC05102u);
    EXPECT_EQ(cellColours(CellState::Wrong).background, 0x006D69u);
    EXPECT_EQ(cellColours(CellState::Current).background, 0x0000FFu);
    for (auto st : {CellState::Untyped, CellState::Right, CellState::Wrong, CellState::Current})
        EXPECT_EQ(cellColours(st).text, 0xFFFFFFu);
}

TEST(ArticleJudge, FreshPageShowsTheArticleWithCellZeroCurrent)
{
    Fixture f;
    // A fresh page fills all 144 cells from the start of the article, so cell 143 holds the 144th
    // character, and only cell 0 is current.
    EXPECT_EQ(f.s.judge.cellText(0), QStringLiteral("天"));
    EXPECT_EQ(f.s.judge.cellText(143), longText(144).right(1));
    EXPECT_EQ(f.s.judge.cellState(0), CellState::Current);
    EXPECT_EQ(f.s.judge.cellState(1), CellState::Untyped);
    EXPECT_EQ(f.s.judge.expectedText(), QStringLiteral("天"));
}

// Sequences of input-box texts and what the page and the counts say after the last one.
struct TypingCase {
    const char *name;
    // The box texts are typed one after another; counts, typedPos and cell states are checked only
    // after the last one.
    std::vector<QString> inputs;
    int total, right, typedPos;
    std::vector<CellState> firstCells;   // states of cells 0.. after the last input
    // Only the sounds of the last change, because type() clears them before each input.
    std::vector<FeedbackSound> lastSounds;
};

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, CountsColoursAndSounds)
{
    const TypingCase &c = GetParam();
    // The ASCII letters sit at cells 4 to 6 so the letter-case case has something to match;
    // everything after them comes from longText.
    Fixture f(QStringLiteral("天地玄黄Abc宇宙洪荒") + longText(300));
    for (const QString &in : c.inputs)
        f.type(in);
    EXPECT_EQ(f.total(), c.total);
    EXPECT_EQ(f.right(), c.right);
    EXPECT_EQ(f.wrong(), c.total - c.right);
    EXPECT_EQ(f.s.judge.typedPos(), c.typedPos);
    for (size_t k = 0; k < c.firstCells.size(); ++k)
        EXPECT_EQ(f.s.judge.cellState(static_cast<int>(k)), c.firstCells[k]) << "cell " << k;
    EXPECT_EQ(f.sounds, c.lastSounds);
}

using CS = CellState;
using FS = FeedbackSound;
// From the first changed cell to the end of the box, each cell is judged again and plays one
// sound. MiddleEditRightToWrong therefore plays Wrong for cell 1 and Right for cell 2, even though
// cell 2 was already right. In MiddleDeletion, removing 地 moves 玄黄 onto cells 1 and 2, where 地 and
// 玄 are expected, so right falls from 4 to 1 and two Wrong sounds play. In ReplacedLastCharacter,
// total stays 2 because a replaced character is counted once.
INSTANTIATE_TEST_SUITE_P(
    ArticleJudge, Typing,
    ::testing::Values(
        TypingCase{"FirstRight", {QStringLiteral("天")}, 1, 1, 1, {CS::Right, CS::Current, CS::Untyped}, {FS::Right}},
        TypingCase{"FirstWrong", {QStringLiteral("x")}, 1, 0, 1, {CS::Wrong, CS::Current}, {FS::Wrong}},
        TypingCase{"BackspaceOverRight",
                   {QStringLiteral("天"), QStringLiteral("天地"), QStringLiteral("天")},
                   1, 1, 1, {CS::Right, CS::Current, CS::Untyped}, {FS::Right}},
        TypingCase{"BackspaceOverWrong",
                   {QStringLiteral("天"), QStringLiteral("天x"), QStringLiteral("天")},
                   1, 1, 1, {CS::Right, CS::Current}, {FS::Right}},
        TypingCase{"BackspaceToEmpty", {QStringLiteral("天"), QString()}, 0, 0, 0, {CS::Current, CS::Untyped}, {}},
        TypingCase{"FourAtOnce", {QStringLiteral("天地玄黄")}, 4, 4, 4,
                   {CS::Right, CS::Right, CS::Right, CS::Right, CS::Current},
                   {FS::Right, FS::Right, FS::Right, FS::Right}},
        TypingCase{"FourAtOnceOneWrong", {QStringLiteral("天地x黄")}, 4, 3, 4,
                   {CS::Right, CS::Right, CS::Wrong, CS::Right, CS::Current},
                   {FS::Right, FS::Right, FS::Wrong, FS::Right}},
        TypingCase{"LetterCaseIgnored", {QStringLiteral("天地玄黄a"), QStringLiteral("天地玄黄aB")}, 6, 6, 6,
                   {CS::Right, CS::Right, CS::Right, CS::Right, CS::Right, CS::Right, CS::Current}, {FS::Right}},
        TypingCase{"ReplacedLastCharacter", {QStringLiteral("天地"), QStringLiteral("天x")}, 2, 1, 2,
                   {CS::Right, CS::Wrong, CS::Current}, {FS::Wrong}},
        TypingCase{"MiddleEditRightToWrong", {QStringLiteral("天地玄"), QStringLiteral("天x玄")}, 3, 2, 3,
                   {CS::Right, CS::Wrong, CS::Right, CS::Current}, {FS::Wrong, FS::Right}},
        TypingCase{"MiddleEditWrongToRight", {QStringLiteral("天x玄"), QStringLiteral("天地玄")}, 3, 3, 3,
                   {CS::Right, CS::Right, CS::Right, CS::Current}, {FS::Right, FS::Right}},
        TypingCase{"MiddleDeletion", {QStringLiteral("天地玄黄"), QStringLiteral("天玄黄")}, 3, 1, 3,
                   {CS::Right, CS::Wrong, CS::Wrong, CS::Current}, {FS::Wrong, FS::Wrong}},
        TypingCase{"EmptyCellNeverMatches", {QString()}, 0, 0, 0, {CS::Current}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ArticleJudge, PageTurnsAtTheHundredFortyFourthCharacter)
{
    const QString text = longText(400);
    Fixture f(text);
    // 140 right characters and then two wrong ones leave the page at 142 of its 144 cells.
    f.type(text.left(140) + QStringLiteral("xy"));   // two wrong near the end
    f.type(text.left(140) + QStringLiteral("xy") + text.mid(142, 1));
    EXPECT_EQ(f.s.judge.pageIndex(), 0);
    EXPECT_EQ(f.total(), 143);
    EXPECT_EQ(f.right(), 141);
    // The 144th character fills the last cell. The page turns to index 1, which pageNumber shows
    // as 2, and the box empties. The counts go on at 144 total and 142 right instead of starting
    // again.
    f.type(text.left(140) + QStringLiteral("xy") + text.mid(142, 2));
    EXPECT_EQ(f.s.judge.pageIndex(), 1);
    EXPECT_EQ(f.s.pageNumber(), 2);
    EXPECT_TRUE(f.s.input().isEmpty());
    EXPECT_EQ(f.total(), 144);
    EXPECT_EQ(f.right(), 142);
    EXPECT_EQ(f.s.judge.cellText(0), text.mid(144, 1));
    EXPECT_EQ(f.s.judge.cellState(0), CellState::Current);
    EXPECT_EQ(f.s.judge.cellState(143), CellState::Untyped);
    // counts run on across the page
    f.type(text.mid(144, 1));
    EXPECT_EQ(f.total(), 145);
    EXPECT_EQ(f.right(), 143);
    // deleting on the new page never touches the finished page's count
    f.type(QString());
    EXPECT_EQ(f.total(), 144);
    EXPECT_EQ(f.right(), 142);
}

TEST(ArticleJudge, AWordCommittedIntoTheLastCellCarriesOverToTheNextPage)
{
    const QString text = longText(600);
    struct Case {
        int typedBefore;   // characters already in the box
        int word;          // length of the committed word
    } cases[] = {{143, 2}, {142, 4}, {143, 4}, {142, 3}};
    for (const Case &c : cases) {
        Fixture f(text);
        f.type(text.left(c.typedBefore));
        f.type(text.left(c.typedBefore + c.word));
        // Whatever passes the 144th cell moves into the new page's box. For example, 142 already
        // typed plus a four-character word gives 146 - 144 = 2 carried characters, so cells 0 and
        // 1 are right and cell 2 is current.
        const int carried = c.typedBefore + c.word - 144;
        EXPECT_EQ(f.s.judge.pageIndex(), 1) << c.typedBefore << "+" << c.word;
        EXPECT_EQ(f.s.input(), text.mid(144, carried)) << c.typedBefore << "+" << c.word;
        EXPECT_EQ(f.total(), c.typedBefore + c.word);
        EXPECT_EQ(f.right(), c.typedBefore + c.word);
        EXPECT_EQ(f.s.judge.typedPos(), carried);
        EXPECT_EQ(f.s.judge.cellState(0), CellState::Right);
        EXPECT_EQ(f.s.judge.cellState(carried), CellState::Current);
        // typing goes on after the carried characters
        f.type(text.mid(144, carried + 1));
        EXPECT_EQ(f.right(), c.typedBefore + c.word + 1);
    }
    // A whole page and more at once (a long paste-free commit) turns as many pages as it fills.
    Fixture f(text);
    f.type(text.left(300));
    EXPECT_EQ(f.s.judge.pageIndex(), 2);
    // 300 characters fill two pages of 144, which is 288 cells, so the judge is on page index 2
    // and the box keeps the 12 characters from text position 288.
    EXPECT_EQ(f.s.input(), text.mid(288, 12));
    EXPECT_EQ(f.right(), 300);
}

TEST(ArticleJudge, PasteEmptiesTheBoxAndTakesBackItsRightCharacters)
{
    Fixture f(QStringLiteral("天地玄黄宇宙洪荒"));
    f.type(QStringLiteral("天地x"));
    ASSERT_EQ(f.right(), 2);
    // keyDown(true) marks the next change as a paste. The session then empties the box and takes
    // back everything that typing had counted, including the two right characters, so the total
    // goes back to 0 as well.
    f.s.keyDown(true);                                  // Ctrl+V
    f.s.inputChanged(QStringLiteral("天地x宇宙洪荒"));
    EXPECT_TRUE(f.s.input().isEmpty());
    EXPECT_EQ(f.right(), 0);
    EXPECT_EQ(f.total(), 0);
    EXPECT_EQ(f.s.judge.cellState(0), CellState::Current);
    EXPECT_EQ(f.s.judge.cellState(1), CellState::Untyped);
    // the next ordinary key typed normally again
    f.type(QStringLiteral("天"));
    EXPECT_EQ(f.right(), 1);
}

TEST(ArticleJudge, RightCountNeverGoesBelowZero)
{
    Fixture f;
    f.type(QStringLiteral("天地"));
    // Resetting accuracy zeroes right while two right characters are still in the box. The later
    // deletions would take back counts that are no longer there, and right must stay at 0.
    f.s.clock.figures.accuracy.reset();          // a reset mark while characters are in the box
    f.type(QStringLiteral("天"));
    EXPECT_EQ(f.right(), 0);
    f.type(QString());
    EXPECT_EQ(f.right(), 0);
    EXPECT_GE(f.s.judge.rightCount(), 0);
}

struct PageKeyCase {
    const char *name;
    int startPage;
    bool down;
    int expectedPage;
};
class PageKeys : public ::testing::TestWithParam<PageKeyCase> {};

TEST_P(PageKeys, TurnWithinLimitsAndClearTheFigures)
{
    const auto &c = GetParam();
    Fixture f;
    f.s.showArticle(longText(1000), c.startPage);
    // Three characters and five seconds of clock time, with a tick, so the counts and the clock
    // are running before the page key. The key must clear all of them on whatever page it lands.
    f.type(QStringLiteral("abc"));
    f.time.advance(5000);
    f.s.tick();
    c.down ? f.s.pageDown() : f.s.pageUp();
    EXPECT_EQ(f.s.judge.pageIndex(), c.expectedPage);
    EXPECT_TRUE(f.s.input().isEmpty());
    EXPECT_EQ(figureTexts(f.s.clock.figures).total, QStringLiteral("0"));
    EXPECT_EQ(figureTexts(f.s.clock.figures).right, QStringLiteral("0"));
    EXPECT_EQ(figureTexts(f.s.clock.figures).wrong, QStringLiteral("0"));
    EXPECT_TRUE(figureTexts(f.s.clock.figures).accuracy.isEmpty());
    EXPECT_TRUE(figureTexts(f.s.clock.figures).minutes.isEmpty());
    EXPECT_TRUE(figureTexts(f.s.clock.figures).speed.isEmpty());
    EXPECT_FALSE(f.s.clock.clockStarted());
    EXPECT_FALSE(f.s.clock.ticking());
    EXPECT_EQ(f.s.judge.cellState(0), CellState::Current);
    EXPECT_EQ(f.s.judge.typedPos(), 0);
}

// The cases expect page up to stop at 0 and page down to stop at 2001; from 2000, page down still
// moves one page.
INSTANTIATE_TEST_SUITE_P(ArticleJudge, PageKeys,
                         ::testing::Values(PageKeyCase{"UpOnFirstPage", 0, false, 0},
                                           PageKeyCase{"UpOnThirdPage", 2, false, 1},
                                           PageKeyCase{"DownOnFirstPage", 0, true, 1},
                                           PageKeyCase{"DownAt2000", 2000, true, 2001},
                                           PageKeyCase{"DownAt2001", 2001, true, 2001}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ArticleJudge, AfterAPageKeyTheNextChangeStartsFreshCounts)
{
    const QString text = longText(600);
    // One whole page plus two characters on the next makes a total of 146; after pageDown the next
    // character must count from zero instead.
    Fixture f(text);
    f.type(text.left(144));          // one finished page
    f.type(text.mid(144, 2));
    ASSERT_EQ(f.total(), 146);
    f.s.pageDown();
    f.type(text.mid(288, 1));
    EXPECT_EQ(f.total(), 1);
    EXPECT_EQ(f.right(), 1);
}

TEST(ArticleJudge, PageKeysDoNothingDuringACompetition)
{
    Fixture f;
    f.s.competition = true;
    // With competition set, pageDown leaves the judge on page 0.
    f.s.pageDown();
    EXPECT_EQ(f.s.judge.pageIndex(), 0);
}

TEST(ArticleJudge, PastTheEndOfTheArticleEverythingIsWrong)
{
    Fixture f(QStringLiteral("天地"));
    // The article has only two characters, so cell 2 is empty. The typed 玄 counts toward the total
    // but can never be right.
    f.type(QStringLiteral("天地玄"));
    EXPECT_EQ(f.right(), 2);
    EXPECT_EQ(f.total(), 3);
    EXPECT_TRUE(f.s.judge.cellText(2).isEmpty());
}

TEST(ArticleJudge, WordHintsMarkTheLongestWordThatFits)
{
    Fixture f(QStringLiteral("中华人民共和国") + longText(300));
    // The lookup knows only 中华 and 人民, so with hints on the mark covers two cells. After 中华人民
    // comes 共, which starts no known word, so the mark falls back to a single cell.
    f.s.judge.setWordLookup([](const QString &w) { return w == QStringLiteral("中华") || w == QStringLiteral("人民"); });
    f.s.judge.setWordHints(true);
    f.s.judge.markNext();
    EXPECT_EQ(f.s.judge.expectedText(), QStringLiteral("中华"));
    EXPECT_EQ(f.s.judge.cellState(0), CellState::Current);
    EXPECT_EQ(f.s.judge.cellState(1), CellState::Current);
    EXPECT_EQ(f.s.judge.cellState(2), CellState::Untyped);
    f.type(QStringLiteral("中华"));
    EXPECT_EQ(f.s.judge.expectedText(), QStringLiteral("人民"));
    f.type(QStringLiteral("中华人民"));
    EXPECT_EQ(f.s.judge.expectedText(), QStringLiteral("共"));
    EXPECT_EQ(f.s.judge.markedLength(), 1);
}

TEST(ArticleJudge, LineBreakIsOneCellTypedWithEnter)
{
    // What the library and files give: every break one "\n".
    Fixture f(QStringLiteral("天地\n玄黄\n\n宇"));
    EXPECT_EQ(f.s.judge.cellText(2), QStringLiteral("\n"));
    // The text is typed with one \n for each Enter, and all 8 characters are right, so each \n is
    // one cell and is judged like any other character.
    f.type(QStringLiteral("天地\n玄黄\n\n宇"));
    EXPECT_EQ(f.total(), 8);
    EXPECT_EQ(f.right(), 8);
}

TEST(ArticleJudge, ATestEndsWhereTheTextEnds)
{
    // A fixed-length target longer than the article: the test ends on its last character
    // instead of asking for empty cells.
    Fixture f(longText(150));
    f.s.chooseMode(3);
    // The target of 500 is longer than the 150-character article. Finishing the first page of 144
    // gives no result; the last six characters, on page two, end the test with one result that
    // shows 150 typed and 150 right.
    f.s.targetChanged(QStringLiteral("500"));
    f.type(longText(144));
    EXPECT_TRUE(f.results.empty());
    f.type(longText(150).mid(144, 6));
    ASSERT_EQ(f.results.size(), 1u);
    EXPECT_TRUE(f.results[0].contains(QStringLiteral("字　数：150\r\n正　确：150"))) << f.results[0].toStdString();
    // Without a test there is no end: the empty cells are there to be typed wrong.
    Fixture g(QStringLiteral("天地"));
    g.type(QStringLiteral("天地玄"));
    EXPECT_TRUE(g.results.empty());
}

TEST(ArticleJudge, ChangingTheArticleKeepsTheFiguresButDropsTheBox)
{
    // After the article changes, the box, total and right are empty, but clockStarted stays true
    // and typing the new article counts from there.
    Fixture f;
    f.type(QStringLiteral("天地x"));
    f.s.showArticle(QStringLiteral("人之初性本善"), 0);
    EXPECT_TRUE(f.s.input().isEmpty());
    EXPECT_EQ(f.total(), 0);
    EXPECT_EQ(f.right(), 0);
    EXPECT_TRUE(f.s.clock.clockStarted());
    EXPECT_EQ(f.s.judge.cellText(0), QStringLiteral("人"));
    f.type(QStringLiteral("人"));
    EXPECT_EQ(f.right(), 1);
}

TEST(ArticleJudge, PageFromSettingIsGuarded)
{
    // A negative or non-numeric setting gives page 0, and a number too large for any page gives
    // kLastPageIndex.
    EXPECT_EQ(ArticleSession::pageFromSetting(QStringLiteral("7")), 7);
    EXPECT_EQ(ArticleSession::pageFromSetting(QStringLiteral("-3")), 0);
    EXPECT_EQ(ArticleSession::pageFromSetting(QStringLiteral("abc")), 0);
    EXPECT_EQ(ArticleSession::pageFromSetting(QStringLiteral("99999999999999")), ArticleJudge::kLastPageIndex);
}
