#include "ReadOut.h"

#include <array>

namespace kl::hints {

namespace {

struct Entry {
    char16_t mark;
    const char16_t *hint;
    const char16_t *spoken;
};

constexpr std::array<Entry, 13> kMarks{{
    {u'，', u"，", u"逗号"},
    {u'。', u"。", u"句号"},
    {u'？', u"？", u"问号"},
    {u'！', u"！", u"叹号"},
    {u'；', u"；", u"分号"},
    {u'：', u"：", u"冒号"},
    {u'“', u"“", u"左引号"},
    {u'”', u"”", u"右引号"},
    {u'（', u"（", u"左括号"},
    {u'）', u"）", u"右括号"},
    {u'、', u"、", u"顿号"},
    {u'—', u"——", u"破折号"},
    {u'　', u"空格", u"空格"},
}};

} // namespace

const PunctuationName *punctuationName(QChar mark)
{
    static const std::array<PunctuationName, kMarks.size()> names = [] {
        std::array<PunctuationName, kMarks.size()> n;
        for (size_t i = 0; i < kMarks.size(); ++i)
            n[i] = {QString::fromUtf16(kMarks[i].hint), QString::fromUtf16(kMarks[i].spoken)};
        return n;
    }();
    for (size_t i = 0; i < kMarks.size(); ++i)
        if (mark.unicode() == kMarks[i].mark)
            return &names[i];
    return nullptr;
}

bool isSentenceEnd(QChar c)
{
    return QStringView(u"，。？！；：“”（）、—").contains(c);
}

QString extendToSentenceEnd(const QString &expected, int start, const std::function<QString(int)> &cellText)
{
    QString out = expected;
    for (int k = start; k >= 0 && k < 144; ++k) {
        const QString c = cellText(k);
        if (c.isEmpty() || isSentenceEnd(c.at(0)))
            break;
        out += c;
    }
    return out;
}

ReadOut readOutText(const QString &expected)
{
    ReadOut r{expected, QString()};
    if (expected.isEmpty())
        return r;
    if (const PunctuationName *p = punctuationName(expected.at(0))) {
        r.spoken = p->spoken;
        r.hint = p->hint;
    }
    return r;
}

} // namespace kl::hints
