#pragma once
// A hanzi written inside another (甫 in 捕, 卒 in 翠, 屯 in 纯) is split there as it is split
// alone: the compound's strokes that draw it, found by stroke order and shape, take its radicals.
#include "Decompose.h"

#include <QHash>
#include <QMultiHash>
#include <QSet>

namespace wubigen {

// A component's strokes in a compound: strokes from .. from+count-1, in the component's order.
struct ComponentUse {
    QChar component;
    int from = 0;
    int count = 0;
};

// Finds which of some hanzi are drawn as a run of consecutive strokes of another: the same stroke
// types, each stroke heading and ending about the same way, and the same shape within the run's
// box (squeezed or stretched as a component is, but not redrawn), no stroke of the rest cutting
// through it.
class ComponentFinder {
public:
    // strokeTypes: one hspnz letter per outline stroke (empty when unknown); components: the
    // hanzi that may be found, three strokes or more.
    ComponentFinder(const QHash<QChar, Medians> &medians, const QHash<QChar, QString> &strokeTypes, const QString &components);

    // Every use in the compound, the longest components first.
    QList<ComponentUse> usesIn(QChar compound) const;

private:
    using Shape = QList<QList<QPointF>>; // strokes resampled and scaled into a unit box
    const QHash<QChar, Medians> &medians_;
    QHash<QChar, QString> signature_;                        // the stroke types
    QHash<QChar, QList<QPair<double, double>>> courses_; // each stroke's heading and ending angle
    QMultiHash<QString, QChar> bySignature_;
    QHash<QChar, Shape> shapes_;
};

// The compound's split with the component's radicals over the use's strokes: only when every
// radical of both splits is whole (all strokes covered, none crossing the run) and the code
// letters still fit the new radicals (the first three and the last, or all of them and an
// identification letter). An empty split otherwise, or when nothing would change.
Split withComponent(const Split &compound, int compoundStrokes, const Split &component, const ComponentUse &use,
                    const QString &code);

// Whether the compound splits the use's strokes as the component splits alone: no radical
// reaches across the run's edge, and every radical inside it is one of the component's (a radical
// the code skips may be missing).
bool splitsLikeComponent(const Split &compound, const Split &component, const ComponentUse &use);

// Whether the use's strokes meet any of these.
bool overlaps(const ComponentUse &use, const QSet<int> &strokes);

} // namespace wubigen
