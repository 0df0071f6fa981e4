#pragma once
// The designed fonts (宋体, 黑体) or the nearest family this machine has.
#include <QFont>

namespace kl::competition
{

QFont songFont(double points, bool bold = false);
QFont heiFont(double points, bool bold = false);

} // namespace kl::competition
