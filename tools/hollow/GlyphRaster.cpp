#include "GlyphRaster.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace hollowgen {

namespace {

constexpr int W = kImageWidth;
constexpr int H = kImageHeight;
constexpr int kRestLabel = kMaxRegions + 1;
constexpr int kAllLabel = 9;
// The 1024-unit box of the outlines drawn 96 pixels wide, 2 pixels in and 6 down, so the glyph
// sits in the middle of the 110-pixel strip and no inside ever touches the image's edge.
constexpr double kScale = 96.0 / 1024.0;

std::vector<quint8> rasterLabels(const QList<QPainterPath> &strokes, const RegionPlan &plan, double penPx)
{
    QImage canvas(W, H, QImage::Format_ARGB32);
    canvas.fill(0);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(2, 6);
        p.scale(kScale, -kScale);
        p.translate(0, -900);
        auto draw = [&](const QList<int> &list, int label) {
            const QColor c(label, 0, 0);
            p.setPen(QPen(c, penPx / kScale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(c);
            QPainterPath merged;
            for (int s : list)
                if (s >= 0 && s < strokes.size())
                    merged.addPath(strokes[s]);
            merged.setFillRule(Qt::WindingFill);
            p.drawPath(merged);
        };
        if (plan.slices > 0) {
            QList<int> all;
            for (int i = 0; i < strokes.size(); ++i)
                all.append(i);
            draw(all, kAllLabel);
        } else {
            draw(plan.rest, kRestLabel);
            for (int r = 0; r < kMaxRegions; ++r)
                draw(plan.strokes[r], r + 1);
        }
    }
    std::vector<quint8> labels(W * H, 0);
    for (int y = 0; y < H; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        for (int x = 0; x < W; ++x)
            if (qAlpha(row[x]))
                labels[y * W + x] = quint8(qRed(row[x]));
    }
    if (plan.slices > 0) {
        // Bands across the longer side of the character.
        int x0 = W, x1 = -1, y0 = H, y1 = -1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (labels[y * W + x]) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        const bool across = x1 - x0 >= y1 - y0;
        const int lo = across ? x0 : y0;
        const int extent = std::max(1, (across ? x1 - x0 : y1 - y0) + 1);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (labels[y * W + x]) {
                    const int c = across ? x : y;
                    labels[y * W + x] = quint8(1 + std::min(plan.slices - 1, (c - lo) * plan.slices / extent));
                }
    }
    return labels;
}

// The insides of a rasterised glyph and their connected areas.
struct Area {
    int label;
    int size = 0;
    int first; // first pixel in scan order, for a stable order
};
struct Insides {
    std::vector<quint8> labels;
    std::vector<char> inside;
    std::vector<int> comp; // area of each inside pixel, -1 elsewhere
    std::vector<Area> areas;
};

Insides findInsides(std::vector<quint8> labels)
{
    Insides in;
    in.labels = std::move(labels);
    in.inside.assign(W * H, 0);
    in.comp.assign(W * H, -1);
    const auto &lab = in.labels;
    // An inside pixel has its own label all round (8 neighbours), so the insides of two regions
    // are always parted by ink and a 4-connected fill cannot leak.
    for (int y = 1; y < H - 1; ++y)
        for (int x = 1; x < W - 1; ++x) {
            const quint8 l = lab[y * W + x];
            if (!l)
                continue;
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (lab[(y + dy) * W + x + dx] != l) {
                        all = false;
                        break;
                    }
            in.inside[y * W + x] = all;
        }
    std::vector<int> stack;
    for (int i = 0; i < W * H; ++i) {
        if (!in.inside[i] || in.comp[i] >= 0)
            continue;
        const int id = int(in.areas.size());
        in.areas.push_back({lab[i], 0, i});
        stack.assign(1, i);
        in.comp[i] = id;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++in.areas[id].size;
            const int px = p % W;
            const int nb[4] = {px > 0 ? p - 1 : -1, px < W - 1 ? p + 1 : -1, p - W, p + W};
            for (int q : nb)
                if (q >= 0 && q < W * H && in.inside[q] && in.comp[q] < 0 && lab[q] == lab[i]) {
                    in.comp[q] = id;
                    stack.push_back(q);
                }
        }
    }
    return in;
}

// Every region that is drawn must have an inside.
bool everyRegionHasInside(const Insides &in)
{
    for (int r = 1; r <= kMaxRegions; ++r) {
        bool drawn = false, hasInside = false;
        for (int i = 0; i < W * H && !drawn; ++i)
            drawn = in.labels[i] == r;
        for (const Area &a : in.areas)
            hasInside = hasInside || a.label == r;
        if (drawn && !hasInside)
            return false;
    }
    return true;
}

// The areas of region r, largest first (stable, so ties keep scan order).
std::vector<int> areasBySize(const Insides &in, int r, const std::vector<char> *kept = nullptr)
{
    std::vector<int> ids;
    for (int i = 0; i < int(in.areas.size()); ++i)
        if (in.areas[i].label == r && (!kept || (*kept)[i]))
            ids.push_back(i);
    std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) { return in.areas[a].size > in.areas[b].size; });
    return ids;
}

