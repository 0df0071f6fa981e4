#include "Invariants.h"

#include <QLineF>
#include <QRectF>
#include <QSet>
#include <algorithm>
#include <optional>

namespace wubigen {

namespace {

bool mediansKnown(const QList<RadicalStrokes> &rs, const Medians &m)
{
    for (const RadicalStrokes &r : rs)
        for (int i : r.strokes)
            if (i < 0 || i >= m.size() || m[i].isEmpty())
                return false;
    return !rs.isEmpty();
}

double segmentDistance(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 <= 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0);
    return QLineF(p, a + t * ab).length();
}

// Closest approach of two stroke medians: nought where they cross (丁's upright through its bar
// in 獭's 束, far from any corner point of either median).
double strokeDistance(const QList<QPointF> &a, const QList<QPointF> &b)
{
    for (int i = 1; i < a.size(); ++i)
        for (int j = 1; j < b.size(); ++j)
            if (QLineF(a[i - 1], a[i]).intersects(QLineF(b[j - 1], b[j])) == QLineF::BoundedIntersection)
                return 0;
    double best = 1e9;
    for (const QPointF &p : a)
        for (int j = 0; j < b.size(); ++j)
            best = std::min(best, j == 0 ? QLineF(p, b[0]).length() : segmentDistance(p, b[j - 1], b[j]));
    for (const QPointF &p : b)
        for (int j = 1; j < a.size(); ++j)
            best = std::min(best, segmentDistance(p, a[j - 1], a[j]));
    return best;
}

// Whether two stroke medians cross each other away from their ends (果's upright through the
// bars above it), as opposed to touching or meeting at an end.
bool strokesCross(const QList<QPointF> &a, const QList<QPointF> &b)
{
    constexpr double kEnd = 30;
    if (a.size() < 2 || b.size() < 2)
        return false;
    for (int i = 1; i < a.size(); ++i)
        for (int j = 1; j < b.size(); ++j) {
            QPointF x;
            if (QLineF(a[i - 1], a[i]).intersects(QLineF(b[j - 1], b[j]), &x) != QLineF::BoundedIntersection)
                continue;
            if (QLineF(x, a.first()).length() > kEnd && QLineF(x, a.last()).length() > kEnd
                && QLineF(x, b.first()).length() > kEnd && QLineF(x, b.last()).length() > kEnd)
                return true;
        }
    return false;
}

bool contiguous(const QList<int> &strokes)
{
    if (strokes.isEmpty())
        return true;
    const auto [lo, hi] = std::minmax_element(strokes.begin(), strokes.end());
    return *hi - *lo + 1 == strokes.size();
}

bool isOneOf(const QString &shape, QStringView list)
{
    return !shape.isEmpty() && list.contains(shape);
}

} // namespace

namespace {

// Points along the medians of some strokes, one every few units, so that long strokes weigh more.
QList<QPointF> samplesOf(const Medians &m, const QList<int> &strokes)
{
    QList<QPointF> out;
    for (int i : strokes) {
        const auto &line = m[i];
        if (line.size() == 1)
            out << line[0];
        for (int j = 1; j < line.size(); ++j) {
            const QLineF seg(line[j - 1], line[j]);
            const int steps = std::max(1, int(seg.length() / 12));
            for (int t = 0; t < steps; ++t)
                out << seg.pointAt(double(t) / steps);
        }
        if (line.size() > 1)
            out << line.last();
    }
    return out;
}

// How cleanly a line across the axis leaves a on the low side and b on the high side: the
// smallest share of points on the wrong side over all lines, where a radical's hooks and tips may
// reach a little past it; negative when no line does.
double separation(QList<double> a, QList<double> b)
{
    if (a.isEmpty() || b.isEmpty())
        return -1;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (!(a.first() < b.last()))
        return -1;
    constexpr double kStray = 0.1;
    double best = -1;
    // Lines at each of a's points: a's points above it and b's below it are strays.
    for (qsizetype i = 0; i < a.size(); ++i) {
        const double t = a[i];
        const double fa = double(a.size() - 1 - i) / a.size();
        const double fb = double(std::lower_bound(b.begin(), b.end(), t) - b.begin()) / b.size();
        if (fa <= kStray && fb <= kStray && (best < 0 || fa + fb < best))
            best = fa + fb;
    }
    return best;
}

} // namespace

