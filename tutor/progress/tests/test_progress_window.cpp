// The progress window over a small history: the tables of missed units and the export.
#include "HistoryStore.h"
#include "ProgressWindow.h"
#include "TestSupport.h"

#include <QChartView>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace kl::progress;

TEST(ProgressWindow, ShowsTheMostMissedAndExportsTheHistory)
{
    const QString path = QDir(kltest::runFolder()).filePath(QStringLiteral("window-history.sqlite"));
    QFile::remove(path);
    {
        HistoryStore store;
        ASSERT_TRUE(store.open(path));
        for (int i = 0; i < 3; ++i) {
            SessionRecord s;
            s.ended = QDateTime(QDate(2026, 3, 1 + i), QTime(20, 0));
            s.window = QStringLiteral("五笔练习");
            s.lesson = QStringLiteral("二级字");
            s.durationMs = 60000;
            s.right = 20 + i;
            s.wrong = 3 - i;
            s.chars = 23;
            s.speed = 20 + i;
            s.speedUnit = speedUnitHanzi();
            s.units = {{UnitKind::Hanzi, QStringLiteral("信"), 2, 1, 3000, 0},
                       {UnitKind::Hanzi, QStringLiteral("工"), 2, i == 0 ? 1 : 0, 1000, 1},
                       {UnitKind::Radical, QStringLiteral("w1"), 2, 1, 3000, 0},
                       {UnitKind::Key, QStringLiteral("w"), 2, 1, 3000, 0}};
            ASSERT_TRUE(store.append(s));
        }
    }
    ProgressWindow w(path, kl::wubi::Edition::Wubi86, QStringLiteral("工a信w1y0g"));
    EXPECT_EQ(w.sessionCount(), 3);
    QTableWidget *hanzi = w.hanziTable();
    ASSERT_EQ(hanzi->rowCount(), 2);
    EXPECT_EQ(hanzi->item(0, 0)->text(), QStringLiteral("信"));
    EXPECT_EQ(hanzi->item(0, 1)->text(), QStringLiteral("wyg"));
    EXPECT_EQ(hanzi->item(0, 4)->text(), QStringLiteral("3"));
    EXPECT_EQ(hanzi->item(0, 5)->text(), QStringLiteral("50%"));
    EXPECT_EQ(hanzi->item(0, 6)->text(), QStringLiteral("1.5秒"));
    EXPECT_EQ(hanzi->item(1, 0)->text(), QStringLiteral("工"));
    ASSERT_EQ(w.radicalTable()->rowCount(), 1);
    EXPECT_EQ(w.radicalTable()->item(0, 1)->text(), QStringLiteral("W"));

    // One point per session on each curve.
    auto *chart = w.findChild<QChartView *>();
    ASSERT_TRUE(chart && chart->chart());
    const auto series = chart->chart()->series();
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(static_cast<QLineSeries *>(series[0])->count(), 3);

    const QString csv = QDir(kltest::runFolder()).filePath(QStringLiteral("export/记录.csv"));
    ProgressWindow::setSaveDialogForTesting([&](QWidget *) { return csv; });
    w.findChild<QPushButton *>(QStringLiteral("exportCsv"))->click();
    ProgressWindow::setSaveDialogForTesting({});
    const QByteArray bytes = kltest::readFile(csv);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(bytes).count(QStringLiteral("五笔练习")), 3);
}
