// Draws the 27 frames of the hands animation (rest, then one per letter A–Z) into one PNG strip.
#include "DrillArt.h"

#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_hands <output file>\n");
        return 2;
    }
    const QImage strip = kl::drills::drawHandsStrip();
    QImageWriter writer(QString::fromLocal8Bit(argv[1]), "png");
    writer.setCompression(9);
    if (!writer.write(strip)) {
        std::fprintf(stderr, "make_hands: %s\n", qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
