// Clock, figures and the four test modes of the article window.
#include "ArticleSession.h"

#include <gtest/gtest.h>

using namespace kl;

namespace {

QString article(int n)
{
    static const QString base = QStringLiteral("春眠不觉晓处处闻啼鸟夜来风雨声花落知多少");
    QString t;
    while (t.size() < n)
        t += base;
    return t.left(n);
}

struct Fixture {
    ManualClock time{50000};
    ArticleSession s{time};
    std::vector<QString> results;
    QString text = article(2000);
    QString typed;   // what is in the box

    Fixture()
    {
        s.showResult = [this](const QString &t) { results.push_back(t); };
        s.showArticle(text, 0);
    }
    // Types n more right characters (or wrong ones), as single key presses.
    void typeChars(int n, bool right = true)
    {
        for (int i = 0; i < n; ++i) {
            const int pos = s.judge.typedPos();
            typed = s.input() + (right ? s.judge.cellText(pos) : QStringLiteral("x"));
            s.keyDown(false);
            s.inputChanged(typed);
        }
    }
    // Runs the 50 ms clock for ms milliseconds of real time.
    void run(int ms)
    {
        for (int t = 0; t < ms; t += 50) {
            time.advance(50);
            s.tick();
        }
    }
};

} // namespace

struct FigureCase {
    int right, total;
    const char *minutes, *seconds;
    const char *accuracy, *speed;
};
class Figures : public ::testing::TestWithParam<FigureCase> {};

TEST_P(Figures, SpeedAndAccuracy)
{
    const auto &c = GetParam();
    ManualClock t;
    TestClock clock(t);
    clock.minutes = QString::fromLatin1(c.minutes);
    clock.seconds = QString::fromLatin1(c.seconds);
    clock.speed = QStringLiteral("old");
    clock.showFigures(c.total, c.right);
    EXPECT_EQ(clock.accuracy, QString::fromLatin1(c.accuracy));
    EXPECT_EQ(clock.speed, QString::fromLatin1(c.speed));
    EXPECT_EQ(clock.wrong, QString::number(c.total - c.right));
}

INSTANTIATE_TEST_SUITE_P(TestClock, Figures,
                         ::testing::Values(FigureCase{30, 30, "1", "0", "100", "30"},
                                           FigureCase{45, 50, "0", "40", "90", "68"},
                                           FigureCase{7, 9, "0", "20", "77", "21"},
                                           FigureCase{29, 100, "2", "0", "29", "15"},  // no binary-fraction slip
                                           FigureCase{0, 0, "0", "5", "100", "0"},
                                           FigureCase{5, 5, "0", "0", "100", "old"},  // no time gone: speed kept
                                           FigureCase{5, 5, "", "0", "100", "old"}));   // clock never ticked

TEST(TestClock, FirstChangeStartsTheClockAndTicksShowTheTime)
{
    Fixture f;
    EXPECT_FALSE(f.s.clock.clockStarted());
    f.typeChars(1);
    EXPECT_TRUE(f.s.clock.clockStarted());
    EXPECT_TRUE(f.s.clock.timer1On());
    for (int i = 0; i < 30; ++i) {   // keep typing so that no pause sets in
        f.run(2000);
        f.typeChars(1);
    }
    f.run(1000);
    EXPECT_EQ(f.s.clock.minutes, QStringLiteral("1"));
    EXPECT_EQ(f.s.clock.seconds, QStringLiteral("1"));
    EXPECT_EQ(f.s.clock.total, QStringLiteral("31"));
}

TEST(TestClock, AnEmptyBoxStartsNoClock)
{
    Fixture f;
    f.s.inputChanged(QString());
    EXPECT_FALSE(f.s.clock.clockStarted());
}

