#include "Decompose.h"

#include <algorithm>
#include <functional>

namespace wubigen {

Decomposer::Decomposer(const QList<Radical> &chart) : chart_(chart)
{
    for (const Radical &r : chart_)
        for (const QString &s : r.strokes) {
            const qsizetype bar = s.indexOf(QLatin1Char('|'));
            Cand c{&r, bar < 0 ? s : s.left(bar), bar < 0 ? QString() : s.mid(bar + 1)};
            if (c.head.isEmpty())
                continue;
            bool dup = false;
            for (const Cand &o : cands_)
                dup = dup || (o.r->key == r.key && o.r->digit == r.digit && o.head == c.head && o.tail == c.tail);
            if (!dup)
                cands_.append(c);
        }
    // A frame that closes around the rest (囗 匚 戈 弋) first, since it is what the eye sees;
    // then the largest radical; among equals, the key's earlier cells (main forms).
    std::stable_sort(cands_.begin(), cands_.end(), [](const Cand &a, const Cand &b) {
        if (a.tail.isEmpty() != b.tail.isEmpty())
            return !a.tail.isEmpty();
        const auto la = a.head.size() + a.tail.size(), lb = b.head.size() + b.tail.size();
        if (la != lb)
            return la > lb;
        return a.r->index < b.r->index;
    });
}

const Radical *Decomposer::find(QChar key, const QString &shape) const
{
    for (const Radical &r : chart_)
        if (r.key == key && r.shape == shape)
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

} // namespace

// Finds the first split (largest radicals first) of the stroke string T whose radicals carry the
// code letters: with ident, exactly code.size()-1 radicals and an identification letter last;
// otherwise at least four radicals, the first three and the last on the code's keys.
bool Decomposer::parse(const QString &T, const QString &code, bool ident, QList<Part> &out) const
{
    const int n = int(T.size());
    const int want = ident ? int(code.size()) - 1 : -1;
    struct Unit {
        const Cand *c;
        int start;
    };
    QList<Unit> units;
    int budget = 200000;
    int tailLen = 0;          // strokes reserved at the end for an open split radical
    const Cand *open = nullptr;

    std::function<bool(int)> go = [&](int pos) -> bool {
        if (--budget < 0)
            return false;
        const int u = int(units.size());
        const int end = n - tailLen;
        if (pos == end) {
            if (ident)
                return u == want;
            return u >= 4 && units.last().c->r->key == code[3] && units.last().c != open;
        }
        if (ident && u >= want)
            return false;
        QChar needKey;
        if (ident || u < 3)
            needKey = code[u];
        for (const Cand &c : cands_) {
            if (!needKey.isNull() && c.r->key != needKey)
                continue;
            const int h = int(c.head.size());
            if (pos + h > end || QStringView(T).mid(pos, h) != c.head)
                continue;
            if (!c.tail.isEmpty()) {
                if (open || pos + h + c.tail.size() > end || !T.endsWith(c.tail) || pos + h == end - c.tail.size())
                    continue;
                open = &c;
                tailLen = int(c.tail.size());
            }
            // A whole radical that ends the string must be the last one on the code's key.
            units.append({&c, pos});
            if (go(pos + h))
                return true;
            units.removeLast();
            if (!c.tail.isEmpty()) {
                open = nullptr;
                tailLen = 0;
            }
        }
        return false;
    };
    if (!go(0))
        return false;
    out.clear();
    for (const Unit &un : units) {
        Part p;
        p.letter = un.c->r->key;
        p.digit = un.c->r->digit;
        p.radical = un.c->r;
        for (int i = 0; i < un.c->head.size(); ++i)
            p.strokes.append(un.start + i);
        for (int i = 0; i < un.c->tail.size(); ++i)
            p.strokes.append(n - int(un.c->tail.size()) + i);
        out.append(p);
    }
    if (ident) {
        out.append(Part{code.back(), -1, {}, nullptr});
    } else {
        // Keep the first three and the last radical: the ones the code letters stand for.
        QList<Part> four = {out[0], out[1], out[2], out.last()};
        out = four;
    }
    return true;
}

Split Decomposer::split(QChar hanzi, const QString &code, const QStringList &strokeVariants, int outlineStrokes) const
{
    Split s;
    s.how = QStringLiteral("none");
    if (code.isEmpty())
        return s;
    // Variants whose stroke count matches the outline first, so that indices point at outlines.
    QStringList variants;
    for (const QString &v : strokeVariants)
        if (outlineStrokes < 0 || v.size() == outlineStrokes)
            variants.append(v);
    for (const QString &v : strokeVariants)
        if (!variants.contains(v))
            variants.append(v);
    const int nStrokes = outlineStrokes > 0 ? outlineStrokes : (variants.isEmpty() ? 0 : int(variants[0].size()));

    // The hanzi is itself a radical of its first key: key names and radical characters.
    if (const Radical *self = find(code[0], QString(hanzi))) {
        Part first{code[0], self->digit, {}, self};
        for (int i = 0; i < nStrokes; ++i)
            first.strokes.append(i);
        s.parts.append(first);
        const bool keyName = code.size() == 4 && code.count(code[0]) == 4;
        for (int i = 1; i < code.size(); ++i) {
            if (keyName) {
                s.parts.append(Part{code[i], self->digit, {}, self});
                continue;
            }
            // key, first stroke, second stroke, last stroke
            int stroke = i == 1 ? 0 : (i == 2 && code.size() == 4 ? 1 : nStrokes - 1);
            const Radical *sr = strokeRadical(code[i]);
            Part p{code[i], sr ? sr->digit : 0, {}, sr};
            if (stroke >= 0 && stroke < nStrokes)
                p.strokes.append(stroke);
            s.parts.append(p);
        }
        s.how = keyName ? QStringLiteral("keyname") : QStringLiteral("radical");
        return s;
    }

    QList<Part> parts;
    if (code.size() == 3) {
        for (const QString &v : variants)
            if (parse(v, code, true, parts)) {
                s.parts = parts;
                s.how = QStringLiteral("ident");
                return s;
            }
        return s;
    }
    if (code.size() != 4)
        return s;
    // Three radicals and an identification letter when the letter fits the last stroke; else
    // four or more radicals; else three radicals whatever the letter.
    QList<Part> identParts, fullParts;
    bool identOk = false, identFits = false, fullOk = false;
    for (const QString &v : variants) {
        if (!identOk && parse(v, code, true, identParts)) {
            identOk = true;
            identFits = identKeys(v.back()).contains(code[3]);
        }
        if (!fullOk && parse(v, code, false, fullParts))
            fullOk = true;
        if (identOk && fullOk)
            break;
    }
    if (identOk && (identFits || !fullOk)) {
        s.parts = identParts;
        s.how = QStringLiteral("ident");
    } else if (fullOk) {
        s.parts = fullParts;
        s.how = QStringLiteral("parse");
    }
    return s;
}

} // namespace wubigen
