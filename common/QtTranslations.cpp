#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kl {

int installQtTranslations(QCoreApplication &app, const QString &folder)
{
    const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    int loaded = 0;
    // qtbase: file dialogs, message boxes, line-edit menus; qtwebengine: the page views' menus.
    for (const char *catalogue : {"qtbase_zh_CN", "qtwebengine_zh_CN"}) {
        auto *t = new QTranslator(&app);
        if (t->load(QString::fromLatin1(catalogue), dir) && QCoreApplication::installTranslator(t)) {
            ++loaded;
        } else {
            delete t;
        }
    }
    return loaded;
}

} // namespace kl
