// Code hints, the radical hint window, the explosion effect and listen-and-type in the article
// window, on small code tables and fake sound and speech written by the test.
#include "ArticleLibrary.h"
#include "Audio.h"
#include "ArticleWindow.h"
#include "ArticleHints.h"
#include "MenuHost.h"
#include "RadicalHintWindow.h"
#include "Messages.h"
#include "MusicLogic.h"
#include "MusicMenu.h"
#include "TestSummaryDialog.h"
#include "SettingsStore.h"
#include "TextCodec.h"
#include "WubiCodes.h"

#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kl;

namespace {

// 的 first level; 金 key name with four letters; 码 ends in an identification letter; 林 repeats a
// key; 中 国 人 民 华 for words.
const QString kChars = QStringLiteral("的r3q2y0金q0q0q0q0码d1c0g林s0s0y中k0h0k国l0g0y1i0人w0w0w0w0民n0a1人华w0x0f0j0天g0d0i0地f0b0n0");

// Shared record of what the audio classes in this file were asked to do. SetUp replaces it with a
// fresh value, so every test starts with no speech, no voices, all four counters in baoPlays at
// zero and no feedback sounds.
struct FakeLog {
    QStringList spoken;
    int voices = 0;
    int baoPlays[4] = {};
    int feedback = 0;
};
// Global because the audio factories installed in SetUp capture nothing, so the objects they make
// can only report through a variable at namespace scope.
FakeLog g_log;

// Voice that records each text passed to speak in g_log.spoken and never reports itself as
// speaking. finish emits endStream, which lets a test trigger the end of a read-out at a moment it
// chooses.
class FakeVoice : public Voice {
public:
    using Voice::Voice;
    QStringList voiceDescriptions() const override { return {QStringLiteral("Chinese (Simplified)")}; }
    QString description() const override { return voiceDescriptions().first(); }
    void speak(const QString &text) override { g_log.spoken << text; }
    void pause() override {}
    void resume() override {}
    bool isSpeaking() const override { return false; }
    // Called by the listen tests to make the window react as if a read-out had finished: in one it
    // repeats after a delay, in the other it turns the page.
    void finish() { emit endStream(); }
};
// Points at the voice most recently made by the factory, which the window owns. It is set in the
// factory lambda and reset to null in TearDown.
FakeVoice *g_lastVoice = nullptr;

// Preloaded sound that only counts its plays in g_log.baoPlays[slot_]. The factory picks the slot
// from the file path it is given.
class FakeSound : public PreloadedSound {
public:
    // slot_ indexes the four-entry baoPlays array, so it must lie in 0..3.
    explicit FakeSound(int slot) : slot_(slot) {}
    void play() override { ++g_log.baoPlays[slot_]; }
    void stop() override {}

private:
    int slot_;
};

// Player for the per-keystroke feedback sounds. Each playSound call counts once in g_log.feedback,
// whatever file is named, so a test can check whether feedback was played at all.
class FakePlayer : public SoundPlayer {
public:
    void playSound(const QString &) override { ++g_log.feedback; }
    void stop() override {}
};

// Builds a Wubi 86 word table as a zero-filled string of the full table length, with one entry at
// the start of each of the first three sections: a four-character word, a three-character word and
// a two-character word. Each section starts where the previous one ends, at the sum of stride
// times entries of the sections before it. For example, a first section of stride s and n entries
// puts the three-character entry at offset s·n.
QString wordFile86()
{
    const auto layout = wubi::wordSectionLayout(wubi::Edition::Wubi86);
    QString text(wubi::wordTextLength(wubi::Edition::Wubi86), QChar(0));
    const QString entries[3] = {QStringLiteral("中华人民khwn"), QStringLiteral("中华人kwwa"), QStringLiteral("中国khlg")};
    int at = 0;
    for (int i = 0; i < 3; ++i) {
        text.replace(at, entries[i].size(), entries[i]);
        // Moves to the start of the next section. This assumes the sections lie back to back in
        // layout order.
        at += layout[i].stride * layout[i].entries;
    }
    return text;
}

class ArticleHintsUi : public ::testing::Test {
protected:
    // Lays out a program folder for the window to read: character and word code tables, a blank
    // radical picture sheet, the default book and an article library. It points KL_PROGRAM_DIR
    // there, then routes menus, messages, summaries and all audio to objects this fixture can
    // inspect.
    void SetUp() override
    {
        kltest::resetUserFolders();
        folder = kltest::runFolder() + QStringLiteral("/hintprog");
        // Removed first so that files left over from an earlier test cannot change what the window
        // loads.
        QDir(folder).removeRecursively();
        qputenv("KL_PROGRAM_DIR", folder.toLocal8Bit());
        // The same character table text is passed as both arguments, so both outputs carry the
        // same codes.
        kltest::writeFile(folder + QStringLiteral("/wbtxt.dll"), wubi::buildWbtxt(kChars, kChars));
        kltest::writeFile(folder + QStringLiteral("/bbb.dll"), toUtf16le(wordFile86()));
        QDir().mkpath(folder);
        // An all-white 400×1000 sheet is enough for the radical pictures to load. The tests only
        // check which picture labels are visible, not what they show.
        QImage sheet(400, 1000, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        sheet.save(folder + QStringLiteral("/radicalicons86.png"));
        setBook(QStringLiteral("的金码，中国人天地林中华人民"));
        // Every library record holds the same short text. These tests never open the library, but
        // the window expects the file to exist.
        kltest::writeFile(folder + QStringLiteral("/textstr.dll"), articles::writeTextstr(std::vector<articles::LibraryRecord>(articles::kLibrarySize, {"t", "x"})));
        setMenuHost(&host);
        // Each message is stored as "title|text" so that tests can check which window raised it as
        // well as what it said.
        setMessageHooks({[this](const QString &title, const QString &text, MessageIcon) { messages << title + QStringLiteral("|") + text; }, [] {}});
        TestSummaryDialog::setShowHook([](const QString &) {});
        g_log = FakeLog();
        AudioFactories f;
        f.voice = [](QObject *parent) -> std::unique_ptr<Voice> {
            ++g_log.voices;
            auto v = std::make_unique<FakeVoice>(parent);
            g_lastVoice = v.get();
            return v;
        };
        // The slot is the digit fifth from the end of the path, minus one. For example, a path
        // ending in "4.wav" has '4' there and plays into slot 3.
        f.preloadedSound = [](const QString &path) -> std::unique_ptr<PreloadedSound> {
            return std::make_unique<FakeSound>(path.at(path.size() - 5).digitValue() - 1);
        };
        f.soundPlayer = []() -> std::unique_ptr<SoundPlayer> { return std::make_unique<FakePlayer>(); };
        setAudioFactories(f);
    }
    // Deleting the loaded radical window means the next test starts with
    // RadicalHintWindow::loaded() returning null, which the F2 test without a hint checks. The
    // hooks are then unset so nothing points at this fixture after it is gone.
    void TearDown() override
    {
        delete RadicalHintWindow::loaded();
        setMenuHost(nullptr);
        setMessageHooks({});
        TestSummaryDialog::setShowHook({});
        setAudioFactories({});
        g_lastVoice = nullptr;
    }
    // Replaces the default book 围城.txt with GBK bytes. The dereference requires every character of
    // text to be encodable in GBK.
    void setBook(const QString &text) { kltest::writeFile(folder + QStringLiteral("/围城.txt"), *toGbkStrict(text)); }
    // Loads the code tables straight away, so hints are in place before the first keystroke. The
    // returned window owns all the child labels the helpers look up.
    std::unique_ptr<ArticleWindow> open()
    {
        auto w = std::make_unique<ArticleWindow>();
        w->hints().ensureTablesLoaded();
        messages.clear(); // the input-method notice of the load
        return w;
    }
    // Page cells are the labels Text1_0, Text1_1 and so on, one per character of the current page,
    // numbered from 0.
    QLabel *cell(ArticleWindow &w, int k) { return w.findChild<QLabel *>(QStringLiteral("Text1_%1").arg(k)); }
    QString text(QWidget &w, const QString &name)
    {
        auto *l = w.findChild<QLabel *>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }
    QColor background(QWidget *wd) { return wd->palette().color(QPalette::Window); }
    QColor foreground(QWidget *wd) { return wd->palette().color(QPalette::WindowText); }
    // Delivers the whole string as a single input-method commit, the way a Wubi input method hands
    // over a character or a word.
    void typeInto(ArticleWindow &w, const QString &s)
    {
        QInputMethodEvent e;
        e.setCommitString(s);
        QApplication::sendEvent(w.inputBox(), &e);
    }
    // Sends only the key release. Per these tests, the rule text and the radical pictures refresh
    // when a key goes up, and F2 acts on release.
    void release(ArticleWindow &w, Qt::Key key)
    {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w.inputBox(), &up);
    }
    // Sends only the key press. F1 acts on the press.
    void press(ArticleWindow &w, Qt::Key key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w.inputBox(), &down);
    }
    QCheckBox *check(ArticleWindow &w, const char *name) { return w.findChild<QCheckBox *>(QString::fromLatin1(name)); }

