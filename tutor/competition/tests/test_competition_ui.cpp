/*
 * Drives the competition windows through real widgets. For the settings window it covers stored
 * choices, digit-only boxes, start checks and the hand-over to the article window. For the records
 * window it covers the table, sorting, deleting, export, damaged files, the plot and the menu
 * entries. The CompetitionUi fixture resets the user folders and the shared sort state and feeds
 * the settings window a queue of random fractions. On teardown it closes any settings window,
 * destroys deferred-deleted objects and resets the window manager. Recorder, RecordingShell and
 * FakeWindow capture messages, shell requests and window unloads so each test can check them.
 */
#include "ArticleLibrary.h"
#include "Competition.h"
#include "MenuHost.h"
#include "KeyboardLayouts.h"
#include "CompetitionSettingsWindow.h"
#include "CompetitionSettings.h"
#include "MainFrame.h"
#include "Messages.h"
#include "RecordsWindow.h"
#include "SettingsStore.h"
#include "RadicalHintWindow.h"
#include "Shell.h"
#include "TestSupport.h"
#include "WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QLabel>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace kl;
using namespace kl::competition;

namespace
{

QString stored(const SettingKey &key)
{
    // A sentinel default tells a key that was never written apart from one stored as an empty
    // text.
    return settings().read(key, QStringLiteral("<none>"));
}

// Captures every message shown while it lives, as "title|text", with "|icon" added for any icon
// but Information. ends counts calls of the second hook. Construct it before the action whose
// messages are checked.
struct Recorder {
    QStringList messages;
    int ends = 0;
    Recorder()
    {
        setMessageHooks({[this](const QString &t, const QString &m, MessageIcon i) {
                             messages << t + "|" + m + (i == MessageIcon::Information ? "" : "|icon");
                         },
                         [this] { ++ends; }});
    }
    // Removes the hooks so later messages cannot reach a destroyed recorder.
    ~Recorder() { setMessageHooks({}); }
};

// Shell that only records each document, address or program path it is asked to open.
class RecordingShell : public Shell
{
public:
    void openDocument(const QString &p) override { opened << p; }
    void openAddress(const QString &u) override { opened << u; }
    void startProgram(const QString &p) override { opened << p; }
    QStringList opened;
};

class FakeWindow : public MainFrame
{
public:
    FakeWindow(int index, int *unloads, bool inCompetition)
        : MainFrame(index, Body::Panel, QStringLiteral("\\01.htm"), QStringLiteral("Panel")),
          loadedInCompetition(inCompetition), unloads_(unloads)
    {
    }
    // Counts unloads in the caller's array instead of tearing anything down.
    void unloadWindow() override { ++*unloads_; }
    // True when the competition already had a current run at the moment the window manager built
    // this window. The start test uses it to see that the article window was rebuilt after the run
    // began.
    const bool loadedInCompetition;

private:
    int *unloads_;
};

// Destroys objects scheduled with deleteLater, such as a closed settings window, so current() and
// QPointer checks see them gone. It then handles any other pending events.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class CompetitionUi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kltest::resetUserFolders();
        // Resets the shared sort direction so header clicks in one test do not carry into the
        // next.
        sortState() = SortState{};
        // Each draw takes the next fraction: the first opening shows textCodeFor(0.25), and the
        // next draw uses 0.75.
        randoms = {0.25, 0.75, 0.5, 0.125};
        CompetitionSettingsWindow::setRandomForTesting([this] {
            // An exhausted queue gives 0.0, which maps to the lowest code, 100000.
            const double r = randoms.isEmpty() ? 0.0 : randoms.takeFirst();
            return r;
        });
    }
    void TearDown() override
    {
        // The window is closed before flushing so its deferred delete runs here and not in the
        // next test. The random hook is cleared only after that.
        if (CompetitionSettingsWindow *w = CompetitionSettingsWindow::current())
            w->close();
        flushDeletes();
        CompetitionSettingsWindow::setRandomForTesting({});
        WindowManager::instance().reset();
    }
    // Finds a child by object name. A missing child is reported with its name and returned as
    // null.
    template <class T> T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QList<double> randoms;
    Competition competition;
};

