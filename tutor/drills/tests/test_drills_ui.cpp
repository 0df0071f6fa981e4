// The fingering and English test windows driven through their widgets, with recording fakes for
// sounds and speech.
#include "Audio.h"
#include "EnglishTestWindow.h"
#include "FingeringDrillWindow.h"
#include "KeyboardLayouts.h"
#include "TestSummaryDialog.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kl;

namespace {

// Everything the fakes observe goes here. SetUp replaces it with an empty log, so each test starts
// with empty lists and zero counts.
struct AudioLog {
    QStringList sounds;
    QStringList spoken;
    int voices = 0;
    int pauses = 0;
};
// The fakes hold no pointer to the test, so they write into this shared log.
AudioLog g_log;

class FakeSound final : public SoundPlayer {
public:
    // Only the file name is kept, so tests compare bare names such as "zflxright.WAV" whatever
    // folder the window plays from.
    void playSound(const QString &path) override { g_log.sounds << QFileInfo(path).fileName(); }
    void stop() override {}
};

class FakeVoice final : public Voice {
public:
    QStringList voiceDescriptions() const override { return {QStringLiteral("Simplified Chinese")}; }
    QString description() const override { return voiceDescriptions().first(); }
    // Speech is recorded, not played. isSpeaking() is always false, and an end of reading happens
    // only when a test calls finish().
    void speak(const QString &text) override { g_log.spoken << text; }
    void pause() override { ++g_log.pauses; }
    void resume() override {}
    bool isSpeaking() const override { return false; }
    void finish() { emit endStream(); }
};
// This points to the voice most recently made by makeVoice, so a test can end its reading. It does
// not own the voice.
FakeVoice *g_lastVoice = nullptr;

std::unique_ptr<SoundPlayer> makeSound()
{
    return std::make_unique<FakeSound>();
}
std::unique_ptr<Voice> makeVoice(QObject *parent)
{
    // Every voice built is counted, so a test can see that unticking the read-aloud box builds a
    // new one.
    ++g_log.voices;
    auto v = std::make_unique<FakeVoice>();
    v->setParent(parent);
    g_lastVoice = v.get();
    return v;
}

class DrillUi : public ::testing::Test {
protected:
    // The fake audio factories must be installed before any window is built in the test. Wubi86 is
    // made active so the fingering window's switch to the English layout can be seen.
    void SetUp() override
    {
        kltest::resetUserFolders();
        g_log = AudioLog{};
        g_lastVoice = nullptr;
        AudioFactories f;
        f.soundPlayer = &makeSound;
        f.voice = &makeVoice;
        setAudioFactories(f);
        KeyboardLayouts::instance().activate(kWubi86Layout);
    }
    void TearDown() override
    {
        // Emptying the factories and the summary hook keeps them from outliving this test. A
        // SummaryLog's hook captures a stack object.
        setAudioFactories({});
        TestSummaryDialog::setShowHook({});
    }
};

// This scans Label1_0 to Label1_25 and returns the index of the only visible label, or -1 if none
// is visible. It fails the test when a label is missing or two are visible.
int markedLetter(FingeringDrillWindow &w)
{
    int marked = -1;
    for (int i = 0; i < 26; ++i) {
        auto *l = w.findChild<QLabel *>(QStringLiteral("Label1_%1").arg(i));
        EXPECT_NE(l, nullptr);
        if (l && !l->isHidden()) {
            EXPECT_EQ(marked, -1) << "two marks shown";
            marked = i;
        }
    }
    return marked;
}

} // namespace

TEST_F(DrillUi, FingeringOpensWithAMarkedReadAloudAndEnglishKeyboard)
{
    FingeringDrillWindow w;
    EXPECT_EQ(markedLetter(w), 0);
    // The letters are full-width, from Ａ at index 0 to Ｚ at index 25.
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label1_0"))->text(), QStringLiteral("Ａ"));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label1_25"))->text(), QStringLiteral("Ｚ"));
    auto *check = w.findChild<QCheckBox *>(QStringLiteral("Check1"));
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(g_log.spoken, QStringList{QStringLiteral("a")});
    EXPECT_EQ(KeyboardLayouts::instance().activeLayout(), kEnglishLayout);
    EXPECT_EQ(w.shownFrame(), 0);
    // the marks sit where the keyboard's letters are
    auto *q = w.findChild<QLabel *>(QStringLiteral("Label1_16"));
    EXPECT_EQ(q->geometry(), kl::pxRect(1335, 150, 405, 435));
}