    QString folder;
    MenuHost host;
    QStringList messages;
};

} // namespace

// The book begins with 的, whose code is the single letter r. Label16 shows the character followed
// by its code, and after a key release Label2 gives the first-level rule.
TEST_F(ArticleHintsUi, FirstLevelCharacterShowsItsLetterAndRule)
{
    auto w = open();
    EXPECT_EQ(text(*w, "Label16"), QStringLiteral("的r"));
    EXPECT_TRUE(w->findChild<QLabel *>("Label16")->isVisibleTo(w.get()));
    release(*w, Qt::Key_Shift);
    EXPECT_EQ(text(*w, "Label2"), QStringLiteral("编码规则：一级简码无明显规则，记熟即可。"));
}

// Each commit moves the mark one character on. The hint then shows the next character and its
// code, and the rule matches the code's class: qqqq is a key-name character, and dcg is a
// three-key character with an identification letter.
TEST_F(ArticleHintsUi, HintsFollowTheTypingAndTheRuleItsClass)
{
    auto w = open();
    typeInto(*w, QStringLiteral("的"));
    EXPECT_EQ(text(*w, "Label16"), QStringLiteral("金qqqq"));
    release(*w, Qt::Key_Shift);
    EXPECT_EQ(text(*w, "Label2"), QStringLiteral("编码规则：四级键名字 ＝【本键】＋【本键】＋【本键】+【本键】"));
    typeInto(*w, QStringLiteral("金"));
    EXPECT_EQ(text(*w, "Label16"), QStringLiteral("码dcg"));
    release(*w, Qt::Key_Shift);
    EXPECT_EQ(text(*w, "Label2"), QStringLiteral("编码规则：三级普通字 ＝【第一字根】＋【第二字根】＋【末笔识别码】＋空格"));
    // the radical pictures: two radicals and the identification picture of g
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(w->findChild<QLabel *>(QStringLiteral("Image4_%1").arg(i))->isVisibleTo(w.get())) << i;
    EXPECT_FALSE(w->findChild<QLabel *>("Image4_3")->isVisibleTo(w.get()));
    // "，" has no code: an empty hint, and nothing of "码" is left, before or after the key
    // goes up
    typeInto(*w, QStringLiteral("码"));
    // The mark is now on "，", which has no code. Label16 empties, and Label2 keeps only its
    // prefix.
    EXPECT_EQ(text(*w, "Label16"), QString());
    EXPECT_EQ(text(*w, "Label2"), QStringLiteral("编码规则："));
    EXPECT_FALSE(w->findChild<QLabel *>("Image4_0")->isVisibleTo(w.get()));
    release(*w, Qt::Key_Shift);
    EXPECT_EQ(text(*w, "Label2"), QStringLiteral("编码规则："));
    EXPECT_FALSE(w->findChild<QLabel *>("Image4_0")->isVisibleTo(w.get()));
}

