/*
 * Tests the Wubi input method by typing simulated keys into real Qt text boxes. The tests run only
 * when KL_IME_HAVE_DATA is defined. Each test switches the process-wide keyboard layout and builds
 * a Fixture: a shown window whose attached box has the focus. It then types codes with QTest and
 * checks the committed text, the box's change signals and the candidate popup. A LayoutGuard in
 * each test puts the English layout back afterwards, so every test starts from the same layout
 * whatever the last one chose.
 */
#include "CandidatePopup.h"
#include "KeyboardLayouts.h"
#include "Messages.h"
#include "TestSupport.h"
#include "WubiInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace kl;

#ifdef KL_IME_HAVE_DATA
namespace {
// Runs once during static initialisation. It points KL_PROGRAM_DIR at the build's program folder
// only when the environment leaves it empty, so table lookups find the data. The bool is kept only
// to make the lambda run.
const bool programDirKnown = [] {
    if (qEnvironmentVariableIsEmpty("KL_PROGRAM_DIR"))
        qputenv("KL_PROGRAM_DIR", KL_IME_PROGRAM_DIR);
    return true;
}();
} // namespace

namespace {

// A shown top-level window holding one attached box with the focus.
template <class Box>
struct Fixture {
    // Declared before box on purpose: members are built in declaration order, and box's
    // initialiser takes &window. The window is the box's parent, so it deletes the box.
    QWidget window;
    Box *box = new Box(&window);
    Fixture()
    {
        window.resize(400, 200);
        box->setGeometry(10, 10, 380, 150);
        // The input method is attached before the window is shown, so the first key typed already
        // goes through it.
        attachWubiInput(box);
        window.show();
        // The window must be active and the box focused, or QTest key events would not reach the
        // input method as typed keys do.
        QApplication::setActiveWindow(&window);
        box->setFocus();
        // Delivers the pending show and focus events before the test starts typing.
        QApplication::processEvents();
    }
};

// Scans every top-level widget, hidden ones included, and returns the first CandidatePopup, or
// nullptr when none has been created yet.
CandidatePopup *popup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<CandidatePopup *>(w))
            return p;
    return nullptr;
}

// The destructor also runs when an ASSERT leaves a test early, so a failing test cannot leave a
// Wubi layout active for the next one.
struct LayoutGuard {
    ~LayoutGuard() { KeyboardLayouts::instance().activate(kEnglishLayout); }
};

} // namespace

