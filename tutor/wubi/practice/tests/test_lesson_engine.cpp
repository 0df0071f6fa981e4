/*
 * Drives lessons::LessonEngine through its public calls and checks what it shows and records:
 * strip text and positions, sounds, hints, stored settings and history reports. The engine runs
 * against a map-backed settings store, a recording environment and a scripted random source. Each
 * test builds a fresh engine with start(group), which saves the group under wblx/label1 before
 * construction and then calls load(), so any setting a test writes beforehand shapes the first
 * strip. List files are written GBK-encoded into a separate folder for each test.
 */
#include "LessonEngine.h"

#include "TestSupport.h"
#include "TextCodec.h"
#include "WubiLists.h"
#include "WubiTable.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace kl::lessons;
namespace wubi = kl::wubi;
namespace wbime = kl::wbime;

namespace {

// The tests expect this sound after each right answer. They also expect it when a key pressed past
// the last asked item starts a new strip.
const QString kRight = QStringLiteral("\\label3.wav");
const QString kWrong = QStringLiteral("\\wrong.wav");
// Full-width space that the strip puts before and after every item. A strip built from no list
// entries consists of these alone.
const QString kSep = QStringLiteral("　");

// Keeps every setting in one map keyed "section/key". A test can preload values with set() before
// start() and read back what the engine stored with get(). Every writeSetting call bumps writes.
class MapSettings : public kl::SettingsStore {
public:
    QString readSetting(const QString &section, const QString &key, const QString &def) const override
    {
        // A missing key yields the caller's default.
        return values.value(section + QLatin1Char('/') + key, def);
    }
    void writeSetting(const QString &section, const QString &key, const QString &value) override
    {
        values[section + QLatin1Char('/') + key] = value;
        ++writes;
    }
    // set and get only reach the wblx section. Other sections, such as Startup/wboption, are
    // written to values directly.
    void set(const QString &key, const QString &value) { values[QStringLiteral("wblx/") + key] = value; }
    QString get(const QString &key) const { return values.value(QStringLiteral("wblx/") + key); }
    QMap<QString, QString> values;
    int writes = 0;
};

// Records each environment call in order instead of acting on it. Tests clear the list they check
// just before the step under test, so calls made during load() or earlier steps don't count.
class FakeEnv : public LessonEnvironment {
public:
    void playSound(const QString &file) override { sounds.append(file); }
    void selectEnglishLayout() override { layouts.append(QStringLiteral("english")); }
    void selectWubiIme() override { layouts.append(QStringLiteral("wubi")); }
    void focusAnswerBox() override { ++focus; }
    void answerJudged(const QString &item, int key, bool right) override
    {
        // Each judged answer becomes item/key/1-or-0. The history test shows that key lessons
        // report an empty item with the expected key, and text lessons report the hanzi with key
        // -1.
        answers.append(QStringLiteral("%1/%2/%3").arg(item).arg(key).arg(right ? 1 : 0));
    }
    void stripFinished() override { ++stripsFinished; }
    QStringList answers; // item/expected key/right, for the learner's history
    int stripsFinished = 0;
    QStringList sounds;
    QStringList layouts;
    int focus = 0;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared counter numbers the folder, so list files written by one test never reach
        // another test's engine.
        folder = kltest::runFolder() + QStringLiteral("/lessons-%1").arg(++counter);
        QDir().mkpath(folder);
    }

    // A second call within a test replaces the engine but keeps settings, environment records and
    // the random queue. Tests use this to check that saved choices come back.
    void start(int group)
    {
        settings.set(QStringLiteral("label1"), QString::number(group));
        engine = std::make_unique<LessonEngine>(
            settings, env,
            [this] {
                // Queued draws are used once each, in order. After the queue runs out every draw
                // returns fallback, so a fallback of 0 picks the first candidate every time.
                if (!randoms.isEmpty())
                    return randoms.takeFirst();
                return fallback;
            },
            folder);
        engine->load();
    }

    void writeList(const QString &name, const QString &text)
    {
        // The file is written GBK-encoded, the form in which the engine reads lesson lists.
        ASSERT_TRUE(kltest::writeFile(folder + QLatin1Char('/') + name, kl::toGbkLossy(text)));
    }

    // Types an item into the answer box as the input method would deliver it.
    void type(const QString &text) { engine->answerEdited(text); }

    MapSettings settings;
    FakeEnv env;
    QList<double> randoms;
    double fallback = 0.0;
    QString folder;
    std::unique_ptr<LessonEngine> engine;
    // Inline static, so each SetUp in the run gets a new number.
    static inline int counter = 0;
};

// --- groups 0 to 2 -----------------------------------------------------------------------

struct KeyStripCase {
    int group;
    char rightKey;   // answers every item when every draw gives 0
    int answersAsked; // right answers before the next key press starts a new strip
    // stripPos grows by this much per right answer, starting from 1: 3 for a two-character zone
    // name plus its separator, 8 for a seven-character mnemonic, 1 for a radical picture.
    int step;
    // bracketLeftPx grows by this much per right answer, starting from 46.
    int bracketStep;
};