TEST(TestClock, IdleGapIsPausedAndNotCounted)
{
    Fixture f;
    f.typeChars(1);
    f.run(3000);
    f.typeChars(1);
    f.run(8950);    // 179 ticks: still running
    EXPECT_FALSE(f.s.clock.paused());
    EXPECT_EQ(f.s.clock.seconds, QStringLiteral("11"));
    f.run(50);      // the 180th tick without a change pauses
    EXPECT_TRUE(f.s.clock.paused());
    EXPECT_TRUE(f.s.clock.banner.endsWith(QStringLiteral("秒（暂停）")));
    f.run(20000);   // paused: the time stands still
    EXPECT_EQ(f.s.clock.seconds, QStringLiteral("11"));
    f.typeChars(1);
    EXPECT_FALSE(f.s.clock.paused());
    f.run(50);
    // The time goes on from about the last keystroke (3 s), not from 32 s.
    EXPECT_EQ(f.s.clock.minutes, QStringLiteral("0"));
    EXPECT_EQ(f.s.clock.seconds, QStringLiteral("2"));
}

TEST(TestClock, TimedTestEndsWhenTheMinutesReachTheTarget)
{
    Fixture f;
    f.s.chooseMode(2);
    EXPECT_EQ(f.s.clock.target, QStringLiteral("5"));
    EXPECT_EQ(f.s.clock.modeCaption, QStringLiteral("测试：　　　分钟"));
    f.s.targetChanged(QStringLiteral("1"));
    f.typeChars(9);
    f.typeChars(1, false);
    for (int i = 0; i < 7; ++i) {
        f.run(8000);
        ASSERT_TRUE(f.results.empty()) << i;
        f.typeChars(0);
        f.s.inputChanged(f.s.input());   // a change without new text keeps the clock awake
    }
    f.run(4000);
    ASSERT_EQ(f.results.size(), 1u);
    EXPECT_EQ(f.results[0], QStringLiteral("时　间：1分0秒\r\n字　数：10\r\n正　确：9\r\n错　误：1\r\n正确率：90%"));
    // Afterwards: figures cleared, input empty, Timer4 armed, clock off.
    EXPECT_TRUE(f.s.clock.minutes.isEmpty());
    EXPECT_EQ(f.s.clock.total, QStringLiteral("0"));
    EXPECT_TRUE(f.s.clock.accuracy.isEmpty());
    EXPECT_TRUE(f.s.clock.speed.isEmpty());
    EXPECT_TRUE(f.s.input().isEmpty());
    EXPECT_TRUE(f.s.clock.timer4On());
    EXPECT_FALSE(f.s.clock.timer1On());
}

TEST(TestClock, TargetWithALeadingZeroNeverEndsATimedTest)
{
    Fixture f;
    f.s.chooseMode(2);
    f.s.targetChanged(QStringLiteral("01"));
    f.typeChars(1);
    for (int i = 0; i < 30; ++i) {
        f.run(5000);
        f.typeChars(1);
    }
    EXPECT_EQ(f.s.clock.minutes, QStringLiteral("2"));
    EXPECT_TRUE(f.results.empty());
}

TEST(TestClock, FixedLengthTestEndsOnTheChangeThatReachesTheTarget)
{
    Fixture f;
    f.s.chooseMode(3);
    EXPECT_EQ(f.s.clock.target, QStringLiteral("100"));
    f.typeChars(96);
    f.time.advance(60000 - 50);
    f.s.tick();
    f.typeChars(1, false);
    ASSERT_TRUE(f.results.empty());
    // an input-method word of four characters overshoots the target
    const QString word = f.s.judge.cellText(97) + f.s.judge.cellText(98) + f.s.judge.cellText(99) + f.s.judge.cellText(100);
    f.s.keyDown(false);
    f.s.inputChanged(f.s.input() + word);
    ASSERT_EQ(f.results.size(), 1u);
    EXPECT_EQ(f.results[0], QStringLiteral("时　间：0分59秒\r\n\r\n字　数：101\r\n\r\n正　确：100\r\n\r\n错　误：1\r\n\r\n正确率：99%"));
    EXPECT_TRUE(f.s.input().isEmpty());
    EXPECT_TRUE(f.s.clock.timer4On());
    EXPECT_EQ(f.s.judge.cellState(0), CellState::Current);

    // During the three seconds typing is judged but starts no clock, and is then wiped.
    f.time.advance(1000);
    f.typeChars(2);
    EXPECT_FALSE(f.s.clock.timer1On());
    f.s.timer4();
    EXPECT_FALSE(f.s.clock.timer4On());
    EXPECT_TRUE(f.s.input().isEmpty());
    EXPECT_FALSE(f.s.clock.clockStarted());
    EXPECT_FALSE(f.s.clock.timer1On());
    // and the next test starts with fresh counts
    f.typeChars(1);
    EXPECT_TRUE(f.s.clock.clockStarted());
    EXPECT_EQ(f.s.clock.total, QStringLiteral("1"));
    EXPECT_EQ(f.s.clock.right, QStringLiteral("1"));
}

