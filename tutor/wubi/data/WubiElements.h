#pragma once
// Which strokes of a character make up the radical of each of its code elements, for hollow mode
// and the radical pictures.
//
// File wbparts86.txt / wbparts98.txt in the program folder, UTF-8 text, one line per character:
//
//     <hanzi> TAB <full code letters> TAB <element>|<element>|...
//
// and each element is its code letter, its radical digit when it has one, then ":" and the
// indices of its strokes in the stroke order of hanzi-writer-data (0-based, comma separated,
// a run written a-b). An identification letter has neither digit nor strokes, e.g.
//
//     信	wyg	w1:0,1|y0:2-8|g
//
// Lines starting with "#" and blank lines are ignored; a malformed line is skipped.
#include "WubiCodes.h"

#include <QHash>
#include <QList>
#include <QString>

namespace kl::wubi {

struct ElementStrokes {
    CodeElement element;
    QList<int> strokes; // ascending stroke indices; empty for an identification letter

    friend bool operator==(const ElementStrokes &, const ElementStrokes &) = default;
};

struct CharElements {
    QString code; // full code letters
    QList<ElementStrokes> elements;
};

using ElementTable = QHash<QChar, CharElements>;

QString elementFileName(Edition e); // "wbparts86.txt" or "wbparts98.txt"

// Reads the element file of the edition from folder (default: the program folder). A missing
// file gives an empty table after one warning.
ElementTable loadElementStrokes(Edition e, const QString &folder = QString());

// Parses the content of an element file (exposed for tests and the fuzz target).
ElementTable parseElementStrokes(const QByteArray &utf8);

// Parses one "<letter>[digit][:strokes]" element; nullopt when malformed.
std::optional<ElementStrokes> parseElement(QStringView text);

// Formats one element or a list as in the file ("w1:0,1", "y0:2-8", "g").
QString formatElement(const ElementStrokes &e);
QString formatElements(const QList<ElementStrokes> &list);

// Stroke list as "0,1,4-7".
QString formatStrokeList(const QList<int> &strokes);

} // namespace kl::wubi
