// Article sources: textstr.dll, text and rich-text files, the stored choice.
#include "ArticleLibrary.h"
#include "RtfReader.h"
#include "TextCodec.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kl;
using namespace kl::articles;

namespace {

// Uses the strict conversion's result directly, so callers pass only text that GBK can encode.
QByteArray gbk(const QString &s)
{
    return *toGbkStrict(s);
}

// Builds one stored byte string: a 2-byte dimension count, a 4-byte element count, a 4-byte lower
// bound of 0, then the bytes themselves. For example, "a" becomes 01 00, 01 00 00 00, 00 00 00 00,
// then the byte of a.
QByteArray byteString(const QByteArray &b, int16_t dims = 1)
{
    QByteArray out;
    // Writes the low n bytes of v, least significant byte first.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put(static_cast<uint16_t>(dims), 2);
    put(static_cast<uint32_t>(b.size()), 4);
    put(0, 4);
    out.append(b);
    return out;
}

} // namespace

TEST(Textstr, WrittenRecordsReadBack)
{
    // Every record gets its own GBK title and article, so a record that moves or goes missing
    // shows up in the comparison.
    std::vector<LibraryRecord> recs(kLibrarySize);
    for (int i = 0; i < kLibrarySize; ++i)
        recs[static_cast<size_t>(i)] = {gbk(QStringLiteral("题目%1").arg(i)), gbk(QStringLiteral("正文第%1篇").arg(i))};
    const QByteArray data = writeTextstr(recs);
    // layout: dimension count 1, element count, lower bound 0, bytes; title before article
    EXPECT_EQ(data.left(10), QByteArray::fromHex("0100") + QByteArray::fromHex("05000000") + QByteArray::fromHex("00000000"));
    const auto back = parseTextstr(data);
    ASSERT_EQ(back.size(), 50u);
    for (int i = 0; i < kLibrarySize; ++i) {
        EXPECT_EQ(back[static_cast<size_t>(i)].title, recs[static_cast<size_t>(i)].title);
        // Articles come back as raw GBK bytes, and documentText turns them into text.
        EXPECT_EQ(documentText(back[static_cast<size_t>(i)].article), QStringLiteral("正文第%1篇").arg(i));
    }
}

struct DamageCase {
    const char *name;
    QByteArray data;
    int readable;   // records that come back whole
};
class DamagedTextstr : public ::testing::TestWithParam<DamageCase> {};
TEST_P(DamagedTextstr, ReadsWhatIsWholeAndLeavesTheRestEmpty)
{
    // parseTextstr always gives 50 records. The ones it could read whole come first and have a
    // title; every later one has an empty title.
    const auto &c = GetParam();
    const auto recs = parseTextstr(c.data);
    ASSERT_EQ(recs.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        const bool whole = i < c.readable;
        EXPECT_EQ(!recs[static_cast<size_t>(i)].title.isEmpty(), whole) << i;
    }
}

static QByteArray twoRecords()
{
    // Two records, each a title string followed by an article string; "a" and "b" are the titles.
    return byteString("a") + byteString(QByteArray("x")) + byteString("b") + byteString(QByteArray("y"));
}

// Truncated cuts the last byte of the second article, so only record one survives. CutInHeader
// ends inside the first 10-byte header. BadDimensions gives a dimension count of 2 and is refused.
// In HugeCount the second title claims 0xFFFFFFFF bytes but only two follow, so reading stops
// after the first record.
INSTANTIATE_TEST_SUITE_P(
    Textstr, DamagedTextstr,
    ::testing::Values(DamageCase{"Empty", QByteArray(), 0}, DamageCase{"TwoOfFifty", twoRecords(), 2},
                      DamageCase{"Truncated", twoRecords().left(twoRecords().size() - 1), 1},
                      DamageCase{"CutInHeader", twoRecords().left(5), 0},
                      DamageCase{"BadDimensions", byteString("a", 2) + byteString("x"), 0},
                      DamageCase{"HugeCount",
                                 byteString("a") + byteString("x") + QByteArray::fromHex("0100ffffffff00000000") + "zz", 1}),
    [](const auto &info) { return std::string(info.param.name); });

