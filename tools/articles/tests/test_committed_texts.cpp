// The practice texts as committed: long enough to type for a while, typeable in GBK, in
// paragraphs, free of editorial notes, and together covering nearly every common hanzi.
#include "ArticleLibrary.h"
#include "FileUtil.h"
#include "TextCodec.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace kl;

namespace {

const QString kArticles = QStringLiteral(KL_ARTICLES_SRC);

bool isHanzi(QChar c)
{
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
}

int hanziCount(const QString &s)
{
    return static_cast<int>(std::count_if(s.begin(), s.end(), isHanzi));
}

// Non-empty lines of a UTF-8 file: the paragraphs (a library article's first line is its title).
QStringList paragraphs(const QString &path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes || !isValidUtf8(*bytes))
        return {};
    QStringList out;
    for (const QString &l : QString::fromUtf8(*bytes).split(QLatin1Char('\n'))) {
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    }
    return out;
}

QString bookPath(int i)
{
    return kArticles + QStringLiteral("/books/") + articles::bookFile(i).mid(1);
}

QString articlePath(int n)
{
    return kArticles + QStringLiteral("/library/%1.txt").arg(n + 1, 2, 10, QLatin1Char('0'));
}

// Level 1 and 2 hanzi of GB2312: two bytes, the first in B0..F7.
bool isGb2312Hanzi(QChar c)
{
    const auto b = toGbkStrict(QString(c));
    return b && b->size() == 2 && static_cast<unsigned char>(b->at(0)) >= 0xB0 &&
           static_cast<unsigned char>(b->at(0)) <= 0xF7 && static_cast<unsigned char>(b->at(1)) >= 0xA1;
}

// The n most frequent GB2312 hanzi, from the word list (converted to simplified) with its
// weights: a hanzi's frequency is the summed weight of the words it occurs in.
QString mostFrequentHanzi(int n)
{
    const auto bytes = readWholeFile(QStringLiteral(KL_ESSAY_SIMPLIFIED));
    if (!bytes)
        return {};
    QHash<QChar, qint64> weight;
    for (const QString &line : QString::fromUtf8(*bytes).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 2)
            continue;
        const qint64 w = f[1].toLongLong();
        for (QChar c : f[0])
            weight[c] += w;
    }
    std::vector<std::pair<qint64, QChar>> ranked;
    for (auto it = weight.cbegin(); it != weight.cend(); ++it) {
        if (isGb2312Hanzi(it.key()))
            ranked.emplace_back(it.value(), it.key());
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QString top;
    for (size_t i = 0; i < ranked.size() && top.size() < n; ++i)
        top += ranked[i].second;
    return top;
}

} // namespace

TEST(CommittedTexts, BooksAreLongModernAndInParagraphs)
{
    for (int i = 0; i < articles::kBookCount; ++i) {
        SCOPED_TRACE(bookPath(i).toStdString());
        const QStringList paras = paragraphs(bookPath(i));
        ASSERT_FALSE(paras.isEmpty());
        // The selector shows the title the file starts with.
        EXPECT_EQ(paras.first(), QStringLiteral("《%1》").arg(articles::bookCaption(i)));
        const QString text = paras.join(QString());
        EXPECT_GE(hanziCount(text), 50000);
        EXPECT_TRUE(isGbkEncodable(text));
        EXPECT_FALSE(text.contains(QStringLiteral("一作")));
        // Paragraphs, not one run-on block: many lines, none of them a whole chapter.
        EXPECT_GE(paras.size(), 100);
        for (const QString &p : paras)
            EXPECT_LE(hanziCount(p), 3000) << p.left(20).toStdString();
    }
}

TEST(CommittedTexts, ArticlesHaveTheirCaptionAndAFewPagesOfText)
{
    const QStringList &captions = articles::menuCaptions();
    for (int n = 0; n < articles::kLibrarySize; ++n) {
        SCOPED_TRACE(articlePath(n).toStdString());
        const QStringList lines = paragraphs(articlePath(n));
        ASSERT_GE(lines.size(), 3) << "a title and at least two paragraphs";
        EXPECT_EQ(lines.first(), captions[n].mid(3));
        const QString body = lines.mid(1).join(QString());
        const int hanzi = hanziCount(body);
        EXPECT_GE(hanzi, 800);
        EXPECT_LE(hanzi, 2000);
        EXPECT_TRUE(isGbkEncodable(lines.join(QString())));
        EXPECT_FALSE(body.contains(QStringLiteral("一作")));
    }
}

TEST(CommittedTexts, TogetherTheyCoverTheCommonHanzi)
{
    const QString top = mostFrequentHanzi(2500);
    ASSERT_EQ(top.size(), 2500) << "word list " KL_ESSAY_SIMPLIFIED " missing or short";
    QSet<QChar> seen;
    for (int i = 0; i < articles::kBookCount; ++i) {
        for (const QString &p : paragraphs(bookPath(i)))
            for (QChar c : p)
                seen.insert(c);
    }
    for (int n = 0; n < articles::kLibrarySize; ++n) {
        for (const QString &p : paragraphs(articlePath(n)))
            for (QChar c : p)
                seen.insert(c);
    }
    QString missing;
    for (QChar c : top) {
        if (!seen.contains(c))
            missing += c;
    }
    EXPECT_LE(missing.size(), 25) << "not in any text: " << missing.toStdString();
}

TEST(CommittedTexts, EnglishPassageIsPlainAsciiOnOneLine)
{
    const auto bytes = readWholeFile(QStringLiteral(KL_ENGLISH_PASSAGE_FILE));
    ASSERT_TRUE(bytes);
    // A page may start a line as far in as position 15,046 and shows 46 characters from there.
    EXPECT_GE(bytes->size(), 15046 + 46 - 1);
    for (char c : *bytes)
        ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(static_cast<unsigned char>(c));
    EXPECT_FALSE(bytes->contains("  "));
}
