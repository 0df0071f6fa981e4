#pragma once
// "Drill my mistakes": the hanzi of a practice strip drawn from the history's missed hanzi and
// radicals.
#include <QString>
#include <functional>

namespace kl::progress {

// Up to max hanzi of the character code table whose code has the radical (letter and digit,
// "w1"), in table order.
QString radicalExamples(const QString &charCodes, const QString &radical, int max = 4);

// count hanzi for a drill strip from the history file at historyPath (see drillPicks); empty
// when the history holds no mistakes still to practise.
QString mistakeDrillHanzi(const QString &historyPath, const QString &charCodes, int count,
                          const std::function<double()> &random);

} // namespace kl::progress
