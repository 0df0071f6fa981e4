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
    // the frames are opaque: no alpha channel, and the writer's usual compression
    const QImage strip = kl::drills::drawHandsStrip().convertToFormat(QImage::Format_RGB32);
    QImageWriter writer(QString::fromLocal8Bit(argv[1]), "png");
    if (!writer.write(strip)) {
        std::fprintf(stderr, "make_hands: %s\n", qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
