// Figures of the progress window from tables of sessions and unit counts.
#include "ArticleHistory.h"
#include "PracticeRecorder.h"
#include "ProgressStats.h"

#include <gtest/gtest.h>

using namespace kl::progress;

namespace {

SessionRecord at(const QString &when, double speed, int right, int wrong, qint64 ms,
                 const QString &unit = speedUnitHanzi())
{
    SessionRecord s;
    s.ended = QDateTime::fromString(when, Qt::ISODate);
    s.window = QStringLiteral("文章");
    s.lesson = QStringLiteral("第1篇");
    s.speed = speed;
    s.right = right;
    s.wrong = wrong;
    s.chars = right + wrong;
    s.durationMs = ms;
    s.speedUnit = unit;
    return s;
}

} // namespace

TEST(ProgressStats, TrendPointsPerSessionThenDailyAverages)
{
    const QList<SessionRecord> sessions{
        at(QStringLiteral("2026-03-02T09:00:00"), 30, 90, 10, 60000),
        at(QStringLiteral("2026-03-01T20:00:00"), 20, 40, 10, 60000),
        at(QStringLiteral("2026-03-02T10:00:00"), 60, 100, 0, 180000),
        at(QStringLiteral("2026-03-02T11:00:00"), 200, 100, 0, 60000, speedUnitKeys()),
        at(QStringLiteral("2026-03-03T11:00:00"), 99, 0, 0, 60000), // nothing judged: no point
    };
    // Few sessions: one point each, oldest first, only those of the unit asked for.
    const QList<TrendPoint> each = trend(sessions, speedUnitHanzi(), 60);
    ASSERT_EQ(each.size(), 3);
    EXPECT_EQ(each[0], (TrendPoint{sessions[1].ended, 20, 80, 1}));
    EXPECT_EQ(each[1], (TrendPoint{sessions[0].ended, 30, 90, 1}));
    EXPECT_EQ(each[2], (TrendPoint{sessions[2].ended, 60, 100, 1}));

    // Many: one point a day at noon. 2 March: speed (30×1 + 60×3) / 4 minutes = 52.5,
    // accuracy 190 / 200.
    const QList<TrendPoint> daily = trend(sessions, speedUnitHanzi(), 2);
    ASSERT_EQ(daily.size(), 2);
    EXPECT_EQ(daily[0], (TrendPoint{QDateTime(QDate(2026, 3, 1), QTime(12, 0)), 20, 80, 1}));
    EXPECT_EQ(daily[1], (TrendPoint{QDateTime(QDate(2026, 3, 2), QTime(12, 0)), 52.5, 95, 2}));

    EXPECT_EQ(trend(sessions, speedUnitKeys(), 60).size(), 1);
    EXPECT_TRUE(trend({}, speedUnitHanzi(), 60).isEmpty());
}

TEST(ProgressStats, MostMissedAndKeyRates)
{
    const QList<UnitTally> units{
        {UnitKind::Hanzi, QStringLiteral("的"), 50, 2, 0, 0},
        {UnitKind::Hanzi, QStringLiteral("藏"), 4, 2, 0, 0},  // same errors, higher rate: first
        {UnitKind::Hanzi, QStringLiteral("鬓"), 3, 3, 0, 0},
        {UnitKind::Hanzi, QStringLiteral("一"), 90, 0, 0, 9}, // never missed: left out
    };
    const QList<UnitTally> top = mostMissed(units, 20);
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0].unit, QStringLiteral("鬓"));
    EXPECT_EQ(top[1].unit, QStringLiteral("藏"));
    EXPECT_EQ(top[2].unit, QStringLiteral("的"));
    EXPECT_EQ(mostMissed(units, 1).size(), 1);

    const QHash<QChar, double> rates = keyErrorRates({{UnitKind::Key, QStringLiteral("a"), 8, 2, 0, 0},
                                                      {UnitKind::Key, QStringLiteral("b"), 0, 0, 0, 0}});
    EXPECT_DOUBLE_EQ(rates.value(QLatin1Char('a')), 0.25);
    EXPECT_FALSE(rates.contains(QLatin1Char('b')));
}