// Replaces the record file with the given seven-field rows before a window reads it.
void writeRecords(const std::vector<std::array<QString, 7>> &rows)
{
    std::vector<TestRecord> recs;
    for (const auto &r : rows)
        recs.push_back(TestRecord::fromFields(r));
    ASSERT_TRUE(writeRecordFile(recordFilePath(), recs));
}

// A column as the view shows it.
QStringList tableColumn(RecordsWindow &r, int c)
{
    QStringList out;
    // Reading through the view's model gives the rows in their displayed, sorted order.
    const QAbstractItemModel *m = r.listView()->model();
    for (int i = 0; i < m->rowCount(); ++i)
        out << m->index(i, c).data().toString();
    return out;
}

} // namespace

// ---- settings window ----

TEST_F(CompetitionUi, FirstOpeningChoosesFixedLengthAndDrawsACode)
{
    // Starting from another layout lets the last check prove that opening switches to the English
    // layout.
    KeyboardLayouts::instance().activate(kWubi86Layout);
    CompetitionSettingsWindow *w = CompetitionSettingsWindow::open(competition);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "打字竞赛设置");
    EXPECT_TRUE(child<QRadioButton>(w, "Option1_1")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(w, "Option1_0")->isChecked());
    // The default fixed-length choice is stored at once, not only shown.
    EXPECT_EQ(stored(setting::kCompetitionKind), "1");
    EXPECT_FALSE(child<QCheckBox>(w, "Check1")->isChecked());
    EXPECT_EQ(child<QLineEdit>(w, "Text3")->text(), "10");
    EXPECT_EQ(child<QLineEdit>(w, "Text4")->text(), "100");
    // The first fraction in the queue, 0.25, gives the drawn code, and the same code is stored.
    EXPECT_EQ(child<QLineEdit>(w, "Text1")->text(), QString::number(textCodeFor(0.25)));
    EXPECT_EQ(stored(setting::kCompetitionCode), QString::number(textCodeFor(0.25)));
    EXPECT_EQ(KeyboardLayouts::instance().activeLayout(), kEnglishLayout);

    // A typed code is not shown again: the next opening draws a new one.
    child<QLineEdit>(w, "Text1")->setText("222222");
    EXPECT_EQ(stored(setting::kCompetitionCode), "222222");
    w->close();
    flushDeletes();
    EXPECT_EQ(CompetitionSettingsWindow::current(), nullptr);
    // The second opening takes 0.75 and overwrites the typed 222222, both in the box and in the
    // settings.
    w = CompetitionSettingsWindow::open(competition);
    EXPECT_EQ(child<QLineEdit>(w, "Text1")->text(), QString::number(textCodeFor(0.75)));
    EXPECT_EQ(stored(setting::kCompetitionCode), QString::number(textCodeFor(0.75)));
}

TEST_F(CompetitionUi, StoredChoicesAreShownAndEveryChangeIsStored)
{
    // These are stored before opening, so the window must show them instead of the defaults.
    auto &s = settings();
    s.write(setting::kCompetitionKind, "0");
    s.write(setting::kCompetitionKeypad, "1");
    s.write(setting::kCompetitionMinutes, "3");
    s.write(setting::kCompetitionCharacters, "250");
    CompetitionSettingsWindow *w = CompetitionSettingsWindow::open(competition);
    EXPECT_TRUE(child<QRadioButton>(w, "Option1_0")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(w, "Check1")->isChecked());
    EXPECT_EQ(child<QLineEdit>(w, "Text3")->text(), "3");
    EXPECT_EQ(child<QLineEdit>(w, "Text4")->text(), "250");

    // Every click writes its setting immediately; no start or close is needed.
    QTest::mouseClick(child<QRadioButton>(w, "Option1_1"), Qt::LeftButton);
    EXPECT_EQ(stored(setting::kCompetitionKind), "1");
    QTest::mouseClick(child<QRadioButton>(w, "Option1_0"), Qt::LeftButton);
    EXPECT_EQ(stored(setting::kCompetitionKind), "0");
    QTest::mouseClick(child<QCheckBox>(w, "Check1"), Qt::LeftButton);
    EXPECT_EQ(stored(setting::kCompetitionKeypad), "0");
    QTest::mouseClick(child<QCheckBox>(w, "Check1"), Qt::LeftButton);
    EXPECT_EQ(stored(setting::kCompetitionKeypad), "1");
}

