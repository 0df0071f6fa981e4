// Code hints: hint texts of characters and words, the rule line a hint shows and key markers, on
// small tables written here.
#include "CodeHints.h"
#include "TextCodec.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace kl;
using namespace kl::hints;

namespace {

// 的 first level; 金 key name with four letters; 码 three keys ending in an identification letter;
// 林 a repeated key; 蛙 four radicals; 丿 a stroke; 八 a radical character; 国 and 中 for words.
const QString kChars = QStringLiteral("的r3q2y0金q0q0q0q0码d1c0g林s0s0y蛙j4f0f0g2丿t0t0l0l0八w3t2y6中k0h0k国l0g0y1i0");

HintTables tables()
{
    HintTables t;
    t.loaded = true;
    t.tables.charCodes = kChars;
    t.tables.fourWords = QStringLiteral("中华人民khwn一心一意gngu");
    t.tables.threeWords = QStringLiteral("计算机ytsm");
    t.tables.twoWords = QStringLiteral("中国khlg国家lgpe");
    return t;
}

} // namespace

TEST(CodeHints, CharCodeTakesOneToFourLetters)
{
    const HintTables t = tables();
    struct Case {
        QChar ch;
        QString hint;
    } cases[] = {
        {u'的', QStringLiteral("的r")},   // first level: its one letter, whatever the table says
        {u'金', QStringLiteral("金qqqq")},
        {u'码', QStringLiteral("码dcg")},
        {u'林', QStringLiteral("林ssy")},
        {u'蛙', QStringLiteral("蛙jffg")},
        {u'国', QStringLiteral("国l")},    // first level
        {u'八', QStringLiteral("八wty")},  // stops at the next hanzi
        {u'字', QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(charCode(t, c.ch), c.hint) << c.hint.toStdString();
    // an entry at the very end of the table stops there
    HintTables end;
    end.tables.charCodes = QStringLiteral("的r3码d1c0g");
    EXPECT_EQ(charCode(end, u'码'), QStringLiteral("码dcg"));
    end.tables.charCodes = QStringLiteral("码d1c");
    EXPECT_EQ(charCode(end, u'码'), QStringLiteral("码dc"));
    end.tables.charCodes = QStringLiteral("码");
    EXPECT_EQ(charCode(end, u'码'), QStringLiteral("码"));
}

// Where the input method puts another hanzi first on the code, the hint names the digit that
// chooses this one, and the rule line ends in that digit instead of Space.
TEST(CodeHints, HintNamesTheCandidateNumberTheInputMethodNeeds)
{
    HintTables t = tables();
    const QByteArray ime = wbime::encodeTable(86, {{QStringLiteral("dcg"), QStringLiteral("dcg"), 9, QStringLiteral("碍")},
                                                   {QStringLiteral("dcg"), QStringLiteral("dcg"), 5, QStringLiteral("码")},
                                                   {QStringLiteral("ssy"), QStringLiteral("ssy"), 5, QStringLiteral("林")}});
    t.ime = wbime::WubiTable::decode(ime);
    ASSERT_TRUE(t.ime);
    EXPECT_EQ(charCode(t, u'码'), QStringLiteral("码dcg2"));
    EXPECT_EQ(charCode(t, u'林'), QStringLiteral("林ssy"));
    EXPECT_EQ(charCode(t, u'蛙'), QStringLiteral("蛙jffg")); // not in the input method: no digit

    const RuleDisplay d = codingRule(QStringLiteral("码dcg2"), kChars, wubi::Edition::Wubi86);
    ASSERT_TRUE(d.rule);
    EXPECT_TRUE(d.rule->startsWith(QStringLiteral("编码规则：三级普通字"))) << d.rule->toStdString();
    EXPECT_TRUE(d.rule->endsWith(QStringLiteral("＋数字2"))) << d.rule->toStdString();
    const RuleDisplay four = codingRule(QStringLiteral("蛙jffg3"), kChars, wubi::Edition::Wubi86);
    ASSERT_TRUE(four.rule);
    EXPECT_TRUE(four.rule->endsWith(QStringLiteral("】＋数字3"))) << four.rule->toStdString();

    // Words too: the digit follows the four letters, even after a word of four hanzi.
    t.ime = wbime::WubiTable::decode(wbime::encodeTable(86, {{QStringLiteral("khlg"), QStringLiteral("khlg"), 9, QStringLiteral("中轴")},
                                                             {QStringLiteral("khlg"), QStringLiteral("khlg"), 5, QStringLiteral("中国")},
                                                             {QStringLiteral("khwn"), QStringLiteral("khwn"), 9, QStringLiteral("中华文明")},
                                                             {QStringLiteral("khwn"), QStringLiteral("khwn"), 5, QStringLiteral("中华人民")},
                                                             {QStringLiteral("lgpe"), QStringLiteral("lgpe"), 5, QStringLiteral("国家")}}));
    ASSERT_TRUE(t.ime);
    EXPECT_EQ(wordEntry(t, QStringLiteral("中国")), QStringLiteral("中国khlg2"));
    EXPECT_EQ(wordEntry(t, QStringLiteral("中华人民")), QStringLiteral("中华人民khwn2"));
    EXPECT_EQ(wordEntry(t, QStringLiteral("国家")), QStringLiteral("国家lgpe"));
    const RuleDisplay word = codingRule(QStringLiteral("中华人民khwn2"), kChars, wubi::Edition::Wubi86);
    ASSERT_TRUE(word.rule);
    EXPECT_EQ(*word.rule, wubi::wordRuleText(4) + QStringLiteral("＋数字2"));
    EXPECT_EQ(word.radicalCode, codingRule(QStringLiteral("中华人民khwn"), kChars, wubi::Edition::Wubi86).radicalCode);
}

TEST(CodeHints, WordEntryFindsWholeRecordsOnly)
{
    const HintTables t = tables();
    EXPECT_EQ(wordEntry(t, QStringLiteral("中华人民")), QStringLiteral("中华人民khwn"));
    EXPECT_EQ(wordEntry(t, QStringLiteral("一心一意")), QStringLiteral("一心一意gngu"));
    EXPECT_EQ(wordEntry(t, QStringLiteral("计算机")), QStringLiteral("计算机ytsm"));
    EXPECT_EQ(wordEntry(t, QStringLiteral("国家")), QStringLiteral("国家lgpe"));
    // "国国" occurs across the border of two records ("中国khlg国家…" has no such record)
    EXPECT_EQ(wordEntry(t, QStringLiteral("华人")), QString());
    EXPECT_EQ(wordEntry(t, QStringLiteral("中")), QString());
    EXPECT_EQ(wordEntry(t, QStringLiteral("中华人民共和")), QString());
}

TEST(CodeHints, RuleLinesByLengthAndClass)
{
    struct Case {
        const char *hint;
        const char *rule; // nullptr: the rule line keeps its text
    } cases[] = {
        {"的r", "编码规则：一级简码无明显规则，记熟即可。"},
        {"金qqqq", "编码规则：四级键名字 ＝【本键】＋【本键】＋【本键】+【本键】"},
        {"金qqq", "编码规则：三级键名字 ＝【本键】＋【本键】＋【本键】＋空格"},
        {"金qq", "编码规则：二级键名字 ＝【本键】＋【本键】＋空格"},
        {"八wty", "编码规则：三级字根字 ＝【本键】＋【第一笔画】＋【第二笔画】＋空格"},
        {"八wtyy", "编码规则：四级字根字 ＝【本键】＋【第一笔画】＋【第二笔画】+【末笔画】"},
        {"八wt", "编码规则：二级字根字 ＝【键名键】＋【键名键】＋空格"},
        {"丿ttll", "编码规则：笔画字 ＝【本键】＋【本键】＋【L键】＋【L键】"},
        {"丿tt", "编码规则：笔画字 ＝【本键】＋【本键】＋【L键】＋【L键】"},
        {"码dcg", "编码规则：三级普通字 ＝【第一字根】＋【第二字根】＋【末笔识别码】＋空格"},
        {"林ssy", "编码规则：三级普通字 ＝【第一字根】＋【第二字根】＋【末笔识别码】＋空格"},
        {"国lgyi", "编码规则：四级普通字 ＝【第一字根】＋【第二字根】＋【第三字根】＋【末字根】"},
        {"蛙jffg", "编码规则：四级普通字 ＝【第一字根】＋【第二字根】＋【第三字根】＋【末字根】"},
        {"中国khlg", "编码规则：二字词＝【一字首字根】+【一字第二字根】+【二字首字根】+【二字第二字根】"},
        {"计算机ytsm", "编码规则：三字词＝【一字首字根】+【二字首字根】+【三字首字根】+【三字第二字根】"},
        {"中华人民khwn", "编码规则：四字词＝【一字首字根】+【二字首字根】+【三字首字根】+【四字首字根】"},
        {"字", nullptr},
    };
    for (const Case &c : cases) {
        const RuleDisplay d = codingRule(QString::fromUtf8(c.hint), kChars, wubi::Edition::Wubi86);
        if (c.rule) {
            ASSERT_TRUE(d.rule.has_value()) << c.hint;
            EXPECT_EQ(*d.rule, QString::fromUtf8(c.rule)) << c.hint;
        } else {
            EXPECT_FALSE(d.rule.has_value()) << c.hint;
        }
    }
}

TEST(CodeHints, SurroundingSpacesDoNotCount)
{
    const RuleDisplay d = codingRule(QStringLiteral("的r  "), kChars, wubi::Edition::Wubi86);
    EXPECT_EQ(d.rule, QStringLiteral("编码规则：一级简码无明显规则，记熟即可。"));
}

TEST(CodeHints, PunctuationNamesAreNoHint)
{
    for (const QString &h : {QStringLiteral("空格"), QStringLiteral("——"), QStringLiteral("，"), QString()}) {
        const RuleDisplay d = codingRule(h, kChars, wubi::Edition::Wubi86);
        EXPECT_FALSE(d.hint) << h.toStdString();
        EXPECT_FALSE(d.rule.has_value());
    }
}

TEST(CodeHints, KeyMarkersGiveARepeatedKeyTwoSigns)
{
    KeyMarkers m;
    addKeyMarkers(m, QStringLiteral("林ssy"));
    EXPECT_EQ(m.marks['s' - 'a'], QStringLiteral("①②"));
    EXPECT_EQ(m.marks['y' - 'a'], QStringLiteral("③"));
    EXPECT_TRUE(m.timerOn['s' - 'a']);
    EXPECT_TRUE(m.timerOn['y' - 'a']);
    EXPECT_FALSE(m.timerOn['a' - 'a']);
    int marked = 0;
    for (const QString &s : m.marks)
        marked += s.isEmpty() ? 0 : 1;
    EXPECT_EQ(marked, 2);

    KeyMarkers w;
    addKeyMarkers(w, QStringLiteral("中华人民khwn"));
    EXPECT_EQ(w.marks['k' - 'a'], QStringLiteral("①"));
    EXPECT_EQ(w.marks['h' - 'a'], QStringLiteral("②"));
    EXPECT_EQ(w.marks['w' - 'a'], QStringLiteral("③"));
    EXPECT_EQ(w.marks['n' - 'a'], QStringLiteral("④"));
    EXPECT_EQ(markerSign(8), QStringLiteral("⑧"));
}

TEST(CodeHints, TablesLoadOnlyForBothEditionsOutsideACompetition)
{
    const QString folder = kltest::runFolder() + QStringLiteral("/hintdata");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(kltest::writeFile(folder + QStringLiteral("/wbtxt.dll"), wubi::buildWbtxt(kChars, QStringLiteral("的r3金q0q0q0q0"))));
    // a word file holding one four-character word; the rest of it is missing (zero padding)
    ASSERT_TRUE(kltest::writeFile(folder + QStringLiteral("/bbb.dll"), toUtf16le(QStringLiteral("中华人民khwn"))));
    const HintTables t86 = loadHintTables(QStringLiteral("0"), false, folder);
    EXPECT_TRUE(t86.loaded);
    EXPECT_EQ(charCode(t86, u'码'), QStringLiteral("码dcg"));
    EXPECT_EQ(wordEntry(t86, QStringLiteral("中华人民")), QStringLiteral("中华人民khwn"));
    const HintTables t98 = loadHintTables(QStringLiteral("1"), false, folder);
    EXPECT_TRUE(t98.loaded);
    EXPECT_EQ(charCode(t98, u'金'), QStringLiteral("金qqqq"));
    EXPECT_EQ(charCode(t98, u'码'), QString());
    for (const HintTables &none : {loadHintTables(QStringLiteral("2"), false, folder), loadHintTables(QStringLiteral("0"), true, folder)}) {
        EXPECT_FALSE(none.loaded);
        EXPECT_EQ(charCode(none, u'的'), QString());
        EXPECT_EQ(wordEntry(none, QStringLiteral("中华人民")), QString());
    }
}