// The rule and pictures must follow the first character of the newly chosen article without any
// key release. The first file starts with 的 and gives the first-level rule. The second starts with
// "，" and clears both the rule and the pictures.
TEST_F(ArticleHintsUi, AnotherArticleBringsItsOwnRuleAndPictures)
{
    auto w = open();
    typeInto(*w, QStringLiteral("的"));
    release(*w, Qt::Key_Shift);
    typeInto(*w, QStringLiteral("金"));
    release(*w, Qt::Key_Shift);
    ASSERT_TRUE(w->findChild<QLabel *>("Image4_0")->isVisibleTo(w.get()));
    // No key goes up when another article is chosen: the rule follows the new mark anyway.
    const QString first = folder + QStringLiteral("/first.txt"), comma = folder + QStringLiteral("/comma.txt");
    kltest::writeFile(first, *toGbkStrict(QStringLiteral("的金")));
    kltest::writeFile(comma, *toGbkStrict(QStringLiteral("，的")));
    QString chosen = first;
    // The chooser captures chosen by reference, so reassigning it before the second call opens the
    // other file.
    ArticleWindow::setFileChooserForTesting([&](QWidget *) { return chosen; });
    w->chooseCustomArticle();
    EXPECT_EQ(text(*w, "Label16"), QStringLiteral("的r"));
    EXPECT_EQ(text(*w, "Label2"), QStringLiteral("编码规则：一级简码无明显规则，记熟即可。"));
    chosen = comma;
    w->chooseCustomArticle();
    ArticleWindow::setFileChooserForTesting({});
    EXPECT_EQ(text(*w, "Label2"), QStringLiteral("编码规则："));
    EXPECT_FALSE(w->findChild<QLabel *>("Image4_0")->isVisibleTo(w.get()));
}