TEST_F(CompetitionUi, BoxesTakeOnlyDigitsWhateverWayTextComes)
{
    CompetitionSettingsWindow *w = CompetitionSettingsWindow::open(competition);
    struct Box {
        const char *name;
        SettingKey key;
    };
    // Each box is tied to its own setting key, and every accepted change is stored.
    for (const Box &b : {Box{"Text1", setting::kCompetitionCode}, Box{"Text3", setting::kCompetitionMinutes}, Box{"Text4", setting::kCompetitionCharacters}}) {
        QLineEdit *box = child<QLineEdit>(w, b.name);
        box->clear();
        box->setFocus();
        // Typed letters, signs and spaces are dropped one by one, which leaves "123".
        QTest::keyClicks(box, "a1-b 2.x3");
        EXPECT_EQ(box->text(), "123") << b.name;
        EXPECT_EQ(stored(b.key), "123") << b.name;
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), "12") << b.name;
        EXPECT_EQ(stored(b.key), "12") << b.name;

        // A pasted text with any non-digit is refused whole, so not even its "3" is taken.
        QApplication::clipboard()->setText("3 minutes");
        box->paste();
        EXPECT_EQ(box->text(), "12") << b.name;
        QApplication::clipboard()->setText("45");
        // An all-digit paste goes in at the cursor, here the end, so "12" + "45" gives "1245".
        box->paste();
        EXPECT_EQ(box->text(), "1245") << b.name;

        // Committed input-method text is filtered the same way: a CJK numeral is refused and the
        // stored value stays.
        QInputMethodEvent im;
        im.setCommitString(QStringLiteral("五"));
        QApplication::sendEvent(box, &im);
        EXPECT_EQ(box->text(), "1245") << b.name;
        EXPECT_EQ(stored(b.key), "1245") << b.name;
    }
}

TEST_F(CompetitionUi, StartChecksShowTheirMessagesAndKeepTheWindow)
{
    struct Case {
        const char *minutes, *chars, *message;
    };
    const Case cases[] = {
        {"", "", "请输入测试时间！"},
        {"5", "", "请输入测试字数！"},
        {"0", "100", "测试时间不能少于一分钟！"},
        {"5", "99", "测试字数不能少于100个字！"},
    };
    CompetitionSettingsWindow *w = CompetitionSettingsWindow::open(competition);
    QTest::mouseClick(child<QRadioButton>(w, "Option1_0"), Qt::LeftButton); // timed: characters still checked
    for (const Case &c : cases) {
        Recorder rec;
        child<QLineEdit>(w, "Text3")->setText(c.minutes);
        child<QLineEdit>(w, "Text4")->setText(c.chars);
        // Each case gives exactly one message, titled 测试设置 with the information icon. No case
        // starts a run, closes the window or calls the end hook.
        QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
        EXPECT_EQ(rec.messages, QStringList{QStringLiteral("测试设置|") + c.message}) << c.message;
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(competition.run().isOn());
        EXPECT_EQ(rec.ends, 0);
    }
}