TEST(TestClock, EmptyFixedLengthTargetMeansNoEnd)
{
    Fixture f;
    f.s.chooseMode(3);
    f.s.targetChanged(QString());
    f.typeChars(3);
    EXPECT_TRUE(f.results.empty());
    EXPECT_EQ(f.s.clock.total, QStringLiteral("3"));
}

TEST(TestClock, ChangingModeOrTargetClearsEverything)
{
    for (int option = 0; option < 4; ++option) {
        Fixture f;
        f.typeChars(5);
        f.run(1000);
        f.s.chooseMode(option);
        EXPECT_TRUE(f.s.input().isEmpty()) << option;
        EXPECT_EQ(f.s.clock.total, QStringLiteral("0")) << option;
        EXPECT_TRUE(f.s.clock.accuracy.isEmpty()) << option;
        EXPECT_TRUE(f.s.clock.minutes.isEmpty()) << option;
        EXPECT_FALSE(f.s.clock.clockStarted()) << option;
        EXPECT_FALSE(f.s.clock.timer1On()) << option;
        f.typeChars(2);
        f.s.targetChanged(QStringLiteral("7"));
        EXPECT_TRUE(f.s.input().isEmpty()) << option;
        EXPECT_EQ(f.s.clock.total, QStringLiteral("0")) << option;
        EXPECT_FALSE(f.s.clock.timer1On()) << option;
    }
}

struct ModeCase {
    int option;
    const char *caption;
    const char *target;
    bool pace;
};
class Modes : public ::testing::TestWithParam<ModeCase> {};
TEST_P(Modes, CaptionTargetAndPace)
{
    const auto &c = GetParam();
    ManualClock t;
    TestClock clock(t);
    clock.applyMode(c.option);
    EXPECT_EQ(clock.modeCaption, QString::fromUtf8(c.caption));
    EXPECT_EQ(clock.target, QString::fromLatin1(c.target));
    EXPECT_EQ(clock.timer3On(), c.pace);
    if (c.pace) {
        EXPECT_EQ(clock.timer3IntervalMs(), 1000);
    }
}
INSTANTIATE_TEST_SUITE_P(TestClock, Modes,
                         ::testing::Values(ModeCase{0, "测试：", "", false}, ModeCase{1, "测试：　　　字/分", "60", true},
                                           ModeCase{2, "测试：　　　分钟", "5", false},
                                           ModeCase{3, "测试：　　　个字", "100", false}));

TEST(TestClock, PaceBarsGrowOneCellPerTickAndStopAtTheLast)
{
    Fixture f;
    f.s.chooseMode(1);
    f.s.paceTick();                      // no test under way: nothing
    EXPECT_FALSE(f.s.clock.paceBarVisible(0));
    f.typeChars(1);
    f.s.paceTick();
    EXPECT_TRUE(f.s.clock.paceBarVisible(0));
    EXPECT_EQ(f.s.clock.paceBarWidthTwips(0), 450);
    for (int i = 0; i < 24; ++i)
        f.s.paceTick();
    EXPECT_EQ(f.s.clock.paceBarWidthTwips(0), 24 * 450);
    EXPECT_TRUE(f.s.clock.paceBarVisible(1));
    EXPECT_EQ(f.s.clock.paceBarWidthTwips(1), 450);
    for (int i = 0; i < 300; ++i)
        f.s.paceTick();
    EXPECT_EQ(f.s.clock.paceCount(), 143);
    EXPECT_EQ(f.s.clock.paceBarWidthTwips(5), 24 * 450);
    // a page turn hides them
    f.s.showArticle(f.text, 0);
    EXPECT_FALSE(f.s.clock.paceBarVisible(0));
    EXPECT_EQ(f.s.clock.paceCount(), 0);
}

