// Rules of the fingering drill, the English test and the pictures of the fingering window.
#include "DrillArt.h"
#include "EnglishPage.h"
#include "FingeringDrill.h"
#include "KeyboardMap.h"

#include <QRandomGenerator>
#include <QSet>
#include <Qt>
#include <gtest/gtest.h>

using namespace kl::drills;

// ---- fingering ------------------------------------------------------------------------------

TEST(FingeringDrill, OpensWithAMarkedAndLowercaseSpokenLetter)
{
    FingeringDrill d([] { return 0.5; });
    d.press(0);
    d.open();
    EXPECT_EQ(d.currentLetter(), 0);
    EXPECT_EQ(d.spokenLetter(), QStringLiteral("a"));
}

TEST(FingeringDrill, DrawNextNeverRepeatsAndWrapsZToA)
{
    struct Case {
        int current;
        double r;
        int expected;
    } cases[] = {
        {0, 0.0, 1},      // the draw gives A while A is marked: B
        {25, 0.999, 0},   // Z while Z is marked: A
        {5, 0.5, 13},     // int(26 * 0.5) = 13
        {13, 0.5, 14},    // 13 again: the next letter
        {3, 0.9999999, 25},
        {0, 0.04, 1},     // int(1.04) = 1
    };
    for (const Case &c : cases)
        EXPECT_EQ(FingeringDrill::drawNext(c.current, c.r), c.expected) << c.current << " " << c.r;
}

TEST(FingeringDrill, LongRunOfRightKeysNeverMarksTheSameLetterTwice)
{
    QRandomGenerator gen(12345);
    FingeringDrill d([&gen] { return gen.generateDouble(); });
    d.open();
    QSet<int> seen;
    for (int i = 0; i < 3000; ++i) {
        const int before = d.currentLetter();
        ASSERT_TRUE(d.press(before));
        ASSERT_NE(d.currentLetter(), before) << "press " << i;
        ASSERT_GE(d.currentLetter(), 0);
        ASSERT_LE(d.currentLetter(), 25);
        seen.insert(d.currentLetter());
        EXPECT_EQ(d.spokenLetter(), QString(QChar('A' + d.currentLetter())));
    }
    EXPECT_EQ(seen.size(), 26);
}

TEST(FingeringDrill, WrongKeyKeepsTheMarkButSetsTheSpokenCapital)
{
    FingeringDrill d([] { return 0.3; });
    d.open();
    ASSERT_TRUE(d.press(0)); // A -> int(7.8) = 7, H
    ASSERT_EQ(d.currentLetter(), 7);
    d.open();
    EXPECT_EQ(d.spokenLetter(), QStringLiteral("a"));
    for (int letter : {1, 25, int(FingeringDrill::kNotALetter)}) {
        EXPECT_FALSE(d.press(letter));
        EXPECT_EQ(d.currentLetter(), 0);
        EXPECT_EQ(d.spokenLetter(), QStringLiteral("A"));
    }
}

// The animation as the window's timers run it, on a simulated time line.
TEST(HandsCycle, FingerFrameFirst600ThenFiveHundredWithRestsOf1400)
{
    HandsCycle c;
    c.open();
    ASSERT_TRUE(c.flipClockRunning());
    ASSERT_EQ(c.flipClockMs(), 600);
    const int letter = 5; // F
    int t = 0, t1Next = 600, t2Next = -1, frame = 0;
    std::vector<std::pair<int, int>> changes; // (time, frame)
    while (t < 7000) {
        const int next = t2Next >= 0 && (t1Next < 0 || t2Next < t1Next) ? t2Next : t1Next;
        t = next;
        if (t == t1Next) {
            const int f = c.flipTick(letter);
            if (f >= 0 && f != frame)
                changes.emplace_back(t, frame = f);
        } else {
            c.restTick();
        }
        t1Next = c.flipClockRunning() ? (t == t1Next || t1Next < 0 ? t + c.flipClockMs() : t1Next) : -1;
        t2Next = c.restClockRunning() ? (t == t2Next || t2Next < 0 ? t + c.restClockMs() : t2Next) : -1;
    }
    const std::vector<std::pair<int, int>> expected = {{600, 6}, {1200, 0}, {2600, 6}, {3100, 0}, {4500, 6}, {5000, 0}, {6400, 6}, {6900, 0}};
    EXPECT_EQ(changes, expected);
}