TEST_F(CompetitionUi, StartClosesThePracticeWindowsAndOpensTheArticleWindow)
{
    // One unload counter per window index; each factory writes into its own slot.
    int unloads[kWindowCount] = {};
    auto &wm = WindowManager::instance();
    for (int i = 0; i < kWindowCount; ++i)
        wm.registerWindow(i, [this, &unloads, i] {
            return new FakeWindow(i, &unloads[i], competition.currentRun() != nullptr);
        });
    // These QPointers become null once their window is destroyed, which shows which windows the
    // start unloaded.
    QPointer<MainFrame> oldArticleWindow = wm.window(kArticle);
    QPointer<MainFrame> mousePractice = wm.window(kMousePractice);
    QPointer<MainFrame> download = wm.window(kDownload);
    wm.showWindow(kMousePractice);
    // A radical hint window that is showing must be hidden by the start.
    auto *radicalhint = new RadicalHintWindow(nullptr);
    radicalhint->show();

    // Fifty articles of 500 characters: a text of 50 × 501 − 1 characters from any code.
    const QString prog = kltest::runFolder() + "/prog";
    QDir().mkpath(prog);
    // Points the article library at the test folder. The variable is unset once the start has run.
    qputenv("KL_PROGRAM_DIR", prog.toLocal8Bit());
    // There are kLibrarySize records, each titled "t" and holding 500 'a' bytes.
    std::vector<articles::LibraryRecord> recs(articles::kLibrarySize, {"t", QByteArray(500, 'a')});
    ASSERT_TRUE(kltest::writeFile(prog + "/textstr.dll", articles::writeTextstr(recs)));

    Recorder rec;
    CompetitionSettingsWindow *w = CompetitionSettingsWindow::open(competition);
    // A fixed-length target the texts cannot hold is refused, with the number that fits.
    child<QRadioButton>(w, "Option1_1")->click();
    // 30000 is above 50 × 501 − 1 = 25049, so the start is refused and the message gives the
    // limit.
    child<QLineEdit>(w, "Text4")->setText("30000");
    QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages[0].startsWith("测试设置|测试字数不能多于")) << rec.messages[0].toStdString();
    EXPECT_FALSE(competition.run().isOn());
    rec.messages.clear();
    child<QLineEdit>(w, "Text4")->setText("100");
    // The opening already used 0.25. The empty code makes the start draw again, which takes 0.75,
    // and the stored code shows that afterwards.
    child<QLineEdit>(w, "Text1")->clear(); // an empty code gets a fresh one
    QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
    qunsetenv("KL_PROGRAM_DIR");
    // Lets the closed windows finish their deferred deletes before the QPointer checks.
    flushDeletes();

    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(rec.ends, 0);
    EXPECT_TRUE(competition.run().isOn());
    EXPECT_EQ(stored(setting::kStartWindow), "4");
    EXPECT_EQ(stored(setting::kCompetitionCode), QString::number(textCodeFor(0.75)));
    // The article and mouse-practice windows were each unloaded once and destroyed.
    EXPECT_TRUE(oldArticleWindow.isNull());
    EXPECT_TRUE(mousePractice.isNull());
    EXPECT_EQ(unloads[kArticle], 1);
    EXPECT_EQ(unloads[kMousePractice], 1);
    EXPECT_FALSE(download.isNull()); // the download page is left alone
    EXPECT_EQ(unloads[kDownload], 0);
    EXPECT_FALSE(radicalhint->isVisible());
    delete radicalhint;
    // After a successful start the settings window is gone.
    EXPECT_EQ(CompetitionSettingsWindow::current(), nullptr);
    auto *articleWindow = static_cast<FakeWindow *>(wm.existingWindow(kArticle));
    ASSERT_NE(articleWindow, nullptr);
    EXPECT_TRUE(articleWindow->isVisible());
    // The new article window was built while the run was current.
    EXPECT_TRUE(articleWindow->loadedInCompetition);
}

// ---- records window ----