// With option1 at 5 and every draw 0, each item answers to rightKey. answersAsked right presses
// reach the last item; the press after that, even a wrong letter, only starts a new strip.
TEST_F(EngineTest, LastButOneAnswerOfAKeyStripStartsANewStripWithoutJudging)
{
    // The strips hold 33 zone items, 12 mnemonics and 49 radicals. The last item of each is shown
    // but never asked, which is why 32, 11 and 48 answers reach it.
    const KeyStripCase cases[] = {
        {KeyZones, 'G', 32, 3, 291},  // 横区 on G
        {Mnemonics, 'A', 11, 8, 776}, // mnemonic of A
        {Radicals, 'A', 48, 1, 194},  // "综合": cell 1 lies on A
    };
    for (const KeyStripCase &c : cases) {
        SCOPED_TRACE(c.group);
        settings.set(QStringLiteral("option1"), QStringLiteral("5"));
        start(c.group);
        for (int i = 0; i < c.answersAsked; ++i) {
            env.sounds.clear();
            ASSERT_TRUE(engine->letterKeyDown(c.rightKey));
            ASSERT_EQ(env.sounds, QStringList{kRight}) << i;
            // Worked for zones: after the first answer stripPos is 1 + 1*3 = 4 and the bracket
            // sits at 46 + 291 = 337.
            ASSERT_EQ(engine->stripPos(), 1 + (i + 1) * c.step);
            ASSERT_EQ(engine->bracketLeftPx(), 46 + (i + 1) * c.bracketStep);
        }
        // The last item is shown, but any key now brings a new strip and is not judged.
        env.sounds.clear();
        // The new strip is drawn with 0.99 instead of 0, yet it still starts at position 1 with
        // the bracket back at 46.
        fallback = 0.99;
        EXPECT_TRUE(engine->letterKeyDown('X'));
        EXPECT_EQ(env.sounds, QStringList{kRight});
        EXPECT_EQ(engine->stripPos(), 1);
        EXPECT_EQ(engine->bracketLeftPx(), 46);
        // Restored so that the next case's strip again answers to its rightKey.
        fallback = 0.0;
    }
}

TEST_F(EngineTest, ZoneStripHasThirtyThreeItemsAndWrongKeysDoNotAdvance)
{
    // The five queued draws give the five zones in list order, as the startsWith check shows. All
    // later draws use fallback 0, which is 横区.
    randoms = {0.0, 0.2, 0.4, 0.6, 0.8};
    start(KeyZones);
    const QString s = engine->stripText();
    // One leading separator plus 33 items of two characters and a separator each: 1 + 33*3 = 100.
    EXPECT_EQ(s.size(), 1 + 33 * 3);
    EXPECT_TRUE(s.startsWith(QStringLiteral("　横区　竖区　撇区　点区　折区　")));
    EXPECT_EQ(engine->bracketCaption(), QStringLiteral("[　　]"));
    env.sounds.clear();
    // A wrong key plays kWrong and leaves the position at 1. The next right key moves it by 3, and
    // the hint switches to the item now asked.
    engine->letterKeyDown('H'); // 竖区, but 横区 is asked
    EXPECT_EQ(env.sounds, QStringList{kWrong});
    EXPECT_EQ(engine->stripPos(), 1);
    engine->letterKeyDown('A');
    EXPECT_EQ(engine->stripPos(), 4);
    EXPECT_EQ(engine->hint().hintLine, QStringLiteral("★竖区所在键：ＨＪＫＬＭ")); // hint of the new item
}

// Z and digits are not judged: letterKeyDown returns false, nothing plays, and the typed text
// stays in the box. The next letter clears the box and is judged normally.
TEST_F(EngineTest, ZAndDigitsAreNotJudgedAndStayUntilTheNextLetter)
{
    start(KeyZones);
    env.sounds.clear();
    EXPECT_FALSE(engine->letterKeyDown('Z'));
    EXPECT_FALSE(engine->letterKeyDown('5'));
    type(QStringLiteral("z5"));
    EXPECT_EQ(engine->answerText(), QStringLiteral("z5"));
    EXPECT_TRUE(env.sounds.isEmpty());
    EXPECT_EQ(engine->stripPos(), 1);
    engine->letterKeyDown('G');
    EXPECT_TRUE(engine->answerText().isEmpty());
    EXPECT_EQ(engine->stripPos(), 4);
}

TEST_F(EngineTest, ClicksOnTheKeyboardPicture)
{
    start(KeyZones); // every item 横区
    // (3000,1800) lies in hot area 0 and shows the zone highlight at (510,1185). Clicking that
    // highlight answers the item just as the key would, moving the position by 3.
    engine->keyboardPointerMoved(3000, 1800);
    EXPECT_EQ(engine->hotArea(), 0);
    EXPECT_TRUE(engine->highlights().zoneShown);
    EXPECT_EQ(engine->highlights().zonePos, QPoint(510, 1185));
    EXPECT_EQ(engine->highlightAt(3000, 1800), Highlight::Zone);
    engine->highlightClicked(Highlight::Zone);
    EXPECT_EQ(engine->stripPos(), 4);

    // A wrong click does nothing at all.
    engine->keyboardPointerMoved(8000, 1800);
    EXPECT_TRUE(engine->highlights().verticalZoneShown);
    EXPECT_FALSE(engine->highlights().zoneShown);
    env.sounds.clear();
    engine->highlightClicked(Highlight::VerticalZone);
    EXPECT_TRUE(env.sounds.isEmpty());
    EXPECT_EQ(engine->stripPos(), 4);

    // Outside every zone both highlights go.
    engine->keyboardPointerMoved(5500, 600);
    EXPECT_EQ(engine->hotArea(), kNoZone);
    EXPECT_FALSE(engine->highlights().zoneShown || engine->highlights().verticalZoneShown);

    // Past the last asked item a click starts a new strip, whatever the zone.
    engine->keyboardPointerMoved(3000, 1800);
    // 31 more right clicks move the position from 4 to 4 + 31*3 = 97, the last item, which is
    // never asked.
    for (int i = 0; i < 31; ++i)
        engine->highlightClicked(Highlight::Zone);
    EXPECT_EQ(engine->stripPos(), 97);
    // From the last item even a wrong zone isn't judged: the click plays kRight and starts a new
    // strip.
    engine->keyboardPointerMoved(3000, 600); // 撇区, wrong
    env.sounds.clear();
    engine->highlightClicked(Highlight::Zone);
    EXPECT_EQ(env.sounds, QStringList{kRight});
    EXPECT_EQ(engine->stripPos(), 1);
}

