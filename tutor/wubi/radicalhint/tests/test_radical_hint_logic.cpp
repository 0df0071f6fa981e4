// The radical hint window's reading of a hand-over: kind, rule line, code text and icons; the
// place of the marks on the chart; the blink toggle.
#include "RadicalHintLogic.h"
#include "WubiLists.h"

#include <gtest/gtest.h>

using namespace kl;
using namespace kl::radicalhint;

namespace {

// A small character table: each hanzi is followed by its code elements, and the expected codes
// below are read straight from these entries.
const QString kTable = QStringLiteral("左d2a0f码d1c0g中k0h0k华w0x0f0j0人w0w0w0w0民n0a1人国l0g0y1i0一g0g0l0l0金q0q0q0q0八w3t2y6");

} // namespace

// explain() looks for a hanzi at positions 4, 3, 2 and then 1, so "中华人kwwa" counts 3, because its
// fourth character is a letter. Text with no hanzi gives 0, no rule and an empty code.
TEST(RadicalHintLogic, KindFollowsCharacters4321)
{
    struct Case {
        QString T;
        int hanzi;
        const char *rule;
        QString code;
    } cases[] = {
        {QStringLiteral("中华人民khwn"), 4, "编码规则：四字词＝【一字首字根】+【二字首字根】+【三字首字根】+【四字首字根】",
         QStringLiteral("k0w0w0n0")},
        {QStringLiteral("中华人民khwn2"), 4,
         "编码规则：四字词＝【一字首字根】+【二字首字根】+【三字首字根】+【四字首字根】＋数字2", QStringLiteral("k0w0w0n0")},
        {QStringLiteral("中华人kwwa"), 3, "编码规则：三字词＝【一字首字根】+【二字首字根】+【三字首字根】+【三字第二字根】",
         QStringLiteral("k0w0w0w0")},
        {QStringLiteral("中国khlg"), 2, "编码规则：二字词＝【一字首字根】+【一字第二字根】+【二字首字根】+【二字第二字根】",
         QStringLiteral("k0h0l0g0")},
        {QStringLiteral("码dcg"), 1, "编码规则：三级普通字 ＝【第一字根】＋【第二字根】＋【末笔识别码】＋空格",
         QStringLiteral("d1c0g中k0")},
        {QStringLiteral("国lgyi"), 1, "编码规则：四级普通字 ＝【第一字根】＋【第二字根】＋【第三字根】＋【末字根】",
         QStringLiteral("l0g0y1i0")},
        // a hanzi that shares its code: the digit is no fifth letter, and it takes Space's place
        {QStringLiteral("码dcg2"), 1, "编码规则：三级普通字 ＝【第一字根】＋【第二字根】＋【末笔识别码】＋数字2",
         QStringLiteral("d1c0g中k0")},
        {QStringLiteral("国lgyi3"), 1, "编码规则：四级普通字 ＝【第一字根】＋【第二字根】＋【第三字根】＋【末字根】＋数字3",
         QStringLiteral("l0g0y1i0")},
        {QStringLiteral("金qqqq"), 1, "编码规则：四级键名字 ＝【本键】＋【本键】＋【本键】+【本键】",
         QStringLiteral("q0q0q0q0")},
        {QStringLiteral("八wty"), 1, "编码规则：三级字根字 ＝【本键】＋【第一笔画】＋【第二笔画】＋空格",
         QStringLiteral("w3t2y6")},
        {QStringLiteral("一g"), 1, "编码规则：一级简码无明显规则，记熟即可。", QStringLiteral("g0g0l0l0")},
        {QStringLiteral("abc"), 0, nullptr, QString()},
        {QString(), 0, nullptr, QString()},
    };
    // Every case is explained with Wubi86, so 金 and 八 are classed as key-name and radical
    // characters.
    for (const Case &c : cases) {
        const Explanation x = explain(c.T, kTable, wubi::Edition::Wubi86);
        EXPECT_EQ(x.hanzi, c.hanzi) << c.T.toStdString();
        if (c.rule)
            EXPECT_EQ(x.rule.value_or(QString()), QString::fromUtf8(c.rule)) << c.T.toStdString();
        else
            EXPECT_FALSE(x.rule.has_value()) << c.T.toStdString();
        EXPECT_EQ(x.codeText, c.code) << c.T.toStdString();
    }
}

// A word gets one icon per hanzi in slots 0–3. A character with an identification letter gets that
// letter's picture last, and its cell differs by edition (64 against 66).
TEST(RadicalHintLogic, IconsOneperHanziAndTheIdentificationIconLast)
{
    const Explanation word = explain(QStringLiteral("中华人民khwn"), kTable, wubi::Edition::Wubi86);
    ASSERT_EQ(word.icons.size(), 4);
    const int wordCells[4] = {100, 220, 220, 130};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(word.icons[i].slot, i);
        EXPECT_EQ(word.icons[i].cell, wordCells[i]);
    }
    const Explanation ma = explain(QStringLiteral("码dcg"), kTable, wubi::Edition::Wubi86);
    ASSERT_EQ(ma.icons.size(), 3);
    EXPECT_EQ(ma.icons[0].cell, 31);
    EXPECT_EQ(ma.icons[1].cell, 20);
    EXPECT_EQ(ma.icons[2].cell, 64); // identification picture of g, last
    EXPECT_EQ(explain(QStringLiteral("码dcg"), kTable, wubi::Edition::Wubi98).icons[2].cell, 66);
    // 工 is icon cell 0 and is shown like every other radical
    const Explanation zuo = explain(QStringLiteral("左daf"), kTable, wubi::Edition::Wubi86);
    ASSERT_EQ(zuo.icons.size(), 3);
    EXPECT_EQ(zuo.icons[0].cell, 32);
    EXPECT_EQ(zuo.icons[1].cell, 0);
    EXPECT_EQ(zuo.icons[2].cell, 52);
}

