// Radicals cut from the strip sheet for the charts: the cell's empty margin is cut away, so a
// radical drawn the way the generator draws it fills the small square it is shown in.
#include "RadicalChart.h"
#include "WubiPictures.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace kl::wubi;

namespace {

// A strip sheet whose cell n holds a block in the middle 82 % of the cell, where the generator
// puts a radical, in grey level `grey`.
QImage sheetWithBlock(int n, int grey)
{
    QImage sheet(kStripColumns * kStripCellSize, 2 * kStripCellSize, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    const QRect cell = radicalStripRect(n);
    const int m = qRound(kStripCellSize * 0.09);
    p.fillRect(cell.adjusted(m, m, -m, -m), QColor(grey, grey, grey));
    return sheet;
}

// Rows of `img` holding any ink.
int inkRows(const QImage &img)
{
    int rows = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 128) {
                ++rows;
                break;
            }
    return rows;
}

} // namespace

TEST(RadicalChartArt, RadicalFillsItsSquare)
{
    const RadicalChartArt art(Edition::Wubi86, sheetWithBlock(3, 0));
    for (int side : {14, 16, 22}) {
        const QImage img = art.radical(3, side, QColor(0, 0, 160));
        ASSERT_EQ(img.size(), QSize(side, side));
        // a radical of full height stands at least side − 2 pixels tall
        EXPECT_GE(inkRows(img), side - 2) << side;
        EXPECT_EQ(QColor(img.pixel(side / 2, side / 2)), QColor(0, 0, 160)) << side;
        // the neighbouring cell is blank
        EXPECT_EQ(inkRows(art.radical(4, side, Qt::black)), 0);
    }
}

TEST(RadicalChartArt, PaleInkIsStrengthened)
{
    // A mid-grey stroke comes out darker than it was drawn, so thin strokes survive the shrink.
    const RadicalChartArt art(Edition::Wubi86, sheetWithBlock(1, 128));
    const QImage img = art.radical(1, 16, Qt::black);
    EXPECT_GT(qAlpha(img.pixel(8, 8)), 127 + 60);
}

TEST(RadicalChartArt, CellsOutsideTheSheetGiveNothing)
{
    const RadicalChartArt art(Edition::Wubi86, sheetWithBlock(1, 0));
    EXPECT_TRUE(art.radical(0, 16, Qt::black).isNull());
    EXPECT_TRUE(art.radical(kStripColumns * 2 + 1, 16, Qt::black).isNull());
    EXPECT_TRUE(art.radical(1, 0, Qt::black).isNull());
    EXPECT_TRUE(RadicalChartArt(Edition::Wubi98, QImage()).isNull());
    EXPECT_TRUE(RadicalChartArt(Edition::Wubi98, QImage()).radical(1, 16, Qt::black).isNull());
}
