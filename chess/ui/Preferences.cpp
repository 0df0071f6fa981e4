#include "Preferences.h"

#include "Paths.h"

#include <QSettings>

namespace bw {

QString Preferences::path() { return kl::configHome() + QStringLiteral("/boardwise/boardwise.ini"); }

Preferences Preferences::load()
{
    QSettings s(path(), QSettings::IniFormat);
    Preferences p;
    p.showMoveList = s.value(QStringLiteral("view/moveList"), p.showMoveList).toBool();
    p.flipped = s.value(QStringLiteral("view/flipped"), p.flipped).toBool();
    p.lastFolder = s.value(QStringLiteral("files/lastFolder")).toString();
    p.windowGeometry = s.value(QStringLiteral("window/geometry")).toByteArray();
    return p;
}

void Preferences::save() const
{
    QSettings s(path(), QSettings::IniFormat);
    s.setValue(QStringLiteral("view/moveList"), showMoveList);
    s.setValue(QStringLiteral("view/flipped"), flipped);
    s.setValue(QStringLiteral("files/lastFolder"), lastFolder);
    s.setValue(QStringLiteral("window/geometry"), windowGeometry);
}

} // namespace bw