TEST(HandsCycle, NewLetterShowsFromItsNextFingerFrame)
{
    HandsCycle c;
    c.open();
    EXPECT_EQ(c.flipTick(0), 1);
    EXPECT_EQ(c.flipTick(0), 0);
    EXPECT_TRUE(c.restClockRunning());
    EXPECT_FALSE(c.flipClockRunning());
    c.restTick();
    EXPECT_EQ(c.flipClockMs(), 500);
    EXPECT_EQ(c.flipTick(25), 26);
}

// ---- keyboard map and pictures ---------------------------------------------------------------

TEST(KeyboardMap, FingersOfTheLetters)
{
    const struct {
        char letters[8];
        Finger finger;
    } table[] = {
        {"qaz", Finger::LeftPinky},    {"wsx", Finger::LeftRing},     {"edc", Finger::LeftMiddle},
        {"rtfgvb", Finger::LeftIndex}, {"yuhjnm", Finger::RightIndex}, {"ik", Finger::RightMiddle},
        {"ol", Finger::RightRing},     {"p", Finger::RightPinky},
    };
    int covered = 0;
    for (const auto &row : table)
        for (const char *c = row.letters; *c; ++c, ++covered)
            EXPECT_EQ(fingerOfLetter(*c - 'a'), row.finger) << *c;
    EXPECT_EQ(covered, 26);
    EXPECT_EQ(fingerOfKey(QLatin1Char(';')), Finger::RightPinky);
    EXPECT_EQ(fingerOfKey(QLatin1Char('F')), Finger::LeftIndex);
    EXPECT_EQ(fingerName(Finger::LeftIndex), QStringLiteral("左手食指"));
}

TEST(KeyboardMap, MarksFormThreeRowsAboutAKeyApart)
{
    EXPECT_EQ(letterMarkTwips(0), QPoint(1530, 900));   // A
    EXPECT_EQ(letterMarkTwips(16), QPoint(1335, 150));  // Q
    EXPECT_EQ(letterMarkTwips(25), QPoint(1875, 1650)); // Z
    EXPECT_EQ(letterMarkTwips(19), QPoint(4200, 150));  // T
    for (int r = 0; r < 3; ++r) {
        const QString &row = kLetterRows[static_cast<size_t>(r)];
        int prev = -1;
        for (QChar k : row) {
            if (!k.isLetter())
                continue;
            const QPoint p = letterMarkTwips(k.toUpper().unicode() - 'A');
            EXPECT_EQ(p.y(), 150 + 750 * r) << k.toLatin1();
            if (prev >= 0) {
                EXPECT_GE(p.x() - prev, 690) << k.toLatin1();
                EXPECT_LE(p.x() - prev, 740) << k.toLatin1();
            }
            prev = p.x();
        }
    }
}

TEST(DrillArt, EveryLetterMovesItsOwnFingerToItsKey)
{
    for (int letter = 0; letter < 26; ++letter) {
        const Finger f = fingerOfLetter(letter);
        const QChar key = QLatin1Char(static_cast<char>('a' + letter));
        EXPECT_EQ(fingertip(f, letter + 1), handsKeyCentre(key)) << letter;
        // every other finger stays where it rests
        for (int g = 0; g < kFingerCount; ++g) {
            if (static_cast<Finger>(g) != f) {
                EXPECT_EQ(fingertip(static_cast<Finger>(g), letter + 1), fingertip(static_cast<Finger>(g), 0));
            }
        }
        // the finger visibly leaves its home key, except on its home key itself
        if (homeKey(f) != key) {
            EXPECT_NE(fingertip(f, letter + 1), fingertip(f, 0)) << letter;
        }
    }
}

