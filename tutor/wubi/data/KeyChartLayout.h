#pragma once
// Where things go on one key of a keyboard radical chart: the letter, the key-name character, the
// order marks of the radical hint window, the key's radicals in a grid and, where the radicals
// leave room, its mnemonic line. Shared by the practice window's keyboard and the radical hint
// window's chart, so that both keep their radicals legible. No painting here.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace kl::wubi {

// Zone of key 0 = A … 24 = Y: 0 horizontal (G F D S A), 1 vertical (H J K L M), 2 left-falling
// (T R E W Q), 3 dot (Y U I O P), 4 turning (X C V B N); -1 for anything else.
int keyZone(int key);

struct KeyFaceStyle {
    double inset = 1.5;       // between the face's edge and what is drawn inside
    double sidePad = 1.5;     // more room left and right of the radicals, clear of the rounded edge
    double headerPx = 15;     // height of the row holding the letter, key name and marks
    double letterPx = 12;     // type size of the letter
    double minCell = 14;      // no radical cell is laid out smaller than this
    double maxCell = 22;      // nor larger
    double mnemonicPx = 11;   // smallest type the mnemonic may be set in
    double maxMnemonicPx = 12;
};

struct KeyFace {
    QRectF face;
    QRectF letter;            // top left
    QRectF name;              // key-name character, top right
    QRectF marks;             // right of the letter, over the key name (which a marked key leaves out)
    QList<QRectF> radicals;   // one square per radical, reading order; empty when they do not fit
    double cell = 0;          // their side
    QStringList mnemonicLines; // empty: no room for the mnemonic on this key
    QRectF mnemonic;
    double mnemonicPx = 0;
};

// Lays out a key face holding `radicalCount` radicals and the mnemonic line `mnemonic`. The radicals
// come first: they may shrink for the mnemonic only while they stay at least a pixel above the
// style's minimum; when even the minimum does not fit, `radicals` is empty.
KeyFace layoutKeyFace(const QRectF &face, int radicalCount, const QString &mnemonic, const KeyFaceStyle &style);

// Key faces of a whole chart filling `area` like a keyboard: rows Q–P, A–L and Z–M, the lower rows
// set in by a third and two thirds of a key. Index = letter − 'a' (26 faces, Z included).
QList<QRectF> keyboardFaces(const QRectF &area, double gap);

} // namespace kl::wubi