TEST_F(DrillUi, FingeringKeyPressesMoveTheMarkNeverToTheSameLetter)
{
    FingeringDrillWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const int before = markedLetter(w);
        ASSERT_GE(before, 0);
        // Every third press holds Shift, so the upper-case letter must count as the same key.
        const Qt::KeyboardModifiers mods = i % 3 == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        // The index maps to its key; for example, index 2 gives Qt::Key_C.
        QTest::keyClick(&w, static_cast<Qt::Key>(Qt::Key_A + before), mods);
        const int after = markedLetter(w);
        ASSERT_NE(after, before) << "press " << i;
        ++hits;
    }
    // Each of the 400 right presses plays exactly one sound.
    EXPECT_EQ(g_log.sounds.size(), hits);
    EXPECT_EQ(g_log.sounds.first(), QStringLiteral("zflxright.WAV"));
}

TEST_F(DrillUi, FingeringWrongKeyKeepsTheMarkAndSetsTheSpokenCapital)
{
    FingeringDrillWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (Qt::Key k : {Qt::Key_B, Qt::Key_Space, Qt::Key_1, Qt::Key_Z}) {
        QTest::keyClick(&w, k);
        EXPECT_EQ(markedLetter(w), 0);
    }
    // a lower-case code is no letter key's code, nor is Shift
    for (int code : {int('a'), int(Qt::Key_Shift)}) {
        w.windowKeyDown(code);
        EXPECT_EQ(markedLetter(w), 0) << code;
    }
    EXPECT_TRUE(g_log.sounds.isEmpty());
    EXPECT_EQ(w.drill().spokenLetter(), QStringLiteral("A"));
    // the repeat after the end of a reading says the capital now
    ASSERT_NE(g_lastVoice, nullptr);
    // finish() marks the end of a reading. timer3Tick() stands in for the timer that starts the
    // repeat.
    g_lastVoice->finish();
    w.timer3Tick();
    EXPECT_EQ(g_log.spoken.last(), QStringLiteral("A"));
}

TEST_F(DrillUi, FingeringHandsShowTheFingerOfTheMarkedLetter)
{
    FingeringDrillWindow w;
    // The starting hand frame is at 0.
    EXPECT_EQ(w.handsCycle().flipClockMs(), 600);
    w.timer1Tick();
    // Frame n+1 shows the finger of letter n, so A (index 0) gives frame 1. Frame 0 is shown
    // between flips.
    EXPECT_EQ(w.shownFrame(), 1); // A
    w.timer1Tick();
    EXPECT_EQ(w.shownFrame(), 0);
    // The mark starts on A, so Key_A is the right key and moves the mark.
    w.windowKeyDown(Qt::Key_A);
    const int letter = w.drill().currentLetter();
    w.timer2Tick();
    // After a right press and a timer2 tick, the hands flip every 500 ms instead of 600 ms.
    EXPECT_EQ(w.handsCycle().flipClockMs(), 500);
    w.timer1Tick();
    EXPECT_EQ(w.shownFrame(), letter + 1);
}

TEST_F(DrillUi, FingeringReadAloudBoxAndLeavingTheWindow)
{
    FingeringDrillWindow w;
    auto *check = w.findChild<QCheckBox *>(QStringLiteral("Check1"));
    ASSERT_NE(g_lastVoice, nullptr);
    // end of a reading: read again a second later
    g_lastVoice->finish();
    // The repeat waits on Timer3 rather than speaking straight away.
    EXPECT_TRUE(w.findChild<QTimer *>(QStringLiteral("Timer3"))->isActive());
    w.timer3Tick();
    EXPECT_EQ(g_log.spoken, (QStringList{QStringLiteral("a"), QStringLiteral("a")}));

    // unticking: a fresh silent voice; its end of stream does not read again
    const int voicesBefore = g_log.voices;
    check->click();
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(g_log.voices, voicesBefore + 1);
    EXPECT_EQ(g_log.spoken.size(), 2);
    auto *timer3 = w.findChild<QTimer *>(QStringLiteral("Timer3"));
    ASSERT_NE(timer3, nullptr);
    g_lastVoice->finish();
    EXPECT_FALSE(timer3->isActive());

    // ticking again reads at once
    check->click();
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(g_log.spoken.size(), 3);

    // leaving through the menu bar pauses the voice
    w.leftBySwitch();
    EXPECT_EQ(g_log.pauses, 1);
}