// After four characters the mark reaches 中 at cell 4. The lookup tries four-, then three-, then
// two-character words and settles on 中国. Both of its cells turn blue, and cell 6 keeps the plain
// (0,109,105).
TEST_F(ArticleHintsUi, WordHintsMarkTheWholeWord)
{
    auto w = open();
    typeInto(*w, QStringLiteral("的金码，"));
    // "中国人天" is no four-character word, "中国人" no three-character one: "中国" is marked
    EXPECT_EQ(text(*w, "Label16"), QStringLiteral("中国khlg"));
    EXPECT_EQ(background(cell(*w, 4)), QColor(0, 0, 255));
    EXPECT_EQ(background(cell(*w, 5)), QColor(0, 0, 255));
    EXPECT_EQ(background(cell(*w, 6)), QColor(0, 109, 105));
    release(*w, Qt::Key_Shift);
    EXPECT_EQ(text(*w, "Label2"), QStringLiteral("编码规则：二字词＝【一字首字根】+【一字第二字根】+【二字首字根】+【二字第二字根】"));
    // without word hints the same place marks one character
    check(*w, "Check2_3")->setChecked(false);
    // Typing a wrong character and deleting it returns to the same cell. This makes the window
    // look up the hint again with word hints now off.
    typeInto(*w, QStringLiteral("x"));
    QTest::keyClick(w->inputBox(), Qt::Key_Backspace);
    EXPECT_EQ(text(*w, "Label16"), QStringLiteral("中k"));
    EXPECT_EQ(background(cell(*w, 5)), QColor(0, 109, 105));
    // F1 looks words up whatever the box says
    press(*w, Qt::Key_F1);
    EXPECT_EQ(text(*w, "Label16"), QStringLiteral("中国khlg"));
    EXPECT_EQ(background(cell(*w, 5)), QColor(0, 0, 255));
}

