#pragma once
#include <QString>

namespace kl {

// Title prefix of every main window (string resource 101).
inline const QString kTitlePrefix = QStringLiteral("Keyloom V8.6");

// Caption of main window `index` (WindowIndex) for the edition setting "wboption". The article
// window has its own suffix; `designed` is what it keeps for values other than "0" and "1".
QString windowCaption(int index, const QString &wboption, const QString &designed = QString());

} // namespace kl
