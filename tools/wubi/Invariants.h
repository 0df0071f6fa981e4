#pragma once
// What every split must satisfy whatever the hanzi: stroke groups within the outline, no stroke
// in two groups, none left out, and an identification letter that follows from the split (the
// last stroke and the layout of its radicals). Used by the split search to choose among splits,
// by the generator for its figures and by the test over all hanzi.
#include "Decompose.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wubigen {

enum class Layout { LeftRight = 1, TopBottom = 2, Other = 3 };

// One radical of a split: its outline strokes and its chart shape.
struct RadicalStrokes {
    QList<int> strokes;
    QString shape;
    int patternLength = -1; // strokes of the chart's longest pattern for it (-1: unknown)
};

// The layout of a hanzi from the strokes of its radicals in code order (medians y up): left-right
// or top-bottom when a cut between radicals leaves the first ones wholly left of (above) the
// rest; otherwise (frames, crossing or touching parts, a lone stroke joined to the rest) other.
Layout layoutOf(const QList<RadicalStrokes> &radicals, const Medians &m);

// How the last strokes of some radicals count: 86 takes the final sweep of 力 刀 方 万 乃 for the
// turn before it and passes over the dot of 戈; 98 counts both as written.
enum class SweepRule { AsTurn, AsWritten };

// The stroke the identification letter counts as last: the last stroke of the code's last
// radical, except the held radical's under 辶 廴 (with medians: unless it is 之 under the rest),
// not the dot of 戈 written last, and (by the rule) 力 刀 九's sweep counted as a turn. One of
// "hspnz"; null when unknown.
QChar lastStrokeOf(const QList<RadicalStrokes> &radicals, const QString &strokeTypes, SweepRule rule = SweepRule::AsTurn,
                   const Medians *m = nullptr);

// The identification letter of a split of two or three radicals; null when unknown (no medians).
QChar identLetterOf(const QList<RadicalStrokes> &radicals, const QString &strokeTypes, const Medians &m,
                    SweepRule rule = SweepRule::AsTurn);

// Whether the code's identification letter agrees with the computed one: equal, or top-bottom
// where the medians give "other".
bool identAgrees(QChar computed, QChar letter);

// One letter of a split as the element file writes it.
struct LetterGroup {
    QChar letter;
    bool radical = false; // false: identification letter
    QList<int> strokes;
    QString shape;        // the radical's chart shape, when known
    int patternLength = -1;
};

enum class SplitKind { Radicals, KeyName, RadicalHanzi };

// Faults of one split, each a short word with details: "range", "overlap", "uncovered",
// "empty", "ident". strokeTypes: the hanzi's hspnz string with one letter per outline stroke
// (empty when none fits the outline).
QStringList splitFaults(const QString &code, const QList<LetterGroup> &letters, SplitKind kind,
                        const QString &strokeTypes, const Medians &m, SweepRule rule = SweepRule::AsTurn);

// The faults of a split under the stroke readings the table gives for the outline's stroke count
// (its variants may class a stroke differently, e.g. 山's last stroke in 舢): the reading with the
// fewest faults, the later variant on a tie; no reading when none fits.
QStringList splitFaultsOfReadings(const QString &code, const QList<LetterGroup> &letters, SplitKind kind,
                                  const QStringList &strokeVariants, const Medians &m, SweepRule rule = SweepRule::AsTurn);

// The stroke string of a hanzi that matches its outline's stroke count: the last such variant of
// the stroke table (which classes hooks and rising strokes as the Wubi strokes do); empty if none.
QString strokeTypesFor(const QStringList &variants, int outlineStrokes);

} // namespace wubigen
