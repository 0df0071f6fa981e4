// The article window as the user sees it: cells, figures, the input box, sources and reopening.
#include "ArticleLibrary.h"
#include "ArticleWindow.h"
#include "MenuHost.h"
#include "KeyboardLayouts.h"
#include "Messages.h"
#include "TestSummaryDialog.h"

#include <QPushButton>
#include "SettingsStore.h"
#include "TextCodec.h"

#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace kl;

namespace {

// Text of the default book. bookText repeats it until the string holds at least 1000 characters,
// which gives several 144-cell pages.
const QString kBook = QStringLiteral("天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳云腾致雨露结为霜金生丽水玉出昆冈剑号巨阙珠称夜光果珍李柰菜重芥姜海咸河淡鳞潜羽翔龙师火帝鸟官人皇始制文字乃服衣裳推位让国有虞陶唐吊民伐罪周发殷汤坐朝问道垂拱平章爱育黎首臣伏戎羌遐迩一体率宾归王");

QString bookText()
{
    QString book = kBook;
    while (book.size() < 1000)
        book += kBook;
    return book;
}

class ArticleWindowUi : public ::testing::Test {
protected:
    // Writes two books (围城, the default, and 窗外) and a library. Record i holds twenty sentences of
    // the form 第(i+1)篇文章的第k句。, all in GBK. Messages keep only their text, and each summary the
    // dialog would show goes to results.
    void SetUp() override
    {
        kltest::resetUserFolders();
        folder = kltest::runFolder() + QStringLiteral("/prog");
        QDir(folder).removeRecursively();
        qputenv("KL_PROGRAM_DIR", folder.toLocal8Bit());
        // the fixture folder has no input-method tables: keep the built-in layouts listed anyway
        setBuiltInLayoutCheck(nullptr);
        kltest::writeFile(folder + QStringLiteral("/围城.txt"), *toGbkStrict(bookText()));
        kltest::writeFile(folder + QStringLiteral("/窗外.txt"), *toGbkStrict(QStringLiteral("窗外有风")));
        std::vector<articles::LibraryRecord> recs(articles::kLibrarySize);
        for (int i = 0; i < articles::kLibrarySize; ++i) {
            QString t;
            for (int k = 0; k < 20; ++k)
                t += QStringLiteral("第%1篇文章的第%2句。").arg(i + 1).arg(k);
            recs[static_cast<size_t>(i)] = {"t", *toGbkStrict(t)};
        }
        kltest::writeFile(folder + QStringLiteral("/textstr.dll"), articles::writeTextstr(recs));
        setMenuHost(&host);
        setMessageHooks({[this](const QString &, const QString &text, MessageIcon) { messages << text; }, [] {}});
        TestSummaryDialog::setShowHook([this](const QString &t) { results << t; });
    }
    void TearDown() override
    {
        setMenuHost(nullptr);
        setMessageHooks({});
        TestSummaryDialog::setShowHook({});
        ArticleWindow::setFileChooserForTesting({});
    }
    QLabel *cell(ArticleWindow &w, int k) { return w.findChild<QLabel *>(QStringLiteral("Text1_%1").arg(k)); }
    QString text(ArticleWindow &w, const char *name)
    {
        if (auto *l = w.findChild<QLabel *>(QString::fromLatin1(name)))
            return l->text();
        if (auto *e = w.findChild<QLineEdit *>(QString::fromLatin1(name)))
            return e->text();
        return QStringLiteral("<none>");
    }
    QColor background(QWidget *wd) { return wd->palette().color(QPalette::Window); }
    // Hanzi arrive as an input method commits them: one change of the box per word.
    void typeInto(ArticleWindow &w, const QString &s)
    {
        QInputMethodEvent e;
        e.setCommitString(s);
        QApplication::sendEvent(w.inputBox(), &e);
    }

    QString folder;
    MenuHost host;
    QStringList messages, results;
};

} // namespace

