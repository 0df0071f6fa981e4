#include "Components.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace wubigen {

namespace {

constexpr int kSamples = 8;
// Mean distance of matching sample points, in units of the run's box, below which two runs of
// strokes are the same drawing (a squeezed 木 in 林 stays well under it; 干 and 于 do not).
constexpr double kSameShape = 0.07;
// The smallest box side a run is scaled by, so that a lone flat bar does not blow up.
constexpr double kMinSide = 60;

QList<QPointF> resampled(const QList<QPointF> &line, int n)
{
    QList<double> at{0};
    for (int i = 1; i < line.size(); ++i)
        at.append(at.last() + QLineF(line[i - 1], line[i]).length());
    QList<QPointF> out;
    if (line.isEmpty())
        return out;
    const double total = at.last();
    int j = 0;
    for (int i = 0; i < n; ++i) {
        const double t = total * i / (n - 1);
        while (j + 2 < at.size() && at[j + 1] < t)
            ++j;
        if (line.size() == 1) {
            out.append(line[0]);
            continue;
        }
        const double seg = std::max(1e-9, at[j + 1] - at[j]);
        const double u = std::clamp((t - at[j]) / seg, 0.0, 1.0);
        out.append(line[j] + u * (line[j + 1] - line[j]));
    }
    return out;
}

double angleOf(QPointF d) { return std::atan2(d.y(), d.x()); }

double angleBetween(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 2 * M_PI);
    return std::min(d, 2 * M_PI - d);
}

// How a stroke heads (first point to last) and how it ends (its last stretch): a hook, a rising
// bar or a flat one.
QPair<double, double> strokeCourse(const QList<QPointF> &line)
{
    const QList<QPointF> r = resampled(line, 6);
    return {angleOf(line.last() - line.first()), angleOf(r.last() - r[r.size() - 2])};
}

QList<QList<QPointF>> unitShape(const Medians &m, int from, int count)
{
    QList<QList<QPointF>> strokes;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (int i = from; i < from + count; ++i) {
        strokes.append(resampled(m[i], kSamples));
        for (const QPointF &p : m[i]) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
    }
    const double w = std::max(kMinSide, x1 - x0), h = std::max(kMinSide, y1 - y0);
    for (auto &s : strokes)
        for (QPointF &p : s)
            p = QPointF((p.x() - x0) / w, (p.y() - y0) / h);
    return strokes;
}

double meanDistance(const QList<QList<QPointF>> &a, const QList<QList<QPointF>> &b)
{
    double sum = 0;
    int n = 0;
    for (int i = 0; i < a.size(); ++i)
        for (int k = 0; k < a[i].size(); ++k, ++n)
            sum += QLineF(a[i][k], b[i][k]).length();
    return n ? sum / n : 1e9;
}

bool crossing(const QList<QPointF> &a, const QList<QPointF> &b)
{
    for (int i = 1; i < a.size(); ++i)
        for (int j = 1; j < b.size(); ++j)
            if (QLineF(a[i - 1], a[i]).intersects(QLineF(b[j - 1], b[j]), nullptr) == QLineF::BoundedIntersection)
                return true;
    return false;
}

// Whether a stroke outside the run cuts through one inside: then the run is no component of its
// own but a piece of a larger shape (日 and the bar of 十 in 单 only look like 旦).
bool cutThrough(const Medians &m, int from, int count)
{
    for (int i = 0; i < m.size(); ++i) {
        if (i >= from && i < from + count)
            continue;
        for (int k = from; k < from + count; ++k)
            if (crossing(m[i], m[k]))
                return true;
    }
    return false;
}

bool usable(const Medians &m, int strokeTypes)
{
    if (m.isEmpty() || m.size() != strokeTypes)
        return false;
    for (const auto &s : m)
        if (s.size() < 2)
            return false;
    return true;
}

QList<Part> radicalParts(const Split &s)
{
    QList<Part> out;
    for (const Part &p : s.parts)
        if (p.digit >= 0)
            out.append(p);
    return out;
}

// Whether the radicals hold every stroke 0..n-1 once.
bool whole(const QList<Part> &parts, int n)
{
    QList<int> all;
    for (const Part &p : parts) {
        if (p.strokes.isEmpty())
            return false;
        all += p.strokes;
    }
    std::sort(all.begin(), all.end());
    if (all.size() != n)
        return false;
    for (int i = 0; i < n; ++i)
        if (all[i] != i)
            return false;
    return true;
}

bool samePart(const Part &a, const Part &b)
{
    return a.letter == b.letter && a.digit == b.digit && a.strokes == b.strokes;
}

} // namespace