TEST_F(CompetitionUi, NoFileGivesAnEmptyTableAndAnEmptyFile)
{
    // Each test starts from reset user folders, so no record file exists yet.
    ASSERT_FALSE(QFileInfo::exists(recordFilePath()));
    {
        RecordsWindow r;
        EXPECT_EQ(r.windowTitle(), "Keyloom——打字竞赛成绩纪录");
        EXPECT_EQ(r.listView()->model()->rowCount(), 0);
        // Opening the window creates the missing file.
        EXPECT_TRUE(QFileInfo::exists(recordFilePath()));
        EXPECT_EQ(r.listView()->model()->columnCount(), 12);
        EXPECT_EQ(r.listView()->model()->headerData(ColSpeed, Qt::Horizontal).toString(), "字/分");
        // The name column exists but is zero wide.
        EXPECT_EQ(r.listView()->header()->sectionSize(ColName), 0);
        // Sorting and deleting on an empty table must run without failing and without adding
        // records.
        r.headerClicked(ColSpeed);
        r.deleteSelected();
        r.reject();
    }
    // Closing writes a count of zero: four zero bytes and no records.
    EXPECT_EQ(kltest::readFile(recordFilePath()), QByteArray(4, '\0'));
}

TEST_F(CompetitionUi, CompetitionResultIsAppendedSelectedAndWrittenOnClosing)
{
    writeRecords({{"a", "定时", "200", "190", "275", "600", "2024/5/1 9:00:00"},
                  {"b", "定量", "100", "90", "120", "80", "2024/5/2 9:00:00"},
                  {"c", "定量", "0", "0", "0", "0", ""}});
    // Kind "1" with keypad "1" makes the new row's mode 定量(数).
    settings().write(setting::kCompetitionKind, "1");
    settings().write(setting::kCompetitionKeypad, "1");
    CompetitionResult result;
    result.figures.total = 104;
    result.figures.right = 100;
    result.figures.accuracy = 96;
    result.figures.speed = 55;
    // 109,400 ms is shown as 109 whole seconds.
    result.figures.elapsedMs = 109'400;
    result.figures.timeShown = TestFigures::TimeShown::MinutesAndSeconds;
    result.figures.keyDowns = 171;
    result.summary = "时间 1分49秒　回改 2";
    {
        RecordsWindow r(nullptr, result);
        ASSERT_EQ(r.listView()->model()->rowCount(), 4);
        EXPECT_EQ(r.cellText(3, ColSeq), "4");
        EXPECT_EQ(r.cellText(3, ColName), "Tavi");
        EXPECT_EQ(r.cellText(3, ColMode), "定量(数)");
        EXPECT_EQ(r.cellText(3, ColKeys), "171");
        EXPECT_EQ(r.cellText(3, ColSeconds), "109");
        // 171 keystrokes over 104 characters is 1.644, shown as 1.64.
        EXPECT_EQ(r.cellText(3, ColKeysPerChar), "1.64");
        EXPECT_FALSE(r.cellText(3, ColDate).isEmpty());
        // The appended row is selected, and the summary is shown after the 本次成绩 prefix.
        EXPECT_EQ(r.selectedRow(), 3);
        EXPECT_EQ(r.findChild<QLabel *>("LabelResult")->text(), "本次成绩：时间 1分49秒　回改 2");
        // Recorded the moment the test ended, before the window closes.
        EXPECT_EQ(readRecordFile(recordFilePath()).size(), 4u);
        // The first row as the row rule builds it; the zero record shows the mark.
        EXPECT_EQ(tableColumn(r, ColAccuracy), QStringList({"95", "90", kNoFigure, "96"}));
        // 275 ÷ 200 = 1.375 gives 1.37, and 120 ÷ 100 gives 1.2 with no trailing zero.
        EXPECT_EQ(tableColumn(r, ColKeysPerChar), QStringList({"1.37", "1.2", kNoFigure, "1.64"}));
        r.reject();
    }
    // Closing writes the table back. The new row carries its stored fields, and the zero record
    // keeps its original texts.
    const auto back = readRecordFile(recordFilePath());
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[3].fields[FieldName], "Tavi");
    EXPECT_EQ(back[3].fields[FieldKeys], "171");
    EXPECT_EQ(back[3].fields[FieldSeconds], "109");
    EXPECT_EQ(back[2].fields, (std::array<QString, 7>{"c", "定量", "0", "0", "0", "0", ""}));

    // Opened without a result nothing is added.
    {
        RecordsWindow again;
        EXPECT_EQ(again.listView()->model()->rowCount(), 4);
        // With no result, no row is selected and the result label stays hidden.
        EXPECT_EQ(again.selectedRow(), -1);
        EXPECT_TRUE(again.findChild<QLabel *>("LabelResult")->isHidden());
    }
    EXPECT_EQ(readRecordFile(recordFilePath()).size(), 4u);
}

