#include <QApplication>
#include <QDialog>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog w;
    w.setWindowTitle(QStringLiteral("象棋"));
    w.resize(520, 600);
    w.show();
    return app.exec();
}
