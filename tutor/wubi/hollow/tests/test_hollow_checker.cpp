/*
 * Drives the lesson engine with a HollowChecker installed and reads the colours it paints into a
 * shared canvas. Each hanzi in a test gets the same PNG of four walled boxes, with one seed per
 * code letter placed so that it maps back to a box centre. start writes settings, stores the
 * pictures and records in a temporary folder, hands the checker to the engine and loads the
 * lesson. Typing then goes through answerEdited, and colourAt samples the canvas at a box centre,
 * using glyphLeft to find where the strip placed that hanzi. The tests check colour per letter,
 * taking back wrong letters, strip positions, sounds and when a new strip starts.
 */
#include "HollowChecker.h"

#include "TestSupport.h"
#include "TextCodec.h"
#include "WubiLists.h"

#include <QBuffer>
#include <QMap>
#include <QPainter>
#include <gtest/gtest.h>

using namespace kl::lessons;
namespace wubi = kl::wubi;

namespace {

// Sound files the engine is expected to play for a right or a wrong answer; FakeEnv records them.
const QString kRight = QStringLiteral("\\label3.wav");
const QString kWrong = QStringLiteral("\\wrong.wav");
// Short names for the checker's colours, so that the expected tables stay readable.
constexpr QRgb B = HollowChecker::kTyped, G = HollowChecker::kNext, Y = HollowChecker::kLater,
               W = HollowChecker::kBlank;

// Keeps settings in a map keyed "section/key"; a read of a key never written returns the default.
class MapSettings : public kl::SettingsStore {
public:
    QString readSetting(const QString &section, const QString &key, const QString &def) const override
    {
        return values.value(section + '/' + key, def);
    }
    void writeSetting(const QString &section, const QString &key, const QString &value) override
    {
        values[section + '/' + key] = value;
    }
    QMap<QString, QString> values;
};

// Records sounds and layout switches instead of performing them, so the tests can check their
// order and content.
class FakeEnv : public LessonEnvironment {
public:
    void playSound(const QString &file) override { sounds.append(file); }
    void selectEnglishLayout() override { layouts.append(QStringLiteral("english")); }
    void selectWubiIme() override { layouts.append(QStringLiteral("wubi")); }
    void focusAnswerBox() override {}
    QStringList sounds;
    QStringList layouts;
};

// The fixture glyph: four boxes side by side, one per region, ink walls and white insides.
QPoint seedPx(int region)
{
    // Box r spans x = 4 + 24r to 24 + 24r between walls at y = 20 and 80, so its centre is (14 +
    // 24r, 50); for example, region 2 gives (62, 50).
    return {14 + region * 24, 50};
}

QByteArray fixturePicture()
{
    // The area outside the boxes stays transparent, which lets the glyph-position test tell a wall
    // pixel from the pixel just left of it.
    QImage img(100, 108, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    for (int r = 0; r < 4; ++r)
        for (int y = 20; y <= 80; ++y)
            for (int x = 4 + r * 24; x <= 24 + r * 24; ++x) {
                const bool wall = y == 20 || y == 80 || x == 4 + r * 24 || x == 24 + r * 24;
                img.setPixel(x, y, wall ? 0xFF303030 : 0xFFFFFFFF);
            }
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// A made-up code for every hanzi of the word lessons, different from hanzi to hanzi.
QString madeUpCode(QChar h)
{
    // Each letter is 'a' plus a value mod 25, so only 'a' to 'y' occur. For u = 100: 100 % 25 = 0
    // gives 'a', (50 + 3) % 25 = 3 gives 'd', (33 + 6) % 25 = 14 gives 'o', and (25 + 9) % 25 = 9
    // gives 'j', which makes "adoj".
    const int u = h.unicode();
    QString c;
    for (int j = 0; j < 4; ++j)
        c += QChar('a' + (u / (j + 1) + 3 * j) % 25);
    return c;
}

class CheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The static counter gives every SetUp call its own folder, so a test that calls SetUp
        // again never reads the files of an earlier run.
        folder = kltest::runFolder() + QStringLiteral("/hollow-%1").arg(++counter);
        QDir().mkpath(folder);
        // The canvas is wide enough for item 49 of a strip: 194 × 49 − 104 = 9402, plus the
        // 100-pixel glyph, is still under 9700.
        canvas = QImage(9700, 110, QImage::Format_ARGB32_Premultiplied);
    }

    // Starts the practice window's engine in group 4 or 5 with hollow mode installed. `codes`
    // gives the records; a hanzi missing from it has none.
    void start(int group, int option, const QMap<QChar, QString> &codes)
    {
        // The option key is numbered one below the group, and the clock below always returns 0.
        settings.values[QStringLiteral("wblx/label1")] = QString::number(group);
        settings.values[QStringLiteral("wblx/option%1").arg(group - 1)] = QString::number(option);
        settings.values[QStringLiteral("wblx/check1")] = QStringLiteral("0");
        engine = std::make_unique<LessonEngine>(settings, env, [] { return 0.0; }, folder);
        const QByteArray pic = fixturePicture();
        QString chars, hollowChars;
        QByteArray store;
        QList<qint32> ends;
        QList<wubi::HollowGlyph> records;
        // Every hanzi gets the same picture appended to the store, and `ends` holds the running
        // total, so record k spans from the previous end up to its own.
        for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
            chars += it.key();
            store += pic;
            ends.append(qint32(store.size()));
            wubi::HollowGlyph g;
            g.code = it.value();
            // Only as many regions get a seed as the code has letters. A seed is stored as fifteen
            // times the box centre plus 7 on each axis; for region 0, (14, 50) becomes (217, 757).
            // colourAt reads at the unscaled centre.
            for (int r = 0; r < std::min<int>(4, int(g.code.size())); ++r)
                g.regions[r] = {seedPx(r) * 15 + QPoint(7, 7)};
            records.append(g);
        }
        const QString storePath = folder + QStringLiteral("/pppic.dll");
        ASSERT_TRUE(kltest::writeFile(storePath, store));
        wubi::GlyphImages glyphs;
        glyphs.set(chars, ends, storePath);
        wubi::HollowTable table;
        table.set(chars, records);
        // The checker paints into this fixture's canvas through the returned reference and reports
        // each repaint by raising `refreshes`.
        auto checker = std::make_unique<HollowChecker>(wubi::Edition::Wubi86, folder, [this]() -> QImage & { return canvas; },
                                                       [this] { ++refreshes; });
        hollow = checker.get();
        hollow->setData(glyphs, table);
        // The engine takes ownership, and `hollow` stays usable only while `engine` lives.
        engine->setHollowMode(std::move(checker));
        engine->load();
    }