TEST(DrillArt, FramesShowTheStruckKeyAndDifferFromRest)
{
    const QImage rest = drawHandsFrame(0);
    ASSERT_EQ(rest.size(), kHandsFrameSize);
    for (int letter : {0, 5, 6, 16, 25, 13}) {
        const QImage f = drawHandsFrame(letter + 1);
        ASSERT_EQ(f.size(), kHandsFrameSize);
        EXPECT_NE(f, rest);
        // a point on the struck key beside the fingertip ring is red in the frame, not at rest
        const QPointF c = handsKeyCentre(QLatin1Char(static_cast<char>('a' + letter)));
        const QColor on = f.pixelColor(QPoint(int(c.x()) - 15, int(c.y()) - 15));
        const QColor off = rest.pixelColor(QPoint(int(c.x()) - 15, int(c.y()) - 15));
        EXPECT_GT(on.red(), 180) << letter;
        EXPECT_LT(on.green(), 90) << letter;
        EXPECT_FALSE(off.red() > 180 && off.green() < 90) << letter;
    }
    const QImage strip = drawHandsStrip();
    EXPECT_EQ(strip.width(), kHandsFrameSize.width() * kHandsFrames);
    EXPECT_EQ(strip.copy(QRect(QPoint(kHandsFrameSize.width() * 6, 0), kHandsFrameSize)), drawHandsFrame(6));
}

TEST(DrillArt, KeyboardPictureColoursTheFingerZones)
{
    const QSize size(709, 212);
    const QImage kb = drawKeyboard(size);
    ASSERT_EQ(kb.size(), size);
    // the key of each letter carries its finger's colour near its top edge
    for (int letter = 0; letter < 26; ++letter) {
        const QPoint t = letterMarkTwips(letter);
        const QPoint probe((t.x() + kMarkWidthTwips / 2) / 15, (t.y() + kMarkHeightTwips / 2) / 15 - 15);
        const QColor got = kb.pixelColor(probe);
        const QColor want = fingerColor(fingerOfLetter(letter));
        EXPECT_LT(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) + std::abs(got.blue() - want.blue()), 60)
            << letter << " " << got.name().toStdString() << " " << want.name().toStdString();
    }
}

// ---- English test ---------------------------------------------------------------------------

namespace {

QString numberedPassage(int length)
{
    QString s;
    for (int i = 0; s.size() < length; ++i)
        s += QStringLiteral("Word%1, ").arg(i);
    return s.left(length);
}

// Types `text` into line `line` the way the window forwards it: key-down, then the change.
void typeInto(EnglishPage &page, int line, QString &lineText, const QString &text, std::vector<EnglishPage::ChangeResult> *results = nullptr)
{
    for (QChar c : text) {
        page.keyDown(line, c.toUpper().unicode(), lineText);
        lineText += c;
        auto r = page.change(line, lineText, true, false);
        if (results)
            results->push_back(r);
    }
}

void backspace(EnglishPage &page, int line, QString &lineText)
{
    const auto k = page.keyDown(line, Qt::Key_Backspace, lineText);
    ASSERT_EQ(k.focusLine, -1);
    lineText.chop(1);
    page.change(line, lineText, true, false);
}

} // namespace

TEST(EnglishPassage, IsLongPlainAsciiProseWithoutLineBreaks)
{
    const QString p = englishPassage();
    EXPECT_GE(p.size(), 16664);
    for (QChar c : p)
        ASSERT_TRUE(c.unicode() >= 32 && c.unicode() < 127) << int(c.unicode());
    EXPECT_FALSE(p.contains(QStringLiteral("  ")));
    // the last line a page can start lies at 15046: it must be whole
    EXPECT_GE(p.size(), 15046 + 46 - 1);
}

