/*
 * Loads the shared input-method table of an edition and turns the candidate position of a text on
 * a code into the selection digit a hint names.
 */
#include "CandidateDigit.h"

#include "Paths.h"

namespace kl::wubi {

std::shared_ptr<const wbime::WubiTable> imeTable(Edition e, const QString &folder)
{
    const QString name = e == Edition::Wubi98 ? QStringLiteral("wbime98.dat") : QStringLiteral("wbime86.dat");
    return wbime::WubiTable::loadShared(folder.isEmpty() ? programFile(name) : folder + QLatin1Char('/') + name);
}

int selectionDigit(const wbime::WubiTable *ime, const QString &code, const QString &text)
{
    if (!ime || code.isEmpty() || text.isEmpty())
        return 0;
    const int number = ime->candidateNumber(code.toStdString(), text);
    // A first candidate, or any number below 2, gives 0, so no digit is named.
    return number > 1 ? number : 0;
}

} // namespace kl::wubi