// Whether 辶 廴, the code's last radical, holds the radicals before it.
static bool walkHolds(const QList<RadicalStrokes> &rs, const Medians *m)
{
    if (rs.size() < 2 || !isOneOf(rs.last().shape, u"辶廴"))
        return false;
    if (!m || !mediansKnown(rs, *m) || rs.last().shape != QStringView(u"辶"))
        return true;
    // 之 under what comes before it (芝 乏) holds nothing, and a hanzi with a top over the 辶
    // part (莲 笾) is read top over bottom: much of the rest lies above its first dot.
    double top = -1e9;
    for (const QPointF &p : samplesOf(*m, rs.last().strokes))
        top = std::max(top, p.y());
    QList<int> rest;
    for (int i = 0; i + 1 < rs.size(); ++i)
        rest += rs[i].strokes;
    const QList<QPointF> pts = samplesOf(*m, rest);
    const auto above = std::count_if(pts.begin(), pts.end(), [&](QPointF p) { return p.y() > top; });
    return above < 0.2 * pts.size();
}

// A half frame written first (厂 广 疒 尸) holds the rest, unless the last radical stands mostly
// right of it (邝, 剧's 刂, 劢's 力 beside 万).
static bool halfFrameHolds(const QList<RadicalStrokes> &rs, const Medians &m)
{
    if (!isOneOf(rs.first().shape, u"厂广疒尸"))
        return false;
    double right = -1e9;
    for (const QPointF &p : samplesOf(m, rs.first().strokes))
        right = std::max(right, p.x());
    // (over half the last radical's width: 厕's bar ends over 刂, 劢's over the start of 力)
    double lastLeft = 1e9, lastRight = -1e9;
    for (const QPointF &p : samplesOf(m, rs.last().strokes)) {
        lastLeft = std::min(lastLeft, p.x());
        lastRight = std::max(lastRight, p.x());
    }
    return right - lastLeft > 0.5 * (lastRight - lastLeft);
}

namespace {

// How the radicals before a cut part from those after it, and how many sample points stray
// across the parting line (a share, lower is cleaner).
struct Parting {
    Layout layout;
    double strays;
};

// The parting at one cut between radicals; none when the two sides make one piece.
std::optional<Parting> partingAt(const QList<RadicalStrokes> &rs, const Medians &m, int cut)
{
    constexpr double kTouch = 60; // medians of strokes that touch lie about a stroke's width apart
    const int k = int(rs.size());
    QList<int> a, b;
    for (int i = 0; i < k; ++i)
        (i < cut ? a : b) += rs[i].strokes;
    // A frame round the other side, or sides written into each other.
    const int aLast = *std::max_element(a.begin(), a.end()), bFirst = *std::min_element(b.begin(), b.end());
    if (aLast > bFirst)
        return std::nullopt;
    // A lone stroke that touches the other side, or a lone dot anywhere, makes one piece with it.
    auto lone = [&](const QList<int> &side, const QList<int> &other, const RadicalStrokes &r) {
        if (side.size() != 1)
            return false;
        if (isOneOf(r.shape, u"丶"))
            return true;
        for (int j : other)
            if (strokeDistance(m[side[0]], m[j]) < kTouch)
                return true;
        return false;
    };
    if (lone(a, b, rs[0]) || lone(b, a, rs[k - 1]))
        return std::nullopt;
    // Strokes of one side crossing the other's join them into one piece.
    for (int i : a)
        for (int j : b)
            if (strokesCross(m[i], m[j]))
                return std::nullopt;
    const QList<QPointF> pa = samplesOf(m, a), pb = samplesOf(m, b);
    QList<double> ax, bx, ay, by;
    for (const QPointF &p : pa) {
        ax << p.x();
        ay << -p.y(); // y up: the top part has the lower -y
    }
    for (const QPointF &p : pb) {
        bx << p.x();
        by << -p.y();
    }
    const double lr = separation(ax, bx), tb = separation(ay, by);
    if (lr >= 0 && (tb < 0 || lr <= tb))
        return Parting{Layout::LeftRight, lr};
    if (tb < 0)
        return std::nullopt;
    // A stroke of the top part that runs down within the bottom one past its middle pins the two
    // together (98 击: 二's upright through 凵).
    double bLeft = 1e9, bRight = -1e9, bBottom = 1e9, bTop = -1e9;
    for (const QPointF &p : pb) {
        bLeft = std::min(bLeft, p.x());
        bRight = std::max(bRight, p.x());
        bBottom = std::min(bBottom, p.y());
        bTop = std::max(bTop, p.y());
    }
    for (int i : a) {
        double lo = 1e9, hi = -1e9;
        bool within = true;
        for (const QPointF &p : m[i]) {
            lo = std::min(lo, p.y());
            hi = std::max(hi, p.y());
            within = within && (p.y() > bTop || (p.x() > bLeft && p.x() < bRight));
        }
        if (within && hi > bTop && lo < bBottom + 0.5 * (bTop - bBottom))
            return std::nullopt;
    }
    return Parting{Layout::TopBottom, tb};
}

} // namespace