// The marked cell is blue and the untyped cells are (0,109,105). The source in use, here the
// default book, is marked in (0,109,105) and the other sources in (0,159,0); the library test
// shows the reverse.
TEST_F(ArticleWindowUi, FreshStoreOpensTheFirstBookOnPageOne)
{
    ArticleWindow w;
    EXPECT_EQ(cell(w, 0)->text(), QStringLiteral("天"));
    EXPECT_EQ(cell(w, 143)->text(), bookText().mid(143, 1));
    EXPECT_EQ(background(cell(w, 0)), QColor(0, 0, 255));
    EXPECT_EQ(background(cell(w, 1)), QColor(0, 109, 105));
    EXPECT_EQ(text(w, "Label21"), QStringLiteral("1"));
    EXPECT_EQ(background(w.findChild<QWidget *>("Label22")), QColor(0, 109, 105));
    EXPECT_EQ(background(w.findChild<QWidget *>("Label23")), QColor(0, 159, 0));
    EXPECT_EQ(background(w.findChild<QWidget *>("Text5")), QColor(0, 159, 0));
    // the fifty entries of the article menu
    const auto acts = host.articleMenu()->actions();
    ASSERT_EQ(acts.size(), 50);
    EXPECT_EQ(acts[0]->text(), articles::menuCaptions()[0]);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("按PageUp前页")));
}

// A correct character turns its cell (192,81,2) and moves the blue mark on. A wrong one sets the
// cell back to (0,109,105) and counts one error in Label11; with one right out of two, Label12
// reads 50. Backspace removes the error and keeps the right count.
TEST_F(ArticleWindowUi, TypingColoursCellsAndCounts)
{
    ArticleWindow w;
    typeInto(w, QStringLiteral("天"));
    EXPECT_EQ(background(cell(w, 0)), QColor(192, 81, 2));
    EXPECT_EQ(background(cell(w, 1)), QColor(0, 0, 255));
    EXPECT_EQ(text(w, "Label9"), QStringLiteral("1"));
    EXPECT_EQ(text(w, "Label10"), QStringLiteral("1"));
    typeInto(w, QStringLiteral("x"));
    EXPECT_EQ(background(cell(w, 1)), QColor(0, 109, 105));
    EXPECT_EQ(text(w, "Label11"), QStringLiteral("1"));
    EXPECT_EQ(text(w, "Label12"), QStringLiteral("50"));
    QTest::keyClick(w.inputBox(), Qt::Key_Backspace);
    EXPECT_EQ(text(w, "Label9"), QStringLiteral("1"));
    EXPECT_EQ(text(w, "Label11"), QStringLiteral("0"));
    EXPECT_TRUE(w.findChild<QObject *>("Timer1")->property("active").toBool());
}

