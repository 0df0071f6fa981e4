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
    // The figures as the labels show them.
    FigureTexts shown() const { return figureTexts(s.clock.figures); }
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

// The pure figure rules: accuracy, speed, 码长 and 击键, and the label texts they give.
struct FigureCase {
    const char *name;
    int total, right;
    qint64 elapsedMs;
    TestFigures::TimeShown shown;
    qint64 keyDowns;
    const char *accuracy, *speed;   // texts after showFigures; "old": the speed before kept
    const char *minutes, *seconds;
    const char *codeLength, *keysPerSecond;
};
class Figures : public ::testing::TestWithParam<FigureCase> {};

TEST_P(Figures, AccuracySpeedAndTheirTexts)
{
    const auto &c = GetParam();
    ManualClock t;
    TestClock clock(t);
    clock.figures.elapsedMs = c.elapsedMs;
    clock.figures.timeShown = c.shown;
    clock.figures.keyDowns = c.keyDowns;
    clock.figures.speed = 4242;   // "old"
    clock.showFigures(c.total, c.right);
    const TestFigures &f = clock.figures;
    const FigureTexts texts = figureTexts(f);
    EXPECT_EQ(texts.accuracy, QString::fromLatin1(c.accuracy));
    EXPECT_EQ(f.speed == 4242 ? QStringLiteral("old") : texts.speed, QString::fromLatin1(c.speed));
    EXPECT_EQ(texts.wrong, QString::number(c.total - c.right));
    EXPECT_EQ(f.wrong(), c.total - c.right);
    EXPECT_EQ(texts.minutes, QString::fromLatin1(c.minutes));
    EXPECT_EQ(texts.seconds, QString::fromLatin1(c.seconds));
    EXPECT_EQ(hundredthsText(codeLength(f)), QString::fromLatin1(c.codeLength));
    EXPECT_EQ(hundredthsText(keysPerSecond(f)), QString::fromLatin1(c.keysPerSecond));
}