TEST_F(EngineTest, KeyClicksAndTheKeyHighlight)
{
    settings.set(QStringLiteral("option1"), QStringLiteral("5"));
    // With option1 at 5 and draws of 0 every radical answers to A. The strip shows 49 pictures
    // instead of text, spaced 194 apart from x = 97, so the last sits at 194*49 - 97 = 9409.
    start(Radicals); // every radical on A, hint on
    EXPECT_TRUE(engine->highlights().keyShown);
    EXPECT_EQ(engine->highlights().keyPos, QPoint(500, 1185));
    EXPECT_EQ(engine->hint().hintLine, QStringLiteral("★字根所在键：A　　★口诀：工戈草头右框七"));
    EXPECT_FALSE(engine->stripTextVisible());
    ASSERT_EQ(engine->stripPictures().size(), 49);
    EXPECT_EQ(engine->stripPictures()[0].x, 97);
    EXPECT_EQ(engine->stripPictures()[48].x, 194 * 49 - 97);

    engine->keyboardPointerMoved(1000, 1800);
    EXPECT_EQ(engine->hotArea(), 0);
    engine->highlightClicked(Highlight::Key);
    // A radical item moves the position by 1, not by a text length.
    EXPECT_EQ(engine->stripPos(), 2);
    EXPECT_TRUE(engine->highlights().keyShown); // a right click leaves it

    // Moving on into the band between the rows keeps the key until another key is reached.
    engine->keyboardPointerMoved(1000, 600);
    EXPECT_EQ(engine->hotArea(), 'Q' - 'A');
    engine->keyboardPointerMoved(1000, 1250);
    EXPECT_EQ(engine->hotArea(), 'Q' - 'A');
    EXPECT_EQ(engine->highlights().keyPos, QPoint(-30, -15));
    engine->keyboardPointerMoved(1065, 600); // on a bound: nothing changes
    EXPECT_EQ(engine->hotArea(), 'Q' - 'A');

    // A key press hides the key highlight, right or wrong.
    engine->letterKeyDown('A');
    EXPECT_EQ(engine->stripPos(), 3);
    EXPECT_FALSE(engine->highlights().keyShown);
}

TEST_F(EngineTest, RadicalStripDrawsFromTheChosenZone)
{
    settings.set(QStringLiteral("option1"), QStringLiteral("2")); // 撇区: T R E W Q
    // A fallback just below 1 picks the last candidate of every draw. Here that means the last
    // radical cell of Q, the final key in this zone's list.
    fallback = 0.999999;
    start(Radicals);
    const wubi::CellRange q = wubi::keyRadicalRange(Edition::Wubi86, 'Q' - 'A');
    for (const StripPicture &p : engine->stripPictures())
        EXPECT_EQ(p.cell, q.last);
    for (int k : engine->radicalAnswers())
        EXPECT_EQ(k, 'Q' - 'A');

    // Edition 98 "综合" reaches the radicals of S at the end of the sheet.
    settings.values[QStringLiteral("Startup/wboption")] = QStringLiteral("1");
    settings.set(QStringLiteral("option1"), QStringLiteral("5"));
    start(Radicals);
    EXPECT_EQ(engine->stripPictures()[0].cell, 222);
    EXPECT_EQ(engine->radicalAnswers()[0], 'S' - 'A');
    EXPECT_EQ(engine->hint().hintLine, QStringLiteral("★字根所在键：S　　★口诀：木丁西甫一四里"));
}

TEST_F(EngineTest, MnemonicStripAndHint)
{
    // The second draw, 24.5/25, falls inside the last of 25 equal slices. After the first answer,
    // the hint for that item names Y.
    randoms = {0.0, 24.5 / 25};
    start(Mnemonics);
    EXPECT_TRUE(engine->stripText().startsWith(QStringLiteral("　工戈草头右框七　言文方广在四一　")));
    // 1 + 12 mnemonics * (7 characters + separator) = 97.
    EXPECT_EQ(engine->stripText().size(), 97);
    EXPECT_EQ(engine->hint().hintLine, QStringLiteral("★口诀所在键：A"));
    EXPECT_EQ(engine->highlights().keyPos, QPoint(500, 1185));
    engine->letterKeyDown('A');
    EXPECT_EQ(engine->hint().hintLine, QStringLiteral("★口诀所在键：Y"));
}

// --- groups 3 to 5 -----------------------------------------------------------------------

TEST_F(EngineTest, LessonPositionBelowMinusOneStartsAtTheFirstEntry)
{
    // A saved position below -1 is raised to -1, so the strip starts with the first entry.
    settings.set(QStringLiteral("TTJii"), QStringLiteral("-5"));
    start(Special);
    EXPECT_EQ(engine->stripText().mid(0, 4), QStringLiteral("　工　了"));
    EXPECT_EQ(engine->lessonPosition(), -1);
}

TEST_F(EngineTest, WalkPastTheEndRestartsAndCountsFromMinusOne)
{
    // Saved position 20 of 25 entries: the strip continues at entry 21 and wraps to the list start
    // within this strip, so lessonPosition reads -1. Three right answers then count -1 up to 2,
    // and each new value is saved under TTJii.
    settings.set(QStringLiteral("TTJii"), QStringLiteral("20"));
    start(Special); // 一级字, 25 entries
    EXPECT_TRUE(engine->stripText().startsWith(QStringLiteral("　发　人　经　主　工　了　")));
    EXPECT_EQ(engine->lessonPosition(), -1);
    for (const QString &c : {QStringLiteral("发"), QStringLiteral("人"), QStringLiteral("经")})
        type(c);
    EXPECT_EQ(engine->lessonPosition(), 2);
    EXPECT_EQ(settings.get(QStringLiteral("TTJii")), QStringLiteral("2"));
}

