#pragma once
// Drawing one hanzi as a hollow glyph image: every region (the strokes of one radical of the code,
// merged into one shape) becomes white inside a one-pixel ink outline, and every enclosed white
// area of a region gets one seed point for the flood fill.
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QString>
#include <array>

namespace hollowgen {

constexpr int kImageWidth = 100;
constexpr int kImageHeight = 108;
constexpr int kMaxRegions = 4;
constexpr int kMaxSeeds = 9;
constexpr QRgb kInk = 0xFF303030;
constexpr QRgb kPaper = 0xFFFFFFFF;
constexpr QRgb kClear = 0x00000000;

// Which strokes make up each region; `rest` are strokes that belong to no code letter (drawn
// hollow, never filled). When `slices` > 0 the whole character is cut into that many bands
// along its longer side instead, band i being region i (for characters with fewer strokes than
// code letters).
struct RegionPlan {
    std::array<QList<int>, kMaxRegions> strokes;
    QList<int> rest;
    int slices = 0;
    QString how; // "split", "strokes" or "slices", for the summary
    friend bool operator==(const RegionPlan &, const RegionPlan &) = default;
};

struct HollowPicture {
    QImage image; // Format_ARGB32_Premultiplied: kClear ground, kInk outlines, kPaper insides
    std::array<QList<QPoint>, kMaxRegions> seeds; // pixels
    // Label of every pixel whose inside a fill from the seeds of region r must reach (r + 1), 0
    // elsewhere: the check compares the fills against it.
    QList<quint8> fillable;
    bool thickened = false; // drawn with a heavier pen so that every region has an inside
    int droppedAreas = 0;   // enclosed areas turned to ink (specks, or more than nine)
};

HollowPicture drawHollow(const QList<QPainterPath> &strokes, const RegionPlan &plan);

// The PNG bytes of a picture, as a three-colour palette image (the same bytes on every run).
QByteArray encodePicture(const QImage &image);

} // namespace hollowgen
