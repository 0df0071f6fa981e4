/*
 * Checks the fixed lists of the Wubi tutor for both editions. It covers list sizes, the
 * keyboard-ordered first-level list and key mnemonics. It checks that the keys' radical cell
 * ranges split the radical sheet with no gap or overlap. It also checks the size, opening and
 * uniqueness of the lesson word texts, the hard-split characters and the radical drill.
 */
#include "WubiLists.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace kl::wubi;

TEST(WubiLists, FixedListsHaveTheirSizes)
{
    EXPECT_EQ(firstLevelChars().size(), 25);
    EXPECT_EQ(keyNameChars().size(), 25);
    EXPECT_EQ(strokeChars().size(), 5);
    EXPECT_EQ(radicals(Edition::Wubi86).size(), 100);
    EXPECT_EQ(radicals(Edition::Wubi98).size(), 112);
    // FIRST_LEVEL is FirstLevelChars reordered by the keyboard letters
    const QString q = firstLevelQwerty();
    const QString letters = firstLevelQwertyLetters();
    ASSERT_EQ(q.size(), 25);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(firstLevelChars()[letters[i].unicode() - 'a'], q[i]) << i;
    const QString members = keyNamesMembership();
    const QString names = keyNameChars();
    // The lists are compared as sets, so order and repeats in the membership string do not matter.
    EXPECT_EQ(QSet<QChar>(members.begin(), members.end()), QSet<QChar>(names.begin(), names.end()));
}

TEST(WubiLists, MnemonicsAreSevenCharacters)
{
    for (Edition e : {Edition::Wubi86, Edition::Wubi98})
        for (int k = 0; k < 25; ++k)
            EXPECT_EQ(keyMnemonic(e, k).size(), 7) << k;
    EXPECT_EQ(keyMnemonic(Edition::Wubi86, 0), QStringLiteral("工戈草头右框七"));
    EXPECT_EQ(keyMnemonic(Edition::Wubi98, 24), QStringLiteral("言文方点谁人去"));
    // Key numbers outside 0 to 24 give an empty string.
    EXPECT_TRUE(keyMnemonic(Edition::Wubi86, 25).isEmpty());
    EXPECT_TRUE(keyMnemonic(Edition::Wubi86, -1).isEmpty());
}

TEST(WubiLists, RadicalRangesCoverTheSheetWithoutGap)
{
    for (Edition e : {Edition::Wubi86, Edition::Wubi98}) {
        const int n = radicalStripCellCount(e);
        // owner has n+1 entries so that cells numbered 1 to n can index it directly; entry 0 stays
        // unused.
        QList<int> owner(n + 1, -1);
        for (int k = 0; k < 25; ++k) {
            const CellRange r = keyRadicalRange(e, k);
            // Every key owns at least one cell, every cell lies between 1 and n, and no cell may
            // be claimed by two keys.
            ASSERT_GE(r.size(), 1);
            for (int c = r.first; c <= r.last; ++c) {
                ASSERT_GE(c, 1);
                ASSERT_LE(c, n);
                EXPECT_EQ(owner[c], -1) << "cell " << c << " twice";
                owner[c] = k;
            }
        }
        for (int c = 1; c <= n; ++c) {
            EXPECT_NE(owner[c], -1) << "cell " << c << " unowned";
            // keyOfRadicalCell must agree with the ranges for every cell, and it returns -1 for
            // cell 0 and for cell n+1.
            EXPECT_EQ(keyOfRadicalCell(e, c), owner[c]);
        }
        EXPECT_EQ(keyOfRadicalCell(e, 0), -1);
        EXPECT_EQ(keyOfRadicalCell(e, n + 1), -1);
    }
    // On the 98 sheet, cell 222 belongs to key S, whose index is 'S' - 'A' = 18.
    EXPECT_EQ(keyOfRadicalCell(Edition::Wubi98, 222), 'S' - 'A');
}

TEST(WubiLists, LessonTextsHaveTheirSizesAndOpeningWords)
{
    struct Case {
        Edition e;
        int length;
        int words;
        QString opening;
    };
    const QList<Case> cases = {
        {Edition::Wubi86, 2, 950, QStringLiteral("谐调土改畜牧")},
        {Edition::Wubi86, 3, 634, QStringLiteral("葡萄酒蔚蓝色")},
        {Edition::Wubi86, 4, 475, QStringLiteral("卧薪尝胆熙熙攘攘")},
        {Edition::Wubi98, 2, 1012, QStringLiteral("超常直流赶紧")},
        {Edition::Wubi98, 3, 667, QStringLiteral("劳动力七十二")},
        {Edition::Wubi98, 4, 500, QStringLiteral("苏共中央东欧国家")},
    };
    for (const auto &c : cases) {
        const QString w = lessonWords(c.e, c.length);
        // Words are joined with no separator, so the text length is the word count times the word
        // length. For example, 950 two-character words give 1900 characters.
        EXPECT_EQ(w.size(), c.words * c.length) << c.length;
        EXPECT_TRUE(w.startsWith(c.opening)) << c.length;
        QSet<QString> seen;
        // The text is cut into chunks of the word length; any repeated word leaves fewer distinct
        // entries than the word count.
        for (int i = 0; i + c.length <= w.size(); i += c.length)
            seen.insert(w.mid(i, c.length));
        EXPECT_EQ(seen.size(), c.words) << "repeated words";
    }
    // Only word lengths 2 to 4 have lesson texts.
    EXPECT_TRUE(lessonWords(Edition::Wubi86, 5).isEmpty());
    EXPECT_TRUE(lessonWords(Edition::Wubi86, 1).isEmpty());

    const QString hard = hardSplitChars();
    EXPECT_EQ(hard.size(), 604);
    EXPECT_TRUE(hard.startsWith(QStringLiteral("翱傲靶霸稗版")));
    // The set being as large as the string means no character appears twice.
    EXPECT_EQ(QSet<QChar>(hard.begin(), hard.end()).size(), 604);

    for (Edition e : {Edition::Wubi86, Edition::Wubi98}) {
        const QString drill = radicalCharDrill(e);
        const QString rad = radicals(e);
        EXPECT_EQ(drill.size(), 702);
        QString expectedStart = rad;
        // The drill starts with the radical list, except that both 上 and 了 appear as 凵.
        expectedStart.replace(QChar(u'上'), QChar(u'凵')).replace(QChar(u'了'), QChar(u'凵'));
        EXPECT_TRUE(drill.startsWith(expectedStart));
        // the drill runs repeat radical characters only
        for (QChar c : drill.mid(rad.size()))
            EXPECT_TRUE(rad.contains(c)) << qPrintable(QString(c));
    }
}
