#include "TestSupport.h"
#include "WubiEngine.h"
#include "WubiTable.h"

#include "Paths.h"
#include "TextCodec.h"
#include "WubiCodes.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace kl::wbime;

namespace {

// Types a key sequence into an engine. Plain characters are keys; {sp} {bs} {esc} {ent} {pgup}
// {pgdn} {shift} are the named keys. Keys the engine leaves alone are "typed by the box" as they
// are, so the result is what the box would hold.
QString type(WubiEngine &e, const std::string &keys)
{
    QString box;
    for (size_t i = 0; i < keys.size(); ++i) {
        Outcome o;
        char shown = keys[i];
        if (keys[i] == '{') {
            const size_t end = keys.find('}', i);
            const std::string name = keys.substr(i + 1, end - i - 1);
            i = end;
            shown = name == "sp" ? ' ' : 0;
            if (name == "sp")
                o = e.press(Key::Space);
            else if (name == "bs")
                o = e.press(Key::Backspace);
            else if (name == "esc")
                o = e.press(Key::Escape);
            else if (name == "ent")
                o = e.press(Key::Enter);
            else if (name == "pgup")
                o = e.press(Key::PageUp);
            else if (name == "pgdn")
                o = e.press(Key::PageDown);
            else if (name == "shift")
                o = e.press(Key::ShiftAlone);
            else
                ADD_FAILURE() << "unknown key " << name;
        } else {
            o = e.pressChar(keys[i]);
        }
        if (o.consumed)
            box += o.commit;
        else if (shown)
            box += QLatin1Char(shown);
    }
    return box;
}

QString code(const WubiEngine &e) { return QString::fromStdString(e.code()); }

// A small table: two one-letter codes, a character with short and full codes, a full code shared
// by a character and a word, a code with more candidates than a page.
std::vector<SourceEntry> fixtureRows()
{
    std::vector<SourceEntry> rows = {
        {"q", "trnt", 900, "我"},
        {"q", "qqqq", 100, "金"},
        {"g", "gggg", 800, "一"},
        {"trn", "trnt", 900, "我"},
        {"trnt", "trnt", 900, "我"},
        {"trnt", "trnt", 50, "特性"},
        {"tr", "trtr", 300, "笑"}, // invented, for completion order
        {"trtr", "trtr", 300, "笑"},
        {"trwu", "trwu", 700, "我们"},
        {"jghu", "jghu", 600, "是"},
    };
    // Thirteen candidates under "hh", weights falling, to test paging.
    for (int i = 0; i < 13; ++i)
        rows.push_back({"hh", "hhhh", uint32_t(1000 - i), QString(QChar(0x4E00 + 0x100 + i))});
    return rows;
}

std::shared_ptr<const WubiTable> fixtureTable(int edition = 86)
{
    QString error;
    auto t = WubiTable::decode(encodeTable(edition, fixtureRows()), &error);
    EXPECT_TRUE(t) << error.toStdString();
    return t;
}

std::vector<QString> texts(const WubiTable &t, std::string_view code, size_t limit = 50)
{
    std::vector<uint32_t> idx;
    t.lookup(code, limit, idx);
    std::vector<QString> out;
    for (uint32_t i : idx)
        out.push_back(t.text(i));
    return out;
}

} // namespace

TEST(WubiImeCodes, PackingKeepsLetterOrderAndRefusesBadCodes)
{
    EXPECT_EQ(unpackCode(packCode("trnt")), QStringLiteral("trnt"));
    EXPECT_EQ(packedLength(packCode("kh")), 2);
    EXPECT_LT(packCode("a"), packCode("aa"));
    EXPECT_LT(packCode("ay"), packCode("b"));
    EXPECT_LT(packCode("trn"), packCode("trnt"));
    for (const char *bad : {"", "abcde", "z", "aZ", "a1"})
        EXPECT_EQ(packCode(bad), 0u) << bad;
}

