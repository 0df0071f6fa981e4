#pragma once
// Splits a hanzi into the radicals its code letters stand for, from its full code, its stroke
// order and the radical chart: radicals in writing order, the largest radical first, with the
// code letters as the constraint that picks among the possible splits.
#include "Inputs.h"

#include <QList>
#include <QString>

namespace wubigen {

struct Part {
    QChar letter;
    int digit = -1;            // -1: identification letter
    QList<int> strokes;        // stroke indices
    const Radical *radical = nullptr;
};

struct Split {
    QList<Part> parts;  // one per code letter
    QString how;        // "parse", "ident", "radical", "keyname", "correction", "none"
    bool ok() const { return !parts.isEmpty() && how != QLatin1String("none"); }
};

class Decomposer {
public:
    explicit Decomposer(const QList<Radical> &chart);

    // code: full code letters; strokeVariants: hspnz strings of the hanzi; outlineStrokes: the
    // number of strokes of its outline (-1 when unknown), preferred when choosing a variant.
    Split split(QChar hanzi, const QString &code, const QStringList &strokeVariants, int outlineStrokes) const;

    // The radical of a key with this shape (nullptr when the key has none).
    const Radical *find(QChar key, const QString &shape) const;
    // The single-stroke radical on a key (一 丨 丿 丶 乙), or nullptr.
    const Radical *strokeRadical(QChar key) const;

private:
    struct Cand {
        const Radical *r;
        QString head; // strokes written first
        QString tail; // strokes written after everything else ("" when the radical is whole)
    };
    QList<Cand> cands_;
    const QList<Radical> &chart_;

    bool parse(const QString &T, const QString &code, bool ident, QList<Part> &out) const;
};

} // namespace wubigen
