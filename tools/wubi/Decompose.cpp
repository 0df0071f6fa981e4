#include "Decompose.h"
#include "Invariants.h"

#include <QLineF>
#include <QRectF>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>

namespace wubigen {

Decomposer::Decomposer(const QList<Radical> &chart, bool sweepAsTurn) : chart_(chart), sweepAsTurn_(sweepAsTurn)
{
    for (const Radical &r : chart_)
        for (const QString &s : r.strokes) {
            const qsizetype bar = s.indexOf(QLatin1Char('|'));
            const QString head = bar < 0 ? s : s.left(bar), tail = bar < 0 ? QString() : s.mid(bar + 1);
            if (head.isEmpty())
                continue;
            bool merged = false;
            for (Cand &o : cands_) {
                if (o.rs[0]->key != r.key || o.head != head || o.tail != tail)
                    continue;
                merged = true;
                bool sameDigit = false;
                for (const Radical *x : o.rs)
                    sameDigit = sameDigit || x->digit == r.digit;
                if (!sameDigit)
                    o.rs.append(&r);
            }
            if (!merged)
                cands_.append(Cand{{&r}, head, tail, 0});
        }
    // The largest radical first; among equals a frame that closes around the rest (囗 匚 可's
    // 丁), since it is what the eye sees.
    std::stable_sort(cands_.begin(), cands_.end(), [](const Cand &a, const Cand &b) {
        const auto la = a.head.size() + a.tail.size(), lb = b.head.size() + b.tail.size();
        if (la != lb)
            return la > lb;
        return !a.tail.isEmpty() && b.tail.isEmpty();
    });
    for (int i = 0; i < cands_.size(); ++i)
        cands_[i].id = i;
    if (cands_.size() >= 1024)
        qFatal("radical chart too large: %lld stroke variants", qlonglong(cands_.size()));
}

const Radical *Decomposer::find(QChar key, const QString &shape) const
{
    for (const Radical &r : chart_)
        if (r.key == key && r.shape == shape && r.digit >= 0)
            return &r;
    return nullptr;
}

const Radical *Decomposer::strokeRadical(QChar key) const
{
    for (const Radical &r : chart_)
        if (r.key == key && QStringView(u"一丨丿丶乙").contains(r.shape))
            return &r;
    return nullptr;
}

namespace {

QString identKeys(QChar lastStroke)
{
    switch (lastStroke.unicode()) {
    case 'h': return QStringLiteral("gfd");
    case 's': return QStringLiteral("hjk");
    case 'p': return QStringLiteral("tre");
    case 'n': return QStringLiteral("yui");
    default: return QStringLiteral("nbv");
    }
}

// Geometry of medians (y up).
QRectF boxOf(const Medians &m, const QList<int> &strokes)
{
    QRectF box;
    for (int i : strokes) {
        if (i < 0 || i >= m.size())
            continue;
        for (const QPointF &p : m[i]) {
            const QRectF dot(p, QSizeF(0.01, 0.01));
            box = box.isNull() ? dot : box.united(dot);
        }
    }
    return box;
}

double lengthOf(const QList<QPointF> &line)
{
    double l = 0;
    for (int i = 1; i < line.size(); ++i)
        l += QLineF(line[i - 1], line[i]).length();
    return l;
}

// Where a stroke heads first: towards its first point a fifth of its length away (medians
// often begin with a small turn-in).
QPointF firstDirection(const QList<QPointF> &line)
{
    const double reach = std::max(40.0, lengthOf(line) / 5);
    for (int i = 1; i < line.size(); ++i) {
        const QPointF d = line[i] - line[0];
        if (QLineF(QPointF(), d).length() >= reach)
            return d;
    }
    return line.size() > 1 ? line.last() - line.first() : QPointF();
}

// Whether two polylines cross.
bool crosses(const QList<QPointF> &a, const QList<QPointF> &b)
{
    for (int i = 1; i < a.size(); ++i)
        for (int j = 1; j < b.size(); ++j) {
            QPointF at;
            if (QLineF(a[i - 1], a[i]).intersects(QLineF(b[j - 1], b[j]), &at) == QLineF::BoundedIntersection)
                return true;
        }
    return false;
}

double distanceToLine(QPointF p, const QList<QPointF> &line)
{
    double best = 1e9;
    for (int i = 0; i < line.size(); ++i) {
        best = std::min(best, QLineF(p, line[i]).length());
        if (i == 0)
            continue;
        const QPointF a = line[i - 1], ab = line[i] - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        if (len2 <= 0)
            continue;
        const double t = std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0);
        best = std::min(best, QLineF(p, a + t * ab).length());
    }
    return best;
}

// How many times a stroke turns back horizontally (阝's first stroke zigzags).
int horizontalReversals(const QList<QPointF> &line)
{
    int n = 0, dir = 0;
    for (int i = 1; i < line.size(); ++i) {
        const double dx = line[i].x() - line[i - 1].x();
        if (std::abs(dx) < 12)
            continue;
        const int d = dx > 0 ? 1 : -1;
        if (dir != 0 && d != dir)
            ++n;
        dir = d;
    }
    return n;
}

bool steep(QPointF d) { return std::abs(d.y()) > std::abs(d.x()); }

// The outline stroke of each stroke of a table variant of the outline's length: the table may
// write a sweep and a dot next to each other in the other order than the outline (戈's sweep and
// dot, 篾 城), which shows in the direction they run (a sweep to the left, a dot to the right).
QList<int> outlineOrder(const QString &v, const Medians &m)
{
    QList<int> order(v.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    if (m.size() != v.size())
        return order;
    auto runs = [&](int i) { return m[i].size() < 2 ? 0.0 : m[i].last().x() - m[i].first().x(); };
    auto wrong = [&](int i, QChar type) {
        return (type == QLatin1Char('p') && runs(i) > 30) || (type == QLatin1Char('n') && runs(i) < -30);
    };
    for (int i = 0; i + 1 < v.size(); ++i) {
        const QChar a = v[i], b = v[i + 1];
        const bool pair = (a == QLatin1Char('p') && b == QLatin1Char('n')) || (a == QLatin1Char('n') && b == QLatin1Char('p'));
        if (pair && wrong(i, a) && wrong(i + 1, b) && !wrong(i, b) && !wrong(i + 1, a)) {
            std::swap(order[i], order[i + 1]);
            ++i;
        }
    }
    return order;
}

} // namespace

namespace {

// Whether a stroke runs down and to the right from its start (弋's hook) rather than dropping
// straight first (七, 匚) or running right first (a turn like 𠃍): how far right it has gone
// when it has come a tenth and half of the way down, for a stroke that is mostly a drop.
bool diagonalDescent(const QList<QPointF> &stroke)
{
    if (stroke.size() < 2)
        return false;
    const auto lowest = std::min_element(stroke.begin(), stroke.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    const double drop = stroke.first().y() - lowest->y();
    if (drop <= 0)
        return false;
    auto rightAt = [&](double share) {
        const double y = stroke.first().y() - drop * share;
        for (int i = 1; i < stroke.size(); ++i)
            if (stroke[i].y() <= y) {
                const QPointF a = stroke[i - 1], b = stroke[i];
                const double t = a.y() == b.y() ? 0 : (a.y() - y) / (a.y() - b.y());
                return a.x() + t * (b.x() - a.x()) - stroke.first().x();
            }
        return 0.0;
    };
    double left = 1e9, right = -1e9;
    for (const QPointF &p : stroke) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
    }
    // mostly a drop (牙's turn runs far to the right)
    return drop > 0.8 * (right - left) && rightAt(0.1) < 0.3 * drop && rightAt(0.5) > 0.125 * drop;
}

} // namespace

namespace {

// The radicals of one tie, looked up by shape.
struct TiePick {
    const QList<const Radical *> &rs;
    const Radical *operator()(const char16_t *shape) const
    {
        for (const Radical *r : rs)
            if (r->shape == QStringView(shape))
                return r;
        return nullptr;
    }
};

double topOf(const QList<QPointF> &line)
{
    double top = -1e9;
    for (const QPointF &p : line)
        top = std::max(top, p.y());
    return top;
}

double rightOf(const QList<QPointF> &line)
{
    double right = -1e9;
    for (const QPointF &p : line)
        right = std::max(right, p.x());
    return right;
}

// 丿 + hook: 犭's head, 儿, 勹 or ⺈.
const Radical *pickSweepAndHook(const TiePick &pick, const QList<int> &strokes, const Medians &m, const QRectF &box)
{
    // 犭's head: the hook starts left of the sweep and cuts through it on its way down. 儿: two
    // strokes side by side; 勹 and ⺈: the bar starts on the sweep, and 勹 wraps what follows.
    const auto &sweep = m[strokes[0]], &hook = m[strokes[1]];
    const double diag = std::hypot(box.width(), box.height());
    if (pick(u"犭") && hook.first().x() < sweep.first().x() && crosses(hook, sweep))
        return pick(u"犭");
    // 𠂈 (氏 印 乐 留): an upright starting out left of where the short sweep above it ends.
    if (pick(u"𠂈") && hook.first().x() < sweep.last().x() && steep(firstDirection(hook)))
        return pick(u"𠂈");
    // 儿's second stroke heads straight down even where it hangs by the sweep (无 见's 儿);
    // 勹's and ⺈'s start as a bar.
    if (distanceToLine(hook.first(), m[strokes[0]]) > 0.12 * diag || (pick(u"儿") && steep(firstDirection(hook))))
        return pick(u"儿");
    bool encloses = false;
    const QRectF inner = box.adjusted(box.width() * 0.1, box.height() * 0.1, 0, -box.height() * 0.05);
    for (int i = strokes.last() + 1; i < m.size(); ++i)
        if (!m[i].isEmpty() && inner.contains(m[i][m[i].size() / 2]))
            encloses = true;
    return encloses ? pick(u"勹") : (pick(u"⺈") ? pick(u"⺈") : pick(u"勹"));
}

// A bar and a turning stroke: 弋 without its dot (98), 七 or the frame 匚.
const Radical *pickBarAndTurn(const TiePick &pick, const QList<int> &strokes, const Medians &m)
{
    // The dot-less 弋 of 98: its hook runs down and to the right from above the bar, where 七
    // and 匚 drop straight and then turn.
    if (pick(u"弋") && diagonalDescent(m[strokes[1]]))
        return pick(u"弋");
    if (pick(u"七") && pick(u"匚"))
        return m[strokes[1]].first().y() > topOf(m[strokes[0]]) + 25 ? pick(u"七") : pick(u"匚");
    return pick(u"匚"); // a frame round what follows, not 弋's hook
}

// A turn with a hook and a stroke: 阝, 凵, 卩 or 了.
const Radical *pickHookAndStroke(const TiePick &pick, const QList<int> &strokes, const Medians &m, const QRectF &box)
{
    const auto &hook = m[strokes[0]];
    double left = 1e9;
    for (const QPointF &p : hook)
        left = std::min(left, p.x());
    // 凵's first stroke drops and turns right, ending at its rightmost point (函 屯 逆), whatever
    // small wiggles its median has; the others end in a hook or sweep back to the left.
    double right = -1e9;
    for (const QPointF &p : hook)
        right = std::max(right, p.x());
    if (hook.last().x() >= right - 0.05 * box.width() && pick(u"凵"))
        return pick(u"凵");
    if (horizontalReversals(hook) >= 2 && pick(u"阝"))
        return pick(u"阝");
    if (m[strokes[1]].first().x() < left + 0.2 * box.width() && pick(u"卩"))
        return pick(u"卩");
    // 了's second stroke ends in a hook; 卩's upright ends at its lowest point, however far right
    // of the bar's start it stands (节 卫 爷).
    const auto &upright = m[strokes[1]];
    const auto lowest = std::min_element(upright.begin(), upright.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    if (pick(u"卩") && upright.last().y() - lowest->y() < 5 && lowest->x() - upright.last().x() < 10)
        return pick(u"卩");
    return pick(u"了");
}

// A bar and a sweep: ナ (the sweep starts above the bar), 厂 (at its left end), 丆 (under it).
const Radical *pickBarAndSweep(const TiePick &pick, const QList<int> &strokes, const Medians &m)
{
    const auto &bar = m[strokes[0]];
    const QPointF start = m[strokes[1]].first();
    double barLeft = 1e9;
    for (const QPointF &p : bar)
        barLeft = std::min(barLeft, p.x());
    const double barRight = rightOf(bar);
    if (start.y() > topOf(bar) + 25)
        return pick(u"ナ");
    if (start.x() - barLeft < 0.25 * (barRight - barLeft))
        return pick(u"厂");
    return pick(u"丆");
}

// A single turning stroke: 乚 (drops first), ㇇ (ends back to the left), 乙.
const Radical *pickSingleTurn(const TiePick &pick, const QList<int> &strokes, const Medians &m, const QRectF &box)
{
    const auto &line = m[strokes[0]];
    if (steep(firstDirection(line)))
        return pick(u"乚");
    if (line.last().x() < rightOf(line) - 0.3 * std::max(1.0, box.width()))
        return pick(u"㇇");
    return pick(u"乙");
}

// Whether any stroke written after these lies inside their box (a radical wrapping what follows)
// or well below it (罒 over the rest).
bool laterStrokeBelow(const QList<int> &strokes, const Medians &m, const QRectF &box)
{
    for (int i = strokes.last() + 1; i < m.size(); ++i)
        if (!m[i].isEmpty() && m[i][m[i].size() / 2].y() < box.top() - 0.1 * box.height())
            return true;
    return false;
}

} // namespace

// Same key, same strokes, different icons: the shape of the strokes decides, else chart order.
const Radical *Decomposer::settleTie(const Cand &c, const QList<int> &strokes, const Medians &m) const
{
    if (c.rs.size() == 1)
        return c.rs[0];
    const TiePick pick{c.rs};
    bool known = !m.isEmpty();
    for (int i : strokes)
        known = known && i >= 0 && i < m.size() && !m[i].isEmpty();
    if (!known)
        return c.rs[0];
    const QRectF box = boxOf(m, strokes);
    const QString s = c.head + c.tail;
    const Radical *r = nullptr;
    if (s == QLatin1String("pz") && (pick(u"勹") || pick(u"儿"))) {
        r = pickSweepAndHook(pick, strokes, m, box);
    } else if (s == QLatin1String("hsh") && pick(u"土") && pick(u"士")) {
        r = lengthOf(m[strokes[0]]) > lengthOf(m[strokes[2]]) * 1.05 ? pick(u"士") : pick(u"土");
    } else if (s == QLatin1String("szhh") && pick(u"日") && pick(u"曰")) {
        r = box.width() > box.height() * 1.8 ? pick(u"曰") : pick(u"日");
    } else if (s == QLatin1String("zn") && pick(u"又") && pick(u"厶")) {
        // 厶's first stroke falls to a corner and then rises to the right; 又's runs right and
        // ends at its lowest point, bottom left.
        const auto &first = m[strokes[0]];
        const auto lowest = std::min_element(first.begin(), first.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
        const QRectF pair = boxOf(m, {strokes[0], strokes[1]});
        r = first.last().x() - lowest->x() > std::max(20.0, 0.2 * pair.width()) ? pick(u"厶") : pick(u"又");
        // ス (予 矛 经): the bar-sweep holds a short dot or stroke; 又's falls across the box.
        if (r == pick(u"又") && pick(u"ス") && lengthOf(m[strokes[1]]) < 0.54 * std::hypot(pair.width(), pair.height()))
            r = pick(u"ス");
    } else if (s == QLatin1String("hz") && (pick(u"弋") || pick(u"匚"))) {
        r = pickBarAndTurn(pick, strokes, m);
    } else if (s == QLatin1String("zs") && (pick(u"阝") || pick(u"了"))) {
        r = pickHookAndStroke(pick, strokes, m, box);
    } else if (s == QLatin1String("zhz") && strokes.size() == 3) {
        // Where the last stroke starts: at the top (巳), half way (己), just below the top (已).
        const double f = (box.bottom() - m[strokes[2]].first().y()) / std::max(1.0, box.height());
        r = f < 0.15 ? pick(u"巳") : (f > 0.35 ? pick(u"己") : pick(u"已"));
    } else if (s == QLatin1String("pn") && pick(u"人") && pick(u"八")) {
        // 人: the right-falling stroke starts on the sweep; 八: the two stand apart.
        const double gap = distanceToLine(m[strokes[1]].first(), m[strokes[0]]);
        r = gap < 0.15 * std::hypot(box.width(), box.height()) ? pick(u"人") : pick(u"八");
    } else if (s == QLatin1String("zhh") && pick(u"彐") && pick(u"⺕")) {
        r = rightOf(m[strokes[1]]) > rightOf(m[strokes[0]]) + 0.1 * box.width() ? pick(u"⺕") : pick(u"彐");
    } else if (s == QLatin1String("hp")) {
        r = pickBarAndSweep(pick, strokes, m);
    } else if (s == QLatin1String("szssh") && pick(u"皿") && pick(u"罒")) {
        // 罒 sits on top of what follows (罗 德); 皿 is the base, nothing is written under it.
        r = laterStrokeBelow(strokes, m, box) ? pick(u"罒") : pick(u"皿");
    } else if (s == QLatin1String("zzh") && pick(u"纟") && pick(u"彑")) {
        // 彑's second stroke (彖 缘) is a bar turning down; 纟's sweeps down to the left again.
        const QPointF d = firstDirection(m[strokes[1]]);
        r = !steep(d) && d.x() > 0 ? pick(u"彑") : pick(u"纟");
    } else if (s == QLatin1String("nzn") && pick(u"辶") && pick(u"之")) {
        r = strokes.first() == 0 ? pick(u"之") : pick(u"辶"); // 辶 closes a character, 之 opens it
    } else if (s == QLatin1String("hhsh") && pick(u"王") && pick(u"龶")) {
        // 龶 (青 表 生) has its upright rising well above the first bar; 王's starts on it.
        const auto &first = m[strokes[0]];
        const double barY = (first.first().y() + first.last().y()) / 2;
        const double f = (topOf(m[strokes[2]]) - barY) / std::max(1.0, box.height());
        r = f > 0.12 ? pick(u"龶") : pick(u"王");
    } else if (s == QLatin1String("pz") && pick(u"几") && pick(u"⺆")) {
        // ⺆ (周 册) drops straight and hooks back to the left; 几 (机 风) swings right at its foot.
        const auto &turn = m[strokes[1]];
        const auto lowest = std::min_element(turn.begin(), turn.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
        r = turn.last().x() < lowest->x() - 0.05 * box.width() ? pick(u"⺆") : pick(u"几");
    } else if (s == QLatin1String("phhz") && pick(u"手") && pick(u"气")) {
        // 手 ends in a hooked upright, 气 in a bar that turns down.
        r = steep(firstDirection(m[strokes[3]])) ? pick(u"手") : pick(u"气");
    } else if (s == QLatin1String("z") && strokes.size() == 1) {
        r = pickSingleTurn(pick, strokes, m, box);
    }
    return r ? r : c.rs[0];
}

// Whether the strokes given to a radical look like it where the stroke letters alone cannot
// tell: 山 and 冂 differ in how their turning stroke starts; 犬's dot sits by its 大 (not the
// dot of a 辶 written after it); 廴 has no dot over its left end (with one it is 辶, as in 逢).
static bool plausible(const Radical &r, const QList<int> &strokes, const Medians *m)
{
    if (!m)
        return true;
    for (int i : strokes)
        if (i < 0 || i >= m->size() || (*m)[i].isEmpty())
            return true;
    if (r.shape == QStringView(u"山") && strokes.size() == 3)
        return steep(firstDirection((*m)[strokes[1]]));
    if (r.shape == QStringView(u"冂") && strokes.size() == 2)
        return !steep(firstDirection((*m)[strokes[1]]));
    if (r.shape == QStringView(u"廴") && strokes.first() > 0) {
        const auto &dot = (*m)[strokes.first() - 1];
        if (dot.isEmpty())
            return true;
        const QRectF body = boxOf(*m, strokes);
        const double size = std::max(body.width(), body.height());
        const QPointF c = dot[dot.size() / 2];
        const bool short_ = QLineF(dot.first(), dot.last()).length() < 0.3 * size;
        return !(short_ && c.x() < body.left() + 0.4 * body.width() && c.y() > body.bottom() - 0.25 * size); // y up
    }
    if (r.shape == QStringView(u"母") && strokes.size() == 4) {
        // 母 closed by a dot written after what it holds: the dot lies inside its frame (not a
        // later 幺's or 心's dot, 隰 慈).
        const QRectF frame = boxOf(*m, strokes.mid(0, 3));
        const auto &dot = (*m)[strokes[3]];
        const QPointF c = dot[dot.size() / 2];
        return frame.adjusted(-0.15 * frame.width(), -0.15 * frame.height(), 0.15 * frame.width(), 0.15 * frame.height())
            .contains(c);
    }
    if (r.shape == QStringView(u"犬") && strokes.size() == 4) {
        const QRectF body = boxOf(*m, strokes.mid(0, 3));
        const auto &dot = (*m)[strokes[3]];
        const QPointF c = dot[dot.size() / 2];
        return c.x() >= body.left() - 0.1 * body.width() && c.x() <= body.right() + 0.2 * body.width();
    }
    return true;
}

// Whether a split that has used every stroke of T carries the code: with ident, one radical per
// letter before the identification letter, which (when checked) must follow from the split's
// last stroke and layout; otherwise at least four radicals, the last on the code's last key.
bool Decomposer::splitComplete(const QList<Unit> &units, const QString &T, const QString &code, bool ident,
                               const Medians *m, bool checkIdent) const
{
    const int n = int(T.size());
    if (!ident)
        return units.size() >= 4 && units.last().c->rs[0]->key == code[3];
    if (units.size() != code.size() - 1)
        return false;
    if (!checkIdent)
        return true;
    // A final dot left out of the stroke string (dropped) goes with the stroke before it.
    const bool dropped = m && m->size() == n + 1;
    if (!m || (m->size() != n && !dropped))
        return false; // unverifiable here: left to the unchecked pass
    QList<RadicalStrokes> rs;
    for (const Unit &un : units) {
        QList<int> st = un.strokes;
        if (dropped && st.contains(n - 1))
            st.append(n);
        std::sort(st.begin(), st.end());
        rs.append({st, settleTie(*un.c, st, *m)->shape, int(un.c->head.size() + un.c->tail.size())});
    }
    return identAgrees(identLetterOf(rs, dropped ? T + QLatin1Char('n') : T, *m,
                                     sweepAsTurn_ ? SweepRule::AsTurn : SweepRule::AsWritten),
                       code.back());
}

// A search state for remembering dead ends: position, radicals so far (all alike after the
// third when there is no identification letter), whether the last one is on the last key, and
// the open frames; kNoState when there are too many frames to pack.
quint64 Decomposer::searchState(int pos, const QList<Unit> &units, const QList<int> &open, bool ident,
                                const QString &code)
{
    const int u = int(units.size());
    if (open.size() > 4)
        return kNoState;
    quint64 k = quint64(pos) << 8 | quint64(ident ? u : std::min(u, 4)) << 1;
    if (!ident && u > 0 && units.last().c->rs[0]->key == code[3])
        k |= 1;
    for (int t : open)
        k = k << 11 | quint64(units[t].c->id) << 1 | (t < u - 1 ? 1 : 0);
    return k;
}

// Finds the first split (largest radicals first) of the stroke string T whose radicals carry the
// code letters: with ident, exactly code.size()-1 radicals and an identification letter last;
// otherwise at least four radicals, the first three and the last on the code's keys.
bool Decomposer::parse(const QString &T, const QString &code, bool ident, QList<Unit> &out, const Medians *m,
                       bool checkIdent) const
{
    const int n = int(T.size());
    const int want = ident ? int(code.size()) - 1 : -1;
    QList<Unit> units;
    QList<int> open; // units whose tail is still to come, innermost last
    int budget = 100000;
    std::function<bool(int, int)> step;

    // States already known to lead nowhere (see searchState).
    QSet<quint64> dead;
    // The check of the identification letter looks at the whole split, so a state's outcome then
    // depends on the path to it.
    const bool pathDependent = ident && checkIdent;
    auto stateKey = [&](int pos) {
        return pathDependent ? kNoState : searchState(pos, units, open, ident, code);
    };
    std::function<bool(int)> go = [&](int pos) -> bool {
        if (--budget < 0)
            return false;
        const int u = int(units.size());
        const quint64 key = stateKey(pos);
        if (key != kNoState && dead.contains(key))
            return false;
        const bool found = step(pos, u);
        if (!found && key != kNoState && budget >= 0)
            dead.insert(key);
        return found;
    };
    // Whether the tails of the open frames, innermost first, can still follow in order: a frame
    // whose tail never comes would otherwise be carried through the whole rest of the search.
    auto tailsCanFollow = [&](int pos) {
        qsizetype at = pos;
        for (auto it = open.crbegin(); it != open.crend(); ++it) {
            const QString &tail = units[*it].c->tail;
            at = T.indexOf(tail, at);
            if (at < 0)
                return false;
            at += tail.size();
        }
        return true;
    };
    step = [&](int pos, int u) -> bool {
        if (!tailsCanFollow(pos))
            return false;
        if (pos == n)
            return open.isEmpty() && splitComplete(units, T, code, ident, m, checkIdent);
        // Close the innermost frame when its tail comes next and it holds something.
        if (!open.isEmpty()) {
            const int t = open.last();
            const QString &tail = units[t].c->tail;
            if (t < u - 1 && QStringView(T).mid(pos).startsWith(tail)) {
                for (int i = 0; i < tail.size(); ++i)
                    units[t].strokes.append(pos + i);
                open.removeLast();
                if (plausible(*units[t].c->rs[0], units[t].strokes, m) && go(pos + int(tail.size())))
                    return true;
                open.append(t);
                units[t].strokes.resize(units[t].strokes.size() - tail.size());
            }
        }
        if (ident && u >= want)
            return false;
        QChar needKey;
        if (ident || u < 3)
            needKey = code[u];
        for (const Cand &c : cands_) {
            if (!needKey.isNull() && c.rs[0]->key != needKey)
                continue;
            const int h = int(c.head.size());
            if (pos + h > n || QStringView(T).mid(pos, h) != c.head)
                continue;
            if (!c.tail.isEmpty() && pos + h + c.tail.size() >= n)
                continue;
            Unit un{&c, {}};
            for (int i = 0; i < h; ++i)
                un.strokes.append(pos + i);
            if (c.tail.isEmpty() && !plausible(*c.rs[0], un.strokes, m))
                continue;
            units.append(un);
            if (!c.tail.isEmpty())
                open.append(u);
            if (go(pos + h))
                return true;
            if (!c.tail.isEmpty())
                open.removeLast();
            units.removeLast();
        }
        return false;
    };
    if (!go(0))
        return false;
    out = units;
    return true;
}

QList<Part> Decomposer::toParts(const QList<Unit> &units, const QString &code, bool ident, const Medians &m) const
{
    QList<Part> out;
    for (const Unit &un : units) {
        QList<int> strokes = un.strokes;
        std::sort(strokes.begin(), strokes.end());
        const Radical *r = settleTie(*un.c, strokes, m);
        out.append(Part{r->key, r->digit, strokes, r});
    }
    if (ident)
        out.append(Part{code.back(), -1, {}, nullptr});
    else
        out = {out[0], out[1], out[2], out.last()}; // the radicals the code letters stand for
    return out;
}

Split Decomposer::split(QChar hanzi, const QString &code, const QStringList &strokeVariants, const Medians &medians) const
{
    Split s;
    s.how = QStringLiteral("none");
    if (code.isEmpty())
        return s;
    const int outlineStrokes = medians.isEmpty() ? -1 : int(medians.size());
    // Variants whose stroke count matches the outline first, so that indices point at outlines;
    // among them the later ones of the stroke table, which class hooks and rising strokes as the
    // Wubi strokes do.
    QStringList variants;
    for (auto it = strokeVariants.crbegin(); it != strokeVariants.crend(); ++it)
        if (outlineStrokes < 0 || it->size() == outlineStrokes)
            variants.append(*it);
    // The stroke table may write 艹 in four strokes where the outlines have three (at the top
    // or further on, 罐 蠛), in a variant whose other strokes may follow the outline better (萏).
    if (outlineStrokes > 0)
        for (auto it = strokeVariants.crbegin(); it != strokeVariants.crend(); ++it) {
            if (it->size() != outlineStrokes + 1)
                continue;
            for (qsizetype at = it->indexOf(QLatin1String("shhs")); at >= 0; at = it->indexOf(QLatin1String("shhs"), at + 1)) {
                const QString three = it->left(at) + QLatin1String("hss") + it->mid(at + 4);
                if (!variants.contains(three))
                    variants.append(three);
            }
        }
    for (auto it = strokeVariants.crbegin(); it != strokeVariants.crend(); ++it)
        if (!variants.contains(*it))
            variants.append(*it);
    const int nStrokes = outlineStrokes > 0 ? outlineStrokes : (variants.isEmpty() ? 0 : int(variants[0].size()));

    // The hanzi is itself a radical of its first key: key names and radical characters.
    const Radical *self = find(code[0], QString(hanzi));
    if (self && self->drawChar == QString(hanzi) && (self->drawFrom > 0 || (self->drawTo >= 0 && self->drawTo < nStrokes - 1)))
        self = nullptr; // a cell drawn from part of the character stands for that part only
    if (self) {
        // The key letter takes the strokes that the later letters (first, second, last stroke)
        // do not name, so that each stroke belongs to one letter; a key name takes them all.
        Part first{code[0], self->digit, {}, self};
        const bool keyName = code.size() == 4 && code.count(code[0]) == 4;
        // A stroke is named once: a one-stroke hanzi (一 gggl) names its stroke by one letter.
        QList<int> namedBy(code.size(), -1);
        QSet<int> named;
        if (!keyName)
            for (int i = 1; i < code.size(); ++i) {
                const int st = i == 1 ? 0 : (i == 2 && code.size() == 4 ? 1 : nStrokes - 1);
                if (st >= 0 && st < nStrokes && !named.contains(st))
                    namedBy[i] = st;
                named.insert(st);
            }
        if (nStrokes == 1)
            named.clear(); // its key letter is the stroke itself
        for (int i = 0; i < nStrokes; ++i)
            if (!named.contains(i))
                first.strokes.append(i);
        s.parts.append(first);
        for (int i = 1; i < code.size(); ++i) {
            if (keyName) {
                s.parts.append(Part{code[i], self->digit, {}, self});
                continue;
            }
            // key, first stroke, second stroke, last stroke
            const Radical *sr = strokeRadical(code[i]);
            Part p{code[i], sr ? sr->digit : 0, {}, sr};
            if (namedBy[i] >= 0 && nStrokes > 1)
                p.strokes.append(namedBy[i]);
            s.parts.append(p);
        }
        s.how = keyName ? QStringLiteral("keyname") : QStringLiteral("radical");
        return s;
    }

    // A split whose identification letter follows from it; failing that, any split the letters
    // allow.
    // Variants that fit the outline before the others, so that a stroke order of another length
    // (艹 in four strokes) is used only when none that fits splits.
    QStringList fitting, others;
    for (const QString &v : variants)
        (outlineStrokes < 0 || v.size() == outlineStrokes ? fitting : others).append(v);
    for (const QStringList *group : {&fitting, &others}) {
        if (group->isEmpty())
            continue;
        for (bool check : {true, false}) {
            s = splitStrokes(code, *group, medians, false, check);
            if (!s.ok())
                s = splitStrokes(code, *group, medians, true, check);
            if (s.ok())
                return s;
        }
    }
    return s;
}

Split Decomposer::splitStrokes(const QString &code, const QStringList &variants, const Medians &medians, bool dropDot,
                               bool checkIdent) const
{
    Split s;
    s.how = QStringLiteral("none");
    const int outlineStrokes = medians.isEmpty() ? -1 : int(medians.size());
    auto fits = [&](const QString &v) { return outlineStrokes < 0 || v.size() == outlineStrokes; };
    const Medians none; // indices only point at outline strokes when the counts agree
    // A final dot that the code leaves out (我 尤 戈 write it last, the code ends on the stroke
    // before) goes with the radical whose strokes it follows.
    QStringList vs;
    for (const QString &v : variants) {
        if (!dropDot)
            vs.append(v);
        else if (v.size() >= 3 && v.back() == QLatin1Char('n'))
            vs.append(v.chopped(1));
    }
    if (vs.isEmpty())
        return s;
    auto fitsDropped = [&](const QString &v) { return fits(dropDot ? v + QLatin1Char('n') : v); };
    auto finish = [&](QList<Unit> units, const QString &v) {
        // (only a stroke the outline has: a variant of another length names no outline strokes)
        if (dropDot && (outlineStrokes < 0 || int(v.size()) < outlineStrokes)) {
            const int n = int(v.size());
            for (Unit &u : units)
                if (u.strokes.contains(n - 1))
                    u.strokes.append(n);
        }
        // the variant's stroke indices to the outline's
        if (fitsDropped(v)) {
            const QList<int> order = outlineOrder(dropDot ? v + QLatin1Char('n') : v, medians);
            for (Unit &u : units)
                for (int &i : u.strokes)
                    i = order.value(i, i);
        }
        return units;
    };

    QList<Unit> units;
    if (code.size() == 3 || code.size() == 2) {
        for (const QString &v : vs)
            if (parse(v, code, true, units, fitsDropped(v) ? &medians : nullptr, checkIdent)) {
                s.parts = toParts(finish(units, v), code, true, fitsDropped(v) ? medians : none);
                s.how = QStringLiteral("ident");
                return s;
            }
        return s;
    }
    if (code.size() != 4)
        return s;
    // Three radicals and an identification letter when the letter fits the last stroke; else
    // four or more radicals; else three radicals whatever the letter.
    QList<Unit> identUnits, fullUnits;
    QString identV, fullV;
    bool identOk = false, identFits = false, fullOk = false;
    for (const QString &v : vs) {
        if (!identOk && parse(v, code, true, identUnits, fitsDropped(v) ? &medians : nullptr, checkIdent)) {
            identOk = true;
            identV = v;
            // A checked split has its letter from the layout as well as the last stroke.
            identFits = (checkIdent && fitsDropped(v)) || identKeys(v.back()).contains(code[3]);
        }
        if (!fullOk && parse(v, code, false, fullUnits, fitsDropped(v) ? &medians : nullptr, checkIdent)) {
            fullOk = true;
            fullV = v;
        }
        if (identOk && fullOk)
            break;
    }
    if (identOk && (identFits || !fullOk)) {
        s.parts = toParts(finish(identUnits, identV), code, true, fitsDropped(identV) ? medians : none);
        s.how = QStringLiteral("ident");
    } else if (fullOk) {
        s.parts = toParts(finish(fullUnits, fullV), code, false, fitsDropped(fullV) ? medians : none);
        s.how = QStringLiteral("parse");
    }
    return s;
}

} // namespace wubigen