    void writeList(const QString &text)
    {
        // The list is written in GBK before start, because load reads it from the folder.
        ASSERT_TRUE(kltest::writeFile(folder + QStringLiteral("/862j.txt"), kl::toGbkLossy(text)));
    }

    QRgb colourAt(int k, int region) const
    {
        // Only the word group passes the word length to glyphLeft; any other group passes 0.
        const int L = engine->group() == Words ? engine->wordLength() : 0;
        const QPoint p = seedPx(region) + QPoint(HollowChecker::glyphLeft(L, engine->stripPos(), k), 0);
        return canvas.pixel(p);
    }

    void type(const QString &text) { engine->answerEdited(text); }

    QString folder;
    static inline int counter = 0;
    QImage canvas;
    MapSettings settings;
    FakeEnv env;
    std::unique_ptr<LessonEngine> engine;
    HollowChecker *hollow = nullptr;
    int refreshes = 0;
};

} // namespace

TEST_F(CheckerTest, SingleCharacterColoursLetterByLetter)
{
    writeList(QStringLiteral("的是"));
    start(Singles, 0, {{QChar(u'的'), QStringLiteral("rqyy")}, {QChar(u'是'), QStringLiteral("jghu")}});
    ASSERT_TRUE(engine->hollowActive());
    EXPECT_EQ(env.layouts.last(), QStringLiteral("english"));
    // Row n lists the four regions after n letters: the typed ones, the next one, and blanks for
    // the rest.
    const QRgb table[5][4] = {{G, W, W, W}, {B, G, W, W}, {B, B, G, W}, {B, B, B, G}, {B, B, B, B}};
    const QString code = QStringLiteral("rqyy");
    for (int n = 0; n < 4; ++n) {
        type(code.left(n));
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(colourAt(0, r), table[n][r]) << "n " << n << " region " << r;
    }
    // The last letter completes the item: all blue, and the next item starts green.
    const int before = engine->lessonPosition();
    type(code);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(canvas.pixel(seedPx(r) + QPoint(97 * 1 - 7, 0)), table[4][r]);
    EXPECT_EQ(engine->stripPos(), 3);
    // The bracket moves two strip steps of 97 pixels: 46 + 2 × 97.
    EXPECT_EQ(engine->bracketLeftPx(), 46 + 194);
    EXPECT_EQ(engine->lessonPosition(), before + 1);
    EXPECT_TRUE(engine->answerText().isEmpty());
    EXPECT_EQ(env.sounds.last(), kRight);
    EXPECT_EQ(colourAt(0, 0), G);
    EXPECT_EQ(colourAt(0, 1), W);
}

