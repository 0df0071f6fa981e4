#pragma once
#include "Inputs.h"
#include "WubiCodes.h"

namespace wubigen {
// Writes the radical icon sheet, the radical strip sheet and the keyboard radical chart of one
// edition into the program folder.
void drawPictures(const QString &outDir, const QString &edition, const QList<Radical> &chart, const QString &outlineDir,
                  kl::wubi::Edition ed);
} // namespace wubigen