TEST_F(EngineTest, SwitchingFromSingleCharactersToWordsKeepsThePosition)
{
    // 60 consecutive hanzi from U+4E00 make a list long enough to follow positions. Saved position
    // 9 starts the strip at entry 10.
    QString chars;
    for (int i = 0; i < 60; ++i)
        chars += QChar(char16_t(0x4E00 + i));
    writeList(QStringLiteral("862j.txt"), chars + QStringLiteral("\r\n"));
    settings.set(QStringLiteral("TTJii"), QStringLiteral("9"));
    start(Singles);
    EXPECT_EQ(engine->stripText().mid(1, 1), chars.mid(10, 1));
    for (int i = 10; i < 13; ++i)
        type(chars.mid(i, 1));
    EXPECT_EQ(engine->lessonPosition(), 12);
    // The word strip keeps position 12 and starts at word 13. Two-character words are taken from
    // lesson 2's text at offset 2*13 = 26.
    engine->tabClicked(Words);
    const QString words = wubi::lessonWords(Edition::Wubi86, 2);
    EXPECT_EQ(engine->stripText().mid(1, 2), words.mid(2 * 13, 2));
    EXPECT_EQ(engine->bracketCaption(), QStringLiteral("[　　 ]"));
}

TEST_F(EngineTest, MissingLessonListLeavesSeparatorsThatCanBeSkipped)
{
    // With option3 at 1 no list file exists in the folder for this group, so the strip holds 50
    // separators only.
    settings.set(QStringLiteral("option3"), QStringLiteral("1"));
    start(Singles);
    EXPECT_EQ(engine->stripText(), kSep.repeated(50));
    // A skip still moves the position by 2 and the bracket by 194. The code hint shows its caption
    // with nothing after it.
    engine->skipItem();
    EXPECT_EQ(engine->stripPos(), 3);
    EXPECT_EQ(engine->bracketLeftPx(), 46 + 194);
    EXPECT_EQ(engine->hint().hintLine, QStringLiteral("★五笔编码："));
}

TEST_F(EngineTest, CharacterAnswersInTextMode)
{
    // Each character of the file becomes one list entry: four here.
    writeList(QStringLiteral("862j.txt"), QStringLiteral("经码一人"));
    start(Singles);
    EXPECT_FALSE(engine->hollowActive()); // hollow mode is not installed: text mode
    env.sounds.clear();
    // A wrong hanzi plays kWrong and empties the box without moving. The right one moves 2
    // (character plus separator) and counts lessonPosition up from -1 to 0.
    type(QStringLiteral("码"));
    EXPECT_EQ(env.sounds, QStringList{kWrong});
    EXPECT_TRUE(engine->answerText().isEmpty());
    EXPECT_EQ(engine->stripPos(), 1);
    env.sounds.clear();
    type(QStringLiteral("经"));
    EXPECT_EQ(env.sounds, QStringList{kRight});
    EXPECT_EQ(engine->stripPos(), 3);
    EXPECT_EQ(engine->bracketLeftPx(), 46 + 194);
    EXPECT_EQ(engine->lessonPosition(), 0);
}

TEST_F(EngineTest, EveryItemOfACharacterStripIsAskedThenANewStripFollows)
{
    // A one-character list fills all 49 items with 经. 48 answers reach position 1 + 48*2 = 97.
    writeList(QStringLiteral("862j.txt"), QStringLiteral("经"));
    start(Singles); // 49 times 经
    for (int i = 0; i < 48; ++i)
        type(QStringLiteral("经"));
    EXPECT_EQ(engine->stripPos(), 97);
    env.sounds.clear();
    type(QStringLiteral("经")); // the last item; emptying the box then builds the next strip
    EXPECT_EQ(engine->stripPos(), 1);
    // Two right sounds: one for the last answer, one for the strip change that emptying the box
    // brings.
    EXPECT_EQ(env.sounds, (QStringList{kRight, kRight}));
}

TEST_F(EngineTest, WordAnswersWaitForPartsAndJudgeLongTextsAtOnce)
{
    // Items on this strip are two-character words. Half a word waits in the box unjudged; the
    // whole word advances by 3 and moves the bracket by 291.
    start(Words);
    const QString word = engine->stripText().mid(1, 2);
    ASSERT_EQ(word.size(), 2);
    env.sounds.clear();
    type(word.left(1));
    EXPECT_EQ(engine->answerText(), word.left(1));
    EXPECT_TRUE(env.sounds.isEmpty());
    type(word);
    EXPECT_EQ(env.sounds, QStringList{kRight});
    EXPECT_EQ(engine->stripPos(), 4);
    EXPECT_EQ(engine->bracketLeftPx(), 46 + 291);
    EXPECT_TRUE(engine->answerText().isEmpty());

    env.sounds.clear();
    // Text longer than the asked word is judged at once: wrong, and the box is emptied.
    type(QStringLiteral("一二三"));
    EXPECT_EQ(env.sounds, QStringList{kWrong});
    EXPECT_TRUE(engine->answerText().isEmpty());
    EXPECT_EQ(engine->stripPos(), 4);

    env.sounds.clear();
    // A lone separator or space is dropped from the box without any sound.
    type(kSep);
    EXPECT_TRUE(engine->answerText().isEmpty());
    type(QStringLiteral(" "));
    EXPECT_TRUE(engine->answerText().isEmpty());
    EXPECT_TRUE(env.sounds.isEmpty());
}