TEST_F(CheckerTest, WordsColourTheLettersOfTheWordRule)
{
    // Which (hanzi, region) each code letter names, per word length.
    struct Case {
        int option;
        int length;
        std::array<std::pair<int, int>, 4> cells;
    };
    // Option 0, 1 and 2 give word lengths 2, 3 and 4. Each cell names the hanzi and the region for
    // one code letter: two of each hanzi for length 2, one of each of the first two and two of the
    // third for length 3, and one of each hanzi for length 4.
    const Case cases[] = {
        {0, 2, {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}}},
        {1, 3, {{{0, 0}, {1, 0}, {2, 0}, {2, 1}}}},
        {2, 4, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        // The second and later SetUp calls give a fresh folder and canvas; start then replaces the
        // engine.
        SetUp();
        QMap<QChar, QString> codes;
        for (QChar h : wubi::lessonWords(wubi::Edition::Wubi86, c.length).left(40 * c.length))
            codes[h] = madeUpCode(h);
        start(Words, c.option, codes);
        ASSERT_EQ(engine->wordLength(), c.length);
        const QString word = engine->currentItem();
        QString letters;
        for (auto [k, r] : c.cells)
            letters += madeUpCode(word[k])[r];
        for (int n = 0; n < 4; ++n) {
            type(letters.left(n));
            for (int j = 0; j < 4; ++j) {
                const auto [k, r] = c.cells[size_t(j)];
                // Unlike single characters, letters still to come in a word are shown in the later
                // colour rather than blank.
                const QRgb want = j < n ? B : j == n ? G : Y;
                EXPECT_EQ(colourAt(k, r), want) << "n " << n << " letter " << j;
            }
            // Regions that no letter names stay as drawn.
            if (c.length == 4) {
                EXPECT_EQ(colourAt(3, 1), W);
            }
        }
        const int pos = engine->stripPos();
        type(letters);
        // A word takes its length plus one strip steps, and the bracket moves by 97 pixels for
        // each step.
        EXPECT_EQ(engine->stripPos(), pos + c.length + 1);
        EXPECT_EQ(engine->bracketLeftPx(), 46 + (c.length + 1) * 97);
    }
}

TEST_F(CheckerTest, WrongLettersAreTakenBack)
{
    writeList(QStringLiteral("的是"));
    start(Singles, 0, {{QChar(u'的'), QStringLiteral("rqyy")}, {QChar(u'是'), QStringLiteral("jghu")}});
    type(QStringLiteral("r"));
    env.sounds.clear();
    // The wrong letter is removed from the answer, and only one wrong sound plays.
    type(QStringLiteral("rx")); // wrong second letter
    EXPECT_EQ(engine->answerText(), QStringLiteral("r"));
    EXPECT_EQ(env.sounds, QStringList{kWrong});
    EXPECT_EQ(colourAt(0, 0), B);
    EXPECT_EQ(colourAt(0, 1), G);
    EXPECT_EQ(colourAt(0, 2), W);

    // An upper-case letter is removed like any other wrong letter. "R" on its own is wrong from
    // the start, so the answer becomes empty and region 0 is next again.
    type(QStringLiteral("rQ")); // upper case never matches
    EXPECT_EQ(engine->answerText(), QStringLiteral("r"));
    type(QStringLiteral("R"));
    EXPECT_EQ(engine->answerText(), QString());
    EXPECT_EQ(colourAt(0, 0), G);

    // Backspace from two letters to one repaints for one letter.
    type(QStringLiteral("r"));
    type(QStringLiteral("rq"));
    EXPECT_EQ(colourAt(0, 2), G);
    const int painted = refreshes;
    type(QStringLiteral("r"));
    // Going back a letter must trigger a repaint, not only a change of state.
    EXPECT_GT(refreshes, painted);
    EXPECT_EQ(colourAt(0, 0), B);
    EXPECT_EQ(colourAt(0, 1), G);
    EXPECT_EQ(colourAt(0, 2), W);
    EXPECT_EQ(engine->stripPos(), 1);
}