Layout layoutOf(const QList<RadicalStrokes> &rs, const Medians &m)
{
    const int k = int(rs.size());
    if (k < 2 || !mediansKnown(rs, m))
        return Layout::Other;
    // 辶 and 廴 are written last but hold the rest.
    if (walkHolds(rs, &m) || halfFrameHolds(rs, m))
        return Layout::Other;
    // Of all cuts between radicals, the one that parts them most cleanly (华: 化 over 十, not 亻
    // beside the rest); left-right where that is nearly as clean (哄: 口 beside 共, not 口艹 over 八),
    // within a twentieth of the points (婆's 女, whose bar reaches under 氵, is under 波).
    QList<Parting> partings;
    for (int cut = 1; cut < k; ++cut)
        if (const auto p = partingAt(rs, m, cut))
            partings.append(*p);
    if (partings.isEmpty())
        return Layout::Other;
    constexpr double kNearlyAsClean = 0.05;
    double cleanest = 1;
    for (const Parting &p : partings)
        cleanest = std::min(cleanest, p.strays);
    for (const Parting &p : partings)
        if (p.layout == Layout::LeftRight && p.strays <= cleanest + kNearlyAsClean)
            return p.layout;
    return Layout::TopBottom;
}

QChar lastStrokeOf(const QList<RadicalStrokes> &rs, const QString &types, SweepRule rule, const Medians *m)
{
    const int n = int(types.size());
    if (n == 0 || rs.isEmpty())
        return {};
    // The last radical of the code counts, whatever strokes of earlier ones are written after it
    // (必's last dot, 兆 and 母 round their middle, a frame's closing stroke); under 辶 廴 the
    // radical they hold.
    const RadicalStrokes *owner = &rs.last();
    if (walkHolds(rs, m))
        owner = &rs[rs.size() - 2];
    if (owner->strokes.isEmpty())
        return {};
    int last = *std::max_element(owner->strokes.begin(), owner->strokes.end());
    if (last >= n)
        return {};
    if (types[last] == QLatin1Char('n') && last > 0) {
        // 86 does not count the dot of 戈 戋 but their sweep (98 counts it: 伐 way); nor a final dot the radical's strokes
        // leave out (龙 尤: one stroke more than the radical's pattern, not a longer variant like 聚's 水),
        // which a radical of dots never does (舟's inner 冫 holding its bar).
        if (rule == SweepRule::AsTurn && isOneOf(owner->shape, u"戈戋"))
            return QLatin1Char('p');
        if (owner->patternLength >= 0 && owner->strokes.size() == owner->patternLength + 1 && contiguous(owner->strokes)
            && !isOneOf(owner->shape, u"冫丷灬"))
            --last;
    }
    // 86 counts 车's upright as last, as written alone (库 阵 军), also where its bottom bar is
    // written last as a rising stroke (载 falk); 98 counts that bar as written (载 fald).
    if (rule == SweepRule::AsTurn && owner->shape == QStringView(u"车") && types[last] == QLatin1Char('h')
        && std::any_of(owner->strokes.cbegin(), owner->strokes.cend(), [&](int s) { return s < n && types[s] == QLatin1Char('s'); }))
        return QLatin1Char('s');
    // ナ ends in its sweep as written alone, also where the hanzi writes its bar last (毋).
    if (owner->shape == QStringView(u"ナ") && owner->strokes.size() == 2 && types[last] == QLatin1Char('h')
        && std::any_of(owner->strokes.cbegin(), owner->strokes.cend(), [&](int s) { return s < n && types[s] == QLatin1Char('p'); }))
        return QLatin1Char('p');
    if (rule == SweepRule::AsWritten)
        return types[last];
    // 力 刀 方 万 乃 九 end in a turn, whichever way their sweep is written.
    if (types[last] == QLatin1Char('p') && last > 0 && types[last - 1] == QLatin1Char('z') && owner->strokes.contains(last - 1))
        return QLatin1Char('z');
    if (types[last] == QLatin1Char('p') && isOneOf(owner->shape, u"力刀九匕"))
        return QLatin1Char('z');
    return types[last];
}