TEST_F(EngineTest, WordStripsKeepListOrderEvenInRandomOrder)
{
    // check3 turns on random order and option4 is 2. Even with random order and fallback 0.5, the
    // strip begins with the first word of lessonWords for 4. Its 19 items of 4 characters plus a
    // separator give 1 + 95 = 96.
    settings.set(QStringLiteral("check3"), QStringLiteral("1"));
    settings.set(QStringLiteral("option4"), QStringLiteral("2"));
    fallback = 0.5;
    start(Words);
    const QString words = wubi::lessonWords(Edition::Wubi86, 4);
    EXPECT_EQ(engine->stripText().mid(1, 4), words.mid(0, 4));
    EXPECT_EQ(engine->stripText().size(), 1 + 19 * 5);
    EXPECT_EQ(engine->bracketCaption(), QStringLiteral("[　　　　 ]"));
}

TEST_F(EngineTest, RandomOrderDrawsSpecialCharacters)
{
    settings.set(QStringLiteral("check3"), QStringLiteral("1"));
    settings.set(QStringLiteral("TTJii"), QStringLiteral("-5"));
    // fallback 12.5/25 makes every draw pick the same entry, so all 49 items are 同. The right
    // answer still moves the saved -5 to -4.
    fallback = 12.5 / 25;
    start(Special);
    EXPECT_EQ(engine->stripText(), (kSep + QStringLiteral("同")).repeated(49) + kSep);
    type(QStringLiteral("同"));
    EXPECT_EQ(engine->lessonPosition(), -4); // counted even in random order
}

TEST_F(EngineTest, SkipStartsNewStripsAtTheThresholds)
{
    writeList(QStringLiteral("862j.txt"), QStringLiteral("经码"));
    // Each group's skip count equals its item count: 33 zone items, 12 mnemonics, 49 radicals or
    // hanzi, 32 words. The cap of 200 ends the loop if a group never returns to position 1.
    const struct {
        int group;
        int skipsPerStrip;
    } cases[] = {{KeyZones, 33}, {Mnemonics, 12}, {Radicals, 49}, {Special, 49}, {Singles, 49}, {Words, 32}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        start(c.group);
        int skips = 0;
        do {
            engine->skipItem();
            ++skips;
        } while (engine->stripPos() != 1 && skips < 200);
        EXPECT_EQ(skips, c.skipsPerStrip);
    }
}

TEST_F(EngineTest, SkipCountsTheLessonPositionAndSavesIt)
{
    // option2 at 3 selects the radical-character drill, which is long enough that saved position 3
    // starts at entry 4 without wrapping. Every skip counts and saves the position.
    settings.set(QStringLiteral("TTJii"), QStringLiteral("3"));
    settings.set(QStringLiteral("option2"), QStringLiteral("3")); // 字根字: 700 entries, no wrap in one strip
    start(Special);
    EXPECT_EQ(engine->stripText().mid(1, 1), wubi::radicalCharDrill(Edition::Wubi86).mid(4, 1));
    engine->skipItem();
    engine->skipItem();
    EXPECT_EQ(engine->lessonPosition(), 5);
    EXPECT_EQ(settings.get(QStringLiteral("TTJii")), QStringLiteral("5"));
    // A list shorter than a strip wraps inside the first strip and counts from -1 again.
    settings.set(QStringLiteral("option2"), QStringLiteral("0"));
    // TTJii still holds 5 from the skips above.
    start(Special);
    EXPECT_EQ(engine->stripText().mid(1, 1), QStringLiteral("一")); // entry 6
    EXPECT_EQ(engine->lessonPosition(), -1);
}

// --- hints ---------------------------------------------------------------------------------

TEST_F(EngineTest, SpecialCharacterHints)
{
    const struct {
        int option;
        QString line;
        QString rule;
    } cases[] = {
        {0, QStringLiteral("★五笔编码：A + 空格"), QStringLiteral("【编码规则】一级字 = 无编码规则，记熟即可。")},
        {1, QStringLiteral("★五笔编码：ＡＡＡＡ"), QStringLiteral("【编码规则】键名字 = [本键] + [本键] + [本键] + [本键]")},
        {2, QStringLiteral("★五笔编码：ＧＧＬＬ"), QStringLiteral("【编码规则】笔画字 = [本键] + [本键] + [L键] + [L键]")},
    };
    for (const auto &c : cases) {
        settings.set(QStringLiteral("option2"), QString::number(c.option));
        settings.set(QStringLiteral("TTJii"), QStringLiteral("-1"));
        start(Special);
        engine->setCharCodeTable(QStringLiteral("工a0"));
        // The hint for these three lists comes from the chosen list alone: a letter plus space,
        // the key four times, or the key twice and L twice. None of them shows icons or the split
        // caption.
        engine->showAnswerHint();
        EXPECT_EQ(engine->hint().hintLine, c.line);
        EXPECT_EQ(engine->hint().ruleLine, c.rule);
        EXPECT_FALSE(engine->hint().splitCaptionVisible);
        EXPECT_EQ(engine->hint().icons[0], -1);
    }
}

TEST_F(EngineTest, RadicalCharacterHintSkipsIdentificationLetters)
{
    settings.set(QStringLiteral("option2"), QStringLiteral("3"));
    start(Special);
    ASSERT_EQ(engine->currentItem(), wubi::radicalCharDrill(Edition::Wubi86).left(1));
    engine->setCharCodeTable(engine->currentItem() + QStringLiteral("q3t0g0n"));
    engine->showAnswerHint();
    EXPECT_EQ(engine->hint().hintLine, QStringLiteral("★五笔编码：QTGN"));
    // Unlike the special lists above, the radical-character list fills three icons and shows the
    // split caption.
    EXPECT_EQ(engine->hint().icons, (std::array<int, 4>{163, 190, 60, -1}));
    EXPECT_TRUE(engine->hint().splitCaptionVisible);
    EXPECT_EQ(engine->hint().ruleLine, QStringLiteral("【编码规则】四级字根字 = [本键] + [第一笔画] + [第二笔画] + [末笔画]"));
}