// Ctrl+V leaves the box empty and resets Label10. With no context menu, there is also no menu path
// for pasting.
TEST_F(ArticleWindowUi, PasteEmptiesTheBox)
{
    ArticleWindow w;
    typeInto(w, QStringLiteral("天地"));
    QTest::keyClick(w.inputBox(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(w.inputBox()->toPlainText().isEmpty());
    EXPECT_EQ(text(w, "Label10"), QStringLiteral("0"));
    EXPECT_EQ(w.inputBox()->contextMenuPolicy(), Qt::NoContextMenu);
}

// Entry 11 is stored as textmenu 11 and bookname ***11. Its record holds 第12篇…, so cells 1 and 2
// show the digits 1 and 2. After PageDown, unloading stores bookpage as 1, the zero-based index of
// the displayed page 2. A new window reopens on that page with the library still marked.
TEST_F(ArticleWindowUi, LibraryChoiceIsStoredAndReopenedOnTheSamePage)
{
    {
        ArticleWindow w;
        host.articleMenu()->actions()[11]->trigger();
        EXPECT_EQ(settings().readSetting("Startup", "textmenu", ""), QStringLiteral("11"));
        EXPECT_EQ(settings().readSetting("form2", "bookname", ""), QStringLiteral("***11"));
        EXPECT_EQ(text(w, "Text5"), articles::menuCaptions()[11]);
        EXPECT_EQ(cell(w, 0)->text(), QStringLiteral("第"));
        EXPECT_EQ(cell(w, 1)->text(), QStringLiteral("1"));
        EXPECT_EQ(cell(w, 2)->text(), QStringLiteral("2"));
        EXPECT_EQ(background(w.findChild<QWidget *>("Text5")), QColor(0, 109, 105));
        EXPECT_EQ(background(w.findChild<QWidget *>("Label22")), QColor(0, 159, 0));
        QTest::keyClick(w.inputBox(), Qt::Key_PageDown);
        EXPECT_EQ(text(w, "Label21"), QStringLiteral("2"));
        w.unloadWindow();
    }
    EXPECT_EQ(settings().readSetting("form2", "bookpage", ""), QStringLiteral("1"));
    host.articleMenu()->clear();
    ArticleWindow again;
    EXPECT_EQ(text(again, "Label21"), QStringLiteral("2"));
    EXPECT_EQ(text(again, "Text5"), articles::menuCaptions()[11]);
    EXPECT_EQ(background(again.findChild<QWidget *>("Text5")), QColor(0, 109, 105));
}

// A book is stored by name without its extension, while a custom article is stored by full path.
// An empty path from the chooser counts as cancel and leaves the article and the Label26 highlight
// as they were.
TEST_F(ArticleWindowUi, BookAndCustomFilesAndCancel)
{
    ArticleWindow w;
    w.chooseBook(1);
    EXPECT_EQ(cell(w, 0)->text(), QStringLiteral("窗"));
    EXPECT_EQ(settings().readSetting("form2", "bookname", ""), QStringLiteral("窗外"));
    const QString path = folder + QStringLiteral("/text/mine.txt");
    kltest::writeFile(path, QStringLiteral("自己的文章\n第二行").toUtf8());
    ArticleWindow::setFileChooserForTesting([&](QWidget *) { return path; });
    w.chooseCustomArticle();
    EXPECT_EQ(cell(w, 0)->text(), QStringLiteral("自"));
    EXPECT_EQ(cell(w, 5)->text(), QStringLiteral("↵"));    // the line break takes one cell
    EXPECT_EQ(cell(w, 6)->text(), QStringLiteral("第"));
    EXPECT_EQ(settings().readSetting("form2", "bookname", ""), path);
    EXPECT_EQ(background(w.findChild<QWidget *>("Label26")), QColor(0, 109, 105));
    ArticleWindow::setFileChooserForTesting([](QWidget *) { return QString(); });
    w.chooseCustomArticle();
    EXPECT_EQ(cell(w, 0)->text(), QStringLiteral("自"));
    EXPECT_EQ(background(w.findChild<QWidget *>("Label26")), QColor(0, 109, 105));
}

// The CRLF pair counts as one cell. So a, b, Return and c make four characters, and cell 2, the
// line break, takes the correct colour.
TEST_F(ArticleWindowUi, EnterTypesTheLineBreakOfThePage)
{
    const QString path = folder + QStringLiteral("/text/lines.txt");
    kltest::writeFile(path, QByteArray("ab\r\ncd"));
    ArticleWindow::setFileChooserForTesting([&](QWidget *) { return path; });
    ArticleWindow w;
    w.chooseCustomArticle();
    QTest::keyClicks(w.inputBox(), QStringLiteral("ab"));
    QTest::keyClick(w.inputBox(), Qt::Key_Return);
    QTest::keyClicks(w.inputBox(), QStringLiteral("c"));
    EXPECT_EQ(text(w, "Label9"), QStringLiteral("4"));
    EXPECT_EQ(text(w, "Label10"), QStringLiteral("4"));
    EXPECT_EQ(background(cell(w, 2)), QColor(192, 81, 2));
}

// A null content means no file is written, while QByteArray("") writes an empty one. Each case
// stores a bad source on page 3 and expects a message, the default book on page 1, and 围城 stored
// in its place.
TEST_F(ArticleWindowUi, SourcesThatGiveNoTextSaySoAndFallBack)
{
    struct Case {
        const char *what;
        QString bookname;
        QByteArray content;   // written to the custom path when not null
    };
    const QString custom = folder + QStringLiteral("/text/custom.txt");
    const Case cases[] = {
        {"missing file", folder + QStringLiteral("/gone.rtf"), QByteArray()},
        {"empty file", custom, QByteArray("")},
        {"blank file", custom, QByteArray(" \r\n \r\n")},
        {"a folder", folder, QByteArray()},
    };
    // The custom file is removed at the start of each case so that a case with null content finds
    // nothing left from the one before.
    for (const Case &c : cases) {
        QFile::remove(custom);
        if (!c.content.isNull())
            kltest::writeFile(custom, c.content);
        settings().writeSetting("form2", "bookname", c.bookname);
        settings().writeSetting("form2", "bookpage", QStringLiteral("3"));
        messages.clear();
        ArticleWindow w;
        EXPECT_TRUE(messages.join("|").contains(QStringLiteral("改用默认的文章"))) << c.what;
        // the default article on page 1, and stored so that the next start opens it
        EXPECT_EQ(cell(w, 0)->text(), QStringLiteral("天")) << c.what;
        EXPECT_EQ(text(w, "Label21"), QStringLiteral("1")) << c.what;
        EXPECT_EQ(settings().readSetting("form2", "bookname", ""), QStringLiteral("围城")) << c.what;
    }
    // A file picked in the dialog that gives no text: said, and the article shown stays.
    ArticleWindow w;
    messages.clear();
    kltest::writeFile(custom, QByteArray());
    ArticleWindow::setFileChooserForTesting([&](QWidget *) { return custom; });
    w.chooseCustomArticle();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("没有可以练习的文字"))) << messages[0].toStdString();
    EXPECT_EQ(cell(w, 0)->text(), QStringLiteral("天"));
    EXPECT_EQ(settings().readSetting("form2", "bookname", ""), QStringLiteral("围城"));
}