// Constructing the library does not read the file; the first article() call reads it and keeps it.
TEST(Textstr, LibraryReadsTheFileOnceAndKeepsIt)
{
    kltest::resetUserFolders();
    const QString path = kltest::runFolder() + QStringLiteral("/lib/textstr.dll");
    std::vector<LibraryRecord> recs(kLibrarySize);
    recs[3] = {"t", gbk(QStringLiteral("第四篇"))};
    recs[0] = {"t", gbk(QStringLiteral("第一篇"))};
    ASSERT_TRUE(kltest::writeFile(path, writeTextstr(recs)));
    ArticleLibrary lib(path);
    EXPECT_FALSE(lib.loaded());
    EXPECT_EQ(lib.article(3), QStringLiteral("第四篇"));
    EXPECT_TRUE(lib.loaded());
    QFile::remove(path);
    // The file has already been removed, yet record 0 still comes back from the kept copy. Indices
    // 50 and -1 give empty text.
    EXPECT_EQ(lib.article(0), QStringLiteral("第一篇"));
    EXPECT_TRUE(lib.article(50).isEmpty());
    EXPECT_TRUE(lib.article(-1).isEmpty());
}

TEST(Textstr, MissingFileGivesEmptyArticles)
{
    // A missing file leaves the library unloaded, and article 0 comes back empty.
    ArticleLibrary lib(kltest::runFolder() + QStringLiteral("/nowhere/textstr.dll"));
    EXPECT_TRUE(lib.article(0).isEmpty());
    EXPECT_FALSE(lib.loaded());
}

struct DocCase {
    const char *name;
    QByteArray bytes;
    QString text;
};
class Documents : public ::testing::TestWithParam<DocCase> {};
TEST_P(Documents, PlainText)
{
    EXPECT_EQ(documentText(GetParam().bytes), GetParam().text);
}
// In EveryLineBreakIsOneCell, \r\n, a lone \r and \n each become one \n, so \r\n\r\n gives two. In
// the Rtf case the font table is skipped and \par also ends as \n, whereas rtfToPlainText on its
// own gives \r\n.
INSTANTIATE_TEST_SUITE_P(
    Articles, Documents,
    ::testing::Values(
        DocCase{"Gbk", gbk(QStringLiteral("春眠不觉晓，处处闻啼鸟。")), QStringLiteral("春眠不觉晓，处处闻啼鸟。")},
        DocCase{"Utf8", QStringLiteral("夜来风雨声").toUtf8(), QStringLiteral("夜来风雨声")},
        DocCase{"Utf8Bom", QByteArray("\xEF\xBB\xBF") + QStringLiteral("花落").toUtf8(), QStringLiteral("花落")},
        DocCase{"EveryLineBreakIsOneCell", QByteArray("a\nb\r\nc\rd\r\n\r\ne"), QStringLiteral("a\nb\nc\nd\n\ne")},
        DocCase{"Empty", QByteArray(), QString()},
        DocCase{"Rtf", QByteArray("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 \\'cb\\'ce\\'cc\\'e5;}}\\f0\\fs24 \\'d6\\'d0\\'ce\\'c4\\par abc}"),
                QStringLiteral("中文\nabc")}),
    [](const auto &info) { return std::string(info.param.name); });