TEST_F(EngineTest, SingleCharacterHintsWithIconsAndRules)
{
    writeList(QStringLiteral("862j.txt"), QStringLiteral("经码一人"));
    start(Singles);
    // One table holds all four items' codes back to back. Each loop pass shows the hint and then
    // skips, so the rows below follow the list order 经, 码, 一, 人.
    engine->setCharCodeTable(QStringLiteral("经x2c3a1g码d1c2g一g1l2l3l4人w"));
    const struct {
        QString line;
        std::array<int, 4> icons;
        QString rule;
    } items[] = {
        {QStringLiteral("★五笔编码：XCAG"), {232, 23, 1, -1},
         QStringLiteral("【编码规则】四级字 = [第一字根] + [第二字根] + [第三字根] + [末笔补码→以末笔定区·以字型定位]")},
        {QStringLiteral("★五笔编码：DCG"), {31, 22, -1, -1},
         QStringLiteral("【编码规则】三级字 = [第一字根] + [第二字根] + [末笔补码→以末笔定区·以字型定位] + [空格]")},
        {QStringLiteral("★五笔编码：GLLL"), {61, 112, 113, 114},
         QStringLiteral("【编码规则】四级字 = [第一字根] + [第二字根] + [第三字根] + [末字根]")},
        // One letter: the rule line keeps its text.
        {QStringLiteral("★五笔编码：W"), {-1, -1, -1, -1},
         QStringLiteral("【编码规则】四级字 = [第一字根] + [第二字根] + [第三字根] + [末字根]")},
    };
    for (const auto &it : items) {
        engine->showAnswerHint();
        EXPECT_EQ(engine->hint().hintLine, it.line);
        EXPECT_EQ(engine->hint().icons, it.icons);
        EXPECT_EQ(engine->hint().ruleLine, it.rule);
        engine->skipItem();
    }
}

// A hanzi that shares its code with hanzi the input method puts first: the hint names the digit
// that selects it, the way the article window's hint does, and the rule line ends in it.
TEST_F(EngineTest, SingleCharacterHintNamesTheSelectionDigit)
{
    writeList(QStringLiteral("862j.txt"), QStringLiteral("码圆林"));
    start(Singles);
    // In the IME table a higher third field ranks first on a code. 码 comes second on dcg and 圆
    // third on lgyi, so their hints end in 2 and 3. 林 ranks first on ssy and gets the space ending
    // instead.
    engine->setCharCodeTable(QStringLiteral("码d1c2g圆l0g0y1i0林s0s0y"));
    const QByteArray ime = wbime::encodeTable(86, {{QStringLiteral("dcg"), QStringLiteral("dcg"), 9, QStringLiteral("碍")},
                                                   {QStringLiteral("dcg"), QStringLiteral("dcg"), 5, QStringLiteral("码")},
                                                   {QStringLiteral("lgyi"), QStringLiteral("lgyi"), 9, QStringLiteral("固")},
                                                   {QStringLiteral("lgyi"), QStringLiteral("lgyi"), 8, QStringLiteral("围")},
                                                   {QStringLiteral("lgyi"), QStringLiteral("lgyi"), 7, QStringLiteral("圆")},
                                                   {QStringLiteral("ssy"), QStringLiteral("ssy"), 9, QStringLiteral("林")},
                                                   {QStringLiteral("ssy"), QStringLiteral("ssy"), 8, QStringLiteral("森")}});
    engine->setImeTable(wbime::WubiTable::decode(ime));
    const struct {
        QString line;
        QString rule;
    } items[] = {
        {QStringLiteral("★五笔编码：DCG2"),
         QStringLiteral("【编码规则】三级字 = [第一字根] + [第二字根] + [末笔补码→以末笔定区·以字型定位] + [数字2]")},
        {QStringLiteral("★五笔编码：LGYI3"),
         QStringLiteral("【编码规则】四级字 = [第一字根] + [第二字根] + [第三字根] + [末字根] + [数字3]")},
        {QStringLiteral("★五笔编码：SSY"),
         QStringLiteral("【编码规则】三级字 = [第一字根] + [第二字根] + [末笔补码→以末笔定区·以字型定位] + [空格]")},
    };
    for (const auto &it : items) {
        engine->showAnswerHint();
        EXPECT_EQ(engine->hint().hintLine, it.line);
        EXPECT_EQ(engine->hint().ruleLine, it.rule);
        engine->skipItem();
    }
}

TEST_F(EngineTest, WordHintBuildsTheCodeByTheWordRule)
{
    start(Words);
    const QString word = engine->currentItem();
    ASSERT_EQ(word.size(), 2);
    // A word's code takes two letters from each hanzi's table entry, XC from the first and DC from
    // the second, together with their icons.
    engine->setCharCodeTable(word.left(1) + QStringLiteral("x2c3a1g") + word.mid(1, 1) + QStringLiteral("d1c2g"));
    engine->showAnswerHint();
    EXPECT_EQ(engine->hint().hintLine, QStringLiteral("★五笔编码：XCDC"));
    EXPECT_EQ(engine->hint().icons, (std::array<int, 4>{232, 23, 31, 22}));
    EXPECT_EQ(engine->hint().ruleLine,
              QStringLiteral("【编码规则】二字词 = [一字首字根] + [一字次字根] + [二字首字根] + [二字次字根]"));
    // a word behind another candidate on its letters: the digit follows them
    engine->setImeTable(wbime::WubiTable::decode(wbime::encodeTable(
        86, {{QStringLiteral("xcdc"), QStringLiteral("xcdc"), 9, QStringLiteral("纟又")},
             {QStringLiteral("xcdc"), QStringLiteral("xcdc"), 5, word}})));
    engine->showAnswerHint();
    EXPECT_EQ(engine->hint().hintLine, QStringLiteral("★五笔编码：XCDC2"));
    EXPECT_EQ(engine->hint().ruleLine,
              QStringLiteral("【编码规则】二字词 = [一字首字根] + [一字次字根] + [二字首字根] + [二字次字根] + [数字2]"));
}

