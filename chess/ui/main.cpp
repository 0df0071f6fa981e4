#include "GameWindow.h"
#include "QtTranslations.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("boardwise"));
    kl::installQtTranslations(app);
    bw::GameWindow w;
    w.show();
    return app.exec();
}
