#pragma once
// Painting of keyboard radical charts: key faces in the colours of their zones, with the key's
// radicals cut from the edition's radical strip sheet, its letter, key name and mnemonic, laid out
// by KeyChartLayout.
#include "KeyChartLayout.h"
#include "WubiCodes.h"

#include <QColor>
#include <QImage>

class QPainter;

namespace kl::wubi {

QColor zoneTint(int zone);
QColor zoneEdge(int zone);

class RadicalChartArt {
public:
    // Reads the radical strip sheet of the edition from the program folder.
    explicit RadicalChartArt(Edition e);
    RadicalChartArt(Edition e, const QImage &stripSheet);
    bool isNull() const { return sheet_.isNull(); }
    Edition edition() const { return edition_; }

    // Strip cell n (1-based) as `side` × `side` pixels of `ink` on a transparent ground, the cell's
    // empty margin cut away and the ink strengthened, so that a small radical stays readable.
    QImage radical(int n, int side, const QColor &ink) const;

    // One key of the chart. A marked key gets a red edge and leaves its key name out, so that the
    // order marks have the header to themselves.
    void paintKey(QPainter &p, int key, const KeyFace &f, const KeyFaceStyle &style, bool marked = false) const;
    // A key that holds no radicals (Z).
    static void paintPlainKey(QPainter &p, const QRectF &face, const QString &letter, const KeyFaceStyle &style);

private:
    Edition edition_;
    QImage sheet_;
};

} // namespace kl::wubi