// The book is 中华人民, then 天 up to 142 characters, then 中国中国, so 中国 fills the last two cells of a
// 144-cell page. At cell 0 the four-character word is found. At cell 142 中国 is found as a word. At
// cell 143, the last cell, only the single character 国 is marked, with length 1.
TEST_F(ArticleHintsUi, FourCharacterWordAndTheLastCellNeverAWord)
{
    QString book = QStringLiteral("中华人民");
    while (book.size() < 142)
        book += QStringLiteral("天");
    book += QStringLiteral("中国中国");
    setBook(book);
    auto w = open();
    EXPECT_EQ(text(*w, "Label16"), QStringLiteral("中华人民khwn"));
    release(*w, Qt::Key_Shift);
    EXPECT_EQ(text(*w, "Label2"), QStringLiteral("编码规则：四字词＝【一字首字根】+【二字首字根】+【三字首字根】+【四字首字根】"));
    // at cell 142 "中国" is a word; at cell 143 the single character
    w->inputBox()->setPlainText(book.left(142));
    EXPECT_EQ(text(*w, "Label16"), QStringLiteral("中国khlg"));
    typeInto(*w, QStringLiteral("中"));
    EXPECT_EQ(w->session().judge.typedPos(), 143);
    EXPECT_EQ(text(*w, "Label16"), QStringLiteral("国l"));
    EXPECT_EQ(w->session().judge.markedLength(), 1);
}

// 林 has code ssy. Releasing F2 numbers the keys in typing order: the first two letters share one
// key, so ① and ② appear together on marker 18, and ③ on marker 24. It also opens the radical
// window with a running timer on each marked key. activated copies the hint, marks and rule into
// that window. deactivated clears the marks in both windows and stops the timers.
TEST_F(ArticleHintsUi, F2MarksTheKeysInOrderAndOpensTheKeyboardWindow)
{
    setBook(QStringLiteral("林中"));
    auto w = open();
    EXPECT_EQ(text(*w, "Label16"), QStringLiteral("林ssy"));
    release(*w, Qt::Key_F2);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(text(*w, "Label1_18"), QStringLiteral("①②"));
    EXPECT_EQ(text(*w, "Label1_24"), QStringLiteral("③"));
    RadicalHintWindow *f9 = RadicalHintWindow::loaded();
    ASSERT_NE(f9, nullptr);
    EXPECT_TRUE(f9->isVisible());
    EXPECT_TRUE(f9->markTimer(18)->isActive());
    EXPECT_TRUE(f9->markTimer(24)->isActive());
    EXPECT_FALSE(f9->markTimer(0)->isActive());
    f9->activated();
    EXPECT_EQ(text(*f9, "Label1"), QStringLiteral("林ssy"));
    EXPECT_EQ(text(*f9, "Label3_18"), QStringLiteral("①②"));
    EXPECT_EQ(text(*f9, "Label3_24"), QStringLiteral("③"));
    EXPECT_EQ(text(*f9, "Label2"), QStringLiteral("编码规则：三级普通字 ＝【第一字根】＋【第二字根】＋【末笔识别码】＋空格"));
    // losing the focus clears the marks on both sides
    f9->deactivated();
    EXPECT_EQ(text(*f9, "Label3_18"), QString());
    EXPECT_EQ(text(*w, "Label1_18"), QString());
    EXPECT_FALSE(f9->markTimer(18)->isActive());
    // any key released in the window hides it
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(f9, &up);
    EXPECT_FALSE(f9->isVisible());
}

// The setting is changed after the window has opened and still takes effect, so it must be read on
// each tick. With wbtxit at 1 the mark goes shown, empty, shown over three ticks. With 0 it stays
// shown.
TEST_F(ArticleHintsUi, MarksBlinkWhenWbtxitIsSet)
{
    setBook(QStringLiteral("林中"));
    auto w = open();
    release(*w, Qt::Key_F2);
    RadicalHintWindow *f9 = RadicalHintWindow::loaded();
    ASSERT_NE(f9, nullptr);
    settings().writeSetting(QStringLiteral("Startup"), QStringLiteral("wbtxit"), QStringLiteral("1"));
    f9->markTick(24);
    EXPECT_EQ(text(*f9, "Label3_24"), QStringLiteral("③"));
    f9->markTick(24);
    EXPECT_EQ(text(*f9, "Label3_24"), QString());
    f9->markTick(24);
    EXPECT_EQ(text(*f9, "Label3_24"), QStringLiteral("③"));
    settings().writeSetting(QStringLiteral("Startup"), QStringLiteral("wbtxit"), QStringLiteral("0"));
    f9->markTick(24);
    f9->markTick(24);
    f9->markTick(24);
    EXPECT_EQ(text(*f9, "Label3_24"), QStringLiteral("③"));
}

