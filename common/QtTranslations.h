#pragma once
#include <QString>

class QCoreApplication;

namespace kl {

// Loads Qt's own Simplified-Chinese catalogues (standard dialogs, message-box buttons, context
// menus) into the application, so that system dialogs speak the programs' language. Looks in
// Qt's translations folder unless `folder` is given. Returns how many catalogues were loaded; a
// machine without them keeps the English texts.
int installQtTranslations(QCoreApplication &app, const QString &folder = QString());

} // namespace kl