TEST_F(CompetitionUi, HeaderClicksSortAndTheDirectionOutlivesTheWindow)
{
    // Speeds (right × 60 ÷ seconds) are 30, 10, 30 and 20, so a and c tie.
    writeRecords({{"a", "定时", "100", "30", "1", "60", "1"},
                  {"b", "定量", "100", "10", "1", "60", "2"},
                  {"c", "定时", "100", "30", "1", "60", "3"},
                  {"d", "定量", "100", "20", "1", "60", "4"}});
    {
        RecordsWindow r;
        r.show();
        QHeaderView *h = r.listView()->header();
        auto clickHeader = [&](int c) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
        };
        // Clicking the sequence column leaves the order alone.
        clickHeader(ColSeq);
        EXPECT_EQ(tableColumn(r, ColName), QStringList({"a", "b", "c", "d"}));
        clickHeader(ColSpeed);
        // Ascending speed gives b 10, then d 20, then the tie a, c in its earlier order. The
        // sequence numbers follow the new rows.
        EXPECT_EQ(tableColumn(r, ColName), QStringList({"b", "d", "a", "c"}));
        EXPECT_EQ(tableColumn(r, ColSeq), QStringList({"1", "2", "3", "4"}));
        clickHeader(ColSpeed);
        // A second click on the same column reverses the direction, yet the tie still keeps a
        // before c.
        EXPECT_EQ(tableColumn(r, ColName), QStringList({"a", "c", "d", "b"}));
        // Closing writes the records in the displayed order a, c, d, b, so the fourth one is b.
        r.reject();
    }
    EXPECT_EQ(readRecordFile(recordFilePath())[3].fields[FieldName], "b"); // the file keeps the order
    // The direction lives in the shared sort state, not in the window, and it was left descending
    // on speed.
    RecordsWindow again;
    again.headerClicked(ColSpeed); // same column as last time: ascending again
    EXPECT_EQ(tableColumn(again, ColName), QStringList({"b", "d", "a", "c"}));
}

TEST_F(CompetitionUi, DeletingRowTwoOfFour)
{
    writeRecords({{"a", "定时", "1", "1", "1", "1", ""},
                  {"b", "定时", "1", "1", "1", "1", ""},
                  {"c", "定时", "1", "1", "1", "1", ""},
                  {"d", "定时", "1", "1", "1", "1", ""}});
    {
        RecordsWindow r;
        r.show();
        QPushButton *del = child<QPushButton>(&r, "Command1");
        QStringList asked;
        bool answer = false;
        // Replaces the confirmation dialog: it records each question and answers with the current
        // value of answer.
        RecordsWindow::setDeleteConfirmForTesting([&](const QString &q) {
            asked << q;
            return answer;
        });
        QTest::mouseClick(del, Qt::LeftButton); // nothing selected: nothing happens
        EXPECT_EQ(r.listView()->model()->rowCount(), 4);
        EXPECT_TRUE(asked.isEmpty());
        // Selects the second row; the question counts rows from 1.
        r.listView()->setCurrentIndex(r.listView()->model()->index(1, 0));
        QTest::mouseClick(del, Qt::LeftButton); // asked, and "no" keeps the row
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].startsWith("删除第 2 条记录"));
        EXPECT_EQ(r.listView()->model()->rowCount(), 4);
        answer = true;
        // Now confirmed, the row is removed. The remaining rows keep their numbers 1, 3, 4 until
        // the file is read again.
        QTest::mouseClick(del, Qt::LeftButton);
        RecordsWindow::setDeleteConfirmForTesting({});
        EXPECT_EQ(tableColumn(r, ColSeq), QStringList({"1", "3", "4"}));
        EXPECT_EQ(tableColumn(r, ColName), QStringList({"a", "c", "d"}));
        EXPECT_TRUE(r.listView()->hasFocus() || !r.isActiveWindow());
        r.reject();
    }
    RecordsWindow reopened;
    // Once reopened, the rows are numbered afresh.
    EXPECT_EQ(tableColumn(reopened, ColSeq), QStringList({"1", "2", "3"}));
    EXPECT_EQ(tableColumn(reopened, ColName), QStringList({"a", "c", "d"}));
}