// With the mark on "，" there is no hint, so F2 only asks the user to press F1 or click a
// character, and no radical window is created. Clicking the comma reports that it has no code.
// Clicking 的 sets the hint silently and opens the radical window, with ① on marker 17 for the key
// r.
TEST_F(ArticleHintsUi, F2WithoutHintAndClickOnACharacterWithoutCode)
{
    setBook(QStringLiteral("，的"));
    auto w = open();
    EXPECT_EQ(text(*w, "Label16"), QString());
    release(*w, Qt::Key_F2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Keyloom|请先按 F1 键或点击想查的文字"));
    EXPECT_EQ(RadicalHintWindow::loaded(), nullptr);
    w->hints().clickCell(0);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], QStringLiteral("提示窗口|该字无编码！"));
    // a click on a character with a code opens the keyboard window on it
    QTest::mouseClick(cell(*w, 1), Qt::LeftButton);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(text(*w, "Label16"), QStringLiteral("的r"));
    ASSERT_NE(RadicalHintWindow::loaded(), nullptr);
    EXPECT_TRUE(RadicalHintWindow::loaded()->isVisible());
    EXPECT_EQ(text(*w, "Label1_17"), QStringLiteral("①"));
}

// Hovering a cell sets its tooltip to the character and its code, padded with four spaces on each
// side. A cell without a code keeps an empty tooltip.
TEST_F(ArticleHintsUi, CellTooltipShowsTheCode)
{
    auto w = open();
    QLabel *c = cell(*w, 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), c->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(c, &move);
    EXPECT_EQ(c->toolTip(), QStringLiteral("    码dcg    "));
    // "，" has none: nothing changes
    QLabel *comma = cell(*w, 3);
    QApplication::sendEvent(comma, &move);
    EXPECT_EQ(comma->toolTip(), QString());
}

// run is declared before the window, so it is destroyed after it and the link the window holds
// stays valid for the window's whole life. Even though the page holds characters with codes, no
// tooltip or hint label appears.
TEST_F(ArticleHintsUi, NoCodeHintsDuringACompetition)
{
    // A run of the numeric-keypad text; the page is then given characters that have codes.
    struct KeypadRun : CompetitionLink {
        CompetitionRules rules() const override { return {123456, true, true, QStringLiteral("10")}; }
        void testEnded(QWidget *, const TestFigures &, const QString &) override {}
        qint64 nextTextCode() override { return 123456; }
        void windowClosed() override {}
    } run;
    ArticleWindow w(&run);
    w.hints().ensureTablesLoaded();
    w.session().showArticle(QStringLiteral("的金码，中国人"), 0);
    QLabel *c = cell(w, 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), c->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(c, &move);
    EXPECT_EQ(c->toolTip(), QString());
    EXPECT_FALSE(w.findChild<QLabel *>("Label16")->isVisibleTo(&w));
    w.unloadWindow();
}

// Check1 starts checked and toggles the whole hint area. While it is off, the hint text is still
// computed as typing goes on, and F1 shows Label16 again. A second click brings back the rule
// line.
TEST_F(ArticleHintsUi, HintButtonShowsAndHidesTheHints)
{
    auto w = open();
    typeInto(*w, QStringLiteral("的金"));
    release(*w, Qt::Key_Shift);
    auto *check1 = w->findChild<QPushButton *>("Check1");
    ASSERT_TRUE(check1->isChecked());
    check1->click();
    EXPECT_FALSE(w->findChild<QLabel *>("Label16")->isVisibleTo(w.get()));
    EXPECT_FALSE(w->findChild<QLabel *>("Label2")->isVisibleTo(w.get()));
    EXPECT_FALSE(w->findChild<QLabel *>("Image4_0")->isVisibleTo(w.get()));
    // the hint text still follows the typing, and F1 shows it
    typeInto(*w, QStringLiteral("码"));
    EXPECT_FALSE(w->findChild<QLabel *>("Label16")->isVisibleTo(w.get()));
    press(*w, Qt::Key_F1);
    EXPECT_TRUE(w->findChild<QLabel *>("Label16")->isVisibleTo(w.get()));
    check1->click();
    EXPECT_TRUE(w->findChild<QLabel *>("Label2")->isVisibleTo(w.get()));
}