// Keeps at most nine areas per region, largest first; specks beside a larger area and the areas
// past the ninth become ink, so every white pixel of a region is reached by a seed. Returns
// which areas are kept.
std::vector<char> keepSeedableAreas(Insides &in, int *dropped)
{
    std::vector<char> keep(in.areas.size(), 0);
    for (int r = 1; r <= kMaxRegions; ++r) {
        const std::vector<int> ids = areasBySize(in, r);
        for (int k = 0; k < int(ids.size()); ++k) {
            const bool speck = k > 0 && in.areas[ids[k]].size < 3;
            if (k < kMaxSeeds && !speck)
                keep[ids[k]] = 1;
            else
                ++*dropped;
        }
    }
    for (int i = 0; i < W * H; ++i)
        if (in.inside[i] && in.labels[i] <= kMaxRegions && !keep[in.comp[i]])
            in.inside[i] = 0;
    return keep;
}

// Chessboard distance of every inside pixel to the nearest pixel that is not inside (two passes).
std::vector<int> insideDepth(const std::vector<char> &inside)
{
    std::vector<int> dist(W * H, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int i = y * W + x;
            if (!inside[i])
                continue;
            int d = 1 << 20;
            if (x > 0)
                d = std::min(d, dist[i - 1] + 1);
            if (y > 0) {
                d = std::min(d, dist[i - W] + 1);
                if (x > 0)
                    d = std::min(d, dist[i - W - 1] + 1);
                if (x < W - 1)
                    d = std::min(d, dist[i - W + 1] + 1);
            }
            dist[i] = (x == 0 || y == 0) ? 1 : d;
        }
    for (int y = H - 1; y >= 0; --y)
        for (int x = W - 1; x >= 0; --x) {
            const int i = y * W + x;
            if (!inside[i])
                continue;
            int d = dist[i];
            if (x < W - 1)
                d = std::min(d, dist[i + 1] + 1);
            if (y < H - 1) {
                d = std::min(d, dist[i + W] + 1);
                if (x < W - 1)
                    d = std::min(d, dist[i + W + 1] + 1);
                if (x > 0)
                    d = std::min(d, dist[i + W - 1] + 1);
            }
            dist[i] = d;
        }
    return dist;
}

// Seeds at the deepest pixel of each kept area, in the order of the areas' size.
void placeSeeds(const Insides &in, const std::vector<char> &keep, HollowPicture &out)
{
    const std::vector<int> dist = insideDepth(in.inside);
    std::vector<int> best(in.areas.size(), -1);
    for (int i = 0; i < W * H; ++i)
        if (in.inside[i] && in.labels[i] <= kMaxRegions) {
            int &b = best[in.comp[i]];
            if (b < 0 || dist[i] > dist[b])
                b = i;
        }
    for (int r = 1; r <= kMaxRegions; ++r)
        for (int id : areasBySize(in, r, &keep))
            out.seeds[r - 1].append(QPoint(best[id] % W, best[id] / W));
}

} // namespace

HollowPicture drawHollow(const QList<QPainterPath> &strokes, const RegionPlan &plan)
{
    HollowPicture out;
    // A heavier pen where a thin region would have no inside to fill.
    Insides in;
    for (double pen : {1.2, 2.4, 3.6}) {
        in = findInsides(rasterLabels(strokes, plan, pen));
        if (everyRegionHasInside(in))
            break;
        out.thickened = true;
    }
    const std::vector<char> keep = keepSeedableAreas(in, &out.droppedAreas);
    placeSeeds(in, keep, out);

    out.image = QImage(W, H, QImage::Format_ARGB32_Premultiplied);
    out.fillable.resize(W * H);
    for (int y = 0; y < H; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.image.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const int i = y * W + x;
            row[x] = in.inside[i] ? kPaper : in.labels[i] ? kInk : kClear;
            out.fillable[i] = quint8(in.inside[i] && in.labels[i] <= kMaxRegions ? in.labels[i] : 0);
        }
    }
    return out;
}

QByteArray encodePicture(const QImage &image)
{
    QImage pal(image.size(), QImage::Format_Indexed8);
    pal.setColorTable({kClear, kInk, kPaper});
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *dst = pal.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            dst[x] = src[x] == kPaper ? 2 : src[x] == kInk ? 1 : 0;
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "PNG");
    w.write(pal);
    return bytes;
}

} // namespace hollowgen