TEST(EnglishPage, SummaryText)
{
    const struct {
        int m, s, correct;
        const char *text;
    } cases[] = {
        {2, 5, 368, "总用时：2分5秒\r\n\r\n正确率：100%"},
        {0, 40, 367, "总用时：0分40秒\r\n\r\n正确率：99%"},   // 99.7 is cut, not rounded
        {1, 0, 0, "总用时：1分0秒\r\n\r\n正确率：0%"},
        {0, 1, 184, "总用时：0分1秒\r\n\r\n正确率：50%"},
        {12, 59, 3, "总用时：12分59秒\r\n\r\n正确率：0%"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EnglishPage::summaryText(c.m, c.s, c.correct), QString::fromUtf8(c.text));
}

TEST(EnglishPage, OpeningTakesEightLinesFromARandomStart)
{
    const QString passage = numberedPassage(20000);
    for (double r : {0.0, 0.5, 0.9999}) {
        EnglishPage page(passage);
        page.open(r);
        const int start = static_cast<int>(5000 * r + 10);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(page.modelLine(i), passage.mid(start - 1 + 46 * i, 46));
            for (int c = 0; c < 46; ++c)
                EXPECT_EQ(page.mark(i, c), EnglishPage::Mark::Untyped);
        }
        EXPECT_EQ(page.position(), start + 368);
        EXPECT_EQ(page.correctCount(), 0);
        EXPECT_EQ(page.currentLine(), 0);
        EXPECT_EQ(page.readOutChar(), QStringLiteral(" "));
    }
}

TEST(EnglishPage, RefillWrapsBackTo6000AfterPassing15000)
{
    const QString passage = numberedPassage(17000);
    EnglishPage page(passage);
    page.open(0);
    page.setPosition(14954);
    page.fillPage(true);
    // 14954 and 15000 are taken as they are; 15046 is taken, then the position restarts
    const int starts[8] = {14954, 15000, 15046, 6046, 6092, 6138, 6184, 6230};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(page.modelLine(i), passage.mid(starts[i] - 1, 46)) << i;
    EXPECT_EQ(page.position(), 6276);
    // opening never wraps
    page.setPosition(15001);
    page.fillPage(false);
    EXPECT_EQ(page.modelLine(1), passage.mid(15046, 46));
}

TEST(EnglishPage, JudgesCaseSensitivelyAndColours)
{
    const struct {
        const char *typed;
        EnglishPage::Mark mark;
        int correct;
    } cases[] = {{"H", EnglishPage::Mark::Right, 1}, {"h", EnglishPage::Mark::Wrong, 0}, {"He", EnglishPage::Mark::Right, 2},
                 {"HE", EnglishPage::Mark::Wrong, 1}, {"J", EnglishPage::Mark::Wrong, 0}};
    for (const auto &c : cases) {
        EnglishPage page(QStringLiteral("123456789") + QStringLiteral("Hello world. ").repeated(40));
        page.open(0); // line 0 starts at position 10: "Hello"
        ASSERT_TRUE(page.modelLine(0).startsWith(QStringLiteral("Hello")));
        QString typed;
        std::vector<EnglishPage::ChangeResult> rs;
        typeInto(page, 0, typed, QString::fromLatin1(c.typed), &rs);
        const int last = static_cast<int>(typed.size()) - 1;
        EXPECT_EQ(page.mark(0, last), c.mark) << c.typed;
        EXPECT_EQ(rs.back().sound, c.mark == EnglishPage::Mark::Right ? QStringLiteral("\\zfcsright.WAV") : QStringLiteral("\\zfcswrong.WAV"));
        EXPECT_EQ(page.correctCount(), c.correct) << c.typed;
        EXPECT_EQ(page.mark(0, last + 1), EnglishPage::Mark::Untyped);
    }
}