// Committing four characters at once starts one explosion slot per cell, 0 to 3. Each slot has its
// own timer: the first ticks every 20 ms, the rest every 40 ms. The sound slot is 3, and while the
// effect is on, the feedback sounds stay silent.
TEST_F(ArticleHintsUi, FourCharactersAtOnceExplodeWithOneSound)
{
    auto w = open();
    ASSERT_TRUE(check(*w, "Check2_2")->isChecked());
    typeInto(*w, QStringLiteral("的金码，"));
    EXPECT_EQ(g_log.feedback, 0); // the effect silences the feedback sounds
    const hints::ExplosionSlots &e = w->hints().explosion();
    EXPECT_EQ(e.soundSlot(), 3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e.slot(i).cell, i);
        auto *t = w->findChild<QTimer *>(QStringLiteral("Timer2_%1").arg(i));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->isActive());
        EXPECT_EQ(t->interval(), i == 0 ? 20 : 40);
    }
    // the timers' ticks, while they run
    for (int n = 0; n < 40; ++n)
        for (int i = 0; i < 4; ++i)
            if (w->findChild<QTimer *>(QStringLiteral("Timer2_%1").arg(i))->isActive())
                w->hints().explosionTick(i);
    EXPECT_EQ(g_log.baoPlays[0] + g_log.baoPlays[1] + g_log.baoPlays[2], 0);
    EXPECT_EQ(g_log.baoPlays[3], 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(w->findChild<QTimer *>(QStringLiteral("Timer2_%1").arg(i))->isActive());
        EXPECT_FALSE(w->findChild<QWidget *>(QStringLiteral("Picture1_%1").arg(i))->isVisible());
    }
    // without the effect the feedback sounds are back
    check(*w, "Check2_2")->setChecked(false);
    typeInto(*w, QStringLiteral("中"));
    EXPECT_EQ(g_log.feedback, 1);
}

// Word hints are turned off first so that the mark, and what is read aloud, is one character.
// Turning on listen-and-type reads the marked 的, enables the read-sentence box and switches the
// explosion effect off.
TEST_F(ArticleHintsUi, ListenAndTypeReadsTheMarkedTextAndPunctuationByName)
{
    setBook(QStringLiteral("的，金码林"));
    auto w = open();
    check(*w, "Check2_3")->setChecked(false);
    ASSERT_TRUE(host.music().controller().state().playEnabled);
    check(*w, "Check2_0")->setChecked(true);
    EXPECT_TRUE(check(*w, "Check2_1")->isEnabled());
    EXPECT_FALSE(check(*w, "Check2_2")->isChecked());
    ASSERT_FALSE(g_log.spoken.isEmpty());
    EXPECT_EQ(g_log.spoken.last(), QStringLiteral("的"));
    // the text not typed yet is hidden: cell 1 takes its background colour, cell 0 blue on blue
    EXPECT_EQ(foreground(cell(*w, 1)), background(cell(*w, 1)));
    EXPECT_EQ(foreground(cell(*w, 0)), QColor(0, 0, 255));
    // After 的 is typed its cell is shown in white. The next mark, "，", is read by its name 逗号 and
    // shown without a code.
    typeInto(*w, QStringLiteral("的"));
    EXPECT_EQ(foreground(cell(*w, 0)), QColor(255, 255, 255));
    EXPECT_EQ(g_log.spoken.last(), QStringLiteral("逗号"));
    EXPECT_EQ(text(*w, "Label16"), QStringLiteral("，"));
    // the end of a read-out repeats it 300 ms later
    const int before = static_cast<int>(g_log.spoken.size());
    ASSERT_NE(g_lastVoice, nullptr);
    // Ending the read-out starts Timer6, a single 300 ms shot that reads the same text again. QTRY
    // waits up to two seconds for that one extra utterance.
    g_lastVoice->finish();
    auto *t6 = w->findChild<QTimer *>("Timer6");
    ASSERT_TRUE(t6->isActive());
    EXPECT_EQ(t6->interval(), 300);
    EXPECT_TRUE(t6->isSingleShot());
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(g_log.spoken.size()), before + 1, 2000);
    EXPECT_EQ(g_log.spoken.last(), QStringLiteral("逗号"));
    // unticking shows the text, brings the effect and the music back and ends the repeats
    check(*w, "Check2_0")->setChecked(false);
    EXPECT_TRUE(check(*w, "Check2_2")->isChecked());
    EXPECT_FALSE(check(*w, "Check2_1")->isEnabled());
    EXPECT_EQ(foreground(cell(*w, 3)), QColor(255, 255, 255));
    EXPECT_FALSE(t6->isActive());
}

