// A competition run through the real article window: the banner, the keystrokes, the records
// window at the end with the new row, the next text, and no "bookpage" written.
#include "ArticleLibrary.h"
#include "Competition.h"
#include "ArticleWindow.h"
#include "MenuHost.h"
#include "CompetitionSettings.h"
#include "Messages.h"
#include "RecordsWindow.h"
#include "SettingsStore.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace kl;
using namespace kl::competition;

namespace
{

class ArticleWindowRun : public ::testing::Test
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
        competition.installMenu();
        auto &s = settings();
        s.writeSetting("Startup", "Loadincheck1", "1"); // digits: the text needs no data file
        s.writeSetting("Startup", "loadinT2", "123456");
        competition.run().start();
    }
    void TearDown() override
    {
        setMenuHost(nullptr);
        setMessageHooks({});
    }
    QString label(ArticleWindow &w, const char *name)
    {
        auto *l = w.findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    QString pageText(ArticleWindow &w, int n)
    {
        QString t;
        for (int k = 0; k < n; ++k)
            t += label(w, QStringLiteral("Text1_%1").arg(k).toLatin1().constData());
        return t;
    }

    QString folder;
    MenuHost host;
    Competition competition;
};

} // namespace

TEST_F(ArticleWindowRun, FixedLengthRunEndsInTheRecordsWindow)
{
    settings().writeSetting("Startup", "Loadinoption1", "1");
    settings().writeSetting("Startup", "loadinT4", "100");
    ArticleWindow w(competition.currentRun());
    w.show();
    EXPECT_TRUE(w.findChild<QWidget *>("Picture4")->isVisible());
    EXPECT_EQ(label(w, "Label30"), " 定量测试：100 汉字　已经输入：0 汉字　");
    // The text is the digit text twice, from page code mod (length div 288).
    const QString digits = articles::digitText() + articles::digitText();
    const int page = static_cast<int>(123456 % (digits.size() / 288));
    EXPECT_EQ(label(w, "Label21"), QString::number(page + 1));
    const QString target = pageText(w, 100);
    EXPECT_EQ(target, digits.mid(page * 144, 100));

    // The page keys do nothing during a competition, and the rules cannot be changed.
    QTest::keyClick(&w, Qt::Key_PageDown);
    EXPECT_EQ(label(w, "Label21"), QString::number(page + 1));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(w.findChild<QRadioButton *>(QStringLiteral("Option1_%1").arg(i))->isEnabled()) << i;
    EXPECT_FALSE(w.findChild<QLineEdit *>("Text7")->isEnabled());
    EXPECT_FALSE(w.findChild<QWidget *>("Label22")->isEnabled());
    EXPECT_FALSE(w.findChild<QWidget *>("Label26")->isEnabled());

    QStringList lastRow;
    QString summary;
    int shown = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *r = qobject_cast<RecordsWindow *>(QApplication::activeModalWidget())) {
            ++shown;
            const int last = r->table().rowCount() - 1;
            for (int c = 0; last >= 0 && c < kColumns; ++c)
                lastRow << r->listView()->model()->index(last, c).data().toString();
            summary = r->findChild<QLabel *>("LabelResult")->text();
            r->reject();
        }
    });
    poll.start(10);
    // One typing mistake, corrected with Backspace: 102 key-downs for 100 characters, the first
    // one included.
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
    EXPECT_EQ(lastRow[ColKeys], "102");
    EXPECT_EQ(lastRow[ColKeysPerChar], "1.02");
    EXPECT_TRUE(summary.contains(QStringLiteral("码长 1.02"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("回改 1"))) << summary.toStdString();

    // The result is in the file; the window goes on with a new text and its end banner.
    const auto records = readRecordFile(recordFilePath());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fields[FieldKeys], "102");
    EXPECT_EQ(label(w, "Label30"), " 测试方式：定量100汉字　已经输入：100 汉字　");
    // The next page lies in the first half of the text, so the text never runs out under it.
    const int next = label(w, "Label21").toInt() - 1;
    EXPECT_GE(next, 0);
    EXPECT_LT(next, digits.size() / 288);
    EXPECT_EQ(label(w, "Label9"), "0");

    // Opening the records from the menu, again and again, adds nothing: the result was
    // recorded once, when its test ended.
    for (int i = 0; i < 3; ++i) {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto *r = qobject_cast<RecordsWindow *>(QApplication::activeModalWidget())) {
                opened = true;
                EXPECT_EQ(r->table().rowCount(), 1);
                EXPECT_TRUE(r->findChild<QLabel *>("LabelResult")->isHidden());
                r->reject();
            }
        });
        host.recordsEntry()->trigger();
        EXPECT_TRUE(opened);
    }
    EXPECT_EQ(readRecordFile(recordFilePath()).size(), 1u);

    // Closing during a competition writes no page and ends the competition.
    w.unloadWindow();
    EXPECT_EQ(settings().readSetting("form2", "bookpage", "<none>"), "<none>");
    EXPECT_FALSE(competition.run().isOn());
}

TEST_F(ArticleWindowRun, LibraryTextGoesOnIntoTheNextArticles)
{
    // Fifty short articles: one alone could not hold a long test.
    std::vector<articles::LibraryRecord> recs(articles::kLibrarySize);
    for (int i = 0; i < articles::kLibrarySize; ++i)
        recs[static_cast<size_t>(i)] = {"t", QStringLiteral("第%1篇。").arg(i, 2, 10, QLatin1Char('0')).toUtf8()};
    ASSERT_TRUE(kltest::writeFile(folder + "/textstr.dll", articles::writeTextstr(recs)));
    settings().writeSetting("Startup", "Loadincheck1", "0");
    settings().writeSetting("Startup", "loadinT2", "123457");   // article 7
    settings().writeSetting("Startup", "Loadinoption1", "0");
    ArticleWindow w(competition.currentRun());
    EXPECT_EQ(pageText(w, 12), QStringLiteral("第07篇。↵第08篇。↵"));
    EXPECT_EQ(w.session().judge.articleText().size(), 50 * 6 - 1);
    // The whole library can be typed; a fixed-length target beyond it is refused at the start.
    articles::ArticleLibrary lib(folder + "/textstr.dll");
    EXPECT_EQ(articles::competitionCapacity(lib, false), 50 * 6 - 1);
    EXPECT_EQ(capacityCheck(true, "300", 299), QStringLiteral("测试字数不能多于299个字！"));
    EXPECT_EQ(capacityCheck(true, "299", 299), std::nullopt);
    EXPECT_EQ(capacityCheck(false, "100000", 299), std::nullopt);
    EXPECT_TRUE(capacityCheck(false, "100", 0).has_value());
}

TEST_F(ArticleWindowRun, TimedRunBannerAtLoad)
{
    settings().writeSetting("Startup", "Loadinoption1", "0");
    settings().writeSetting("Startup", "loadinT3", "7");
    ArticleWindow w(competition.currentRun());
    w.show();
    // Minutes and seconds are those of the figures row.
    EXPECT_EQ(label(w, "Label30"), " 定时测试：7分钟　已用时间：" + label(w, "Label13") + "分 " + label(w, "Label14") + " 秒　");
    // The numeric-keypad text twice, starting on the page of the code.
    const QString digits = articles::digitText() + articles::digitText();
    EXPECT_EQ(label(w, "Label21"), QString::number(123456 % (digits.size() / 288) + 1));
}