using TS = TestFigures::TimeShown;
INSTANTIATE_TEST_SUITE_P(
    TestClock, Figures,
    ::testing::Values(FigureCase{"OneMinute", 30, 30, 60'000, TS::MinutesAndSeconds, 60, "100", "30", "1", "0", "2", "1"},
                      FigureCase{"SpeedRoundsHalfUp", 50, 45, 40'999, TS::MinutesAndSeconds, 100, "90", "68", "0", "40", "2", "2.5"},
                      FigureCase{"AccuracyRoundsDown", 9, 7, 20'000, TS::MinutesAndSeconds, 10, "77", "21", "0", "20", "1.11", "0.5"},
                      // 29 of 100 is 29, not the 28 a binary fraction would give
                      FigureCase{"NoFractionSlip", 100, 29, 120'000, TS::MinutesAndSeconds, 133, "29", "15", "2", "0", "1.33", "1.1"},
                      FigureCase{"NothingTyped", 0, 0, 5'000, TS::MinutesAndSeconds, 0, "100", "0", "0", "5", "0", "0"},
                      // no time gone: the speed is kept, no 击键
                      FigureCase{"ZeroTime", 5, 5, 0, TS::MinutesAndSeconds, 5, "100", "old", "0", "0", "1", "0"},
                      FigureCase{"NeverTicked", 5, 5, 0, TS::SecondsOnly, 7, "100", "old", "", "0", "1.4", "0"},
                      // after a test the last seconds stay while the minutes are gone
                      FigureCase{"AfterATest", 5, 4, 97'000, TS::SecondsOnly, 10, "80", "old", "", "37", "2", "0.27"},
                      FigureCase{"AfterAPageKey", 3, 3, 97'000, TS::Nothing, 3, "100", "old", "", "", "1", "0"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TestFigures, PureRules)
{
    EXPECT_EQ(accuracyPercent(0, 0), 100);
    EXPECT_EQ(accuracyPercent(3, 0), 0);
    EXPECT_EQ(accuracyPercent(3, 2), 66);   // rounded down
    EXPECT_EQ(speedPerMinute(10, 0), std::nullopt);
    EXPECT_EQ(speedPerMinute(10, -1), std::nullopt);
    EXPECT_EQ(speedPerMinute(0, 30), 0);
    EXPECT_EQ(speedPerMinute(1, 120), 1);   // half a character a minute rounds up
    EXPECT_EQ(speedPerMinute(1, 121), 0);
    EXPECT_EQ(hundredths(5, 0), 0);
    EXPECT_EQ(hundredths(-1, 3), 0);
    EXPECT_EQ(hundredths(1, 3), 33);
    EXPECT_EQ(hundredthsText(0), "0");
    EXPECT_EQ(hundredthsText(150), "1.5");
    EXPECT_EQ(hundredthsText(205), "2.05");
    EXPECT_EQ(hundredthsText(300), "3");
}

TEST(TestFigures, ClearingKeepsTheLastSecondsOnly)
{
    TestFigures f;
    f.total = 9;
    f.right = 8;
    f.accuracy = 88;
    f.speed = 40;
    f.elapsedMs = 75'000;
    f.timeShown = TS::MinutesAndSeconds;
    f.clearCounts();
    const FigureTexts t = figureTexts(f);
    EXPECT_EQ(t.total, "0");
    EXPECT_EQ(t.wrong, "0");
    EXPECT_EQ(t.accuracy, "");
    EXPECT_EQ(t.speed, "");
    EXPECT_EQ(t.minutes, "");
    EXPECT_EQ(t.seconds, "15");
    EXPECT_EQ(f.shownSeconds(), 15);
}

TEST(TestClock, FirstChangeStartsTheClockAndTicksShowTheTime)
{
    Fixture f;
    EXPECT_FALSE(f.s.clock.clockStarted());
    f.typeChars(1);
    EXPECT_TRUE(f.s.clock.clockStarted());
    EXPECT_TRUE(f.s.clock.ticking());
    for (int i = 0; i < 30; ++i) {   // keep typing so that no pause sets in
        f.run(2000);
        f.typeChars(1);
    }
    f.run(1000);
    EXPECT_EQ(f.shown().minutes, QStringLiteral("1"));
    EXPECT_EQ(f.shown().seconds, QStringLiteral("1"));
    EXPECT_EQ(f.shown().total, QStringLiteral("31"));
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
    EXPECT_EQ(f.shown().seconds, QStringLiteral("11"));
    f.run(50);      // nine seconds without a change pause
    EXPECT_TRUE(f.s.clock.paused());
    EXPECT_EQ(f.shown().seconds, QStringLiteral("12"));
    EXPECT_TRUE(f.s.clock.banner.endsWith(QStringLiteral("秒（暂停）")));
    f.run(20000);   // paused: the time stands still
    EXPECT_EQ(f.shown().seconds, QStringLiteral("12"));
    f.typeChars(1);
    EXPECT_FALSE(f.s.clock.paused());
    // The change itself shows the time it came at: where the clock stood, not earlier.
    EXPECT_EQ(f.shown().seconds, QStringLiteral("12"));
    f.run(1000);
    EXPECT_EQ(f.shown().minutes, QStringLiteral("0"));
    EXPECT_EQ(f.shown().seconds, QStringLiteral("13"));
    // A second pause is taken out once as well.
    f.run(30000);
    f.typeChars(1);
    f.run(1000);
    EXPECT_EQ(f.shown().seconds, QStringLiteral("22"));
}

TEST(TestClock, ShownTimeNeverGoesBack)
{
    // Typing with gaps of every length, with ticks that come late (a busy machine): the time
    // shown only grows, and the speed is computed from the time of each change.
    Fixture f;
    f.typeChars(1);
    int64_t lastShown = 0;
    const int gaps[] = {400, 8000, 9500, 15000, 300, 28000, 100, 9000, 9049, 60000, 10};
    for (int gap : gaps) {
        for (int t = 0; t < gap; t += 170) {   // ticks every 170 ms instead of 50
            f.time.advance(std::min(170, gap - t));
            f.s.tick();
            const int64_t shown = f.shown().minutes.toLongLong() * 60 + f.shown().seconds.toLongLong();
            ASSERT_GE(shown, lastShown) << "gap " << gap;
            lastShown = shown;
        }
        f.typeChars(1);
        const int64_t shown = f.shown().minutes.toLongLong() * 60 + f.shown().seconds.toLongLong();
        ASSERT_GE(shown, lastShown) << "change after gap " << gap;
        lastShown = shown;
        if (shown > 0) {
            const qint64 right = f.shown().right.toLongLong();
            EXPECT_EQ(f.shown().speed.toLongLong(), (right * 120 + shown) / (2 * shown)) << "gap " << gap;
        }
    }
    // Each long gap counted nine seconds at most: 400+8000+9000+9000+300+9000+100+9000+9000+9000+10.
    EXPECT_EQ(lastShown, 62);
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
    // Ten key-downs for ten characters in 60 s: 码长 1, 击键 0.16 a second.
    EXPECT_EQ(f.results[0], QStringLiteral("时　间：1分0秒\r\n字　数：10\r\n正　确：9\r\n错　误：1\r\n正确率：90%\r\n"
                                           "速　度：9 字/分\r\n码　长：1\r\n击　键：0.16 次/秒\r\n回　改：0"));
    // Afterwards: figures cleared, input empty, clock off and ready for the next test.
    EXPECT_TRUE(f.shown().minutes.isEmpty());
    EXPECT_EQ(f.shown().total, QStringLiteral("0"));
    EXPECT_TRUE(f.shown().accuracy.isEmpty());
    EXPECT_TRUE(f.shown().speed.isEmpty());
    EXPECT_TRUE(f.s.input().isEmpty());
    EXPECT_FALSE(f.s.clock.clockStarted());
    EXPECT_FALSE(f.s.clock.ticking());
}

TEST(TestClock, TargetWithALeadingZeroEndsATimedTestAtItsMinute)
{
    Fixture f;
    f.s.chooseMode(2);
    f.s.targetChanged(QStringLiteral("01"));
    f.typeChars(1);
    for (int i = 0; i < 30 && f.results.empty(); ++i) {
        f.run(5000);
        f.typeChars(1);
    }
    ASSERT_EQ(f.results.size(), 1u);
    EXPECT_TRUE(f.results[0].startsWith(QStringLiteral("时　间：1分0秒"))) << f.results[0].toStdString();
}

TEST(TestClock, FixedLengthTestEndsOnTheChangeThatReachesTheTarget)
{
    Fixture f;
    f.s.chooseMode(3);
    EXPECT_EQ(f.s.clock.target, QStringLiteral("100"));
    for (int i = 0; i < 96; ++i) {   // a character every 0.62 s
        f.typeChars(1);
        f.time.advance(620);
        f.s.tick();
    }
    f.typeChars(1, false);
    ASSERT_TRUE(f.results.empty());
    // an input-method word of four characters overshoots the target
    const QString word = f.s.judge.cellText(97) + f.s.judge.cellText(98) + f.s.judge.cellText(99) + f.s.judge.cellText(100);
    f.s.keyDown(false);
    f.s.inputChanged(f.s.input() + word);
    ASSERT_EQ(f.results.size(), 1u);
    // 98 key-downs for 101 characters in 59 s (the word came with one).
    EXPECT_EQ(f.results[0], QStringLiteral("时　间：0分59秒\r\n字　数：101\r\n正　确：100\r\n错　误：1\r\n正确率：99%\r\n"
                                           "速　度：102 字/分\r\n码　长：0.97\r\n击　键：1.66 次/秒\r\n回　改：0"));
    EXPECT_TRUE(f.s.input().isEmpty());
    EXPECT_EQ(f.s.judge.cellState(0), CellState::Current);

    // The first keys after the summary start the next test at once and stay in the box.
    f.time.advance(1000);
    f.typeChars(2);
    EXPECT_TRUE(f.s.clock.clockStarted());
    EXPECT_TRUE(f.s.clock.ticking());
    EXPECT_EQ(f.s.input().size(), 2);
    EXPECT_EQ(f.shown().total, QStringLiteral("2"));
    EXPECT_EQ(f.shown().right, QStringLiteral("2"));
    f.time.advance(5000);
    f.s.tick();
    EXPECT_EQ(f.s.input().size(), 2);
    EXPECT_EQ(f.s.clock.figures.keyDowns, 2);
}

TEST(TestClock, CorrectionsCountWhatTheTypistTookBack)
{
    Fixture f;
    f.s.chooseMode(3);
    f.s.targetChanged(QStringLiteral("5"));
    f.typeChars(2);
    f.typeChars(1, false);
    f.s.keyDown(false);
    f.s.inputChanged(f.s.input().chopped(1));   // Backspace over the wrong one
    EXPECT_EQ(f.s.clock.figures.corrections, 1);
    // A character replaced in place (the caret moved back): one more taken back.
    f.s.keyDown(false);
    f.s.inputChanged(f.s.input().left(1) + QStringLiteral("x"));
    EXPECT_EQ(f.s.clock.figures.corrections, 2);
    f.typeChars(3);
    ASSERT_EQ(f.results.size(), 1u);
    // Eight key-downs for five characters.
    EXPECT_TRUE(f.results[0].endsWith(QStringLiteral("码　长：1.6\r\n击　键：0 次/秒\r\n回　改：2"))) << f.results[0].toStdString();
    // The next test counts from zero.
    f.typeChars(1);
    EXPECT_EQ(f.s.clock.figures.corrections, 0);
    EXPECT_EQ(f.s.clock.figures.keyDowns, 1);
}

TEST(TestClock, EmptyFixedLengthTargetMeansNoEnd)
{
    Fixture f;
    f.s.chooseMode(3);
    f.s.targetChanged(QString());
    f.typeChars(3);
    EXPECT_TRUE(f.results.empty());
    EXPECT_EQ(f.shown().total, QStringLiteral("3"));
}

TEST(TestClock, ChangingModeOrTargetClearsEverything)
{
    for (int option = 0; option < 4; ++option) {
        Fixture f;
        f.typeChars(5);
        f.run(1000);
        f.s.chooseMode(option);
        EXPECT_TRUE(f.s.input().isEmpty()) << option;
        EXPECT_EQ(f.shown().total, QStringLiteral("0")) << option;
        EXPECT_TRUE(f.shown().accuracy.isEmpty()) << option;
        EXPECT_TRUE(f.shown().minutes.isEmpty()) << option;
        EXPECT_FALSE(f.s.clock.clockStarted()) << option;
        EXPECT_FALSE(f.s.clock.ticking()) << option;
        f.typeChars(2);
        f.s.targetChanged(QStringLiteral("7"));
        EXPECT_TRUE(f.s.input().isEmpty()) << option;
        EXPECT_EQ(f.shown().total, QStringLiteral("0")) << option;
        EXPECT_FALSE(f.s.clock.ticking()) << option;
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
    EXPECT_EQ(clock.pacing(), c.pace);
    if (c.pace) {
        EXPECT_EQ(clock.paceIntervalMs(), 1000);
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
    EXPECT_EQ(clock.pacing(), c.paceOn);
    if (c.paceOn) {
        EXPECT_EQ(clock.paceIntervalMs(), c.interval);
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
    c.figures.elapsedMs = 187'500;
    c.figures.timeShown = TestFigures::TimeShown::MinutesAndSeconds;
    c.figures.total = 88;
    EXPECT_EQ(c.bannerText(BannerMoment::Load, true), QStringLiteral(" 定时测试：10分钟　已用时间：3分 7 秒　"));
    EXPECT_EQ(c.bannerText(BannerMoment::Pause, true), QStringLiteral(" 定时测试：10分钟　已用时间：3分 7 秒（暂停）"));
    EXPECT_EQ(c.bannerText(BannerMoment::EndedByChange, true), QStringLiteral(" 测试方式：定时10分钟　已用时间：3分 7 秒　"));
    EXPECT_EQ(c.bannerText(BannerMoment::Load, false), QStringLiteral(" 定量测试：10 汉字　已经输入：88 汉字　"));
    EXPECT_EQ(c.bannerText(BannerMoment::Tick, false), QStringLiteral(" 定量测试：10汉字　已经输入：88 汉字　"));
    EXPECT_EQ(c.bannerText(BannerMoment::Pause, false), QStringLiteral(" 定量测试：10汉字　已经输入：88 汉字（暂停）"));
    EXPECT_EQ(c.bannerText(BannerMoment::EndedByChange, false), QStringLiteral(" 测试方式：定量10汉字　已经输入：88 汉字　"));
    EXPECT_EQ(c.figures.shownSeconds(), 187);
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
    EXPECT_FALSE(f.s.clock.ticking());
    // every key-down of the test counts, the one that started the clock too
    EXPECT_EQ(f.s.clock.figures.keyDowns, 3);
}