TEST(EnglishPage, XTypedForCapitalXIsWrong)
{
    EnglishPage page(QStringLiteral("123456789X") + QString(400, QLatin1Char('a')));
    page.open(0); // line 0 starts at position 10: "X"
    ASSERT_EQ(page.modelLine(0).at(0), QLatin1Char('X'));
    QString typed;
    typeInto(page, 0, typed, QStringLiteral("x"));
    EXPECT_EQ(page.mark(0, 0), EnglishPage::Mark::Wrong);
    EXPECT_EQ(page.correctCount(), 0);
}

TEST(EnglishPage, BackspaceRules)
{
    EnglishPage page(numberedPassage(20000));
    page.open(0);
    const QString model = page.modelLine(0);
    QString typed;

    // right, deleted, typed again: counted once
    typeInto(page, 0, typed, model.left(3));
    EXPECT_EQ(page.correctCount(), 3);
    backspace(page, 0, typed);
    EXPECT_EQ(page.correctCount(), 2);
    EXPECT_EQ(page.mark(0, 2), EnglishPage::Mark::Untyped);
    EXPECT_EQ(page.mark(0, 1), EnglishPage::Mark::Right);
    typeInto(page, 0, typed, model.mid(2, 1));
    EXPECT_EQ(page.correctCount(), 3);

    // a wrong character deleted takes nothing off
    typeInto(page, 0, typed, QStringLiteral("~"));
    EXPECT_EQ(page.mark(0, 3), EnglishPage::Mark::Wrong);
    EXPECT_EQ(page.correctCount(), 3);
    backspace(page, 0, typed);
    EXPECT_EQ(page.correctCount(), 3);
    EXPECT_FALSE(page.afterBackspace());

    // deleting down to nothing and typing the line again counts each character once
    while (!typed.isEmpty())
        backspace(page, 0, typed);
    EXPECT_EQ(page.correctCount(), 0);
    typeInto(page, 0, typed, model.left(5));
    EXPECT_EQ(page.correctCount(), 5);

    // Backspace in an empty line: nothing in line 0, back to the end of line 4 from line 5
    auto k0 = page.keyDown(0, Qt::Key_Backspace, QString());
    EXPECT_EQ(k0.focusLine, -1);
    auto k5 = page.keyDown(5, Qt::Key_Backspace, QString());
    EXPECT_EQ(k5.focusLine, 4);
    EXPECT_EQ(page.correctCount(), 5);
}

TEST(EnglishPage, FocusMovesOnAtTheLastCharacterAndAPageEndsWithASummary)
{
    const QString passage = numberedPassage(20000);
    EnglishPage page(passage);
    page.open(0);
    std::array<QString, 8> typed;
    std::vector<EnglishPage::ChangeResult> rs;
    for (int i = 0; i < 7; ++i) {
        rs.clear();
        typeInto(page, i, typed[i], page.modelLine(i), &rs);
        EXPECT_EQ(rs.back().focusLine, i + 1);
        for (size_t j = 0; j + 1 < rs.size(); ++j)
            EXPECT_EQ(rs[j].focusLine, -1);
    }
    for (int s = 0; s < 125; ++s)
        page.tick();
    EXPECT_EQ(page.clockText(), QStringLiteral("▲已用测试时间：2 分  5 秒    按↓下一页"));
    rs.clear();
    const QString last = page.modelLine(7);
    const int nextStart = page.position();
    typeInto(page, 7, typed[7], last, &rs);
    const auto &end = rs.back();
    EXPECT_EQ(end.summary, EnglishPage::summaryText(2, 5, 368));
    EXPECT_TRUE(end.pageDone);
    EXPECT_TRUE(end.clockStopped);
    EXPECT_EQ(end.focusLine, -1);
    // the finished page is still there while its summary shows
    EXPECT_EQ(page.modelLine(7), last);
    EXPECT_EQ(page.mark(7, 45), EnglishPage::Mark::Right);
    page.finishPage();
    EXPECT_EQ(page.correctCount(), 0);
    EXPECT_EQ(page.minutes(), 0);
    EXPECT_EQ(page.seconds(), 0);
    EXPECT_EQ(page.currentLine(), 0);
    EXPECT_EQ(page.modelLine(0), passage.mid(nextStart - 1, 46));
}

