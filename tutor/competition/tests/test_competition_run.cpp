// A competition run through the real article window: the banner, the keystrokes, the records
// window at the end with the new row, the next text, and no "bookpage" written.
#include "ArticleLibrary.h"
#include "Competition.h"
#include "Form2.h"
#include "Form3.h"
#include "Messages.h"
#include "Result.h"
#include "SettingsStore.h"
#include "SharedState.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kl;
using namespace kl::competition;

namespace
{

class CompetitionRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kltest::resetUserFolders();
        folder = kltest::runFolder() + QStringLiteral("/prog");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        qputenv("KL_PROGRAM_DIR", folder.toLocal8Bit());
        setMenuHost(&host);
        setMessageHooks({[](const QString &, const QString &, MessageIcon) {}, [] {}});
        installCompetition();
        auto &s = settings();
        s.writeSetting("Startup", "Loadincheck1", "1"); // digits: the text needs no data file
        s.writeSetting("Startup", "loadinT2", "123456");
        competitionMode = true;
        testFigures.fill(QString());
    }
    void TearDown() override
    {
        setMenuHost(nullptr);
        setMessageHooks({});
        competitionMode = false;
    }
    QString label(Form2 &w, const char *name)
    {
        auto *l = w.findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    QString pageText(Form2 &w, int n)
    {
        QString t;
        for (int k = 0; k < n; ++k)
            t += label(w, QStringLiteral("Text1_%1").arg(k).toLatin1().constData());
        return t;
    }

    QString folder;
    Form3 host;
};

} // namespace

TEST_F(CompetitionRun, FixedLengthRunEndsInTheRecordsWindow)
{
    settings().writeSetting("Startup", "Loadinoption1", "1");
    settings().writeSetting("Startup", "loadinT4", "100");
    Form2 w;
    w.show();
    EXPECT_TRUE(w.findChild<QWidget *>("Picture4")->isVisible());
    EXPECT_EQ(label(w, "Label30"), " 定量测试：100 汉字　已经输入：0 汉字　");
    // The text is the digit text twice, from page code mod (length div 288).
    const QString digits = articles::digitText() + articles::digitText();
    const int page = static_cast<int>(123456 % (digits.size() / 288));
    EXPECT_EQ(label(w, "Label21"), QString::number(page + 1));
    const QString target = pageText(w, 100);
    EXPECT_EQ(target, digits.mid(page * 144, 100));

    // The page keys do nothing during a competition.
    QTest::keyClick(&w, Qt::Key_PageDown);
    EXPECT_EQ(label(w, "Label21"), QString::number(page + 1));

    QStringList lastRow;
    int shown = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *r = qobject_cast<Result *>(QApplication::activeModalWidget())) {
            ++shown;
            QTreeWidgetItem *it = r->listView()->topLevelItem(r->listView()->topLevelItemCount() - 1);
            for (int c = 0; it && c < kColumns; ++c)
                lastRow << it->text(c);
            r->reject();
        }
    });
    poll.start(10);
    // One typing mistake, corrected with Backspace: 102 key-downs for 100 characters. The first
    // key goes down before its change starts the clock, which sets the count to "0": 101 count.
    QTest::keyClicks(w.inputBox(), target.left(10));
    QTest::keyClick(w.inputBox(), target.at(10) == '1' ? '2' : '1');
    QTest::keyClick(w.inputBox(), Qt::Key_Backspace);
    QTest::keyClicks(w.inputBox(), target.mid(10));
    poll.stop();

    ASSERT_EQ(shown, 1);
    ASSERT_EQ(lastRow.size(), kColumns);
    EXPECT_EQ(lastRow[ColSeq], "1");
    EXPECT_EQ(lastRow[ColName], "Tavi");
    EXPECT_EQ(lastRow[ColMode], "定量(数)");
    EXPECT_EQ(lastRow[ColTotal], "100");
    EXPECT_EQ(lastRow[ColRight], "100");
    EXPECT_EQ(lastRow[ColWrong], "0");
    EXPECT_EQ(lastRow[ColAccuracy], "100");
    EXPECT_EQ(lastRow[ColKeys], "101");
    EXPECT_EQ(lastRow[ColKeysPerChar], "1.01");
    EXPECT_EQ(testFigures[0], "100");
    EXPECT_EQ(testFigures[6], "101");

    // The result is in the file; the window goes on with a new text and its end banner.
    const auto records = readRecordFile(recordFilePath());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fields[FieldKeys], "101");
    EXPECT_EQ(label(w, "Label30"), " 测试方式：定量100汉字　已经输入：100 汉字　");
    const int next = label(w, "Label21").toInt() - 1;
    EXPECT_GE(next, 5);
    EXPECT_LE(next, 204);
    EXPECT_EQ(label(w, "Label9"), "0");

    // Closing during a competition writes no page and ends the competition.
    w.unloadWindow();
    EXPECT_EQ(settings().readSetting("form2", "bookpage", "<none>"), "<none>");
    EXPECT_FALSE(competitionMode);
}

TEST_F(CompetitionRun, TimedRunBannerAtLoad)
{
    settings().writeSetting("Startup", "Loadinoption1", "0");
    settings().writeSetting("Startup", "loadinT3", "7");
    Form2 w;
    w.show();
    // Minutes and seconds are those of the figures row.
    EXPECT_EQ(label(w, "Label30"), " 定时测试：7分钟　已用时间：" + label(w, "Label13") + "分 " + label(w, "Label14") + " 秒　");
    // The numeric-keypad text twice, starting on the page of the code.
    const QString digits = articles::digitText() + articles::digitText();
    EXPECT_EQ(label(w, "Label21"), QString::number(123456 % (digits.size() / 288) + 1));
}