TEST_F(EngineTest, ClearingTeachingHintsHidesEveryHintArea)
{
    // Teaching hints start on. Turning them off stores check1 as 0 and hides every hint area,
    // which stays hidden after the next answer.
    start(KeyZones);
    EXPECT_TRUE(engine->hint().ruleLineVisible);
    EXPECT_EQ(engine->hint().ruleLine, methodLine(KeyZones));
    engine->setTeachingHints(false);
    EXPECT_EQ(settings.get(QStringLiteral("check1")), QStringLiteral("0"));
    EXPECT_FALSE(engine->hint().hintLineVisible || engine->hint().ruleLineVisible || engine->hint().splitCaptionVisible);
    engine->letterKeyDown('G');
    EXPECT_FALSE(engine->hint().hintLineVisible || engine->hint().ruleLineVisible);
    // F1 shows the hint once; the next answer hides it again.
    engine->showAnswerHint();
    EXPECT_TRUE(engine->hint().hintLineVisible);
    engine->letterKeyDown('G');
    EXPECT_FALSE(engine->hint().hintLineVisible);
    engine->setTeachingHints(true);
    EXPECT_TRUE(engine->hint().hintLineVisible && engine->hint().ruleLineVisible);
}

TEST_F(EngineTest, F1ShowsTheHintInEveryGroup)
{
    // check1 at 0 starts all six groups with the hint empty and the rule line hidden. F1 must
    // still produce a non-empty hint line in each.
    settings.set(QStringLiteral("check1"), QStringLiteral("0"));
    for (int g = 0; g < GroupCount; ++g) {
        start(g);
        EXPECT_TRUE(engine->hint().hintLine.isEmpty()) << g;
        EXPECT_FALSE(engine->hint().ruleLineVisible) << g;
        engine->showAnswerHint();
        EXPECT_TRUE(engine->hint().ruleLineVisible) << g;
        EXPECT_TRUE(engine->hint().hintLineVisible) << g;
        EXPECT_FALSE(engine->hint().hintLine.isEmpty()) << g;
    }
}

// --- window behaviour ------------------------------------------------------------------------

TEST_F(EngineTest, PagerBringsTheBracketBackToTheLeft)
{
    // The first answer and tick set the canvas to -750. After the second answer the pager is
    // enabled, and a tick moves it to -(628*15) - 60 = -9480, where it stays until the bracket
    // moves again.
    start(KeyZones);
    engine->letterKeyDown('G');
    engine->tickPager();
    EXPECT_EQ(engine->canvasLeftTwips(), -750);
    engine->letterKeyDown('G');
    EXPECT_TRUE(engine->pagerEnabled());
    engine->tickPager();
    EXPECT_EQ(engine->canvasLeftTwips(), -(628 * 15) - 60);
    engine->tickPager(); // nothing more to do until the bracket moves again
    EXPECT_EQ(engine->canvasLeftTwips(), -(628 * 15) - 60);
}

TEST_F(EngineTest, TabsRingAndSounds)
{
    start(Special);
    env.sounds.clear();
    // Hovering the same tab twice plays the hover sound only once and places the ring at 1725*1 +
    // 870. Hovering the bar itself brings the ring back to slot 3, Special's, and clears the
    // hover.
    engine->tabHovered(1);
    engine->tabHovered(1);
    EXPECT_EQ(env.sounds, QStringList{QStringLiteral("\\label1.wav")});
    EXPECT_EQ(engine->ringLeftTwips(), 1725 + 870);
    engine->tabBarHovered();
    EXPECT_EQ(engine->ringLeftTwips(), 3 * 1725 + 870);
    EXPECT_EQ(engine->hoverTab(), kNoHoverTab);
    // A press plays its own sound. Only the click switches the group and saves it as label1.
    engine->tabPressed(1);
    EXPECT_EQ(env.sounds.last(), QStringLiteral("\\music11.wav"));
    engine->tabClicked(1);
    EXPECT_EQ(engine->group(), Mnemonics);
    EXPECT_EQ(settings.get(QStringLiteral("label1")), QStringLiteral("1"));
}

TEST_F(EngineTest, LayoutsOfTheGroups)
{
    const struct {
        int group;
        QString layout;
    } cases[] = {{KeyZones, QStringLiteral("english")}, {Mnemonics, QStringLiteral("english")},
                 {Radicals, QStringLiteral("english")}, {Special, QStringLiteral("wubi")},
                 {Singles, QStringLiteral("wubi")},     {Words, QStringLiteral("wubi")}};
    // The first three groups end on the English layout and the last three on the Wubi IME. This is
    // checked through the last layout call of each start.
    for (const auto &c : cases) {
        env.layouts.clear();
        start(c.group);
        ASSERT_FALSE(env.layouts.isEmpty()) << c.group;
        EXPECT_EQ(env.layouts.last(), c.layout) << c.group;
    }
}

