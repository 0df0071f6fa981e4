#pragma once
// The selection digit of a hint: which candidate of the built-in input method a code commits.
// Every hint (article window, radical hint window, lessons) names its digit through this.
#include "WubiCodes.h"
#include "WubiTable.h"

#include <QString>
#include <memory>

namespace kl::wubi {

// The input-method table of an edition in folder (default: the program folder), shared with every
// other user of that file; null when it cannot be read.
std::shared_ptr<const wbime::WubiTable> imeTable(Edition e, const QString &folder = QString());

// The digit a hint names after `code` so that the input method commits `text`: 2 to 9 when other
// candidates come first on that code, 0 when Space commits it or the table lacks it.
int selectionDigit(const wbime::WubiTable *ime, const QString &code, const QString &text);

} // namespace kl::wubi