TEST(ProgressStats, CsvIsUtf8WithMarkAndQuotedFields)
{
    SessionRecord s = at(QStringLiteral("2026-03-02T09:05:07"), 31.24, 90, 10, 61500);
    s.lesson = QStringLiteral("自定义, \"春\"");
    s.codeLength = 2.5;
    s.corrections = 4;
    const QByteArray csv = sessionsCsv({s});
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("日期,窗口,课程,用时(秒)")));
    EXPECT_EQ(lines[1], QStringLiteral("2026-03-02 09:05:07,文章,\"自定义, \"\"春\"\"\",61.5,100,90,10,90.0,31.2,字/分,2.50,0.00,4"));
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST(ProgressStats, DrillDrawsMissedHanziByRateAndDropsMastered)
{
    const QList<UnitTally> hanzi{
        {UnitKind::Hanzi, QStringLiteral("藏"), 9, 8, 0, 0},  // weight 9/10
        {UnitKind::Hanzi, QStringLiteral("的"), 99, 0, 0, 0}, // never missed
        {UnitKind::Hanzi, QStringLiteral("鬓"), 9, 0, 0, 0},
        {UnitKind::Hanzi, QStringLiteral("凹"), 10, 5, 0, kDropAfter}, // right often enough since
        {UnitKind::Hanzi, QStringLiteral("万"), 19, 1, 0, 0}, // weight 2/20
    };
    // Evenly spread draws: the share of each hanzi follows its weight.
    int step = 0;
    const int n = 1000;
    const QString picks = drillPicks(hanzi, {}, {}, n, [&] { return (step++ + 0.5) / n; });
    ASSERT_EQ(picks.size(), n);
    EXPECT_EQ(picks.count(QStringLiteral("藏")), 900);
    EXPECT_EQ(picks.count(QStringLiteral("万")), 100);

    // Missed radicals bring their hanzi in; hanzi mastered stay out even then.
    const QList<UnitTally> radicals{{UnitKind::Radical, QStringLiteral("w1"), 4, 4, 0, 0}};
    const QString withRadicals = drillPicks({hanzi[3]}, radicals,
                                            [](const QString &r) {
                                                return r == QStringLiteral("w1") ? QStringLiteral("信凹") : QString();
                                            },
                                            10, [] { return 0.99; });
    EXPECT_EQ(withRadicals, QStringLiteral("信").repeated(10));
    EXPECT_TRUE(drillPicks({hanzi[1]}, {}, {}, 5, [] { return 0.5; }).isEmpty());
}

TEST(ProgressStats, TallyCountsRunsAndCodeUnits)
{
    SessionTally tally;
    tally.answer(UnitKind::Hanzi, QStringLiteral("信"), false, 3000);
    tally.answer(UnitKind::Hanzi, QStringLiteral("信"), true, 1000);
    tally.answer(UnitKind::Hanzi, QStringLiteral("信"), true, 800);
    tally.answer(UnitKind::Hanzi, QStringLiteral("工"), true, 500);
    tally.judged(false);
    tally.judged(true);
    EXPECT_EQ(tally.right(), 1);
    EXPECT_EQ(tally.wrong(), 1);
    SessionRecord s;
    s.units = tally.units();
    ASSERT_EQ(s.units.size(), 2);
    EXPECT_EQ(s.units[0], (UnitTally{UnitKind::Hanzi, QStringLiteral("信"), 3, 1, 4800, 2}));

    // 信 w1 y0 g, 工 a (a first-level hanzi's letter without digit): radicals of both, keys of both.
    addCodeUnits(s, [](QChar h) {
        return h == QChar(0x4fe1) ? QStringLiteral("w1y0g") : h == QChar(0x5de5) ? QStringLiteral("a0") : QString();
    });
    const auto find = [&](UnitKind k, const QString &u) {
        for (const UnitTally &t : s.units)
            if (t.kind == k && t.unit == u)
                return t;
        return UnitTally{};
    };
    EXPECT_EQ(find(UnitKind::Radical, QStringLiteral("w1")), (UnitTally{UnitKind::Radical, QStringLiteral("w1"), 3, 1, 4800, 2}));
    EXPECT_EQ(find(UnitKind::Radical, QStringLiteral("a0")), (UnitTally{UnitKind::Radical, QStringLiteral("a0"), 1, 0, 500, 1}));
    EXPECT_EQ(find(UnitKind::Key, QStringLiteral("g")).tries, 3);
    EXPECT_EQ(find(UnitKind::Radical, QStringLiteral("g")).tries, 0);
    EXPECT_EQ(s.units.size(), 2 + 3 + 4); // hanzi, radicals w1 y0 a0, keys w y g a
}