// ---- English test ---------------------------------------------------------------------------

namespace {

struct SummaryLog {
    QStringList texts;
    SummaryLog()
    {
        // Summaries are collected here instead of being shown in a dialog. TearDown clears the
        // hook, since it captures this object.
        TestSummaryDialog::setShowHook([this](const QString &t) { texts << t; });
    }
};

QString modelText(EnglishTestWindow &w, int i)
{
    return w.page().modelLine(i);
}

void typeLine(QLineEdit *in, const QString &text)
{
    // Each character is sent as its own key click, so every character goes through the window's
    // key handling.
    for (QChar c : text)
        QTest::keyClick(in, c.toLatin1());
}

} // namespace

TEST_F(DrillUi, EnglishPageTypedWithoutErrorGivesTheSummary)
{
    SummaryLog summaries;
    EnglishTestWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.inputLine(0));
    // Taken before typing, this is the model text the next page should open with.
    const QString nextFirst = drills::englishPassage().mid(w.page().position() - 1, 46);
    const QString lastLine = modelText(w, 7);
    // while the summary shows, the finished page with its last line typed is still in view
    QString shownBehind;
    // This replaces the SummaryLog hook, so it must append to summaries.texts itself.
    TestSummaryDialog::setShowHook([&](const QString &t) {
        summaries.texts << t;
        shownBehind = modelText(w, 7) + "|" + w.inputLine(7)->text();
        EXPECT_FALSE(w.clockRunning());
    });
    for (int i = 0; i < 8; ++i) {
        QLineEdit *in = w.inputLine(i);
        ASSERT_EQ(QApplication::focusWidget(), in) << i;
        // 125 one-second ticks before the last line make 2 min 5 s, which matches the expected
        // summary.
        if (i == 7)
            for (int s = 0; s < 125; ++s)
                w.timer1Tick();
        typeLine(in, modelText(w, i));
    }
    ASSERT_EQ(summaries.texts.size(), 1);
    EXPECT_EQ(summaries.texts.first(), QStringLiteral("总用时：2分5秒\r\n\r\n正确率：100%"));
    EXPECT_EQ(shownBehind, lastLine + "|" + lastLine);
    EXPECT_EQ(modelText(w, 0), nextFirst);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(w.inputLine(i)->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.inputLine(0));
    EXPECT_FALSE(w.clockRunning());
    EXPECT_EQ(w.page().correctCount(), 0);
    // One right sound per character: 8 lines of 46 characters give 368.
    EXPECT_EQ(g_log.sounds.count(QStringLiteral("zfcsright.WAV")), 368);
}

