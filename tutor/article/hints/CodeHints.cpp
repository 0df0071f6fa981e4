#include "CodeHints.h"

#include "CandidateDigit.h"

namespace kl::hints {

namespace {

bool isHintLetter(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

} // namespace

HintTables loadHintTables(const QString &wboption, bool competition, const QString &folder)
{
    HintTables t;
    if (competition)
        return t;
    if (wboption == QStringLiteral("0"))
        t.edition = wubi::Edition::Wubi86;
    else if (wboption == QStringLiteral("1"))
        t.edition = wubi::Edition::Wubi98;
    else
        return t;
    t.tables = wubi::loadCodeTables(t.edition, true, folder);
    t.ime = wubi::imeTable(t.edition, folder);
    t.loaded = true;
    return t;
}

QString charCode(const HintTables &t, QChar ch)
{
    const QString code = wubi::taughtCode(t.chars(), ch);
    if (code.isEmpty())
        return t.chars().contains(ch) && !ch.isNull() ? QString(ch) : QString();
    const int digit = wubi::selectionDigit(t.ime.get(), code, QString(ch));
    return QString(ch) + code + (digit ? QString::number(digit) : QString());
}

QString wordEntry(const HintTables &t, const QString &word)
{
    if (word.size() < 2 || word.size() > 4)
        return {};
    const QString entry = wubi::lookupWordCode(t.tables, word).value_or(QString());
    const int digit = entry.isEmpty() ? 0 : wubi::selectionDigit(t.ime.get(), entry.mid(word.size()), word);
    return digit ? entry + QString::number(digit) : entry;
}

RuleDisplay codingRule(const QString &hintText, const QString &decomp, wubi::Edition e)
{
    RuleDisplay d;
    // The digit may stand ninth, after a word of four hanzi.
    const QChar digit = wubi::hintDigit(QStringView(hintText).left(9));
    QString h = hintText.left(digit.isNull() ? 8 : 9);
    if (!digit.isNull())
        h.chop(1);
    qsizetype firstLetter = -1;
    for (qsizetype i = 0; i < h.size(); ++i)
        if (isHintLetter(h.at(i))) {
            firstLetter = i;
            break;
        }
    // A text without code letters (a punctuation name shown while listening) is no hint: "空格"
    // must not be taken for a two-character word.
    if (firstLetter <= 0)
        return d;
    const QString w = h.left(firstLetter);
    d.hint = true;
    if (w.size() >= 2 && w.size() <= 4) {
        d.rule = wubi::wordRuleText(static_cast<int>(w.size()));
        wubi::endRuleWithDigit(d.rule, digit);
        d.radicalCode = wubi::wordCodeFromCharTable(decomp, w);
        return d;
    }
    if (w.size() != 1)
        return d;
    d.radicalCode = wubi::lookupCharCode(decomp, w.at(0));
    const int n = static_cast<int>(h.trimmed().size());
    d.rule = wubi::charRuleText(n, wubi::classifyChar(w.at(0), e), wubi::hasIdentCode(d.radicalCode));
    wubi::endRuleWithDigit(d.rule, digit);
    return d;
}

QString markerSign(int m)
{
    if (m < 1 || m > 20)
        return {};
    return QString(QChar(char16_t(0x2460 + m - 1)));
}

void addKeyMarkers(KeyMarkers &markers, const QString &hintText)
{
    int m = 1;
    for (QChar c : hintText) {
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            continue;
        const int k = c.unicode() - 'a';
        markers.timerOn[static_cast<size_t>(k)] = true;
        markers.marks[static_cast<size_t>(k)] += markerSign(m);
        ++m;
    }
}

} // namespace kl::hints