TEST(WubiImeTable, EncodingIsRepeatableAndSharesTexts)
{
    const QByteArray a = encodeTable(86, fixtureRows());
    EXPECT_EQ(a, encodeTable(86, fixtureRows()));
    auto t = WubiTable::decode(a);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->edition(), 86);
    EXPECT_EQ(t->size(), fixtureRows().size());
    // Each text is stored once in the pool although "我" has three codes, "笑" two.
    QSet<QString> distinct;
    qsizetype units = 0;
    for (const SourceEntry &r : fixtureRows())
        if (!distinct.contains(r.text)) {
            distinct.insert(r.text);
            units += r.text.size();
        }
    const auto *h = reinterpret_cast<const unsigned char *>(a.constData());
    EXPECT_EQ(qsizetype(h[20] | h[21] << 8), units);
    EXPECT_EQ(a.size(), 24 + 16 * qsizetype(fixtureRows().size()) + 2 * units);
}

TEST(WubiImeTable, DamagedFilesAreRefused)
{
    const QByteArray good = encodeTable(98, fixtureRows());
    struct Case {
        const char *name;
        QByteArray data;
    };
    QByteArray badMagic = good;
    badMagic[0] = 'X';
    QByteArray badEdition = good;
    badEdition[12] = 87;
    QByteArray unsorted = good;
    const qsizetype last = 24 + 16 * qsizetype(fixtureRows().size() - 1);
    for (int i = 0; i < 4; ++i)
        std::swap(unsorted.data()[24 + i], unsorted.data()[last + i]); // first and last codes
    QByteArray textOutside = good;
    textOutside[24 + 12] = char(0xff); // first entry's text offset far past the pool
    textOutside[24 + 13] = char(0xff);
    QByteArray zeroCode = good;
    for (int i = 0; i < 4; ++i)
        zeroCode[24 + i] = 0;
    const Case cases[] = {
        {"empty", QByteArray()},
        {"short header", good.left(20)},
        {"cut entries", good.left(good.size() - 3)},
        {"extra bytes", good + QByteArray("x")},
        {"bad magic", badMagic},
        {"bad edition", badEdition},
        {"unsorted", unsorted},
        {"text outside pool", textOutside},
        {"zero code", zeroCode},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(WubiTable::decode(c.data, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    EXPECT_TRUE(WubiTable::decode(good));

    QString error;
    EXPECT_FALSE(WubiTable::loadFile(kltest::runFolder() + "/missing.dat", &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(kltest::writeFile(kltest::runFolder() + "/t.dat", good));
    EXPECT_TRUE(WubiTable::loadFile(kltest::runFolder() + "/t.dat"));
}

TEST(WubiImeTable, LookupGivesExactCodesThenLongerOnesByWeight)
{
    auto t = fixtureTable();
    ASSERT_TRUE(t);
    struct Case {
        std::string code;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        {"q", {"我", "金"}},                 // exact only: nothing longer starts with q
        {"trnt", {"我", "特性"}},            // table order within a code
        {"trn", {"我", "特性"}},             // exact 我, then trnt without repeating 我
        {"tr", {"笑", "我", "我们", "特性"}}, // exact, then longer by weight, each text once
        {"t", {"我", "我们", "笑", "特性"}},
        {"trzt", {"我", "特性"}},            // z stands for any letter
        {"zzzt", {"我", "特性"}},
        {"x", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(texts(*t, c.code), c.expected) << c.code;
    std::vector<uint32_t> out;
    EXPECT_FALSE(t->lookup("abcde", 5, out));
    EXPECT_FALSE(t->lookup("A", 5, out));
    EXPECT_TRUE(t->lookup("tr", 2, out));
    EXPECT_EQ(out.size(), 2u);
}

TEST(WubiImeTable, CandidateShowsTheLettersStillToType)
{
    auto t = fixtureTable();
    ASSERT_TRUE(t);
    std::vector<uint32_t> idx;
    t->lookup("tr", 5, idx);
    ASSERT_GE(idx.size(), 2u);
    const Candidate smile = t->candidate(idx[0], "tr");
    EXPECT_EQ(smile.text, QStringLiteral("笑"));
    EXPECT_EQ(smile.rest, QStringLiteral("tr"));
    const Candidate wo = t->candidate(idx[1], "tr");
    EXPECT_EQ(wo.fullCode, QStringLiteral("trnt"));
    EXPECT_EQ(wo.rest, QStringLiteral("nt"));
    t->lookup("q", 1, idx);
    const Candidate shortCode = t->candidate(idx[0], "q");
    EXPECT_EQ(shortCode.code, QStringLiteral("q"));
    EXPECT_EQ(shortCode.fullCode, QStringLiteral("trnt"));
    EXPECT_TRUE(shortCode.rest.isEmpty()); // q does not lead to trnt
}

TEST(WubiImeEngine, KeySequencesOnTheFixture)
{
    struct Case {
        const char *keys;
        const char *box;
        const char *left; // code still being typed
    };
    const Case cases[] = {
        {"q{sp}", "我", ""},
        {"q2", "金", ""},
        {"q3", "", "q"},          // no third candidate: nothing happens
        {"trwu", "我们", ""},     // unique at four letters commits by itself
        {"trnt", "", "trnt"},     // two candidates: waits
        {"trnt{sp}", "我", ""},
        {"trnt2", "特性", ""},
        {"trntg", "我", "g"},     // a fifth letter commits and starts anew
        {"trntg{sp}", "我一", ""},
        {"qg{bs}{sp}", "我", ""}, // Backspace removes a letter
        {"trn{bs}{bs}{bs}{bs}", "", ""},
        {"trn{esc}g{sp}", "一", ""},
        {"trn{ent}", "trn", ""},
        {"{sp}", " ", ""},        // keys without a code pass through
        {"{bs}{ent}5", "5", ""},
        {"xaaa", "", "xaaa"},     // no candidate: no noise, the letters kept for Backspace
        {"xaaa{bs}", "", "xaa"},
        {"xaaa{bs}{bs}{bs}{bs}q{sp}", "我", ""},
        // ... until the code ends: Space drops it, a fifth letter or a mark starts anew, so a
        // fast run of codes after one slip loses that one code and no more
        {"xaaa{sp}", "", ""},
        {"xaaa{sp}q{sp}", "我", ""},
        {"xaaab", "", "b"},
        {"xaaaq{sp}g{sp}", "我一", ""},
        {"xaaa,", "，", ""},
        {"xa{sp}q{sp}", "我", ""},
        {",.?!;:()\\<>", "，。？！；：（）、《》", ""},
        {"_^", "——……", ""},
        {"\"\"''\"", "“”‘’“", ""}, // quotes alternate between opening and closing
        {"q,", "我，", ""},
        {"q.g.", "我。一。", ""},
        {"qA", "我A", ""},
        {"A", "A", ""},
        {"{shift}qg{shift}q{sp}", "qg我", ""}, // Shift toggles English and back
        {"tr{shift}", "tr", ""},              // leaving Chinese keeps the letters as typed
        {"{shift},", ",", ""},
        {"-=", "-=", ""},
    };
    for (const Case &c : cases) {
        WubiEngine e(fixtureTable());
        const QString box = type(e, c.keys);
        EXPECT_EQ(box, QString::fromUtf8(c.box)) << c.keys;
        EXPECT_EQ(code(e), QString::fromUtf8(c.left)) << c.keys;
    }
}

TEST(WubiImeEngine, PagingThroughCandidates)
{
    WubiEngine e(fixtureTable(), 5);
    type(e, "hh");
    ASSERT_EQ(e.candidates().size(), 5u);
    EXPECT_FALSE(e.hasPreviousPage());
    EXPECT_TRUE(e.hasNextPage());
    const QString first = e.candidates()[0].text;
    type(e, "=");
    EXPECT_EQ(e.page(), 1);
    EXPECT_EQ(e.candidates()[0].text, QString(QChar(0x4E00 + 0x100 + 5)));
    type(e, "{pgdn}");
    EXPECT_EQ(e.candidates().size(), 3u); // 13 = 5 + 5 + 3
    EXPECT_FALSE(e.hasNextPage());
    type(e, "=");
    EXPECT_EQ(e.page(), 2); // no page past the last
    type(e, "-{pgup}-");
    EXPECT_EQ(e.page(), 0);
    EXPECT_EQ(e.candidates()[0].text, first);
    type(e, "==");
    EXPECT_EQ(type(e, "2"), QString(QChar(0x4E00 + 0x100 + 11))); // digits choose on the shown page
    type(e, "hh=");
    EXPECT_EQ(type(e, "{sp}"), QString(QChar(0x4E00 + 0x100 + 5))); // Space takes the page's first
    type(e, "hh=");
    EXPECT_EQ(e.page(), 1);
    type(e, "{bs}");
    EXPECT_EQ(e.page(), 0); // a changed code starts on its first page
}

TEST(WubiImeEngine, WithoutTableEverythingPassesThrough)
{
    WubiEngine e(nullptr);
    EXPECT_EQ(type(e, "q{sp},"), QStringLiteral("q ,"));
    EXPECT_FALSE(e.composing());
}

// Characters outside GB2312 show only with the full set, and never one that no font draws; the
// page fills up from the candidates after them.
TEST(WubiImeEngine, FullSetAndUndrawableCandidates)
{
    std::vector<SourceEntry> rows = {
        {QStringLiteral("tvfh"), QStringLiteral("tvfh"), 9, QStringLiteral("律")},
        // as the generator writes them: outside GB2312 with no weight, last among completions
        {QStringLiteral("tvfh"), QStringLiteral("tvfh"), 0, QStringLiteral("筆"), true},
        {QStringLiteral("tvfh"), QStringLiteral("tvfh"), 0, QString::fromUcs4(U"\U00020000"), true},
        {QStringLiteral("tvfj"), QStringLiteral("tvfj"), 3, QStringLiteral("甲"), false},
        {QStringLiteral("tvfk"), QStringLiteral("tvfk"), 2, QStringLiteral("乙"), false},
    };
    auto t = WubiTable::decode(encodeTable(86, rows));
    ASSERT_TRUE(t);
    auto texts = [](const WubiEngine &e) {
        QStringList l;
        for (const Candidate &c : e.candidates())
            l << c.text;
        return l.join(QLatin1Char(' '));
    };
    WubiEngine e(t, 2);
    for (char c : std::string("tvf"))
        e.pressChar(c);
    EXPECT_EQ(texts(e), QStringLiteral("律 甲"));
    e.setFullCharacterSet(true);
    EXPECT_EQ(texts(e), QStringLiteral("律 甲")); // outside GB2312 after every GB2312 candidate
    e.press(Key::PageDown);
    EXPECT_EQ(texts(e), QStringLiteral("乙 筆"));
    e.press(Key::PageDown);
    EXPECT_EQ(texts(e), QString::fromUcs4(U"\U00020000"));
    // no font for the surrogate pair: the page it was on is gone, the last page shows
    e.setDrawable([](const QString &text) { return text.size() == 1; });
    EXPECT_EQ(texts(e), QStringLiteral("乙 筆"));
    EXPECT_FALSE(e.hasNextPage());
    e.pressChar('h');
    EXPECT_EQ(texts(e), QStringLiteral("律 筆"));
    e.setFullCharacterSet(false);
    EXPECT_EQ(texts(e), QStringLiteral("律"));
}

#ifdef KL_IME_HAVE_DATA
// The generated tables of both editions.
namespace {
const bool programDirKnown = [] {
    if (qEnvironmentVariableIsEmpty("KL_PROGRAM_DIR"))
        qputenv("KL_PROGRAM_DIR", KL_IME_PROGRAM_DIR);
    return true;
}();
} // namespace

namespace {
std::shared_ptr<const WubiTable> realTable(int edition)
{
    static std::shared_ptr<const WubiTable> loaded[2];
    auto &t = loaded[edition == 98];
    if (!t) {
        QString error;
        t = WubiTable::loadFile(kl::programFile(QStringLiteral("wbime%1.dat").arg(edition)), &error);
        EXPECT_TRUE(t) << error.toStdString();
    }
    return t;
}
} // namespace

TEST(WubiImeTables, KeySequencesPerEdition)
{
    struct Case {
        int edition;
        const char *keys;
        const char *box;
    };
    const Case cases[] = {
        {86, "q{sp}", "我"},
        {86, "trnt{sp}", "我"},
        {86, "trn{sp}", "我"},
        {86, "k{sp}g{sp}", "中一"},
        {86, "khlg{sp}", "中国"},
        {86, "wq{sp}", "你"},
        {86, "aawt", "工作"},      // unique: commits at the fourth letter
        {86, "trwujghu", "我们是"},
        {86, "dhfd", "在"},
        {86, "trntq{sp}", "我我"}, // fifth letter
        {86, "qq{bs}{sp}", "我"},
        {86, "hhh{esc}k{sp}", "中"},
        {86, "trnt{ent}", "trnt"},
        {86, "q,k.", "我，中。"},
        {86, "{shift}q{shift}q{sp}", "q我"},
        {86, "xaaa{sp}{bs}{bs}{bs}{bs}q{sp}", "我"},
        {98, "q{sp}", "我"},
        {98, "trny{sp}", "我"},
        {98, "trny2", "我心"},
        {98, "khlg{sp}", "中国"},
        {98, "k2", "口"},
        {98, "trwujghu", "我们是"},
        {98, "hhh{sp}", "目"},
        {98, "trnyq{sp}", "我我"},
        {98, "q,k?", "我，中？"},
    };
    for (const Case &c : cases) {
        auto t = realTable(c.edition);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->edition(), c.edition);
        WubiEngine e(t);
        EXPECT_EQ(type(e, c.keys), QString::fromUtf8(c.box)) << c.edition << " " << c.keys;
        EXPECT_FALSE(e.composing()) << c.edition << " " << c.keys;
    }
}

TEST(WubiImeTables, FullCodesAndHintsPerEdition)
{
    struct Case {
        int edition;
        const char *typed;
        const char *text;
        const char *fullCode;
        const char *rest;
    };
    const Case cases[] = {
        {86, "q", "我", "trnt", ""},
        {86, "trn", "我", "trnt", "t"},
        {86, "tr", "我", "trnt", "nt"},
        {86, "kh", "中国", "khlg", "lg"},
        {98, "q", "我", "trny", ""},
        {98, "trn", "我", "trny", "y"},
    };
    for (const Case &c : cases) {
        auto t = realTable(c.edition);
        ASSERT_TRUE(t);
        std::vector<uint32_t> idx;
        t->lookup(c.typed, 60, idx);
        bool found = false;
        for (uint32_t i : idx) {
            const Candidate cand = t->candidate(i, c.typed);
            if (cand.text != QString::fromUtf8(c.text))
                continue;
            found = true;
            EXPECT_EQ(cand.fullCode, QString::fromUtf8(c.fullCode)) << c.edition << c.typed;
            EXPECT_EQ(cand.rest, QString::fromUtf8(c.rest)) << c.edition << c.typed;
        }
        EXPECT_TRUE(found) << c.edition << " " << c.typed << " " << c.text;
    }
}
// Every GB2312 hanzi, typed by the code the tutor teaches for it (the hint box, the radical hint
// window and the lessons all show wubi::taughtCode), followed by Space, or by the digit the hint
// names, commits exactly that hanzi.
TEST(WubiImeTables, EveryGb2312HanziTypedByItsTaughtCode)
{
    QByteArray gb;
    for (int hi = 0xB0; hi <= 0xF7; ++hi)
        for (int lo = 0xA1; lo <= 0xFE; ++lo)
            if (hi != 0xD7 || lo <= 0xF9)
                gb.append(char(hi)).append(char(lo));
    const QString hanzi = kl::fromGbk(gb);
    ASSERT_EQ(hanzi.size(), 6763);
    for (int edition : {86, 98}) {
        auto t = realTable(edition);
        ASSERT_TRUE(t);
        const QString chars = kl::wubi::loadCharCodeTable(edition == 98 ? kl::wubi::Edition::Wubi98 : kl::wubi::Edition::Wubi86);
        ASSERT_FALSE(chars.isEmpty());
        QStringList wrong;
        int withDigit = 0;
        for (QChar h : hanzi) {
            const QString code = kl::wubi::taughtCode(chars, h);
            if (code.isEmpty()) {
                wrong << QString(h) + QStringLiteral("(no code)");
                continue;
            }
            const int number = t->candidateNumber(code.toStdString(), QString(h));
            withDigit += number > 1;
            if (number > 1) {
                // A digit only where the hanzi shares its whole code with more frequent hanzi
                // whose whole code it is too.
                std::vector<uint32_t> before;
                t->lookup(code.toStdString(), size_t(number - 1), before);
                for (uint32_t i : before) {
                    const QString other = t->text(i);
                    QString full;
                    for (const auto &el : kl::wubi::readCodeElements(kl::wubi::lookupCharCode(chars, other.at(0))))
                        full += el.letter;
                    if (other.size() != 1 || (kl::wubi::taughtCode(chars, other[0]) != code && full != code))
                        wrong << QString(h) + code + QStringLiteral(" after ") + other;
                }
            }
            WubiEngine e(t);
            QString box;
            for (QChar c : code)
                box += e.pressChar(char(c.unicode())).commit;
            if (e.composing())
                box += number > 1 ? e.pressChar(char('0' + number)).commit : e.press(Key::Space).commit;
            if (box != QString(h))
                wrong << QString(h) + code + QLatin1Char('>') + box;
            if (code.size() == 1) {
                // A first-level hanzi: the lessons also show its full code.
                QString full;
                for (const auto &el : kl::wubi::readCodeElements(kl::wubi::lookupCharCode(chars, h)))
                    full += el.letter;
                WubiEngine f(t);
                QString typed;
                for (QChar c : full)
                    typed += f.pressChar(char(c.unicode())).commit;
                if (f.composing())
                    typed += f.press(Key::Space).commit;
                if (typed != QString(h))
                    wrong << QString(h) + full + QLatin1Char('>') + typed;
            }
        }
        EXPECT_TRUE(wrong.isEmpty()) << edition << ": " << wrong.size() << " wrong: "
                                     << wrong.mid(0, 40).join(QLatin1Char(' ')).toStdString();
        std::printf("wubi %d: %d of %lld hanzi need a digit after their code\n", edition, withDigit,
                    qlonglong(hanzi.size()));
    }
}
// Every word of the tutor's word tables (the words its hints and word lessons show with their
// four letters), typed by those letters and Space, or by the digit a hint would name, goes in as
// the whole word.
TEST(WubiImeTables, EveryTaughtWordTypedByItsWordCode)
{
    for (auto ed : {kl::wubi::Edition::Wubi86, kl::wubi::Edition::Wubi98}) {
        auto t = realTable(ed == kl::wubi::Edition::Wubi98 ? 98 : 86);
        ASSERT_TRUE(t);
        const kl::wubi::CodeTables tables = kl::wubi::loadCodeTables(ed);
        QStringList wrong;
        int words = 0, bySpace = 0;
        for (const auto &section : kl::wubi::wordSectionLayout(ed)) {
            const QString &text = section.wordLength == 4 ? tables.fourWords
                                  : section.wordLength == 3 ? tables.threeWords
                                                            : tables.twoWords;
            for (qsizetype at = 0; at + section.stride <= text.size(); at += section.stride) {
                const QString word = text.mid(at, section.wordLength);
                const QString letters = text.mid(at + section.wordLength, 4);
                if (word.trimmed().size() != section.wordLength)
                    continue;
                ++words;
                const int number = t->candidateNumber(letters.toStdString(), word);
                WubiEngine e(t);
                QString box;
                for (QChar c : letters)
                    box += e.pressChar(char(c.unicode())).commit;
                if (e.composing())
                    box += number > 1 ? e.pressChar(char('0' + number)).commit : e.press(Key::Space).commit;
                bySpace += number == 1 || (number == 0 && box == word);
                if (box != word)
                    wrong << word + letters + QLatin1Char('>') + box;
            }
        }
        EXPECT_GT(words, 10000);
        EXPECT_TRUE(wrong.isEmpty()) << kl::wubi::editionName(ed).toStdString() << ": " << wrong.size() << " of "
                                     << words << " wrong: " << wrong.mid(0, 40).join(QLatin1Char(' ')).toStdString();
        std::printf("wubi %s: %d of %d words by their code and Space\n", qPrintable(kl::wubi::editionName(ed)),
                    bySpace, words);
    }
}

// The word files rank words by their frequency in simplified texts: the commonest words of
// everyday writing are there in both editions, with the code the word rule gives them.
TEST(WubiWordFiles, CommonestWordsInBothEditions)
{
    const char *common[] = {"我们", "他们", "这个", "国家", "没有", "中国", "自己", "什么", "一个", "可以",
                            "现在", "因为", "所以", "时候", "知道", "工作", "问题", "社会", "经济", "发展"};
    for (auto ed : {kl::wubi::Edition::Wubi86, kl::wubi::Edition::Wubi98}) {
        const kl::wubi::CodeTables tables = kl::wubi::loadCodeTables(ed);
        ASSERT_FALSE(tables.twoWords.isEmpty());
        for (const char *w : common) {
            const QString word = QString::fromUtf8(w);
            const auto entry = kl::wubi::lookupWordCode(tables, word);
            ASSERT_TRUE(entry) << kl::wubi::editionName(ed).toStdString() << " " << w;
            EXPECT_EQ(entry->mid(word.size()), kl::wubi::wordLettersFromCharTable(tables.charCodes, word)) << w;
        }
    }
}
#endif
