#pragma once
// Splits a hanzi into the radicals its code letters stand for, from its full code, its stroke
// order and the radical chart: radicals in writing order, the largest radical first, with the
// code letters as the constraint that picks among the possible splits. A radical may enclose
// others (a chart variant "head|tail": the tail strokes are written after the enclosed ones).
#include "Inputs.h"

#include <QList>
#include <QPointF>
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

// Stroke medians of one hanzi (hanzi-writer-data, y up in a 1024 box); empty when unknown.
using Medians = QList<QList<QPointF>>;

class Decomposer {
public:
    // sweepAsTurn: the identification letter takes the final sweep of 力 刀 方 for a turn (86).
    explicit Decomposer(const QList<Radical> &chart, bool sweepAsTurn = true);

    // code: full code letters; strokeVariants: hspnz strings of the hanzi; medians: its outline
    // strokes, whose count is preferred when choosing a variant and whose shapes settle ties
    // between radicals of one key written with the same strokes.
    Split split(QChar hanzi, const QString &code, const QStringList &strokeVariants, const Medians &medians) const;

    // The radical of a key with this shape that has an icon cell (nullptr when the key has none).
    const Radical *find(QChar key, const QString &shape) const;
    // The single-stroke radical on a key (一 丨 丿 丶 乙), or nullptr.
    const Radical *strokeRadical(QChar key) const;

private:
    struct Cand {
        QList<const Radical *> rs; // same key, same strokes, different icon digits: tie
        QString head; // strokes written first
        QString tail; // strokes written after the enclosed radicals ("" when the radical is whole)
        int id;       // position in cands_
    };
    QList<Cand> cands_;
    const QList<Radical> &chart_;
    bool sweepAsTurn_;

    struct Unit {
        const Cand *c;
        QList<int> strokes;
    };
    Split splitStrokes(const QString &code, const QStringList &variants, const Medians &medians, bool dropDot,
                       bool checkIdent) const;
    // checkIdent: an identification letter must follow from the split (last stroke and layout)
    bool parse(const QString &T, const QString &code, bool ident, QList<Unit> &out, const Medians *m, bool checkIdent) const;
    static constexpr quint64 kNoState = ~quint64(0);
    static quint64 searchState(int pos, const QList<Unit> &units, const QList<int> &open, bool ident, const QString &code);
    bool splitComplete(const QList<Unit> &units, const QString &T, const QString &code, bool ident, const Medians *m,
                       bool checkIdent) const;
    QList<Part> toParts(const QList<Unit> &units, const QString &code, bool ident, const Medians &m) const;
    const Radical *settleTie(const Cand &c, const QList<int> &strokes, const Medians &m) const;
};

} // namespace wubigen