// With read-sentence on, each read-out runs from the mark to just before the next clause mark.
// From cell 0 that is 的金码. After the comma is typed it is 中国人, stopping at "。".
TEST_F(ArticleHintsUi, ReadSentenceRunsToTheClauseEnd)
{
    setBook(QStringLiteral("的金码，中国人。"));
    auto w = open();
    check(*w, "Check2_3")->setChecked(false);
    check(*w, "Check2_0")->setChecked(true);
    check(*w, "Check2_1")->setChecked(true);
    // Typing a wrong character and deleting it makes the window read aloud from the mark again.
    typeInto(*w, QStringLiteral("x"));
    QTest::keyClick(w->inputBox(), Qt::Key_Backspace);
    EXPECT_EQ(g_log.spoken.last(), QStringLiteral("的金码"));
    typeInto(*w, QStringLiteral("的金码，"));
    EXPECT_EQ(g_log.spoken.last(), QStringLiteral("中国人"));
}

// 144 copies of 天 fill page one, and six of 地 start page two. Turning on article listening clears
// listen-and-type, shows the page text and reads all 144 cells in one utterance, with the music
// left off.
TEST_F(ArticleHintsUi, ListeningToTheArticleReadsThePageAndLeavesListenAndType)
{
    QString book;
    for (int i = 0; i < 150; ++i)
        book += i < 144 ? QStringLiteral("天") : QStringLiteral("地");
    setBook(book);
    auto w = open();
    check(*w, "Check2_0")->setChecked(true);
    check(*w, "Check3")->setChecked(true);
    EXPECT_FALSE(check(*w, "Check2_0")->isChecked());
    EXPECT_EQ(foreground(cell(*w, 5)), QColor(255, 255, 255));
    EXPECT_EQ(g_log.spoken.last(), book.left(144));
    EXPECT_FALSE(host.music().controller().state().closeEnabled); // the music stays off
    // a page read to its end: the next page, as nothing is being typed
    g_lastVoice->finish();
    EXPECT_EQ(text(*w, "Label21"), QStringLiteral("2"));
    EXPECT_TRUE(g_log.spoken.last().startsWith(QStringLiteral("地地地地地地")));
    // the last page is read again
    g_lastVoice->finish();
    EXPECT_EQ(text(*w, "Label21"), QStringLiteral("2"));
    check(*w, "Check3")->setChecked(false);
}

// The hand-over is what the hint box and the key markers hold.
TEST_F(ArticleHintsUi, HintBoxAndMarkersAreTheKeyboardWindowHandOver)
{
    // radicalHintMarks takes a key index. An index equal to radicalhint::kMarks gives an empty
    // string, and clearRadicalHintMarks empties the markers in the article window.
    setBook(QStringLiteral("林中"));
    auto w = open();
    RadicalHintSource &src = w->hints();
    EXPECT_EQ(src.radicalHintText(), QStringLiteral("林ssy"));
    release(*w, Qt::Key_F2);
    EXPECT_EQ(src.radicalHintMarks(18), QStringLiteral("①②"));
    EXPECT_EQ(src.radicalHintMarks(24), QStringLiteral("③"));
    EXPECT_EQ(src.radicalHintMarks(radicalhint::kMarks), QString());
    src.clearRadicalHintMarks();
    EXPECT_EQ(text(*w, "Label1_18"), QString());
    EXPECT_EQ(text(*w, "Label1_24"), QString());
}