struct RtfCase {
    const char *name;
    const char *rtf;
    QString text;
};
class Rtf : public ::testing::TestWithParam<RtfCase> {};
TEST_P(Rtf, ReadsPlainText)
{
    EXPECT_EQ(rtfToPlainText(QByteArray(GetParam().rtf)), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(
    RtfReader, Rtf,
    ::testing::Values(
        RtfCase{"Ascii", "{\\rtf1\\ansi Hello world}", QStringLiteral("Hello world")},
        RtfCase{"ControlWordsSkipped", "{\\rtf1\\ansi\\deff0\\b bold\\b0  plain}", QStringLiteral("bold plain")},
        RtfCase{"GbkBytes", "{\\rtf1\\'c4\\'e3\\'ba\\'c3}", QStringLiteral("你好")},
        RtfCase{"RawGbkBytes", "{\\rtf1 \xc4\xe3\xba\xc3}", QStringLiteral("你好")},
        RtfCase{"Unicode", "{\\rtf1\\uc1\\u20320?\\u22909?!}", QStringLiteral("你好!")},
        RtfCase{"NegativeUnicode", "{\\rtf1\\u-255?}", QString(QChar(0xFF01))},
        RtfCase{"UnicodeWithHexFallback", "{\\rtf1\\uc2\\u20320\\'c4\\'e3x}", QStringLiteral("你x")},
        RtfCase{"EscapedSymbols", "{\\rtf1 a\\{b\\}c\\\\d}", QStringLiteral("a{b}c\\d")},
        RtfCase{"ParagraphsAndTabs", "{\\rtf1 one\\par two\\tab three\\line four\\par}", QStringLiteral("one\r\ntwo\tthree\r\nfour")},
        RtfCase{"StarDestinationSkipped", "{\\rtf1{\\*\\generator Msftedit;}text}", QStringLiteral("text")},
        RtfCase{"TablesSkipped", "{\\rtf1{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}body}",
                QStringLiteral("body")},
        RtfCase{"Unterminated", "{\\rtf1 abc{\\b def", QStringLiteral("abcdef")},
        RtfCase{"DanglingBackslash", "{\\rtf1 abc\\", QStringLiteral("abc")},
        RtfCase{"DanglingHex", "{\\rtf1 abc\\'c", QStringLiteral("abc")},
        RtfCase{"BadHex", "{\\rtf1 a\\'zzb}", QStringLiteral("ab")},
        RtfCase{"ExtraClosingBraces", "{\\rtf1 a}}}b", QStringLiteral("ab")},
        RtfCase{"HugeParameter", "{\\rtf1\\u999999999999999999? x}", QStringLiteral(" x")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RtfReader, DeepNestingDoesNotOverflow)
{
    QByteArray deep = "{\\rtf1 ";
    // 200,000 groups opened and then closed around one character; the reader must come through
    // them and return just "x".
    deep += QByteArray(200000, '{');
    deep += "x";
    deep += QByteArray(200000, '}');
    EXPECT_EQ(rtfToPlainText(deep), QStringLiteral("x"));
}

TEST(Articles, LoadPlainTextOfFiles)
{
    kltest::resetUserFolders();
    const QString dir = kltest::runFolder() + QStringLiteral("/docs");
    ASSERT_TRUE(kltest::writeFile(dir + QStringLiteral("/a.txt"), gbk(QStringLiteral("床前明月光"))));
    ASSERT_TRUE(kltest::writeFile(dir + QStringLiteral("/b.rtf"), QByteArray("{\\rtf1\\ansi \\'b5\\'cd\\'cd\\'b7}")));
    ASSERT_TRUE(kltest::writeFile(dir + QStringLiteral("/c.txt"), QByteArray()));
    // A GBK text file and an RTF file both come back as text. An empty file, a missing path, a
    // folder and an empty path all give empty text.
    EXPECT_EQ(loadPlainText(dir + QStringLiteral("/a.txt")), QStringLiteral("床前明月光"));
    EXPECT_EQ(loadPlainText(dir + QStringLiteral("/b.rtf")), QStringLiteral("低头"));
    EXPECT_TRUE(loadPlainText(dir + QStringLiteral("/c.txt")).isEmpty());
    EXPECT_TRUE(loadPlainText(dir + QStringLiteral("/missing.txt")).isEmpty());
    EXPECT_TRUE(loadPlainText(dir).isEmpty());   // a folder is no file
    EXPECT_TRUE(loadPlainText(QString()).isEmpty());
}

TEST(Articles, FilesThatGiveNoTextSayWhy)
{
    kltest::resetUserFolders();
    const QString dir = kltest::runFolder() + QStringLiteral("/docs");
    ASSERT_TRUE(kltest::writeFile(dir + QStringLiteral("/blank.txt"), QByteArray(" \r\n\t\r\n")));
    ASSERT_TRUE(kltest::writeFile(dir + QStringLiteral("/ok.txt"), QByteArray("ab\r\n")));
    const QString fifo = dir + QStringLiteral("/pipe.txt");
    // mkfifo makes a named pipe, which would block any reader that opened it, so it must be
    // reported without being read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Just over the cap, without writing 64 MB: a sparse file.
    const QString big = dir + QStringLiteral("/big.txt");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxArticleFileBytes + 1));
    }
    const QString devZero = dir + QStringLiteral("/zero.txt");
    // The link has a .txt name but points to a device whose content never ends.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), devZero));
    struct Case {
        QString path;
        ArticleFileProblem problem;
    } cases[] = {
        {dir + QStringLiteral("/ok.txt"), ArticleFileProblem::None},
        {dir + QStringLiteral("/blank.txt"), ArticleFileProblem::Empty},
        {dir + QStringLiteral("/missing.txt"), ArticleFileProblem::Missing},
        {QString(), ArticleFileProblem::Missing},
        {dir, ArticleFileProblem::NotRegularFile},
        {fifo, ArticleFileProblem::NotRegularFile},   // would block for ever if opened
        {devZero, ArticleFileProblem::NotRegularFile}, // would never end
        {big, ArticleFileProblem::TooLarge},
    };
    // The text is non-empty exactly when the problem is None, and every problem has a non-empty
    // message.
    for (const Case &c : cases) {
        const ArticleFile f = loadArticleFile(c.path);
        EXPECT_EQ(f.problem, c.problem) << c.path.toStdString();
        EXPECT_EQ(f.text.isEmpty(), c.problem != ArticleFileProblem::None) << c.path.toStdString();
        if (c.problem != ArticleFileProblem::None) {
            EXPECT_FALSE(articleFileMessage(c.problem, c.path).isEmpty());
        }
    }
    // The CRLF in the file becomes a single \n, the same as documentText does.
    EXPECT_EQ(loadArticleFile(dir + QStringLiteral("/ok.txt")).text, QStringLiteral("ab\n"));
    EXPECT_TRUE(articleFileMessage(ArticleFileProblem::TooLarge, big).contains(QStringLiteral("64 MB")));
}

// menu is checked only for Library kinds and book only for Book kinds; for File kinds the path
// must be the stored string unchanged.
struct ChoiceCase {
    QString stored;
    BookChoice::Kind kind;
    int book, menu;
};
class Choices : public ::testing::TestWithParam<ChoiceCase> {};
TEST_P(Choices, StoredBookName)
{
    const auto &c = GetParam();
    // A known book name gives its book index, and *** followed by a number in range gives that
    // menu index; ***77 and a bare *** both give menu index 0. Anything else, 围城2 included, is
    // taken as a file path.
    const BookChoice b = parseBookName(c.stored);
    EXPECT_EQ(b.kind, c.kind);
    if (c.kind == BookChoice::Book) {
        EXPECT_EQ(b.book, c.book);
    }
    if (c.kind == BookChoice::Library) {
        EXPECT_EQ(b.menuIndex, c.menu);
    }
    if (c.kind == BookChoice::File) {
        EXPECT_EQ(b.path, c.stored);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Articles, Choices,
    ::testing::Values(ChoiceCase{QStringLiteral("围城"), BookChoice::Book, 0, 0},
                      ChoiceCase{QStringLiteral("我们是"), BookChoice::Book, 3, 0},
                      ChoiceCase{QStringLiteral("***11"), BookChoice::Library, 0, 11},
                      ChoiceCase{QStringLiteral("***49"), BookChoice::Library, 0, 49},
                      ChoiceCase{QStringLiteral("***77"), BookChoice::Library, 0, 0},
                      ChoiceCase{QStringLiteral("***"), BookChoice::Library, 0, 0},
                      ChoiceCase{QStringLiteral("/home/u/文章.txt"), BookChoice::File, 0, 0},
                      ChoiceCase{QStringLiteral("围城2"), BookChoice::File, 0, 0}));

// The dialog for a text of one's own opens where the last one came from, while that folder exists.
TEST(Articles, CustomArticleDialogStartsInTheLastTextsFolder)
{
    QTemporaryDir dir;
    const QString fallback = QStringLiteral("/program/text/");
    const QString mine = dir.path() + QStringLiteral("/我的文章.txt");
    // The folder of the stored path is used only while it exists. A folder that is gone, a
    // backslash path, a book name, a library value and an empty string all give the fallback.
    EXPECT_EQ(customArticleFolder(mine, fallback), dir.path());
    EXPECT_EQ(customArticleFolder(dir.path() + QStringLiteral("/gone/a.txt"), fallback), fallback);
    EXPECT_EQ(customArticleFolder(QStringLiteral("C:\\文章\\a.txt"), fallback), fallback);
    EXPECT_EQ(customArticleFolder(QStringLiteral("围城"), fallback), fallback);
    EXPECT_EQ(customArticleFolder(libraryValue(12), fallback), fallback);
    EXPECT_EQ(customArticleFolder(QString(), fallback), fallback);
}

TEST(Articles, FiftyNumberedCaptionsAndValues)
{
    const QStringList &caps = menuCaptions();
    ASSERT_EQ(caps.size(), kLibrarySize);
    for (int i = 0; i < kLibrarySize; ++i) {
        // Each caption starts with its two-digit number counted from 01 and a space, has text
        // after it, can be encoded in GBK, and maps back to its own index.
        EXPECT_TRUE(caps[i].startsWith(QStringLiteral("%1 ").arg(i + 1, 2, 10, QLatin1Char('0')))) << caps[i].toStdString();
        EXPECT_GT(caps[i].size(), 3);
        EXPECT_TRUE(isGbkEncodable(caps[i]));
        EXPECT_EQ(menuIndexOfCaption(caps[i]), i);
    }
    // libraryValue gives the *** form that parseBookName reads back, and book file names begin
    // with a backslash.
    EXPECT_EQ(libraryValue(11), QStringLiteral("***11"));
    EXPECT_EQ(bookFile(3), QStringLiteral("\\我们是这样结了婚.txt"));
}

TEST(Articles, DigitTextHoldsOnlyDigitsAndPoints)
{
    const QString &d = digitText();
    // The text must be longer than 288 × 5 = 1440 characters, which is more than ten pages of 144
    // cells.
    EXPECT_GT(d.size(), 288 * 5);
    for (QChar c : d)
        ASSERT_TRUE(c.isDigit() || c == QLatin1Char('.'));
}
