/*
 * Implements floodFill as a scan-line fill. The seed colour becomes the target. Each point popped
 * from a vector used as a stack is widened into the longest horizontal run of target pixels around
 * it, and that run is repainted. Then one point is pushed for each run of target pixels in the row
 * above and the row below, within the repainted span.
 */
#include "FloodFill.h"

#include <vector>

namespace kl::wubi {

int floodFill(QImage &image, QPoint seed, QRgb colour)
{
    if (image.isNull() || !image.rect().contains(seed))
        return 0;
    // After conversion each pixel is one QRgb, which the scanLine cast below relies on.
    if (image.depth() != 32)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    auto row = [&](int y) { return reinterpret_cast<QRgb *>(image.scanLine(y)); };
    const QRgb target = row(seed.y())[seed.x()];
    // This early return is needed: if the target equalled the new colour, repainted pixels would
    // still match and the same runs would be pushed forever.
    if (target == colour)
        return 0;

    int changed = 0;
    std::vector<QPoint> stack{seed};
    // Pushes the start of every run of target pixels in row y between x0 and x1.
    auto pushRuns = [&](int y, int x0, int x1) {
        if (y < 0 || y >= h)
            return;
        const QRgb *r = row(y);
        bool inRun = false;
        for (int x = x0; x <= x1; ++x) {
            const bool t = r[x] == target;
            if (t && !inRun)
                stack.emplace_back(x, y);
            inRun = t;
        }
    };
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        QRgb *r = row(p.y());
        // A point may already have been repainted by another run after it was pushed, so it is
        // skipped.
        if (r[p.x()] != target)
            continue;
        int left = p.x();
        while (left > 0 && r[left - 1] == target)
            --left;
        int right = p.x();
        while (right + 1 < w && r[right + 1] == target)
            ++right;
        for (int x = left; x <= right; ++x)
            r[x] = colour;
        // For example, a run from x = 3 to x = 7 adds 5 to the count.
        changed += right - left + 1;
        pushRuns(p.y() - 1, left, right);
        pushRuns(p.y() + 1, left, right);
    }
    return changed;
}

} // namespace kl::wubi
