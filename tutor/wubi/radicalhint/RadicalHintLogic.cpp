#include "RadicalHintLogic.h"

#include "WubiLists.h"

#include <QList>
#include <cstring>

namespace kl::radicalhint {

std::optional<wubi::Edition> editionOf(const QString &wboption)
{
    if (wboption == QStringLiteral("0"))
        return wubi::Edition::Wubi86;
    if (wboption == QStringLiteral("1"))
        return wubi::Edition::Wubi98;
    return std::nullopt;
}

namespace {

bool isHanziAt(const QString &t, int pos) // pos counted from 1
{
    return pos <= t.size() && t.at(pos - 1) > QLatin1Char('z');
}

} // namespace

Explanation explain(const QString &T, const QString &charTable, std::optional<wubi::Edition> e)
{
    Explanation x;
    if (isHanziAt(T, 4))
        x.hanzi = 4;
    else if (isHanziAt(T, 3))
        x.hanzi = 3;
    else if (isHanziAt(T, 2))
        x.hanzi = 2;
    else if (isHanziAt(T, 1))
        x.hanzi = 1;
    if (x.hanzi == 0)
        return x;
    if (x.hanzi >= 2) {
        x.rule = wubi::wordRuleText(x.hanzi);
        wubi::endRuleWithDigit(x.rule, wubi::hintDigit(T.trimmed()));
        x.codeText = wubi::wordCodeFromCharTable(charTable, QStringView(T).left(x.hanzi));
    } else {
        const QChar h = T.at(0);
        x.codeText = wubi::lookupCharCode(charTable, h);
        // The digit the hint may name after the code is no code letter: the rule is that of the
        // letters, ending in the digit.
        const QChar digit = wubi::hintDigit(T.trimmed());
        const int n = static_cast<int>(T.trimmed().size()) - (digit.isNull() ? 0 : 1);
        x.rule = wubi::charRuleText(n, wubi::classifyChar(h, e), wubi::hasIdentCode(x.codeText));
        wubi::endRuleWithDigit(x.rule, digit);
    }
    if (e)
        x.icons = wubi::radicalPictures(x.codeText, *e);
    return x;
}

QRectF chartArea()
{
    // Below the separator (y 193) to the foot of the 735 × 438 client area, edge to edge: every
    // pixel of height goes to the radicals.
    return QRectF(4, 197, 727, 238);
}

QList<QRectF> chartFaces()
{
    return wubi::keyboardFaces(chartArea(), 3);
}

wubi::KeyFaceStyle chartStyle()
{
    wubi::KeyFaceStyle s;
    s.headerPx = 16;
    s.letterPx = 13;
    s.maxCell = 20;
    return s;
}

QRect markRect(int i)
{
    if (i >= 0 && i < 26) {
        // The header alone, whatever the key holds: the marks never cover a radical.
        const wubi::KeyFace f = wubi::layoutKeyFace(chartFaces().at(i), 0, QString(), chartStyle());
        return f.marks.toAlignedRect();
    }
    const QRect t = designedMarkRect(i);
    return t.isEmpty() ? QRect() : QRect(t.x() / 15, t.y() / 15, t.width() / 15, t.height() / 15);
}

QRect designedMarkRect(int i)
{
    static const char *rows[3] = {"qwertyuiop", "asdfghjkl;", "zxcvbnm,./"};
    static const int lefts[10] = {960, 1920, 2880, 3720, 4680, 5640, 6600, 7440, 8400, 9360};
    static const int tops[3] = {3360, 4440, 5520};
    if (i < 0 || i >= kMarks)
        return {};
    const char ch = i < 26 ? static_cast<char>('a' + i) : ";,./"[i - 26];
    for (int r = 0; r < 3; ++r) {
        const char *p = std::strchr(rows[r], ch);
        if (p)
            return QRect(lefts[p - rows[r]], tops[r], 855, r == 0 ? 735 : 855);
    }
    return {};
}

int toggleValue(const QString &wbtxit)
{
    bool ok = false;
    const double v = wbtxit.trimmed().toDouble(&ok);
    if (ok)
        return v == 0 ? 0 : 1;
    return wbtxit.trimmed().isEmpty() ? 0 : 1;
}

} // namespace kl::radicalhint