static const char *kIdentRows[] = {"gfd", "hjk", "tre", "yui", "nbv"};

QChar identLetterOf(const QList<RadicalStrokes> &rs, const QString &types, const Medians &m, SweepRule rule)
{
    if (!mediansKnown(rs, m) || types.size() != m.size())
        return {};
    const QChar last = lastStrokeOf(rs, types, rule, &m);
    if (last.isNull())
        return {};
    const int row = int(QStringView(u"hspnz").indexOf(last));
    if (row < 0)
        return {};
    return QLatin1Char(kIdentRows[row][int(layoutOf(rs, m)) - 1]);
}

bool identAgrees(QChar computed, QChar letter)
{
    if (computed.isNull() || computed == letter)
        return true;
    // A top part that reaches down beside the bottom one (有 名 全 春) still makes a top-bottom
    // hanzi, which the medians cannot tell from a joined one: "other" accepts top-bottom.
    for (const char *row : kIdentRows)
        if (computed == QLatin1Char(row[2]) && letter == QLatin1Char(row[1]))
            return true;
    return false;
}

// The strokes a frame holds and a four-radical code passes over (回's 口 inside 囗 in 鄙, 哥's
// 口 inside the second 丁 in 歌): those written between the frame's head and its tail, lying inside
// the frame, where the tail joins the head (a tail far off is another radical's stroke).
static QSet<int> heldByFrame(const QList<int> &frame, const QHash<int, int> &owner, int lastLetter, const Medians &m)
{
    QList<int> sorted = frame;
    std::sort(sorted.begin(), sorted.end());
    int gapAt = -1;
    for (int i = 1; i < sorted.size() && gapAt < 0; ++i)
        if (sorted[i] != sorted[i - 1] + 1)
            gapAt = i;
    if (gapAt < 0)
        return {};
    for (int s : sorted)
        if (s < 0 || s >= m.size() || m[s].isEmpty())
            return {};
    constexpr double kJoined = 40, kReach = 0.25;
    bool joined = false;
    for (int i = gapAt; i < sorted.size(); ++i)
        for (int j = 0; j < gapAt; ++j)
            joined = joined || strokeDistance(m[sorted[i]], m[sorted[j]]) < kJoined;
    if (!joined)
        return {};
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    for (const QPointF &p : samplesOf(m, sorted)) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        bottom = std::min(bottom, p.y());
        top = std::max(top, p.y());
    }
    // (the code's last radical may be written inside too, before the tail: 箍's 丨, 越's 丿)
    QSet<int> held;
    for (int s = sorted.first() + 1; s < sorted.last(); ++s) {
        if (sorted.contains(s) || owner.value(s, -1) == lastLetter)
            continue;
        if (owner.contains(s) || m[s].isEmpty())
            return {};
        // (a held part may reach a little past the frame: 束's 口 is wider than its bar, 式's 工
        // and 戉's 乙 stand under the start of 弋's bar)
        const double dx = kReach * (right - left), dy = kReach * (top - bottom);
        for (const QPointF &p : m[s])
            if (p.x() < left - dx || p.x() > right + dx || p.y() < bottom - dy || p.y() > top + dy)
                return {};
        held.insert(s);
    }
    return held;
}

