#include "MistakeDrill.h"

#include "HistoryStore.h"
#include "ProgressStats.h"
#include "WubiCodes.h"

namespace kl::progress {

namespace {
bool isCodeChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}
} // namespace

QString radicalExamples(const QString &charCodes, const QString &radical, int max)
{
    QString out;
    const qsizetype n = charCodes.size();
    for (qsizetype i = 0; i < n && out.size() < max; ++i) {
        const QChar h = charCodes.at(i);
        if (isCodeChar(h) || h.script() != QChar::Script_Han)
            continue;
        qsizetype end = i + 1;
        while (end < n && isCodeChar(charCodes.at(end)))
            ++end;
        // The table's own order puts common hanzi first, which makes the better examples.
        if (QStringView(charCodes).mid(i + 1, end - i - 1).contains(radical) && !out.contains(h)) {
            for (const wubi::CodeElement &e : wubi::readCodeElements(QStringView(charCodes).mid(i + 1, end - i - 1)))
                if (e.hasDigit() && QString(e.letter) + QString::number(e.digit) == radical) {
                    out += h;
                    break;
                }
        }
        i = end - 1;
    }
    return out;
}

QString mistakeDrillHanzi(const QString &historyPath, const QString &charCodes, int count,
                          const std::function<double()> &random)
{
    HistoryStore store;
    if (!store.open(historyPath, true))
        return {};
    return drillPicks(store.units(UnitKind::Hanzi), store.units(UnitKind::Radical),
                      [&](const QString &r) { return radicalExamples(charCodes, r); }, count, random);
}

} // namespace kl::progress