ComponentFinder::ComponentFinder(const QHash<QChar, Medians> &medians, const QHash<QChar, QString> &strokeTypes,
                                 const QString &components)
    : medians_(medians)
{
    for (auto it = medians.cbegin(); it != medians.cend(); ++it) {
        const QString types = strokeTypes.value(it.key());
        if (!usable(it.value(), int(types.size())))
            continue;
        QList<QPair<double, double>> course;
        for (const auto &line : it.value())
            course.append(strokeCourse(line));
        signature_.insert(it.key(), types);
        courses_.insert(it.key(), course);
    }
    for (QChar c : components) {
        const QString sig = signature_.value(c);
        if (sig.size() < 3)
            continue;
        bySignature_.insert(sig, c);
        shapes_.insert(c, unitShape(medians_.value(c), 0, int(sig.size())));
    }
}

QList<ComponentUse> ComponentFinder::usesIn(QChar compound) const
{
    QList<ComponentUse> uses;
    const QString sig = signature_.value(compound);
    const int n = int(sig.size());
    const Medians &m = medians_[compound];
    const auto &course = courses_[compound];
    // Same heading within 45°, same ending within 60° (a squeezed stroke turns a little; a
    // hook or a sweep instead of a bar turns a lot).
    auto sameCourse = [&](QChar c, int from) {
        const auto &other = courses_[c];
        for (int i = 0; i < other.size(); ++i)
            if (angleBetween(course[from + i].first, other[i].first) > M_PI / 4
                || angleBetween(course[from + i].second, other[i].second) > M_PI / 3)
                return false;
        return true;
    };
    for (int count = n - 1; count >= 3; --count)
        for (int from = 0; from + count <= n; ++from) {
            const QList<QChar> found = bySignature_.values(sig.mid(from, count));
            if (found.isEmpty())
                continue;
            if (cutThrough(m, from, count))
                continue;
            const auto run = unitShape(m, from, count);
            QList<QChar> sorted = found;
            std::sort(sorted.begin(), sorted.end()); // the hash's order is not repeatable
            for (QChar c : sorted)
                if (c != compound && sameCourse(c, from) && meanDistance(run, shapes_[c]) < kSameShape)
                    uses.append({c, from, count});
        }
    return uses;
}

Split withComponent(const Split &compound, int compoundStrokes, const Split &component, const ComponentUse &use,
                    const QString &code)
{
    const QList<Part> outer = radicalParts(compound), inner = radicalParts(component);
    if (!compound.ok() || !component.ok() || inner.size() < 2 || !whole(outer, compoundStrokes) || !whole(inner, use.count))
        return {};
    QList<Part> radicals;
    for (const Part &p : outer) {
        int in = 0;
        for (int s : p.strokes)
            in += s >= use.from && s < use.from + use.count;
        if (in > 0 && in < p.strokes.size())
            return {}; // a radical reaching into the component from outside
        if (in == 0)
            radicals.append(p);
    }
    for (Part p : inner) {
        for (int &s : p.strokes)
            s += use.from;
        radicals.append(p);
    }
    std::stable_sort(radicals.begin(), radicals.end(), [](const Part &a, const Part &b) {
        return *std::min_element(a.strokes.begin(), a.strokes.end()) < *std::min_element(b.strokes.begin(), b.strokes.end());
    });
    Split out;
    out.how = QStringLiteral("component");
    if (radicals.size() >= 4) {
        if (code.size() != 4)
            return {};
        out.parts = {radicals[0], radicals[1], radicals[2], radicals.last()};
    } else {
        if (code.size() != radicals.size() + 1)
            return {};
        out.parts = radicals;
        out.parts.append(Part{code.back(), -1, {}, nullptr});
    }
    for (int i = 0; i < out.parts.size(); ++i)
        if (out.parts[i].letter != code[i])
            return {};
    if (out.parts.size() == compound.parts.size()
        && std::equal(out.parts.cbegin(), out.parts.cend(), compound.parts.cbegin(), samePart))
        return {};
    return out;
}

bool splitsLikeComponent(const Split &compound, const Split &component, const ComponentUse &use)
{
    QList<Part> inner = radicalParts(component);
    for (Part &p : inner)
        for (int &s : p.strokes)
            s += use.from;
    for (const Part &p : radicalParts(compound)) {
        int in = 0;
        for (int s : p.strokes)
            in += s >= use.from && s < use.from + use.count;
        if (in > 0 && in < p.strokes.size())
            return false;
        if (in > 0 && std::none_of(inner.cbegin(), inner.cend(), [&](const Part &q) { return samePart(p, q); }))
            return false;
    }
    return true;
}

bool overlaps(const ComponentUse &use, const QSet<int> &strokes)
{
    for (int i = use.from; i < use.from + use.count; ++i)
        if (strokes.contains(i))
            return true;
    return false;
}

} // namespace wubigen
