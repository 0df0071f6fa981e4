#include "GameWindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("boardwise"));
    // Qt's own texts (file dialogs, standard buttons) in Chinese, like the rest of the game,
    // when the translations are installed.
    QTranslator qtText;
    if (qtText.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtText);
    bw::GameWindow w;
    w.show();
    return app.exec();
}