TEST(EnglishPage, AccuracyCountsOnlyRightCharactersOfThePage)
{
    EnglishPage page(numberedPassage(20000));
    page.open(0.25);
    std::array<QString, 8> typed;
    std::vector<EnglishPage::ChangeResult> rs;
    for (int i = 0; i < 8; ++i) {
        QString line = page.modelLine(i);
        if (i < 2)
            line.replace(0, 23, QString(23, QLatin1Char('#'))); // 46 wrong characters in all
        typeInto(page, i, typed[i], line, &rs);
    }
    // 322 of 368 right: 87.5 -> 87
    EXPECT_TRUE(rs.back().summary.endsWith(QStringLiteral("\r\n\r\n正确率：87%"))) << rs.back().summary.toStdString();
}

TEST(EnglishPage, DownArrowGivesANewPageAndResetsTheCounters)
{
    const QString passage = numberedPassage(20000);
    EnglishPage page(passage);
    page.open(0);
    QString typed;
    auto first = page.keyDown(0, 'A', typed);
    EXPECT_TRUE(first.clockStarted);
    EXPECT_TRUE(page.clockRunning());
    typeInto(page, 0, typed, page.modelLine(0).left(10));
    page.tick();
    page.tick();
    ASSERT_EQ(page.correctCount(), 10);
    const int next = page.position();
    auto down = page.keyDown(0, Qt::Key_Down, typed);
    EXPECT_TRUE(down.newPage);
    EXPECT_TRUE(down.clockStopped);
    EXPECT_EQ(down.focusLine, 0);
    EXPECT_FALSE(page.clockRunning());
    EXPECT_EQ(page.correctCount(), 0);
    EXPECT_EQ(page.modelLine(0), passage.mid(next - 1, 46));
    // the next key restarts the clock, whose first tick shows 0 minutes 1 second
    auto again = page.keyDown(0, 'T', QString());
    EXPECT_TRUE(again.clockStarted);
    page.tick();
    EXPECT_EQ(page.clockText(), QStringLiteral("▲已用测试时间：0 分  1 秒    按↓下一页"));
}

TEST(EnglishPage, ClockRollsSecondsIntoMinutes)
{
    EnglishPage page(numberedPassage(20000));
    page.open(0);
    for (int s = 0; s < 59; ++s)
        page.tick();
    EXPECT_EQ(page.minutes(), 0);
    EXPECT_EQ(page.seconds(), 59);
    page.tick();
    EXPECT_EQ(page.minutes(), 1);
    EXPECT_EQ(page.seconds(), 0);
}

TEST(EnglishPage, SoundsOffStillColoursAndReadOutTakesTheModelCharacter)
{
    EnglishPage page(numberedPassage(20000));
    page.open(0);
    const QString model = page.modelLine(0);
    auto r = page.change(0, QString(model.at(0)), false, true);
    EXPECT_TRUE(r.sound.isEmpty());
    EXPECT_EQ(page.mark(0, 0), EnglishPage::Mark::Right);
    EXPECT_TRUE(r.readOut);
    EXPECT_EQ(page.readOutChar(), QString(model.at(0)));
    auto w = page.change(0, model.left(1) + QStringLiteral("#"), false, true);
    EXPECT_TRUE(w.sound.isEmpty());
    EXPECT_EQ(page.mark(0, 1), EnglishPage::Mark::Wrong);
    EXPECT_EQ(page.readOutChar(), QString(model.at(1)));
}
