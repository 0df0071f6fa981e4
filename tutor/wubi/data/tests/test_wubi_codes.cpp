#include "BinaryIo.h"
#include "TestSupport.h"
#include "TextCodec.h"
#include "WubiCodes.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kl::wubi;

namespace {

QString fixtureFolder(const char *name)
{
    const QString dir = kltest::runFolder() + QStringLiteral("/wubi_codes_") + QLatin1String(name);
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

// A small 86 table and a small 98 table; 信 ends the 86 table so that its code runs to the end.
const QString kTable86 = QStringLiteral("工a0a0a0a0码d5c3g中k0h2信w1y0g");
const QString kTable98 = QStringLiteral("码d5c3g中k0h2工a0a0a0a0");

QString letters(const QList<CodeElement> &els)
{
    QString s;
    for (const auto &e : els)
        s += e.letter;
    return s;
}

} // namespace

TEST(WubiCodes, ReadCodeElementsCases)
{
    struct Case {
        QString code;
        QString letters;
        QList<int> digits;
    };
    const QList<Case> cases = {
        {QStringLiteral("w1y0g"), QStringLiteral("wyg"), {1, 0, -1}},
        {QStringLiteral("d5c3"), QStringLiteral("dc"), {5, 3}},
        {QStringLiteral("a1b2c3d"), QStringLiteral("abcd"), {1, 2, 3, -1}},   // fourth element without digit
        {QStringLiteral("a1b2c3d4e5"), QStringLiteral("abcd"), {1, 2, 3, 4}}, // never more than four, never past 8
        {QStringLiteral("k0h2信w1"), QStringLiteral("kh"), {0, 2}},           // stops at the next hanzi
        {QStringLiteral("z1a2"), QString(), {}},                               // "z" is never a code letter
        {QStringLiteral("a1z2b3"), QStringLiteral("a"), {1}},
        {QStringLiteral("3a"), QStringLiteral("a"), {-1}},                     // leading digit skipped
        {QStringLiteral("A1b2"), QString(), {}},                               // upper case ends the code
        {QString(), QString(), {}},
    };
    for (const auto &c : cases) {
        const auto els = readCodeElements(c.code);
        EXPECT_EQ(letters(els), c.letters) << qPrintable(c.code);
        ASSERT_EQ(els.size(), c.digits.size()) << qPrintable(c.code);
        for (int i = 0; i < els.size(); ++i) {
            EXPECT_EQ(els[i].digit, c.digits[i]) << qPrintable(c.code) << " element " << i;
            EXPECT_EQ(els[i].hasDigit(), c.digits[i] >= 0);
        }
    }
}

TEST(WubiCodes, LookupFindsFirstEntryAndStopsAtTableEnd)
{
    EXPECT_EQ(lookupCharCode(kTable86, QChar(u'码')), QStringLiteral("d5c3g中k0"));
    EXPECT_EQ(letters(readCodeElements(lookupCharCode(kTable86, QChar(u'码')))), QStringLiteral("dcg"));
    // the last entry: fewer than 8 characters remain
    EXPECT_EQ(lookupCharCode(kTable86, QChar(u'信')), QStringLiteral("w1y0g"));
    EXPECT_EQ(lookupCharCode(kTable86, QChar(u'国')), QString());
    EXPECT_EQ(lookupCharCode(QString(), QChar(u'国')), QString());
    // a hanzi that occurs twice is found at its first entry
    const QString twice = QStringLiteral("工a0a0a0a0工b1");
    EXPECT_EQ(lookupCharCode(twice, QChar(u'工')).left(8), QStringLiteral("a0a0a0a0"));
}

TEST(WubiCodes, IconCells)
{
    EXPECT_EQ(radicalIconCell(QLatin1Char('a'), 0), 0);
    EXPECT_EQ(radicalIconCell(QLatin1Char('w'), 1), 221);
    EXPECT_EQ(radicalIconCell(QLatin1Char('y'), 9), 249);
    EXPECT_EQ(radicalIconCell(QLatin1Char('z'), 0), -1);
    EXPECT_EQ(radicalIconCell(QLatin1Char('a'), 10), -1);
    EXPECT_EQ(radicalIconCell(QLatin1Char('a'), -1), -1);
    EXPECT_EQ(identCodeCell(Edition::Wubi86, QLatin1Char('g')), 64);
    EXPECT_EQ(identCodeCell(Edition::Wubi98, QLatin1Char('g')), 66);
    EXPECT_EQ(identCodeCell(Edition::Wubi98, QLatin1Char('y')), 244);
    // keys without an identification picture say -1, never 0: cell 0 is the picture of 工
    EXPECT_EQ(identCodeCell(Edition::Wubi86, QLatin1Char('a')), -1);
    EXPECT_EQ(identCodeCell(Edition::Wubi98, QLatin1Char('c')), -1);
    EXPECT_EQ(identCodeCell(Edition::Wubi86, QLatin1Char('z')), -1);
}

TEST(WubiCodes, WbtxtRoundTripAndEditions)
{
    const QString dir = fixtureFolder("roundtrip");
    ASSERT_TRUE(kltest::writeFile(dir + "/wbtxt.dll", buildWbtxt(kTable86, kTable98)));
    EXPECT_EQ(loadCharCodeTable(Edition::Wubi86, dir), kTable86);
    EXPECT_EQ(loadCharCodeTable(Edition::Wubi98, dir), kTable98);
    const CodeTables t = loadCodeTables(Edition::Wubi98, false, dir);
    EXPECT_EQ(t.charCodes, kTable98);
    EXPECT_TRUE(t.twoWords.isEmpty());
    EXPECT_EQ(editionFromSetting(QStringLiteral("0")), Edition::Wubi86);
    EXPECT_EQ(editionFromSetting(QStringLiteral("1")), Edition::Wubi98);
    EXPECT_EQ(editionFromSetting(QStringLiteral("7")), Edition::Wubi98);
}

TEST(WubiCodes, MissingShortOrDamagedWbtxtGivesEmptyTables)
{
    const QString dir = fixtureFolder("damaged");
    // missing
    EXPECT_TRUE(loadCharCodeTable(Edition::Wubi86, dir).isEmpty());
    // empty
    ASSERT_TRUE(kltest::writeFile(dir + "/wbtxt.dll", QByteArray()));
    EXPECT_TRUE(loadCharCodeTable(Edition::Wubi86, dir).isEmpty());
    // cut in the middle of text 4: the 86 pair is incomplete, the 98 pair absent
    QByteArray full = buildWbtxt(kTable86, kTable98);
    const QByteArray cut = full.left(full.size() - kl::encodeGbkText(kTable98).size() - 20);
    ASSERT_TRUE(kltest::writeFile(dir + "/wbtxt.dll", cut));
    EXPECT_TRUE(loadCharCodeTable(Edition::Wubi98, dir).isEmpty());
    const QString partial = loadCharCodeTable(Edition::Wubi86, dir);
    EXPECT_TRUE(kTable86.startsWith(partial));
    // a count that runs past the end
    ASSERT_TRUE(kltest::writeFile(dir + "/wbtxt.dll", QByteArray("\xFF\xFF" "abc", 5)));
    EXPECT_TRUE(loadCharCodeTable(Edition::Wubi86, dir).isEmpty());
}

namespace {
QByteArray wordFile(Edition e, const QList<QString> &entriesBySection)
{
    // entriesBySection: three texts of whole entries; each section padded to its length with
    // spaces so the next one starts at its fixed place
    QString text;
    const auto layout = wordSectionLayout(e);
    for (int i = 0; i < 3; ++i)
        text += entriesBySection[i].leftJustified(layout[i].stride * layout[i].entries, QLatin1Char(' '));
    return kl::toUtf16le(text);
}
} // namespace

TEST(WubiCodes, WordLookupInEachSectionAndAtTheVeryEnd)
{
    for (Edition e : {Edition::Wubi86, Edition::Wubi98}) {
        const QString dir = fixtureFolder(e == Edition::Wubi86 ? "words86" : "words98");
        ASSERT_TRUE(kltest::writeFile(dir + "/wbtxt.dll", buildWbtxt(kTable86, kTable98)));
        const auto layout = wordSectionLayout(e);
        // the last entry of the two-character section sits at the very end of the file
        QString two = QStringLiteral("中国khlg");
        two = two.leftJustified(layout[2].stride * (layout[2].entries - 1), QLatin1Char(' ')) + QStringLiteral("信码wydc");
        QByteArray bytes = wordFile(e, {QStringLiteral("中华人民kwwn"), QStringLiteral("共产党awip"), two});
        ASSERT_EQ(bytes.size(), wordFileReadBytes(e));
        ASSERT_TRUE(kltest::writeFile(dir + '/' + wordFileName(e), bytes));
        const CodeTables t = loadCodeTables(e, true, dir);
        EXPECT_EQ(t.charCodes, e == Edition::Wubi86 ? kTable86 : kTable98);
        EXPECT_EQ(lookupWordCode(t, QStringLiteral("中华人民")), QStringLiteral("中华人民kwwn"));
        EXPECT_EQ(lookupWordCode(t, QStringLiteral("共产党")), QStringLiteral("共产党awip"));
        EXPECT_EQ(lookupWordCode(t, QStringLiteral("中国")), QStringLiteral("中国khlg"));
        EXPECT_EQ(lookupWordCode(t, QStringLiteral("信码")), QStringLiteral("信码wydc"));
        EXPECT_FALSE(lookupWordCode(t, QStringLiteral("国人")).has_value());
        EXPECT_FALSE(lookupWordCode(t, QStringLiteral("中")).has_value());
        EXPECT_FALSE(lookupWordCode(t, QStringLiteral("中华人民共")).has_value());
        // only entry starts match: "华人" sits inside the four-character entry
        EXPECT_FALSE(lookupWordCode(t, QStringLiteral("国k")).has_value());

        // a file one character short loses only the last letter of the last entry
        ASSERT_TRUE(kltest::writeFile(dir + '/' + wordFileName(e), bytes.left(bytes.size() - 2)));
        const CodeTables shortT = loadCodeTables(e, true, dir);
        EXPECT_EQ(lookupWordCode(shortT, QStringLiteral("中国")), QStringLiteral("中国khlg"));
        EXPECT_EQ(lookupWordCode(shortT, QStringLiteral("信码")), QStringLiteral("信码wyd") + QChar(0));
        // no word file at all
        QFile::remove(dir + '/' + wordFileName(e));
        const CodeTables none = loadCodeTables(e, true, dir);
        EXPECT_FALSE(lookupWordCode(none, QStringLiteral("中国")).has_value());
        EXPECT_FALSE(none.charCodes.isEmpty());
    }
}

TEST(WubiCodes, WordCodeFromCharTable)
{
    const QString table = QStringLiteral("中k0h2国l0g1y0i工a0a0a0a0人w0w0w0w0民n1a3")
        + QStringLiteral("信w1y0g");
    EXPECT_EQ(wordCodeFromCharTable(table, QStringLiteral("中国")), QStringLiteral("k0h2l0g1"));
    EXPECT_EQ(wordCodeFromCharTable(table, QStringLiteral("中国人")), QStringLiteral("k0l0w0w0"));
    EXPECT_EQ(wordCodeFromCharTable(table, QStringLiteral("中国人民")), QStringLiteral("k0l0w0n1"));
    // an absent hanzi contributes nothing
    EXPECT_EQ(wordCodeFromCharTable(table, QStringLiteral("中华")), QStringLiteral("k0h2"));
    EXPECT_EQ(wordCodeFromCharTable(table, QStringLiteral("中")), QString());
    EXPECT_EQ(wordLettersFromCharTable(table, QStringLiteral("中国")), QStringLiteral("khlg"));
    EXPECT_EQ(wordLettersFromCharTable(table, QStringLiteral("中国人")), QStringLiteral("klww"));
    EXPECT_EQ(wordLettersFromCharTable(table, QStringLiteral("工人民信")), QStringLiteral("awnw"));
    EXPECT_EQ(wordLettersFromCharTable(table, QStringLiteral("中华")), QString());
}