// The stored page is past the end of the book and also beyond the range of a 32-bit int. The
// window says it is starting from page 1 and does so.
TEST_F(ArticleWindowUi, StoredPagePastTheEndStartsOnPageOne)
{
    settings().writeSetting("form2", "bookname", QStringLiteral("窗外"));
    settings().writeSetting("form2", "bookpage", QStringLiteral("99999999999"));
    ArticleWindow w;
    EXPECT_TRUE(messages.join("|").contains(QStringLiteral("现在从第 1 页开始")));
    EXPECT_EQ(cell(w, 0)->text(), QStringLiteral("窗"));
    EXPECT_EQ(text(w, "Label21"), QStringLiteral("1"));
}

// Option1_3 selects a test of fixed length, with the target box defaulting to 100. The box keeps
// only digits, so typing "3a" leaves 3. Three correct characters reach the target: one summary
// with CRLF lines appears, and the box and the counts are reset.
TEST_F(ArticleWindowUi, FixedLengthTestShowsTheSummary)
{
    ArticleWindow w;
    w.findChild<QRadioButton *>("Option1_3")->click();
    auto *target = w.findChild<QLineEdit *>("Text7");
    EXPECT_EQ(target->text(), QStringLiteral("100"));
    EXPECT_EQ(text(w, "Label17"), QStringLiteral("测试：　　　个字"));
    target->selectAll();
    QTest::keyClicks(target, QStringLiteral("3a"));
    EXPECT_EQ(target->text(), QStringLiteral("3"));
    typeInto(w, QStringLiteral("天地玄"));
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results[0].contains(QStringLiteral("\r\n字　数：3\r\n正　确：3\r\n")));
    EXPECT_TRUE(results[0].contains(QStringLiteral("\r\n回　改：0")));
    EXPECT_TRUE(w.inputBox()->toPlainText().isEmpty());
    EXPECT_EQ(text(w, "Label9"), QStringLiteral("0"));
}

// Starting from the Wubi 86 layout, focus arriving in the target box switches input to English so
// digits can be typed there.
TEST_F(ArticleWindowUi, TargetBoxSwitchesToTheEnglishLayout)
{
    ArticleWindow w;
    w.show();
    KeyboardLayouts::instance().activate(kWubi86Layout);
    w.chooseMode(2);
    // the offscreen platform activates no window: hand the box its focus event directly
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(w.findChild<QLineEdit *>("Text7"), &in);
    EXPECT_EQ(KeyboardLayouts::instance().activeLayout(), kEnglishLayout);
}

// A test mode puts the focus in the target box for its digits; when the focus leaves it, the page
// types Wubi again, each time (the layout used to stay English for the rest of the session).
TEST_F(ArticleWindowUi, WubiComesBackWhenTheTargetBoxLosesTheFocus)
{
    // Both Wubi editions and every mode, including 0, are covered, and each focus-out must restore
    // the exact edition that was active before.
    ArticleWindow w;
    w.show();
    for (const QString &wubi : {kWubi98Layout, kWubi86Layout}) {
        KeyboardLayouts::instance().activate(wubi);
        for (int mode : {1, 2, 3, 0}) {
            w.chooseMode(mode);
            auto *target = w.findChild<QLineEdit *>("Text7");
            QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
            QApplication::sendEvent(target, &in);
            EXPECT_EQ(KeyboardLayouts::instance().activeLayout(), kEnglishLayout) << mode;
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(target, &out);
            EXPECT_EQ(KeyboardLayouts::instance().activeLayout(), wubi) << mode;
        }
    }
}

