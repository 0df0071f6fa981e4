#include "GameWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("boardwise"));
    bw::GameWindow w;
    w.show();
    return app.exec();
}