// Without an edition, 八 cannot be classed as a radical character, so its rule falls back to the
// plain three-level one and no icons are made.
TEST(RadicalHintLogic, NoEditionMeansNoIconsAndNoRadicalClass)
{
    const Explanation x = explain(QStringLiteral("八wty"), kTable, std::nullopt);
    EXPECT_TRUE(x.icons.isEmpty());
    EXPECT_EQ(x.rule.value_or(QString()), QStringLiteral("编码规则：三级普通字 ＝【第一字根】＋【第二字根】＋【第三字根】＋空格"));
    // a hanzi missing from the table: no icons, the rule by its length alone
    const Explanation y = explain(QStringLiteral("字pbf"), kTable, wubi::Edition::Wubi86);
    EXPECT_TRUE(y.icons.isEmpty());
    EXPECT_EQ(y.rule.value_or(QString()), QStringLiteral("编码规则：三级普通字 ＝【第一字根】＋【第二字根】＋【第三字根】＋空格"));
    EXPECT_EQ(editionOf(QStringLiteral("0")), wubi::Edition::Wubi86);
    EXPECT_EQ(editionOf(QStringLiteral("1")), wubi::Edition::Wubi98);
    EXPECT_FALSE(editionOf(QStringLiteral("2")).has_value());
}

// Every face lies inside the client area, below the separator and apart from the others. On each
// key, the radicals keep at least 14 px of height, and the mark sits in the header without
// covering any radical.
TEST(RadicalHintLogic, ChartKeepsRadicalsLegibleAndMarksBesideThem)
{
    const QList<QRectF> faces = chartFaces();
    ASSERT_EQ(faces.size(), 26);
    const QRectF client(0, 0, 735, 438);
    for (int i = 0; i < 26; ++i) {
        EXPECT_TRUE(client.contains(faces[i])) << i;
        EXPECT_GT(faces[i].top(), 193.0) << i; // below the separator line
        for (int j = i + 1; j < 26; ++j)
            EXPECT_FALSE(faces[i].intersects(faces[j])) << i << " " << j;
    }
    for (const wubi::Edition e : {wubi::Edition::Wubi86, wubi::Edition::Wubi98})
        for (int key = 0; key < 25; ++key) {
            const int count = wubi::keyRadicalRange(e, key).size();
            const wubi::KeyFace f = wubi::layoutKeyFace(faces[key], count, wubi::keyMnemonic(e, key), chartStyle());
            ASSERT_EQ(f.radicals.size(), count) << wubi::editionName(e).toStdString() << " key " << key;
            const QRectF mark = markRect(key);
            EXPECT_TRUE(f.face.contains(mark)) << key;
            // room for the four marks of a key-name character, side by side
            EXPECT_GE(mark.width() / 4, 12.0) << key;
            EXPECT_GE(mark.height(), 15.0) << key;
            for (const QRectF &r : f.radicals) {
                EXPECT_GE(r.height(), 14.0) << key;
                EXPECT_TRUE(f.face.contains(r)) << key;
                EXPECT_FALSE(mark.intersects(r)) << "mark on a radical of key " << key;
            }
        }
    // the punctuation marks keep their designed places
    EXPECT_EQ(markRect(26), QRect(624, 296, 57, 57));
    // Index 30 is past kMarks, so designedMarkRect gives an empty rect and markRect an empty
    // QRect.
    EXPECT_TRUE(markRect(30).isEmpty());
}

TEST(RadicalHintLogic, DesignedMarkPlaces)
{
    // Row 0 ("qwertyuiop") is the only row whose height is 735 rather than 855. q is its first
    // column, so its left is 960.
    EXPECT_EQ(designedMarkRect('q' - 'a'), QRect(960, 3360, 855, 735));
    EXPECT_EQ(designedMarkRect('l' - 'a'), QRect(8400, 4440, 855, 855));
    EXPECT_EQ(designedMarkRect('z' - 'a'), QRect(960, 5520, 855, 855));
    // Index 26 is ";", the tenth entry of the middle row, so it takes lefts[9] = 9360 and tops[1]
    // = 4440.
    EXPECT_EQ(designedMarkRect(26), QRect(9360, 4440, 855, 855));
    EXPECT_EQ(designedMarkRect(29), QRect(9360, 5520, 855, 855));
}

// A number gives 0 only when it is zero, so "-3" gives 1. Empty text gives 0, and any other
// non-numeric text gives 1.
TEST(RadicalHintLogic, BlinkToggle)
{
    EXPECT_EQ(toggleValue(QStringLiteral("0")), 0);
    EXPECT_EQ(toggleValue(QString()), 0);
    EXPECT_EQ(toggleValue(QStringLiteral("1")), 1);
    EXPECT_EQ(toggleValue(QStringLiteral("-3")), 1);
    EXPECT_EQ(toggleValue(QStringLiteral("yes")), 1);
}