struct TargetCase {
    const char *typed;
    const char *kept;
    bool paceOn;
    int interval;
};
class PaceTargets : public ::testing::TestWithParam<TargetCase> {};
TEST_P(PaceTargets, GuardedTargets)
{
    const auto &c = GetParam();
    ManualClock t;
    TestClock clock(t);
    clock.applyMode(1);
    clock.targetChanged(QString::fromLatin1(c.typed));
    EXPECT_EQ(clock.target, QString::fromLatin1(c.kept));
    EXPECT_EQ(clock.timer3On(), c.paceOn);
    if (c.paceOn) {
        EXPECT_EQ(clock.timer3IntervalMs(), c.interval);
    }
}
INSTANTIATE_TEST_SUITE_P(TestClock, PaceTargets,
                         ::testing::Values(TargetCase{"120", "120", true, 500}, TargetCase{"0", "0", false, 0},
                                           TargetCase{"", "", true, 1000},          // keeps the last interval
                                           TargetCase{"9a9", "99", true, 606},
                                           TargetCase{"99999999999999", "999999999", true, 1},
                                           TargetCase{"70000", "70000", true, 1}));

TEST(TestClock, BannerTexts)
{
    ManualClock t;
    TestClock c(t);
    c.target = QStringLiteral("10");
    c.minutes = QStringLiteral("3");
    c.seconds = QStringLiteral("7");
    c.total = QStringLiteral("88");
    EXPECT_EQ(c.bannerText(BannerMoment::Load, true), QStringLiteral(" 定时测试：10分钟　已用时间：3分 7 秒　"));
    EXPECT_EQ(c.bannerText(BannerMoment::Pause, true), QStringLiteral(" 定时测试：10分钟　已用时间：3分 7 秒（暂停）"));
    EXPECT_EQ(c.bannerText(BannerMoment::EndedByChange, true), QStringLiteral(" 测试方式：定时10分钟　已用时间：3分 7 秒　"));
    EXPECT_EQ(c.bannerText(BannerMoment::Load, false), QStringLiteral(" 定量测试：10 汉字　已经输入：88 汉字　"));
    EXPECT_EQ(c.bannerText(BannerMoment::Tick, false), QStringLiteral(" 定量测试：10汉字　已经输入：88 汉字　"));
    EXPECT_EQ(c.bannerText(BannerMoment::Pause, false), QStringLiteral(" 定量测试：10汉字　已经输入：88 汉字（暂停）"));
    EXPECT_EQ(c.bannerText(BannerMoment::EndedByChange, false), QStringLiteral(" 测试方式：定量10汉字　已经输入：88 汉字　"));
    const auto figs = c.competitionFigures();
    EXPECT_EQ(figs[0], QStringLiteral("88"));
    EXPECT_EQ(figs[5], QStringLiteral("187"));
}

TEST(TestClock, CompetitionEndGoesToTheCompetitionCode)
{
    Fixture f;
    int ended = 0;
    bool byChange = false;
    f.s.competition = true;
    f.s.competitionEnded = [&](bool change) {
        ++ended;
        byChange = change;
    };
    f.s.chooseMode(3);
    f.s.targetChanged(QStringLiteral("3"));
    f.typeChars(3);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(byChange);
    EXPECT_TRUE(f.results.empty());
    EXPECT_FALSE(f.s.clock.timer1On());
    // the key that starts the clock also restarts the key count
    EXPECT_EQ(f.s.clock.keyCount, QStringLiteral("2"));
}
