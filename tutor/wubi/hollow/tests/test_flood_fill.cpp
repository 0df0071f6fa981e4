/*
 * Checks the flood fill on small pictures drawn from rows of characters. The fill must recolour
 * only the 4-connected area that shares the seed's colour, and it returns how many pixels it
 * changed. Areas that meet only at a corner stay apart, and a seed on ink recolours the outline
 * instead of the inside. Seeds outside the image, a null image and a seed already of the fill
 * colour all give 0. Other pixel formats are filled too, and a 2001 by 2001 winding corridor is
 * filled completely.
 */
#include "FloodFill.h"

#include <QPainter>
#include <gtest/gtest.h>

using kl::wubi::floodFill;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kInk = 0xFF000000;
constexpr QRgb kBlue = 0xFF0000FF;

// A picture drawn from rows of characters: '.' white, '#' ink, 'o' another white area's marker.
QImage picture(const std::vector<const char *> &rows)
{
    // Width comes from the first row, so every row must be at least that long; any character other
    // than '#' becomes white.
    QImage img(int(strlen(rows[0])), int(rows.size()), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, rows[y][x] == '#' ? kInk : kWhite);
    return img;
}

// Counts exact ARGB matches, so it relies on the fill writing the colour unchanged.
int countColour(const QImage &img, QRgb c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == c;
    return n;
}

} // namespace

TEST(FloodFill, FillsOnlyTheEnclosedArea)
{
    QImage img = picture({"........",
                          ".######.",
                          ".#....#.",
                          ".#.##.#.",
                          ".#....#.",
                          ".######.",
                          "........"});
    // The inside is rows 2 to 4 and columns 2 to 5, less the two ink pixels of the island: 4 + 2 +
    // 4 = 10.
    EXPECT_EQ(floodFill(img, {2, 2}, kBlue), 10);
    EXPECT_EQ(countColour(img, kBlue), 10);
    EXPECT_EQ(img.pixel(0, 0), kWhite);  // outside untouched
    EXPECT_EQ(img.pixel(3, 3), kInk);    // the island inside stays ink
    EXPECT_EQ(img.pixel(5, 4), kBlue);   // round the island
}

TEST(FloodFill, TouchingAreasStayApart)
{
    // Two boxes sharing a wall, and two white pixels meeting only at a corner.
    QImage img = picture({"#########",
                          "#...#...#",
                          "#...#...#",
                          "#########",
                          "#.#######",
                          "##.######",
                          "#########"});
    // The left box is three columns by two rows, so 6; the shared ink wall at column 4 keeps the
    // right box white.
    EXPECT_EQ(floodFill(img, {1, 1}, kBlue), 6);
    EXPECT_EQ(img.pixel(5, 1), kWhite);
    // (1, 4) and (2, 5) touch only diagonally, so the fill stops after the seed pixel.
    EXPECT_EQ(floodFill(img, {1, 4}, kBlue), 1); // a corner is no passage
    EXPECT_EQ(img.pixel(2, 5), kWhite);
}

TEST(FloodFill, SeedOnOutlineRecoloursTheOutline)
{
    QImage img = picture({".....",
                          ".###.",
                          ".#.#.",
                          ".###.",
                          "....."});
    // Seeding on ink fills the connected ink: the 3 by 3 ring minus its white centre is 8 pixels.
    EXPECT_EQ(floodFill(img, {1, 1}, kBlue), 8);
    EXPECT_EQ(img.pixel(2, 2), kWhite);
    EXPECT_EQ(img.pixel(0, 0), kWhite);
}

TEST(FloodFill, RefillReplacesTheEarlierColour)
{
    QImage img = picture({"#####", "#...#", "#####"});
    floodFill(img, {1, 1}, kBlue);
    // The seed is now blue, so the three blue pixels are the area, and all of them turn green.
    EXPECT_EQ(floodFill(img, {3, 1}, 0xFF00FF00), 3);
    EXPECT_EQ(img.pixel(2, 1), 0xFF00FF00u);
    EXPECT_EQ(floodFill(img, {3, 1}, 0xFF00FF00), 0); // already that colour
}

TEST(FloodFill, OutsideSeedsAndOtherFormats)
{
    QImage img = picture({"...", "..."});
    // x = -1 and x = 3 both lie outside an image three pixels wide.
    EXPECT_EQ(floodFill(img, {-1, 0}, kBlue), 0);
    EXPECT_EQ(floodFill(img, {3, 0}, kBlue), 0);
    QImage null;
    EXPECT_EQ(floodFill(null, {0, 0}, kBlue), 0);
    QImage rgb16(4, 4, QImage::Format_RGB16);
    rgb16.fill(Qt::white);
    // A 4 by 4 RGB16 image filled white is one area of 16 pixels; the pixel read back must match
    // the ARGB fill colour.
    EXPECT_EQ(floodFill(rgb16, {0, 0}, kBlue), 16);
    EXPECT_EQ(rgb16.pixel(3, 3), kBlue);
}

TEST(FloodFill, LargeWindingAreaWithoutDeepRecursion)
{
    // A comb of long corridors: a recursive fill would run out of stack.
    QImage img(2001, 2001, QImage::Format_ARGB32_Premultiplied);
    img.fill(kWhite);
    QPainter p(&img);
    p.setPen(QColor(kInk));
    // Lines at odd x leave the bottom row open when x % 4 == 1 and the top row open otherwise, so
    // the white columns join into one long zigzag corridor.
    for (int x = 1; x < 2000; x += 2)
        p.drawLine(x, x % 4 == 1 ? 0 : 1, x, x % 4 == 1 ? 1999 : 2000);
    p.end();
    const int white = countColour(img, kWhite);
    // Every white pixel belongs to that one corridor, so the fill must change exactly as many
    // pixels as were white.
    EXPECT_EQ(floodFill(img, {0, 0}, kBlue), white);
}