TEST_F(DrillUi, EnglishColoursCaseAndBackspace)
{
    SummaryLog summaries;
    EnglishTestWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QLineEdit *in = w.inputLine(0);
    const QString model = modelText(w, 0);
    // a letter in the other case is wrong
    int letterAt = 0;
    // The search skips leading non-letters, so the case flip below lands on a real letter.
    while (!model.at(letterAt).isLetter())
        ++letterAt;
    typeLine(in, model.left(letterAt));
    const QChar c = model.at(letterAt);
    QTest::keyClick(in, (c.isUpper() ? c.toLower() : c.toUpper()).toLatin1());
    EXPECT_EQ(w.page().mark(0, letterAt), drills::EnglishPage::Mark::Wrong);
    EXPECT_EQ(w.page().correctCount(), letterAt);
    auto *label = w.findChild<QLabel *>(QStringLiteral("RichTextBox1_0"));
    EXPECT_TRUE(label->text().contains(QStringLiteral("#ff0000")));
    // Backspace and the right letter: counted once
    QTest::keyClick(in, Qt::Key_Backspace);
    EXPECT_EQ(w.page().mark(0, letterAt), drills::EnglishPage::Mark::Untyped);
    QTest::keyClick(in, c.toLatin1());
    // The cell counts once after being corrected. Retyping it after another Backspace leaves the
    // count at letterAt + 1.
    EXPECT_EQ(w.page().correctCount(), letterAt + 1);
    QTest::keyClick(in, Qt::Key_Backspace);
    QTest::keyClick(in, c.toLatin1());
    EXPECT_EQ(w.page().correctCount(), letterAt + 1);
    // Blue marks right characters and red marks wrong ones; after the fix, no red remains.
    EXPECT_TRUE(label->text().contains(QStringLiteral("#0000ff")));
    EXPECT_FALSE(label->text().contains(QStringLiteral("#ff0000")));

    // cursor keys cannot move the caret away from the end
    QTest::keyClick(in, Qt::Key_Home);
    EXPECT_EQ(in->cursorPosition(), in->text().size());

    // Backspace in an empty line 0 does nothing; in an empty line 5 it goes to the end of line 4
    typeLine(w.inputLine(4), QStringLiteral("ab"));
    w.inputLine(5)->setFocus();
    QTest::keyClick(w.inputLine(5), Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), w.inputLine(4));
    EXPECT_EQ(w.inputLine(4)->text(), QStringLiteral("ab"));
    EXPECT_EQ(w.inputLine(4)->cursorPosition(), 2);
    QLineEdit *first = w.inputLine(0);
    first->setFocus();
    while (!first->text().isEmpty())
        QTest::keyClick(first, Qt::Key_Backspace);
    QTest::keyClick(first, Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_TRUE(summaries.texts.isEmpty());
}

TEST_F(DrillUi, EnglishDownArrowGivesANewPageWithoutSummary)
{
    SummaryLog summaries;
    EnglishTestWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    typeLine(w.inputLine(0), modelText(w, 0).left(12));
    EXPECT_TRUE(w.clockRunning());
    w.timer1Tick();
    w.timer1Tick();
    auto *clock = w.findChild<QLabel *>(QStringLiteral("Label1"));
    // Two ticks show 2 s.
    EXPECT_EQ(clock->text(), QStringLiteral("▲已用测试时间：0 分  2 秒    按↓下一页"));
    // The next page's text is captured before Down is pressed.
    const QString next = drills::englishPassage().mid(w.page().position() - 1, 46);
    QTest::keyClick(w.inputLine(0), Qt::Key_Down);
    EXPECT_TRUE(summaries.texts.isEmpty());
    EXPECT_FALSE(w.clockRunning());
    EXPECT_EQ(w.page().correctCount(), 0);
    EXPECT_EQ(modelText(w, 0), next);
    EXPECT_TRUE(w.inputLine(0)->text().isEmpty());
    // the label keeps the old time until the clock ticks again
    EXPECT_EQ(clock->text(), QStringLiteral("▲已用测试时间：0 分  2 秒    按↓下一页"));
    QTest::keyClick(w.inputLine(0), modelText(w, 0).at(0).toLatin1());
    EXPECT_TRUE(w.clockRunning());
    w.timer1Tick();
    // One tick after the first key of the new page shows 1 s, so the clock started again from
    // zero.
    EXPECT_EQ(clock->text(), QStringLiteral("▲已用测试时间：0 分  1 秒    按↓下一页"));
}

TEST_F(DrillUi, EnglishSoundsBoxAndReadOut)
{
    SummaryLog summaries;
    EnglishTestWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Check2 turns the key sounds off: nothing is played while typing, yet the marks are still
    // judged. Focus returns to the input line.
    w.findChild<QCheckBox *>(QStringLiteral("Check2"))->click();
    EXPECT_EQ(QApplication::focusWidget(), w.inputLine(0));
    const QString model = modelText(w, 0);
    typeLine(w.inputLine(0), model.left(3));
    EXPECT_TRUE(g_log.sounds.isEmpty());
    EXPECT_EQ(w.page().mark(0, 2), drills::EnglishPage::Mark::Right);
    w.findChild<QCheckBox *>(QStringLiteral("Check1"))->click();
    // The test expects ticking Check1 to speak a single space at once. It then expects typing
    // character 3 to speak that character.
    EXPECT_EQ(g_log.spoken, QStringList{QStringLiteral(" ")});
    typeLine(w.inputLine(0), model.mid(3, 1));
    EXPECT_EQ(g_log.spoken.last(), QString(model.at(3)));
}
