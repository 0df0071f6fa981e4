#include "KeyChartLayout.h"

#include <algorithm>
#include <cmath>

namespace kl::wubi {

int keyZone(int key)
{
    static const char *zones[5] = {"gfdsa", "hjklm", "trewq", "yuiop", "xcvbn"};
    if (key < 0 || key > 24)
        return -1;
    for (int z = 0; z < 5; ++z)
        for (const char *c = zones[z]; *c; ++c)
            if (*c - 'a' == key)
                return z;
    return -1;
}

namespace {

struct Grid {
    int cols = 0;
    int rows = 0;
    double cell = 0;
};

// The column count that gives the largest square cells for n radicals in `area`.
Grid bestGrid(int n, const QRectF &area, double maxCell)
{
    Grid best;
    if (n <= 0 || area.width() <= 0 || area.height() <= 0)
        return best;
    for (int c = 1; c <= n; ++c) {
        const int r = (n + c - 1) / c;
        const double s = std::min({area.width() / c, area.height() / r, maxCell});
        // among equal sizes the squarer block looks tidier, so only a larger cell wins
        if (s > best.cell + 0.01)
            best = {c, r, s};
    }
    return best;
}

QList<QRectF> placeGrid(int n, const Grid &g, const QRectF &area)
{
    QList<QRectF> cells;
    const double x0 = area.left() + (area.width() - g.cols * g.cell) / 2;
    const double y0 = area.top() + (area.height() - g.rows * g.cell) / 2;
    for (int i = 0; i < n; ++i)
        cells.append(QRectF(x0 + (i % g.cols) * g.cell, y0 + (i / g.cols) * g.cell, g.cell, g.cell));
    return cells;
}

} // namespace

KeyFace layoutKeyFace(const QRectF &face, int radicalCount, const QString &mnemonic, const KeyFaceStyle &style)
{
    KeyFace f;
    f.face = face;
    const QRectF inner = face.adjusted(style.inset, style.inset, -style.inset, -style.inset);
    const double letterW = style.letterPx * 0.8 + 4;
    f.letter = QRectF(inner.left(), inner.top(), letterW, style.headerPx);
    f.name = QRectF(inner.right() - style.headerPx, inner.top(), style.headerPx, style.headerPx);
    f.marks = QRectF(f.letter.right(), inner.top(), std::max(0.0, inner.right() - f.letter.right()), style.headerPx);
    const QRectF body(inner.left() + style.sidePad, inner.top() + style.headerPx + 1,
                      std::max(0.0, inner.width() - 2 * style.sidePad), std::max(0.0, inner.height() - style.headerPx - 1));

    const Grid plain = bestGrid(radicalCount, body, style.maxCell);
    Grid chosen = plain;
    QRectF radicalArea = body;

    // The mnemonic on one line when it fits the width at the smallest size, else on two.
    const int n = static_cast<int>(mnemonic.size());
    if (n > 0) {
        QStringList lines;
        double px = std::min(style.maxMnemonicPx, body.width() / n);
        if (px >= style.mnemonicPx) {
            lines = {mnemonic};
        } else {
            const int first = (n + 1) / 2;
            lines = {mnemonic.left(first), mnemonic.mid(first)};
            px = std::min(style.maxMnemonicPx, body.width() / first);
        }
        const double blockH = std::ceil(px * 1.2) * lines.size();
        if (px >= style.mnemonicPx && blockH < body.height()) {
            const QRectF above(body.left(), body.top(), body.width(), body.height() - blockH);
            const Grid squeezed = bestGrid(radicalCount, above, style.maxCell);
            const double floor = std::min(plain.cell, style.minCell + 1);
            if (radicalCount <= 0 || squeezed.cell >= floor) {
                chosen = squeezed;
                radicalArea = above;
                f.mnemonicLines = lines;
                f.mnemonicPx = px;
                f.mnemonic = QRectF(body.left(), body.bottom() - blockH, body.width(), blockH);
            }
        }
    }
    if (radicalCount > 0 && chosen.cell >= style.minCell) {
        f.cell = chosen.cell;
        f.radicals = placeGrid(radicalCount, chosen, radicalArea);
    }
    return f;
}

QList<QRectF> keyboardFaces(const QRectF &area, double gap)
{
    static const char *rows[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const double indent[3] = {0, 1.0 / 3, 2.0 / 3};
    QList<QRectF> faces(26);
    const double pitch = area.width() / 10;
    const double rowH = area.height() / 3;
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i) {
            const QRectF cell(area.left() + (indent[r] + i) * pitch, area.top() + r * rowH, pitch, rowH);
            faces[rows[r][i] - 'a'] = cell.adjusted(gap / 2, gap / 2, -gap / 2, -gap / 2);
        }
    return faces;
}

} // namespace kl::wubi