// Back from another window that chose English, the page types in the edition the settings name;
// the status mark says so and toggles on a click.
TEST_F(ArticleWindowUi, WindowShownAgainTypesWubiAndTheMarkTellsIt)
{
    // With wboption at 1, the test expects the Wubi 98 layout when the window is shown again. The
    // mark reads 英 or 中 followed by the edition number, and each click switches between the two.
    settings().writeSetting(QStringLiteral("Startup"), QStringLiteral("wboption"), QStringLiteral("1"));
    ArticleWindow w;
    w.show();
    auto *mark = w.findChild<QLabel *>("WubiStatusMark");
    ASSERT_TRUE(mark);
    w.hide();
    KeyboardLayouts::instance().activate(kEnglishLayout);
    EXPECT_EQ(mark->text(), QStringLiteral("英"));
    w.show();
    EXPECT_EQ(KeyboardLayouts::instance().activeLayout(), kWubi98Layout);
    EXPECT_EQ(mark->text(), QStringLiteral("中98"));
    QTest::mouseClick(mark, Qt::LeftButton);
    EXPECT_EQ(mark->text(), QStringLiteral("英98"));
    QTest::mouseClick(mark, Qt::LeftButton);
    EXPECT_EQ(mark->text(), QStringLiteral("中98"));
    KeyboardLayouts::instance().activate(kEnglishLayout);
    QTest::mouseClick(mark, Qt::LeftButton); // from English: back to the Wubi layout last used
    EXPECT_EQ(KeyboardLayouts::instance().activeLayout(), kWubi98Layout);
    EXPECT_EQ(mark->text(), QStringLiteral("中98"));
}

// The summary comes from a test clock fixed at time 0, once on its own and once doubled. The
// dialog must fit the label's size hint inside its panel, fit the panel inside itself, and never
// shrink below its designed height.
TEST_F(ArticleWindowUi, SummaryWindowGrowsToHoldEveryLine)
{
    ManualClock time(0);
    TestClock clock(time);
    for (const QString &summary : {clock.resultText(), clock.resultText() + QStringLiteral("\r\n") + clock.resultText()}) {
        TestSummaryDialog r;
        const QSize designed = r.size();
        r.setSummary(summary);
        QWidget *panel = r.label()->parentWidget();
        EXPECT_GE(r.label()->height(), r.label()->sizeHint().height());
        EXPECT_LE(r.label()->geometry().bottom(), panel->height());
        EXPECT_LE(panel->geometry().bottom(), r.height());
        EXPECT_GE(r.height(), designed.height());
        EXPECT_TRUE(r.label()->text().endsWith(QStringLiteral("回　改：0")));
    }
}

TEST_F(ArticleWindowUi, SummaryWindowKeepsTheDesignedPlacesAndPutsItsButtonUnderTheText)
{
    // Two lines with an empty one between them (the English test's summary) and the article
    // window's five: the label stays where it was designed, the button below its last line.
    for (const QString &summary : {QStringLiteral("总用时：0分1秒\r\n\r\n正确率：6%"),
                                   QStringLiteral("时　间：1分0秒\r\n字　数：10\r\n正　确：9\r\n错　误：1\r\n正确率：90%")}) {
        // The dialog keeps 8 px around the panel on every side, which is why its size is the
        // panel's plus 16 each way. The button sits centred within 1 px, more than 4 px below the
        // label and at least 4 px above the panel's bottom.
        TestSummaryDialog r;
        r.setSummary(summary);
        QWidget *panel = r.label()->parentWidget();
        auto *ok = r.findChild<QPushButton *>(QStringLiteral("OkButton"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(panel->pos(), QPoint(8, 8));
        EXPECT_EQ(r.label()->pos(), QPoint(56, 32));
        EXPECT_GE(r.label()->height(), r.label()->sizeHint().height());
        EXPECT_GT(ok->y(), r.label()->geometry().bottom() + 4);
        EXPECT_LE(ok->geometry().bottom(), panel->height() - 4);
        EXPECT_NEAR(ok->geometry().center().x(), panel->width() / 2, 1);
        EXPECT_EQ(r.width(), panel->width() + 16);
        EXPECT_EQ(r.height(), panel->height() + 16);
    }
}

// The label shows the summary with CRLF turned into LF, while summary() returns the text exactly
// as it was given.
TEST_F(ArticleWindowUi, SummaryWindowShowsItsText)
{
    TestSummaryDialog r;
    r.setSummary(QStringLiteral("时　间：1分0秒\r\n字　数：10"));
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Keyloom——测试成绩"));
    EXPECT_EQ(r.label()->text(), QStringLiteral("时　间：1分0秒\n字　数：10"));
    EXPECT_EQ(r.summary(), QStringLiteral("时　间：1分0秒\r\n字　数：10"));
}