TEST_F(CompetitionUi, ExportWritesTheRichTextAndOpensIt)
{
    writeRecords({{"a", "定量(数)", "200", "190", "275", "600", "2024/5/1 9:00:00"}});
    RecordingShell sh;
    // Shell requests are recorded instead of opening anything.
    setShellForTesting(&sh);
    Recorder rec;
    RecordsWindow r;
    // The save dialog offers the usual place; cancelling it writes nothing.
    QStringList offered;
    QString answer;
    // Replaces the save dialog: it records the suggested path and returns answer. answer is empty
    // at first, which cancels the export.
    RecordsWindow::setExportPathChooserForTesting([&](const QString &suggested) {
        offered << suggested;
        return answer;
    });
    QTest::mouseClick(child<QPushButton>(&r, "Command4"), Qt::LeftButton);
    EXPECT_EQ(offered, QStringList{exportFilePath()});
    EXPECT_FALSE(QFileInfo::exists(exportFilePath()));
    EXPECT_TRUE(sh.opened.isEmpty());
    // A chosen place: written there, the path told, and the file opened.
    answer = kltest::runFolder() + "/exports/成绩.rtf";
    QTest::mouseClick(child<QPushButton>(&r, "Command4"), Qt::LeftButton);
    RecordsWindow::setExportPathChooserForTesting({});
    setShellForTesting(nullptr);
    EXPECT_EQ(sh.opened, QStringList{answer});
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages[0].contains(QDir::toNativeSeparators(answer))) << rec.messages[0].toStdString();
    // The suggested path lies in the user's data folder.
    EXPECT_TRUE(exportFilePath().startsWith(kltest::runFolder() + "/data/"));
    const QByteArray rtf = kltest::readFile(answer);
    // The file holds exactly the rich text built from the table's export text.
    EXPECT_EQ(rtf, exportRtf(r.table().exportText()));
    EXPECT_TRUE(rtf.contains("\\'b6\\'a8\\'c1\\'bf(\\'ca\\'fd) 200")); // 定量(数) padded to six
    r.reject();
}

