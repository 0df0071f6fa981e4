// What listen-and-type reads: punctuation names, and sentences up to their end.
#include "ReadOut.h"

#include <gtest/gtest.h>

using namespace kl::hints;

TEST(ReadOut, PunctuationIsReadByName)
{
    struct Case {
        QString text, hint, spoken;
    } cases[] = {
        {QStringLiteral("，"), QStringLiteral("，"), QStringLiteral("逗号")},
        {QStringLiteral("。"), QStringLiteral("。"), QStringLiteral("句号")},
        {QStringLiteral("？"), QStringLiteral("？"), QStringLiteral("问号")},
        {QStringLiteral("！"), QStringLiteral("！"), QStringLiteral("叹号")},
        {QStringLiteral("；"), QStringLiteral("；"), QStringLiteral("分号")},
        {QStringLiteral("："), QStringLiteral("："), QStringLiteral("冒号")},
        {QStringLiteral("“"), QStringLiteral("“"), QStringLiteral("左引号")},
        {QStringLiteral("”"), QStringLiteral("”"), QStringLiteral("右引号")},
        {QStringLiteral("（"), QStringLiteral("（"), QStringLiteral("左括号")},
        {QStringLiteral("）"), QStringLiteral("）"), QStringLiteral("右括号")},
        {QStringLiteral("、"), QStringLiteral("、"), QStringLiteral("顿号")},
        {QStringLiteral("—"), QStringLiteral("——"), QStringLiteral("破折号")},
        {QStringLiteral("　"), QStringLiteral("空格"), QStringLiteral("空格")},
        // a text that starts with a mark is read as the mark's name alone
        {QStringLiteral("，天地"), QStringLiteral("，"), QStringLiteral("逗号")},
        {QStringLiteral("天地"), QString(), QStringLiteral("天地")},
        {QStringLiteral(","), QString(), QStringLiteral(",")},
        {QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        const ReadOut r = readOutText(c.text);
        EXPECT_EQ(r.spoken, c.spoken) << c.text.toStdString();
        EXPECT_EQ(r.hint, c.hint) << c.text.toStdString();
    }
}

TEST(ReadOut, SentenceEnds)
{
    for (QChar c : QStringLiteral("，。？！；：“”（）、—"))
        EXPECT_TRUE(isSentenceEnd(c));
    for (QChar c : QStringLiteral("天a 　.,"))
        EXPECT_FALSE(isSentenceEnd(c));
}

TEST(ReadOut, SentenceRunsToTheNextEndOrThePageEnd)
{
    const QString page = QStringLiteral("天地玄黄，宇宙洪荒。日月盈昃");
    auto cell = [&](int k) { return k < page.size() ? QString(page.at(k)) : QString(); };
    // marked "天" at cell 0 with an empty input: the sentence goes on from cell 1
    EXPECT_EQ(extendToSentenceEnd(QStringLiteral("天"), 1, cell), QStringLiteral("天地玄黄"));
    // marked word "宇宙" at cell 5: on from cell 7
    EXPECT_EQ(extendToSentenceEnd(QStringLiteral("宇宙"), 7, cell), QStringLiteral("宇宙洪荒"));
    // the last clause stops at the empty cells past the article's end
    EXPECT_EQ(extendToSentenceEnd(QStringLiteral("日"), 11, cell), QStringLiteral("日月盈昃"));
    // nothing is added at a sentence end
    EXPECT_EQ(extendToSentenceEnd(QStringLiteral("黄"), 4, cell), QStringLiteral("黄"));
    // never beyond cell 143
    auto full = [](int k) { return k < 200 ? QStringLiteral("字") : QString(); };
    EXPECT_EQ(extendToSentenceEnd(QString(), 140, full).size(), 4);
}