// While letters are only composition the box text stays empty and no signal fires. Each commit, by
// Space or by a unique four-letter code, must come as exactly one textChanged. For QLineEdit it
// must also be one textEdited, as if the user had typed it.
TEST(WubiInput, CommittedWordIsOneChangeOfEachKindOfBox)
{
    LayoutGuard guard;
    KeyboardLayouts::instance().activate(kWubi86Layout);
    {
        Fixture<QLineEdit> f;
        QSignalSpy changed(f.box, &QLineEdit::textChanged), edited(f.box, &QLineEdit::textEdited);
        QTest::keyClicks(f.box, "khlg");
        EXPECT_EQ(f.box->text(), QString()); // the code is only composition so far
        EXPECT_EQ(changed.count(), 0);
        QTest::keyClick(f.box, Qt::Key_Space);
        EXPECT_EQ(f.box->text(), QStringLiteral("中国"));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(edited.count(), 1);
        QTest::keyClicks(f.box, "aawt"); // unique code: commits at the fourth letter
        EXPECT_EQ(f.box->text(), QStringLiteral("中国工作"));
        EXPECT_EQ(changed.count(), 2);
    }
    {
        Fixture<QTextEdit> f;
        QSignalSpy changed(f.box, &QTextEdit::textChanged);
        QTest::keyClicks(f.box, "trwu");
        EXPECT_EQ(f.box->toPlainText(), QStringLiteral("我们"));
        EXPECT_EQ(changed.count(), 1);
        // The count goes from 1 to 2 here, so the pending candidate of "q" and the comma must be
        // inserted as one change, not two.
        QTest::keyClicks(f.box, "q,");
        EXPECT_EQ(f.box->toPlainText(), QStringLiteral("我们我，")); // candidate and mark together
        EXPECT_EQ(changed.count(), 2);
    }
    {
        Fixture<QPlainTextEdit> f;
        QSignalSpy changed(f.box, &QPlainTextEdit::textChanged);
        QTest::keyClicks(f.box, "jghu");
        EXPECT_EQ(f.box->toPlainText(), QStringLiteral("是"));
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST(WubiInput, KeysPerLayoutAndEdition)
{
    LayoutGuard guard;
    struct Case {
        QString layout;
        const char *letters;
        Qt::Key last;
        const char *text;
    };
    // Each row gives the layout to activate, the letters to type, a final key and the expected box
    // text. Key_2 picks the second candidate. Return puts the raw letters into the box. Escape
    // drops the code and leaves the box empty.
    const Case cases[] = {
        {kEnglishLayout, "trny", Qt::Key_Space, "trny "}, // English: keys pass straight through
        {kWubi86Layout, "q", Qt::Key_Space, "我"},
        {kWubi98Layout, "trny", Qt::Key_Space, "我"},
        {kWubi98Layout, "trny", Qt::Key_2, "我心"},
        {kWubi86Layout, "trnt", Qt::Key_Return, "trnt"},
        {kWubi86Layout, "qq", Qt::Key_Escape, ""},
    };
    for (const Case &c : cases) {
        // The layout is activated before the Fixture is built, so every case gets a fresh box
        // under its own layout.
        KeyboardLayouts::instance().activate(c.layout);
        Fixture<QLineEdit> f;
        QTest::keyClicks(f.box, c.letters);
        QTest::keyClick(f.box, c.last);
        // Streams the layout and the letters into the failure message, so a failing row can be
        // found.
        EXPECT_EQ(f.box->text(), QString::fromUtf8(c.text)) << c.layout.toStdString() << " " << c.letters;
    }
}

// The popup must show the code and its candidate rows while the box keeps the focus. The popup is
// shown with WA_ShowWithoutActivating, and the test checks that attribute.
TEST(WubiInput, PopupShowsCandidatesWithoutTakingTheFocus)
{
    LayoutGuard guard;
    KeyboardLayouts::instance().activate(kWubi86Layout);
    Fixture<QTextEdit> f;
    QTest::keyClicks(f.box, "tr");
    CandidatePopup *p = popup();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->codeText(), QStringLiteral("tr"));
    const QStringList rows = p->rowTexts();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.join('|').contains(QStringLiteral("我 nt"))) << rows.join('|').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), f.box);
    EXPECT_TRUE(p->testAttribute(Qt::WA_ShowWithoutActivating));
    // Paging with "=" and back with "-".
    const QStringList first = p->rowTexts();
    // "=" pages forward, so the rows must change. "-" must bring back exactly the first page.
    QTest::keyClick(f.box, Qt::Key_Equal);
    EXPECT_NE(p->rowTexts(), first);
    QTest::keyClick(f.box, Qt::Key_Minus);
    EXPECT_EQ(p->rowTexts(), first);
    QTest::keyClick(f.box, Qt::Key_Escape);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(f.box->toPlainText(), QString());
    // Leaving the box drops the code.
    QTest::keyClicks(f.box, "tr");
    EXPECT_TRUE(p->isVisible());
    // Taking the focus from the box hides the popup, even with a code still pending.
    f.box->clearFocus();
    EXPECT_FALSE(p->isVisible());
}