TEST_F(CompetitionUi, DamagedRecordFileIsKeptAndTheUserTold)
{
    // A count of -1 before two whole records: both are read, the file is kept as it was.
    const QByteArray whole = serializeRecords({TestRecord::fromFields({"a", "定时", "200", "190", "275", "600", "x"}),
                                               TestRecord::fromFields({"b", "定量", "100", "90", "120", "60", "y"})});
    // The first four bytes, the count, become -1; the records after them stay whole.
    const QByteArray damaged = QByteArray("\xff\xff\xff\xff", 4) + whole.mid(4);
    ASSERT_TRUE(kltest::writeFile(recordFilePath(), damaged));
    Recorder rec;
    QString kept;
    {
        RecordsWindow r;
        QCoreApplication::processEvents(); // the message comes once the window stands
        EXPECT_EQ(tableColumn(r, ColName), QStringList({"a", "b"}));
        ASSERT_EQ(rec.messages.size(), 1);
        EXPECT_TRUE(rec.messages[0].contains("2 条记录")) << rec.messages[0].toStdString();
        // The original is moved next to the record file under a TestResult.damaged- prefix, and
        // the message names it.
        const QStringList asides = QDir(QFileInfo(recordFilePath()).absolutePath()).entryList({"TestResult.damaged-*"});
        ASSERT_EQ(asides.size(), 1);
        kept = QFileInfo(recordFilePath()).absolutePath() + "/" + asides[0];
        EXPECT_TRUE(rec.messages[0].contains(QDir::toNativeSeparators(kept)));
        r.reject();
    }
    // The aside file keeps the damaged bytes, and the new file holds the two records that were
    // read.
    EXPECT_EQ(kltest::readFile(kept), damaged);
    EXPECT_EQ(readRecordFile(recordFilePath()).size(), 2u);
    // Opened again: a whole file, no message.
    rec.messages.clear();
    // The rewritten file is whole, so a second opening shows no message.
    RecordsWindow again;
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(CompetitionUi, PlotShowsTheRecordedCompetitions)
{
    writeRecords({{"a", "定时", "200", "190", "275", "600", "x"},
                  {"b", "定时", "100", "90", "120", "60", "y"},
                  {"c", "定时", "0", "0", "0", "0", "z"}});
    RecordsWindow r;
    r.show();
    // The plot gets one point per record that has a speed. The zero record has none, so there are
    // two points.
    auto *plot = r.findChild<SpeedPlot *>("SpeedPlot");
    ASSERT_NE(plot, nullptr);
    QPushButton *toggle = child<QPushButton>(&r, "CommandPlot");
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(plot->points().size(), 2u);
    EXPECT_TRUE(plot->isVisible());
    EXPECT_FALSE(r.listView()->isVisible());
    // Counting pixels of the speed colour after the plot is shown proves its line was drawn, not
    // only laid out.
    const QImage img = plot->grab().toImage();
    int speedPixels = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == QColor(0, 70, 190))
                ++speedPixels;
    EXPECT_GT(speedPixels, 20);
    // The same button switches back to the table.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(r.listView()->isVisible());
    r.reject();
    // The plot changed neither the table nor the file.
    EXPECT_EQ(readRecordFile(recordFilePath()).size(), 3u);
}

TEST_F(CompetitionUi, MenuEntriesOpenTheTwoWindows)
{
    MenuHost host;
    setMenuHost(&host);
    competition.installMenu();
    competition.installMenu(); // once only
    QMenu *menu = host.optionsMenu();
    EXPECT_TRUE(host.recordsEntry()->isVisible());
    const QList<QAction *> actions = menu->actions();
    const auto entries = menu->findChildren<QAction *>("Musethelpcompete");
    ASSERT_EQ(entries.size(), 1);
    QAction *compete = entries.first();
    EXPECT_EQ(compete->text(), "※ 竞赛设置");
    // The settings entry sits directly before the records entry in the options menu.
    EXPECT_EQ(actions.indexOf(compete) + 1, actions.indexOf(host.recordsEntry()));

    // The settings window opens without blocking.
    compete->trigger();
    ASSERT_NE(CompetitionSettingsWindow::current(), nullptr);
    EXPECT_TRUE(CompetitionSettingsWindow::current()->isVisible());

    bool sawRecords = false;
    // The records window is modal, so trigger returns only when it closes. This timer runs inside
    // the modal event loop, finds the window and closes it.
    QTimer::singleShot(0, [&] {
        if (auto *r = qobject_cast<RecordsWindow *>(QApplication::activeModalWidget())) {
            sawRecords = true;
            r->reject();
        }
    });
    host.recordsEntry()->trigger();
    EXPECT_TRUE(sawRecords);

    // A second request while the records window is open shows no second window.
    int modals = 0;
    // While the records window is open, showRecords returns without a second modal loop, so only
    // one window is counted.
    QTimer::singleShot(0, [&] {
        if (auto *r = qobject_cast<RecordsWindow *>(QApplication::activeModalWidget())) {
            ++modals;
            showRecords(r); // returns at once
            if (qobject_cast<RecordsWindow *>(QApplication::activeModalWidget()) == r)
                r->reject();
        }
    });
    showRecords(nullptr);
    EXPECT_EQ(modals, 1);
    // The host is removed before it goes out of scope.
    setMenuHost(nullptr);
}
