#pragma once
// Geometry and file names of the radical pictures the generator draws into the program folder.
//
//   radicalicons86.png / radicalicons98.png   RadicalIconSheet: 250 cells, cell n at column n % 10,
//                                             row n / 10 (row = key a..y, column = icon digit)
//   radicalstrip86.png / radicalstrip98.png   radical strip sheet: cells 1..201 (86) or 1..222 (98),
//                                             cell n (1-based) at index n-1 of a grid of
//                                             kStripColumns columns
//   keychart86.png / keychart98.png           keyboard radical chart: the 25 keys in three rows
//                                             with their radicals, letters and key names
#include "WubiCodes.h"

#include <QRect>
#include <QString>

namespace kl::wubi {

constexpr int kIconCellSize = 40;   // pixels, square
constexpr int kIconColumns = 10;
constexpr int kIconCells = 250;
constexpr int kStripCellSize = 64;  // pixels, square
constexpr int kStripColumns = 20;

inline QString radicalIconFileName(Edition e) { return QStringLiteral("radicalicons") + editionName(e) + QStringLiteral(".png"); }
inline QString radicalStripFileName(Edition e) { return QStringLiteral("radicalstrip") + editionName(e) + QStringLiteral(".png"); }
inline QString keyChartFileName(Edition e) { return QStringLiteral("keychart") + editionName(e) + QStringLiteral(".png"); }

// Rectangle of icon cell n (0..249) in the icon sheet; empty for a cell outside the sheet.
inline QRect radicalIconRect(int cell)
{
    if (cell < 0 || cell >= kIconCells)
        return {};
    return QRect((cell % kIconColumns) * kIconCellSize, (cell / kIconColumns) * kIconCellSize, kIconCellSize, kIconCellSize);
}

// Rectangle of strip cell n (1-based) in the strip sheet; empty for n < 1.
inline QRect radicalStripRect(int n)
{
    if (n < 1)
        return {};
    const int i = n - 1;
    return QRect((i % kStripColumns) * kStripCellSize, (i / kStripColumns) * kStripCellSize, kStripCellSize, kStripCellSize);
}

} // namespace kl::wubi