TEST_F(CheckerTest, ThreeLetterCodeCompletesAtTheThirdLetter)
{
    writeList(QStringLiteral("了是"));
    start(Singles, 0, {{QChar(u'了'), QStringLiteral("bnh")}, {QChar(u'是'), QStringLiteral("jghu")}});
    type(QStringLiteral("b"));
    type(QStringLiteral("bn"));
    EXPECT_EQ(engine->stripPos(), 1);
    type(QStringLiteral("bnh"));
    EXPECT_EQ(engine->stripPos(), 3);
    EXPECT_EQ(engine->currentItem(), QStringLiteral("是"));
    EXPECT_EQ(colourAt(0, 0), G);
}

TEST_F(CheckerTest, HanziWithoutRecordCanBeSkipped)
{
    writeList(QStringLiteral("了是"));
    // 了 has no record, so every letter is refused with the wrong sound, and only skipItem moves
    // past it.
    start(Singles, 0, {{QChar(u'是'), QStringLiteral("jghu")}});
    ASSERT_EQ(engine->currentItem(), QStringLiteral("了"));
    type(QStringLiteral("b"));
    EXPECT_EQ(engine->answerText(), QString());
    EXPECT_EQ(env.sounds.last(), kWrong);
    EXPECT_EQ(engine->stripPos(), 1); // an empty box never completes it
    engine->skipItem();
    EXPECT_EQ(engine->stripPos(), 3);
    EXPECT_EQ(colourAt(0, 0), G);
}

TEST_F(CheckerTest, CompletingItem31OfTwoCharacterWordsBuildsANewStrip)
{
    QMap<QChar, QString> codes;
    const QString words = wubi::lessonWords(wubi::Edition::Wubi86, 2);
    for (QChar h : words.left(2 * 80))
        codes[h] = madeUpCode(h);
    start(Words, 0, codes);
    auto typeItem = [&] {
        const QString w = engine->currentItem();
        const QString letters = madeUpCode(w[0]).left(2) + madeUpCode(w[1]).left(2);
        for (int n = 1; n <= 4; ++n)
            type(letters.left(n));
    };
    // Thirty two-character words at three steps each bring the strip from 1 to 1 + 90 = 91.
    for (int i = 1; i <= 30; ++i)
        typeItem();
    EXPECT_EQ(engine->stripPos(), 91);
    EXPECT_FALSE(hollow->skipStartsNewStrip(Words, 90));
    EXPECT_TRUE(hollow->skipStartsNewStrip(Words, 91));
    const QString item31 = engine->currentItem();
    EXPECT_EQ(item31, words.mid(2 * 30, 2));
    typeItem();
    EXPECT_EQ(engine->stripPos(), 1);
    // The new strip goes on after the word just completed.
    EXPECT_EQ(engine->currentItem(), words.mid(2 * 31, 2));
    EXPECT_EQ(colourAt(0, 0), G);
    // In the new strip the first letter of item 32 is next, while the second hanzi's first region
    // is letter 3, so it is shown as later.
    EXPECT_EQ(colourAt(1, 0), Y);
}

TEST_F(CheckerTest, GlyphImagesLieWhereTheStripPutsThem)
{
    writeList(QStringLiteral("的是"));
    start(Singles, 0, {{QChar(u'的'), QStringLiteral("rqyy")}, {QChar(u'是'), QStringLiteral("jghu")}});
    // Items i = 1 … 49 at 194 i − 104; a wall pixel of box 1 lies 4 pixels in.
    for (int i : {1, 2, 49}) {
        // Single item i sits at strip position 2i − 1, and 97(2i − 1) − 7 = 194i − 104. The box
        // wall is 4 pixels into the picture, and the pixel before it is transparent.
        EXPECT_EQ(canvas.pixel(194 * i - 104 + 4, 50), 0xFF303030u) << i;
        EXPECT_EQ(canvas.pixel(194 * i - 104 + 3, 50), 0u) << i;
    }
    EXPECT_EQ(HollowChecker::glyphLeft(0, 1, 0), 90);
    EXPECT_EQ(HollowChecker::glyphLeft(2, 1, 1), 206);
    EXPECT_EQ(HollowChecker::glyphLeft(3, 5, 2), 97 * 5 + 218);
    EXPECT_FALSE(hollow->skipStartsNewStrip(Singles, 95));
    EXPECT_TRUE(hollow->skipStartsNewStrip(Singles, 96));
}