// What the windows' answers become: sessions of the practice window split at a lesson change
// and at 100 answers, and the article window's pages and tests.
TEST(ProgressStats, PracticeAnswersBecomeSessions)
{
    QList<SessionRecord> got;
    {
        PracticeRecorder r(QStringLiteral("五笔练习"));
        r.setSink([&](SessionRecord s) { got.append(std::move(s)); });
        r.answer(QStringLiteral("单字·二级字"), QStringLiteral("经"), -1, false);
        r.answer(QStringLiteral("单字·二级字"), QStringLiteral("经"), -1, true);
        r.answer(QStringLiteral("词组·二字词"), QStringLiteral("工人"), -1, true);
        for (int i = 0; i < 100; ++i)
            r.answer(QStringLiteral("口诀"), QString(), 3, i % 4 != 0);
        r.answer(QStringLiteral("口诀"), QString(), 3, true);
    } // the last, unfinished session is recorded when the window goes
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0].lesson, QStringLiteral("单字·二级字"));
    EXPECT_EQ(got[0].right, 1);
    EXPECT_EQ(got[0].wrong, 1);
    EXPECT_EQ(got[0].speedUnit, speedUnitHanzi());
    ASSERT_EQ(got[0].units.size(), 1);
    EXPECT_EQ(got[0].units[0].errors, 1);
    EXPECT_EQ(got[0].units[0].rightRun, 1);
    EXPECT_EQ(got[1].units.size(), 2); // 工 and 人
    EXPECT_EQ(got[2].chars, 100);
    EXPECT_EQ(got[2].speedUnit, speedUnitKeys());
    ASSERT_EQ(got[2].units.size(), 1);
    EXPECT_EQ(got[2].units[0], (UnitTally{UnitKind::Key, QStringLiteral("d"), 100, 25, got[2].units[0].ms, 3}));
    EXPECT_EQ(got[3].chars, 1);
}

TEST(ProgressStats, ArticlePagesAndTests)
{
    QList<SessionRecord> got;
    ArticleHistory h;
    h.setSink([&](SessionRecord s) { got.append(std::move(s)); });
    const QStringList cells{QStringLiteral("春"), QStringLiteral("眠"), QStringLiteral("，"), QStringLiteral("不")};
    // A page outside a test: a session of its own; its keys and corrections since the last page.
    h.typing();
    h.pageLeft(cells, QStringLiteral("春棉，不"), 10, 1, QStringLiteral("第1页"), false);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].chars, 4);
    EXPECT_EQ(got[0].right, 3);
    EXPECT_EQ(got[0].wrong, 1);
    EXPECT_DOUBLE_EQ(got[0].codeLength, 2.5);
    EXPECT_EQ(got[0].corrections, 1);
    EXPECT_EQ(got[0].units.size(), 3); // the punctuation is no hanzi

    // Pages of a test wait for its end and take its figures.
    h.pageLeft(cells, QStringLiteral("春眠"), 14, 1, QStringLiteral("第2页"), true);
    EXPECT_EQ(got.size(), 1);
    h.testEnded(FinishedTest{90000, 30, 28, 2, 18.7, 2.4, 3.1, 5}, QStringLiteral("限时测试"));
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[1].lesson, QStringLiteral("限时测试"));
    EXPECT_EQ(got[1].right, 28);
    EXPECT_DOUBLE_EQ(got[1].speed, 18.7);
    EXPECT_EQ(got[1].units.size(), 2);
    EXPECT_EQ(got[1].window, QStringLiteral("文章"));

    // A test that judged nothing is not a session.
    h.testEnded(FinishedTest{}, QStringLiteral("定量测试"));
    EXPECT_EQ(got.size(), 2);
}
