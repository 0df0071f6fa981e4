#pragma once
// The radical hint window without widgets: what it makes of the text the article window hands
// over (kind, rule line, code text, icons), where the key marks sit on the keyboard chart, and
// the blinking of the marks.
#include "CodingRules.h"
#include "KeyChartLayout.h"
#include "WubiCodes.h"

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace kl::radicalhint {

// The edition of a "wboption" value; the window acts only on "0" and "1".
std::optional<wubi::Edition> editionOf(const QString &wboption);

struct Explanation {
    int hanzi = 0;                // 4, 3, 2: a word of that many hanzi; 1: a character; 0: nothing
    std::optional<QString> rule;  // nothing: the rule line keeps its text
    QString codeText;             // code elements with radical digits
    QList<wubi::PictureSlot> icons;
};
// The hand-over text T (a hanzi and its code letters, perhaps with the selection digit after
// them, or a word of 2–4 hanzi and its four letters), read with the character table of the edition (empty table and no edition: no icons).
Explanation explain(const QString &T, const QString &charTable, std::optional<wubi::Edition> e);

// Key marks. Index i = letter − "a" for "a"–"z", then 26 ";", 27 ",", 28 ".", 29 "/".
constexpr int kMarks = 30;
// The keyboard radical chart drawn below the separator line, in the window's pixels: its area,
// the faces of its keys (index = letter − 'a', Z included) and how a key's contents are set.
QRectF chartArea();
QList<QRectF> chartFaces();
wubi::KeyFaceStyle chartStyle();
// Where mark i goes: the header of its key, beside the key's radicals; the designed place (in
// pixels) for the punctuation keys, which the chart does not draw.
QRect markRect(int i);
// The designed place of mark i in twips (the chart of the window design).
QRect designedMarkRect(int i);

// The blink toggle a mark tick leaves behind: the value of "wbtxit"; 0 keeps the marks lit.
int toggleValue(const QString &wbtxit);

} // namespace kl::radicalhint
