/*
 * Checks how Wubi element texts are parsed and formatted, and how element tables are read. A
 * single element text becomes a letter, an optional digit and a sorted stroke list, and formats
 * back in canonical form. Table text is parsed line by line, and bad lines are dropped. Loading a
 * table by edition from a folder gives an empty table when the file is missing, empty or
 * unreadable. The tests share only the run folder that the last test writes into.
 */
#include "TestSupport.h"
#include "WubiElements.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kl::wubi;

TEST(WubiElements, ParseAndFormatElements)
{
    // Each case gives an input text and whether it should parse. It also gives the expected
    // letter, the digit (-1 when there is none), the strokes, and the text that formatElement
    // gives back.
    struct Case {
        QString text;
        bool ok;
        QChar letter;
        int digit;
        QList<int> strokes;
        QString canonical;
    };
    // Consecutive strokes are formatted as a range, so "0,1" comes back as "0-1". Strokes are
    // sorted, so "5,2" comes back as "2,5". An empty list after the colon is formatted with no
    // colon at all. The failing rows refuse the letter z, a backwards range, a non-number, a wrong
    // separator, an oversized stroke, a bare comma and an empty text.
    const QList<Case> cases = {
        {QStringLiteral("w1:0,1"), true, 'w', 1, {0, 1}, QStringLiteral("w1:0-1")},
        {QStringLiteral("y0:2-8"), true, 'y', 0, {2, 3, 4, 5, 6, 7, 8}, QStringLiteral("y0:2-8")},
        {QStringLiteral("g"), true, 'g', -1, {}, QStringLiteral("g")},
        {QStringLiteral("l2:0-1,7"), true, 'l', 2, {0, 1, 7}, QStringLiteral("l2:0-1,7")},
        {QStringLiteral("k3:"), true, 'k', 3, {}, QStringLiteral("k3")},
        {QStringLiteral("a1:5,2"), true, 'a', 1, {2, 5}, QStringLiteral("a1:2,5")},
        {QStringLiteral("z1:0"), false, {}, 0, {}, {}},
        {QStringLiteral("a1:3-1"), false, {}, 0, {}, {}},
        {QStringLiteral("a1:x"), false, {}, 0, {}, {}},
        {QStringLiteral("a1;0"), false, {}, 0, {}, {}},
        {QStringLiteral("a1:0-9999"), false, {}, 0, {}, {}},
        {QStringLiteral("a1:,"), false, {}, 0, {}, {}},
        {QString(), false, {}, 0, {}, {}},
    };
    for (const auto &c : cases) {
        const auto el = parseElement(c.text);
        // ASSERT stops the test on a mismatch, because the lines below dereference el.
        ASSERT_EQ(el.has_value(), c.ok) << qPrintable(c.text);
        if (!el)
            continue;
        EXPECT_EQ(el->element.letter, c.letter);
        EXPECT_EQ(el->element.digit, c.digit);
        EXPECT_EQ(el->strokes, c.strokes) << qPrintable(c.text);
        EXPECT_EQ(formatElement(*el), c.canonical);
    }
    // Even a run of two becomes a range ("6-7"), while a stroke with no neighbour, such as 4,
    // stands alone; an empty list formats as an empty string.
    EXPECT_EQ(formatStrokeList({0, 1, 2, 4, 6, 7}), QStringLiteral("0-2,4,6-7"));
    EXPECT_EQ(formatStrokeList({}), QString());
}

TEST(WubiElements, FileParsingSkipsBadLines)
{
    // The text mixes good lines with a comment, a blank line, a CRLF ending and several bad lines.
    // Only the first 信 line and the 码 line survive, which is why the table size is 2.
    const QByteArray text = QStringLiteral("# comment\n"
                                           "信\twyg\tw1:0,1|y0:2-8|g\n"
                                           "\n"
                                           "码\tdcg\td5:0-4|c3:5-7|g\r\n"
                                           "坏\taz\ta1:0\n"              // z in the code
                                           "错\tabc\ta1:0|b2:x\n"        // bad element
                                           "多\tabcd\ta1|b1|c1|d1|e1\n"  // five elements
                                           "两字\tab\ta1\n"              // not one hanzi
                                           "信\tqqqq\tq1\n")             // duplicate: first wins
                                .toUtf8();
    const ElementTable t = parseElementStrokes(text);
    ASSERT_EQ(t.size(), 2);
    // The later 信 line with code qqqq is ignored, so the first line's code wyg is the one kept.
    const CharElements xin = t.value(QChar(u'信'));
    EXPECT_EQ(xin.code, QStringLiteral("wyg"));
    ASSERT_EQ(xin.elements.size(), 3);
    EXPECT_EQ(formatElements(xin.elements), QStringLiteral("w1:0-1|y0:2-8|g"));
    // An element given as a bare letter, such as g, has no digit and no strokes.
    EXPECT_FALSE(xin.elements[2].element.hasDigit());
    EXPECT_TRUE(xin.elements[2].strokes.isEmpty());
    EXPECT_EQ(t.value(QChar(u'码')).elements[1].strokes, (QList<int>{5, 6, 7}));
}

TEST(WubiElements, MissingOrEmptyFileGivesEmptyTable)
{
    // The folder is emptied first, so a file left by an earlier run cannot change the results.
    const QString dir = kltest::runFolder() + QStringLiteral("/wubi_elements");
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    // No file exists for the 86 edition, so the result is empty.
    EXPECT_TRUE(loadElementStrokes(Edition::Wubi86, dir).isEmpty());
    ASSERT_TRUE(kltest::writeFile(dir + "/wbparts98.txt", QByteArray()));
    EXPECT_TRUE(loadElementStrokes(Edition::Wubi98, dir).isEmpty());
    // The length of 14 is passed explicitly because the bytes contain a zero, and a plain char
    // pointer would stop the array there.
    ASSERT_TRUE(kltest::writeFile(dir + "/wbparts98.txt", QByteArray("\xFF\xFE\x00garbage\t\t\n", 14)));
    EXPECT_TRUE(loadElementStrokes(Edition::Wubi98, dir).isEmpty());
    // A line with four elements, including repeated ones, is accepted.
    ASSERT_TRUE(kltest::writeFile(dir + "/wbparts98.txt", QStringLiteral("口\tkkkk\tk0:0-2|k0|k0|k0\n").toUtf8()));
    const auto t = loadElementStrokes(Edition::Wubi98, dir);
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t.value(QChar(u'口')).elements.size(), 4);
}
