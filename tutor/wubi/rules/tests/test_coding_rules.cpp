// The coding rules the hints explain: rule lines by length and class, the class tests, the
// identification letter and the radical pictures of a code text.
#include "CodingRules.h"

#include <gtest/gtest.h>

using namespace kl::wubi;

TEST(CodingRules, OtherLengthsKeepTheRule)
{
    EXPECT_EQ(charRuleText(2, CharClass::Plain, false), QStringLiteral("编码规则：一级简码无明显规则，记熟即可。"));
    EXPECT_FALSE(charRuleText(6, CharClass::Plain, false).has_value());
    EXPECT_FALSE(charRuleText(1, CharClass::KeyName, false).has_value());
}

TEST(CodingRules, ClassTestsUseTheEditionLists)
{
    EXPECT_EQ(classifyChar(u'金', Edition::Wubi86), CharClass::KeyName);
    EXPECT_EQ(classifyChar(u'八', Edition::Wubi86), CharClass::Radical);
    EXPECT_EQ(classifyChar(u'毛', Edition::Wubi86), CharClass::Plain);
    EXPECT_EQ(classifyChar(u'毛', Edition::Wubi98), CharClass::Radical);
    EXPECT_EQ(classifyChar(u'乙', Edition::Wubi86), CharClass::Stroke);
    EXPECT_EQ(classifyChar(u'一', Edition::Wubi86), CharClass::Plain); // not in the stroke list
}

TEST(CodingRules, WithoutAnEditionNothingIsARadicalCharacter)
{
    EXPECT_EQ(classifyChar(u'八', std::optional<Edition>()), CharClass::Plain);
    EXPECT_EQ(classifyChar(u'金', std::optional<Edition>()), CharClass::KeyName);
    EXPECT_EQ(classifyChar(u'乙', std::optional<Edition>()), CharClass::Stroke);
}

TEST(CodingRules, IdentificationCodeIsALetterWithoutDigitBeforeTheEnd)
{
    EXPECT_TRUE(hasIdentCode(u"d1c0g"));
    EXPECT_TRUE(hasIdentCode(u"d1c0g林s0"));
    EXPECT_FALSE(hasIdentCode(u"l0g0y1i0"));
    EXPECT_FALSE(hasIdentCode(u"l0g0中k0"));
    EXPECT_FALSE(hasIdentCode(u""));
}

TEST(CodingRules, PicturesOfACode)
{
    using V = QList<PictureSlot>;
    auto eq = [](const V &a, const V &b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].slot != b[i].slot || a[i].cell != b[i].cell)
                return false;
        return true;
    };
    // three radicals and the identification picture of g last
    EXPECT_TRUE(eq(radicalPictures(u"d1c0g", Edition::Wubi86), V{{0, 31}, {1, 20}, {2, 64}}));
    EXPECT_TRUE(eq(radicalPictures(u"d1c0g", Edition::Wubi98), V{{0, 31}, {1, 20}, {2, 66}}));
    EXPECT_TRUE(eq(radicalPictures(u"l0g0y1i0", Edition::Wubi86), V{{0, 110}, {1, 60}, {2, 241}, {3, 80}}));
    // a key that is no identification key has no picture (cell -1); the walk ends there
    EXPECT_TRUE(eq(radicalPictures(u"s0s0y林", Edition::Wubi86), V{{0, 180}, {1, 180}, {2, 245}}));
    // 工 is cell 0, a picture like any other (左 = 工 ナ + identification of f)
    EXPECT_TRUE(eq(radicalPictures(u"a0c", Edition::Wubi86), V{{0, 0}, {1, -1}}));
    EXPECT_TRUE(eq(radicalPictures(u"d2a0f", Edition::Wubi86), V{{0, 32}, {1, 0}, {2, 52}}));
    // stops at the next hanzi; "z" is no code letter
    EXPECT_TRUE(eq(radicalPictures(u"k0中h0", Edition::Wubi86), V{{0, 100}}));
    EXPECT_TRUE(radicalPictures(u"z1", Edition::Wubi86).isEmpty());
}

TEST(CodingRules, ADigitEndsTheRuleInsteadOfSpace)
{
    EXPECT_EQ(hintDigit(u"码dcg2"), QChar(u'2'));
    EXPECT_TRUE(hintDigit(u"码dcg").isNull());
    EXPECT_TRUE(hintDigit(u"2").isNull()); // a digit alone names nothing
    std::optional<QString> rule = QStringLiteral("编码规则：二级普通字 ＝【第一字根】＋【第二字根】＋空格");
    endRuleWithDigit(rule, u'3');
    EXPECT_EQ(rule, QStringLiteral("编码规则：二级普通字 ＝【第一字根】＋【第二字根】＋数字3"));
    rule = wordRuleText(2);
    endRuleWithDigit(rule, u'2');
    EXPECT_EQ(rule, wordRuleText(2) + QStringLiteral("＋数字2"));
    std::optional<QString> none;
    endRuleWithDigit(none, u'2');
    EXPECT_FALSE(none.has_value());
}