TEST_F(EngineTest, OptionsAndCheckBoxesAreStored)
{
    start(Special);
    env.sounds.clear();
    // Option index 1 is stored as option2, and the strip is rebuilt at once. The two checkboxes
    // store check2 and check3 without changing the group.
    engine->optionClicked(1, 2);
    EXPECT_EQ(env.sounds.first(), QStringLiteral("\\option.wav"));
    EXPECT_EQ(settings.get(QStringLiteral("option2")), QStringLiteral("2"));
    EXPECT_TRUE(engine->stripText().startsWith(QStringLiteral("　一　丨　丿　丶　乙　一")));
    engine->setHollowChosen(false);
    EXPECT_EQ(settings.get(QStringLiteral("check2")), QStringLiteral("0"));
    engine->setRandomOrder(true);
    EXPECT_EQ(settings.get(QStringLiteral("check3")), QStringLiteral("1"));
    EXPECT_EQ(engine->group(), Special);

    // Saved choices come back at the next start.
    start(Special);
    EXPECT_EQ(engine->option(1), 2);
    EXPECT_FALSE(engine->hollowChosen());
    EXPECT_TRUE(engine->randomOrder());
}

TEST_F(EngineTest, HollowModeTakesOverGroupsFourAndFiveWhenInstalled)
{
    // Counts the items of each built strip and each answer check, so the test can see when the
    // engine hands work over to hollow mode.
    struct Recorder : HollowMode {
        int *built;
        int *checks;
        Recorder(int *b, int *c) : built(b), checks(c) {}
        void stripBuilt(LessonEngine &, const QStringList &items) override { *built += static_cast<int>(items.size()); }
        void checkAnswer(LessonEngine &) override { ++*checks; }
        bool skipStartsNewStrip(int, int stripPos) const override { return stripPos >= 96; }
    };
    int built = 0, checks = 0;
    writeList(QStringLiteral("862j.txt"), QStringLiteral("经"));
    start(Special);
    // Installed while on Special, hollow mode takes over only when Singles is chosen. Then the
    // strip text is hidden, 49 items reach stripBuilt and the layout switches to English.
    engine->setHollowMode(std::make_unique<Recorder>(&built, &checks));
    env.layouts.clear();
    engine->tabClicked(Singles);
    EXPECT_TRUE(engine->hollowActive());
    EXPECT_FALSE(engine->stripTextVisible());
    EXPECT_EQ(built, 49);
    EXPECT_EQ(env.layouts.last(), QStringLiteral("english"));
    const int before = checks;
    // Any edit goes to checkAnswer. Clearing hollowChosen brings back text mode and the visible
    // strip.
    type(QStringLiteral("x"));
    EXPECT_EQ(checks, before + 1);
    engine->setHollowChosen(false);
    EXPECT_FALSE(engine->hollowActive());
    EXPECT_TRUE(engine->stripTextVisible());
}

} // namespace

// --- learner's history and mistake drill -------------------------------------------------

TEST_F(EngineTest, AnswersAndStripEndsAreReportedForTheHistory)
{
    writeList(QStringLiteral("862j.txt"), QStringLiteral("经"));
    start(Singles);
    // A wrong and then a right answer on 经 are each reported with key -1. 48 more answers finish
    // the strip once, making 50 reports in all.
    type(QStringLiteral("码"));
    type(QStringLiteral("经"));
    EXPECT_EQ(env.answers, (QStringList{QStringLiteral("经/-1/0"), QStringLiteral("经/-1/1")}));
    for (int i = 0; i < 48; ++i)
        type(QStringLiteral("经"));
    EXPECT_EQ(env.stripsFinished, 1);
    EXPECT_EQ(env.answers.size(), 50);

    // The key lessons report the key expected and no text; clicks on the picture are not typing.
    env.answers.clear();
    start(Mnemonics);
    const QString item = engine->currentItem();
    // Finds the key whose mnemonic begins the current item. The test then presses the following
    // key (wrong) and that key (right).
    int expected = -1;
    for (int k = 0; k < kKeyCount; ++k)
        if (item.startsWith(kl::wubi::keyMnemonic(engine->edition(), k)))
            expected = k;
    ASSERT_GE(expected, 0);
    engine->letterKeyDown(static_cast<char>('A' + (expected + 1) % kKeyCount));
    engine->letterKeyDown(static_cast<char>('A' + expected));
    EXPECT_EQ(env.answers, (QStringList{QStringLiteral("/%1/0").arg(expected), QStringLiteral("/%1/1").arg(expected)}));
}

TEST_F(EngineTest, MistakeDrillDrawsFromItsSourceUntilAnotherLessonIsChosen)
{
    writeList(QStringLiteral("862j.txt"), QStringLiteral("经码"));
    start(KeyZones);
    // Without mistakes nothing changes.
    engine->setMistakeSource([](int) { return QString(); });
    EXPECT_FALSE(engine->startMistakeDrill());
    EXPECT_EQ(engine->group(), KeyZones);
    EXPECT_FALSE(engine->mistakeDrill());

    int asked = 0;
    // The source is asked for 49 items, one strip's worth. Its text becomes the strip in Singles,
    // and every later strip asks again.
    engine->setMistakeSource([&](int count) {
        ++asked;
        EXPECT_EQ(count, 49);
        return QStringLiteral("藏鬓");
    });
    ASSERT_TRUE(engine->startMistakeDrill());
    EXPECT_EQ(asked, 1); // the first strip uses the draw that decided to start
    EXPECT_EQ(engine->group(), Singles);
    EXPECT_TRUE(engine->mistakeDrill());
    EXPECT_EQ(engine->currentItem(), QStringLiteral("藏"));
    type(QStringLiteral("藏"));
    EXPECT_EQ(engine->currentItem(), QStringLiteral("鬓"));
    // Each new strip draws again.
    for (int i = 0; i < 48; ++i)
        type(engine->currentItem());
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(engine->mistakeDrill());

    // Choosing an option of the lesson ends the drill: its list is back.
    engine->optionClicked(2, 0);
    EXPECT_FALSE(engine->mistakeDrill());
    EXPECT_EQ(engine->currentItem(), QStringLiteral("经"));
}
