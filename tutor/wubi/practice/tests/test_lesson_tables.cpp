#include "LessonTables.h"

#include "TestSupport.h"
#include "TextCodec.h"
#include "WubiLists.h"

#include <gtest/gtest.h>

using namespace kl::lessons;
namespace wubi = kl::wubi;

namespace {

struct PointCase {
    int x, y, expected;
};

TEST(KeyboardMap, ZonesAreTestedInOrderWithStrictBounds)
{
    const PointCase cases[] = {
        {100, 100, 2},      // 撇区
        {5499, 600, 2},
        {5500, 600, kNoZone}, // exactly on the bound between 撇区 and 点区
        {5501, 600, 3},
        {10900, 600, kNoZone},
        {0, 600, kNoZone},
        {3000, 0, kNoZone},
        {3000, 1200, kNoZone}, // between the top and middle rows
        {3000, 1800, 0},       // 横区
        {495, 1800, kNoZone},
        {6000, 1800, kNoZone}, // bound of both 横区 and 竖区
        {6001, 1800, 1},
        {11499, 1800, 1},
        {8000, 3000, 1},       // M below the middle row belongs to 竖区
        {7700, 3000, kNoZone},
        {7699, 3000, 4},       // 折区 is tested before 竖区
        {2176, 3000, 4},
        {2175, 3000, kNoZone},
        {9000, 3000, kNoZone},
        {3000, 3600, kNoZone},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zoneAt(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(KeyboardMap, KeysByRowsWithStrictBounds)
{
    auto key = [](char c) { return c - 'A'; };
    const PointCase cases[] = {
        {500, 600, key('Q')},
        {1065, 600, kNoKey}, // between Q and W
        {1066, 600, key('W')},
        {10999, 600, key('P')},
        {11000, 600, kNoKey},
        {1000, 1250, key('Q')}, // the 1230–1275 band belongs to the top row
        {6100, 1250, key('Y')},
        {6100, 1275, key('H')},
        {1000, 1275, key('A')},
        {500, 1800, kNoKey},
        {10399, 1800, key('L')},
        {10400, 1800, kNoKey},
        {2500, 2400, kNoKey}, // between the middle and bottom rows
        {2500, 3000, key('X')},
        {8800, 3000, key('M')},
        {8830, 3000, kNoKey},
        {1500, 3000, kNoKey}, // Z is no Wubi key
        {2500, 3400, kNoKey},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keyAt(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(KeyboardMap, HighlightPositions)
{
    EXPECT_EQ(keyHighlightPos('Q' - 'A'), QPoint(-30, -15));
    EXPECT_EQ(keyHighlightPos('P' - 'A'), QPoint(9920, -15));
    EXPECT_EQ(keyHighlightPos('P' - 'A', true), QPoint(9935, -15));
    EXPECT_EQ(keyHighlightPos('A' - 'A', true), QPoint(500, 1185));
    EXPECT_EQ(keyHighlightPos('M' - 'A'), QPoint(7730, 2385));
    EXPECT_EQ(zoneHighlight(0).pos, QPoint(510, 1185));
    EXPECT_EQ(zoneHighlight(1).image, Highlight::VerticalZone);
    EXPECT_EQ(zoneHighlight(2).pos, QPoint(-15, -15));
    EXPECT_EQ(zoneHighlight(3).pos, QPoint(5500, -15));
    EXPECT_EQ(zoneHighlight(4).pos, QPoint(2175, 2385));
    EXPECT_EQ(zoneHighlight(kNoZone).image, Highlight::None);
    // Every key's drawn outline lies on its own hot area.
    for (int k = 0; k < kKeyCount; ++k) {
        const QRect r = keyRect(k);
        ASSERT_FALSE(r.isEmpty()) << k;
        EXPECT_EQ(keyAt(r.center().x(), r.center().y()), k) << k;
    }
}

TEST(LessonTables, ZonesOfKeysAndTheirLines)
{
    const QString expected[5] = {QStringLiteral("★横区所在键：ＧＦＤＳＡ"), QStringLiteral("★竖区所在键：ＨＪＫＬＭ"),
                                 QStringLiteral("★撇区所在键：ＴＲＥＷＱ"), QStringLiteral("★点区所在键：ＹＵＩＯＰ"),
                                 QStringLiteral("★折区所在键：ＮＢＶＣＸ")};
    for (int z = 0; z < 5; ++z) {
        EXPECT_EQ(zoneHintLine(z), expected[z]);
        EXPECT_EQ(zoneOfName(zoneName(z)), z);
        for (QChar c : zoneKeys(z))
            EXPECT_EQ(zoneOfKey(c.unicode() - 'a'), z) << QString(c).toStdString();
    }
    EXPECT_EQ(zoneOfName(QStringLiteral("　")), -1);
}

TEST(LessonTables, HintLines)
{
    EXPECT_EQ(radicalHintLine(Edition::Wubi86, 0), QStringLiteral("★字根所在键：A　　★口诀：工戈草头右框七"));
    EXPECT_EQ(radicalHintLine(Edition::Wubi98, 1), QStringLiteral("★字根所在键：B　　★口诀：子耳了也乃框皮"));
    EXPECT_EQ(mnemonicHintLine(24), QStringLiteral("★口诀所在键：Y"));
    EXPECT_EQ(firstLevelHintLine(0), QStringLiteral("★五笔编码：A + 空格"));
    EXPECT_EQ(firstLevelHintLine(24), QStringLiteral("★五笔编码：Y + 空格"));
    EXPECT_EQ(keyNameHintLine(1), QStringLiteral("★五笔编码：ＢＢＢＢ"));
    const std::pair<QChar, QString> strokes[] = {
        {QChar(u'一'), QStringLiteral("★五笔编码：ＧＧＬＬ")}, {QChar(u'丨'), QStringLiteral("★五笔编码：ＨＨＬＬ")},
        {QChar(u'丿'), QStringLiteral("★五笔编码：ＴＴＬＬ")}, {QChar(u'丶'), QStringLiteral("★五笔编码：ＹＹＬＬ")},
        {QChar(u'乙'), QStringLiteral("★五笔编码：ＮＮＬＬ")}};
    for (const auto &[stroke, line] : strokes)
        EXPECT_EQ(strokeHintLine(stroke), line);
    EXPECT_TRUE(strokeHintLine(QChar(u'工')).isEmpty());
}

TEST(LessonTables, RuleLinesByLength)
{
    EXPECT_EQ(specialRuleLine(0), QStringLiteral("【编码规则】一级字 = 无编码规则，记熟即可。"));
    EXPECT_EQ(specialRuleLine(1), QStringLiteral("【编码规则】键名字 = [本键] + [本键] + [本键] + [本键]"));
    EXPECT_EQ(specialRuleLine(2), QStringLiteral("【编码规则】笔画字 = [本键] + [本键] + [L键] + [L键]"));
    EXPECT_EQ(radicalCharRuleLine(8), QStringLiteral("【编码规则】二级字根字 = [本键] + [第一笔画] + [空格]"));
    EXPECT_EQ(radicalCharRuleLine(10),
              QStringLiteral("【编码规则】四级字根字 = [本键] + [第一笔画] + [第二笔画] + [末笔画]"));
    EXPECT_TRUE(radicalCharRuleLine(7).isEmpty());
    EXPECT_TRUE(singleCharRuleLine(8, true).isEmpty());
    EXPECT_EQ(singleCharRuleLine(9, true),
              QStringLiteral("【编码规则】三级字 = [第一字根] + [第二字根] + [末笔补码→以末笔定区·以字型定位] + [空格]"));
    EXPECT_EQ(singleCharRuleLine(9, false),
              QStringLiteral("【编码规则】三级字 = [第一字根] + [第二字根] + [第三字根] + [空格]"));
    EXPECT_EQ(singleCharRuleLine(10, false),
              QStringLiteral("【编码规则】四级字 = [第一字根] + [第二字根] + [第三字根] + [末字根]"));
    EXPECT_EQ(wordRuleLine(2),
              QStringLiteral("【编码规则】二字词 = [一字首字根] + [一字次字根] + [二字首字根] + [二字次字根]"));
    EXPECT_TRUE(wordRuleLine(0).isEmpty());
}

TEST(LessonTables, BracketsAndMethodLines)
{
    EXPECT_EQ(bracketCaption(2, false), QStringLiteral("[　　]"));
    EXPECT_EQ(bracketCaption(7, false), QStringLiteral("[　　　　　　　]"));
    EXPECT_EQ(bracketCaption(3, true), QStringLiteral("[　　　 ]"));
    EXPECT_EQ(bracketWidthPx(QStringLiteral("[　]")), 48 + 97 + 48);
    EXPECT_EQ(methodLine(0), QStringLiteral("⊙练习方法：用鼠标点击键盘图中的对应键区，或敲击键盘。"));
    EXPECT_EQ(methodLine(2), methodLine(1));
    EXPECT_EQ(methodLine(4), QStringLiteral("⊙练习方法：在右边输入框中输入对应的汉字。"));
    EXPECT_EQ(methodLine(5), QStringLiteral("⊙练习方法：在右边输入框中输入对应的词组。"));
}

TEST(LessonTables, WubiImeOfTheEdition)
{
    const QStringList both{QStringLiteral("english(american)"), QStringLiteral("五笔型输入法98版"),
                           QStringLiteral("五笔型输入法86版")};
    QString message;
    EXPECT_EQ(findWubiIme(both, Edition::Wubi86, &message), 2);
    EXPECT_EQ(findWubiIme(both, Edition::Wubi98, &message), 1);
    EXPECT_TRUE(message.isEmpty());
    const QStringList only98{QStringLiteral("english(american)"), QStringLiteral("五笔型输入法98版")};
    EXPECT_FALSE(findWubiIme(only98, Edition::Wubi86, &message));
    EXPECT_EQ(message, QStringLiteral("您未安装五笔输入法"));
    // "98版" alone is not a Wubi input method of edition 98.
    EXPECT_FALSE(findWubiIme({QStringLiteral("拼音98版")}, Edition::Wubi98, &message));
    EXPECT_EQ(message, QStringLiteral("您未安装当前设置:五笔98版"));
}

TEST(LessonLists, TrimsAtMostFiveTrailingSingleByteCharacters)
{
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("啊阿埃\r\n"), QStringLiteral("啊阿埃")},
        {QStringLiteral("啊阿埃 \r\n\r\n"), QStringLiteral("啊阿埃")},
        {QStringLiteral("啊阿埃ab \r\n\r\n"), QStringLiteral("啊阿埃ab")}, // only five are cut
        {QStringLiteral("啊x阿"), QStringLiteral("啊x阿")},                  // trimming stops at a hanzi
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lessonListFromBytes(kl::toGbkLossy(c.text)), c.expected) << c.text.toStdString();
}

TEST(LessonLists, FilesOfTheEditionAndAMissingFile)
{
    EXPECT_EQ(lessonListFileName(Edition::Wubi86, 0), QStringLiteral("862j.txt"));
    EXPECT_EQ(lessonListFileName(Edition::Wubi98, 4), QStringLiteral("98bu.txt"));
    EXPECT_TRUE(lessonListFileName(Edition::Wubi86, 3).isEmpty());
    const QString folder = kltest::runFolder() + QStringLiteral("/lists");
    ASSERT_TRUE(kltest::writeFile(folder + QStringLiteral("/863j.txt"), kl::toGbkLossy(QStringLiteral("经济\r\n"))));
    EXPECT_EQ(readLessonList(folder, QStringLiteral("863j.txt")), QStringLiteral("经济"));
    EXPECT_TRUE(readLessonList(folder, QStringLiteral("864j.txt")).isEmpty());
}

} // namespace

TEST(LessonTables, KeyboardPictureKeepsEveryRadicalLegible)
{
    // The keyboard picture at its designed 744 × 246 pixels: every key shows all its radicals at
    // 14 pixels or more, on caps that do not overlap.
    const QSizeF picture(744, 246);
    for (const Edition e : {Edition::Wubi86, Edition::Wubi98})
        for (int key = 0; key < kKeyCount; ++key) {
            const QRectF face = keyFaceRect(key, picture);
            ASSERT_FALSE(face.isEmpty()) << key;
            EXPECT_TRUE(QRectF(QPointF(0, 0), picture).contains(face)) << key;
            for (int other = key + 1; other < kKeyCount; ++other)
                EXPECT_FALSE(face.intersects(keyFaceRect(other, picture))) << key << " " << other;
            const int count = wubi::keyRadicalRange(e, key).size();
            const wubi::KeyFace f = wubi::layoutKeyFace(face, count, wubi::keyMnemonic(e, key), keyboardKeyStyle());
            ASSERT_EQ(f.radicals.size(), count) << wubi::editionName(e).toStdString() << " " << keyLetter(key).toStdString();
            EXPECT_GE(f.cell, 14.0) << keyLetter(key).toStdString();
        }
}
