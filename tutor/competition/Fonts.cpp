/*
 * Picks, once per process, the first installed family from each list of Chinese fonts and builds
 * fonts of that family at a given point size and weight.
 */
#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace kl::competition
{

namespace
{
QString firstFamily(const QStringList &wanted)
{
    const QStringList families = QFontDatabase::families();
    for (const QString &f : wanted)
        if (families.contains(f))
            return f;
    // With no wanted family installed, the empty name makes make() keep Qt's default family.
    return QString();
}

QFont make(const QString &family, double points, bool bold)
{
    QFont f;
    if (!family.isEmpty())
        f.setFamily(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
} // namespace

QFont songFont(double points, bool bold)
{
    // The static keeps the chosen family, so the font database is searched only on the first call.
    static const QString family = firstFamily({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                                               QStringLiteral("WenQuanYi Micro Hei")});
    return make(family, points, bold);
}

QFont heiFont(double points, bool bold)
{
    static const QString family = firstFamily({QStringLiteral("黑体"), QStringLiteral("SimHei"),
                                               QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    return make(family, points, bold);
}

} // namespace kl::competition