QStringList splitFaults(const QString &code, const QList<LetterGroup> &letters, SplitKind kind, const QString &types,
                        const Medians &m, SweepRule rule)
{
    QStringList faults;
    const int n = int(m.size());
    if (n == 0)
        return faults;
    // A hanzi that is a radical may be coded in a cell named after another shape (孑 in 子's):
    // the cell's letter holds no strokes, the other three its first, second and last stroke.
    if (kind == SplitKind::Radicals && code.size() == 4 && letters.size() == 4 && letters[0].strokes.isEmpty()
        && std::all_of(letters.begin(), letters.end(), [](const LetterGroup &g) { return g.radical; })
        && letters[1].strokes == QList<int>{0} && letters[2].strokes == QList<int>{1} && letters[3].strokes == QList<int>{n - 1})
        kind = SplitKind::RadicalHanzi;
    QHash<int, int> owner;
    QList<RadicalStrokes> radicals;
    bool fourRadicals = code.size() == 4 && !letters.isEmpty() && letters.last().radical;
    for (int li = 0; li < letters.size(); ++li) {
        const LetterGroup &g = letters[li];
        if (!g.radical) {
            if (!g.strokes.isEmpty())
                faults << QStringLiteral("range: identification letter with strokes");
            continue;
        }
        radicals.append({g.strokes, g.shape, g.patternLength});
        // Key names repeat their letter; a radical hanzi's letters name strokes it may not have.
        const bool mayBeEmpty = (kind == SplitKind::KeyName && li > 0) || kind == SplitKind::RadicalHanzi;
        if (g.strokes.isEmpty() && !mayBeEmpty)
            faults << QStringLiteral("empty: letter %1").arg(li + 1);
        for (int s : g.strokes) {
            if (s < 0 || s >= n) {
                faults << QStringLiteral("range: stroke %1 of %2").arg(s).arg(n);
                continue;
            }
            if (owner.contains(s))
                faults << QStringLiteral("overlap: stroke %1 in letters %2 and %3").arg(s).arg(owner.value(s) + 1).arg(li + 1);
            owner.insert(s, li);
        }
    }
    // A four-radical code leaves out the radicals between its third and last.
    int lo = n, hi = -1;
    QSet<int> held;
    if (fourRadicals && kind == SplitKind::Radicals && letters.size() == 4) {
        lo = -1;
        hi = n;
        // every stroke after the third radical's may belong to one passed over (母's bar
        // between the dots of 冫)
        for (int s : letters[2].strokes)
            lo = std::max(lo, s);
        held = heldByFrame(letters[2].strokes, owner, 3, m);
        // A radical passed over may also be written after the second radical has begun and before
        // the third: 每's inner dot before its bar (繁 敏), 官's upright before its lower box (棺 管),
        // 非's 刂 inside 匚 before the bars (榧 鲱), where both radicals are whole (as many strokes
        // as their chart patterns: not a stroke of theirs left out). (Inside the third radical
        // only what a frame holds.)
        auto whole = [](const LetterGroup &g) { return !g.strokes.isEmpty() && g.strokes.size() >= g.patternLength; };
        if (whole(letters[1]) && whole(letters[2])) {
            const int from = *std::min_element(letters[1].strokes.begin(), letters[1].strokes.end());
            const int to = *std::min_element(letters[2].strokes.begin(), letters[2].strokes.end());
            for (int s = from + 1; s < to; ++s)
                if (!owner.contains(s))
                    held.insert(s);
        }
        // 必's sweep, passed over, written through 心 before its last dot (嘧)
        QList<int> third = letters[2].strokes;
        std::sort(third.begin(), third.end());
        if (letters[2].shape == QStringView(u"心") && third.size() == 4 && third.last() - third.first() == 4) {
            int gap = third.first() + 1;
            while (third.contains(gap))
                ++gap;
            bool crossed = false;
            for (int t : third)
                crossed = crossed || (gap < n && t >= 0 && t < n && strokesCross(m[gap], m[t]));
            if (crossed && !owner.contains(gap))
                held.insert(gap);
        }
    }
    QList<int> missed;
    for (int s = 0; s < n; ++s)
        if (!owner.contains(s) && !(s > lo && s < hi) && !held.contains(s))
            missed << s;
    if (!missed.isEmpty()) {
        QStringList t;
        for (int s : missed)
            t << QString::number(s);
        faults << QStringLiteral("uncovered: strokes %1").arg(t.join(','));
    }
    if (kind == SplitKind::Radicals && !letters.isEmpty() && !letters.last().radical && !types.isEmpty()) {
        const QChar want = identLetterOf(radicals, types, m, rule);
        if (!identAgrees(want, code.back()))
            faults << QStringLiteral("ident: split gives %1").arg(want);
    }
    return faults;
}

QStringList splitFaultsOfReadings(const QString &code, const QList<LetterGroup> &letters, SplitKind kind,
                                  const QStringList &strokeVariants, const Medians &m, SweepRule rule)
{
    QStringList best;
    bool any = false;
    for (auto it = strokeVariants.crbegin(); it != strokeVariants.crend(); ++it) {
        if (it->size() != m.size())
            continue;
        const QStringList faults = splitFaults(code, letters, kind, *it, m, rule);
        if (!any || faults.size() < best.size())
            best = faults;
        any = true;
    }
    return any ? best : splitFaults(code, letters, kind, QString(), m, rule);
}

QString strokeTypesFor(const QStringList &variants, int outlineStrokes)
{
    for (auto it = variants.crbegin(); it != variants.crend(); ++it)
        if (it->size() == outlineStrokes)
            return *it;
    return {};
}

} // namespace wubigen