// A lone Shift press and release switches between Chinese and English. Typed in English mode, "q,"
// passes through as plain text.
TEST(WubiInput, ShiftAloneTogglesChineseAndEnglish)
{
    LayoutGuard guard;
    KeyboardLayouts::instance().activate(kWubi86Layout);
    Fixture<QLineEdit> f;
    QTest::keyClick(f.box, Qt::Key_Shift);
    QTest::keyClicks(f.box, "q,");
    EXPECT_EQ(f.box->text(), QStringLiteral("q,"));
    QTest::keyClick(f.box, Qt::Key_Shift);
    QTest::keyClicks(f.box, "q,");
    EXPECT_EQ(f.box->text(), QStringLiteral("q,我，"));
    // Shift used for a capital does not toggle.
    QTest::keyPress(f.box, Qt::Key_Shift);
    QKeyEvent capital(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    QApplication::sendEvent(f.box, &capital);
    QKeyEvent capitalUp(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    QApplication::sendEvent(f.box, &capitalUp);
    QTest::keyRelease(f.box, Qt::Key_Shift);
    QTest::keyClicks(f.box, "q ");
    EXPECT_EQ(f.box->text(), QStringLiteral("q,我，A我"));
}

namespace {
// Counts the keys that reach the box itself.
struct CountingLineEdit : QLineEdit {
    using QLineEdit::QLineEdit;
    // Records every key that reaches the box's own keyPressEvent. Keys the input method takes
    // never get here.
    QList<int> keys;
    void keyPressEvent(QKeyEvent *e) override
    {
        keys << e->key();
        QLineEdit::keyPressEvent(e);
    }
};
} // namespace

TEST(WubiInput, PageKeysReachTheBoxOnlyWhenNothingIsTyped)
{
    LayoutGuard guard;
    KeyboardLayouts::instance().activate(kWubi86Layout);
    Fixture<CountingLineEdit> f;
    // Attaching a second time must not install a second handler. If it did, the page keys below
    // would be taken or doubled.
    attachWubiInput(f.box); // a second attach changes nothing
    // The article window turns pages with PageUp/PageDown.
    QTest::keyClick(f.box, Qt::Key_PageDown);
    QTest::keyClick(f.box, Qt::Key_PageUp);
    EXPECT_EQ(f.box->keys, (QList<int>{Qt::Key_PageDown, Qt::Key_PageUp}));
    f.box->keys.clear();
    QList<int> taken; // what a window counting keystrokes hears instead
    // The listener is called with each key the input method takes. While a code is composed the
    // box gets none of them.
    setWubiKeyListener(f.box, [&](QKeyEvent *e) { taken << e->key(); });
    QTest::keyClicks(f.box, "hh");
    QTest::keyClick(f.box, Qt::Key_PageDown); // pages the candidates instead
    QTest::keyClick(f.box, Qt::Key_Space);
    EXPECT_TRUE(f.box->keys.isEmpty());
    EXPECT_EQ(taken, (QList<int>{Qt::Key_H, Qt::Key_H, Qt::Key_PageDown, Qt::Key_Space}));
    // Space took the first candidate of the second page.
    auto table = wbime::WubiTable::loadFile(wubiTablePath(86));
    ASSERT_TRUE(table);
    std::vector<uint32_t> idx;
    table->lookup("hh", 10, idx);
    ASSERT_EQ(idx.size(), 10u);
    EXPECT_EQ(f.box->text(), table->text(idx[9]));
}

// First checks that both tables exist and that the layout list offers English, Wubi 86 and Wubi
// 98. Then KL_PROGRAM_DIR is pointed at an empty folder to see the Wubi layouts dropped and the
// messages shown by selectWubiLayout.
TEST(WubiInput, LayoutListsDropBuiltInLayoutsWithoutTables)
{
    LayoutGuard guard;
    EXPECT_TRUE(wubiTableAvailable(86));
    EXPECT_TRUE(wubiTableAvailable(98));
    EXPECT_EQ(buildLayoutList(), (QStringList{kEnglishLayout, kWubi86Layout, kWubi98Layout}));

    QList<QString> shown;
    // The variable is saved and restored by hand, because wubiTableAvailable reads it on every
    // call and later tests need the real folder.
    const QByteArray saved = qgetenv("KL_PROGRAM_DIR");
    const QString empty = kltest::runFolder() + "/no-tables";
    QDir().mkpath(empty);
    qputenv("KL_PROGRAM_DIR", empty.toUtf8());
    EXPECT_FALSE(wubiTableAvailable(86));
    EXPECT_EQ(buildLayoutList(), QStringList{kEnglishLayout});
    selectWubiLayout(buildLayoutList(), "0", [&](const QString &m) { shown << m; });
    selectWubiLayout(buildLayoutList(), "1", [&](const QString &m) { shown << m; });
    // Restored before the expectations, so a failing EXPECT cannot leave the empty folder in place
    // for the last check.
    qputenv("KL_PROGRAM_DIR", saved);
    EXPECT_EQ(shown, (QList<QString>{QStringLiteral("您未安装五笔输入法"), QStringLiteral("您未安装当前设置:五笔98版")}));

    shown.clear();
    // With the tables back, choice "1" selects Wubi 98 and shows no message.
    selectWubiLayout(buildLayoutList(), "1", [&](const QString &m) { shown << m; });
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(KeyboardLayouts::instance().activeLayout(), kWubi98Layout);
}
#endif
