#pragma once
// Readers of the generator's inputs: the input-method tables, word frequencies, stroke orders,
// stroke outlines and our own radical charts.
#include <QHash>
#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QString>
#include <QStringList>

namespace wubigen {

// Codes of one edition's input-method table.
struct ImeTable {
    QHash<QChar, QStringList> charCodes; // every code of a single hanzi (no z codes)
    QHash<QString, double> wordWeight;   // words of 2-4 hanzi with the table's own weight (0 if none)
    QStringList wordOrder;               // words in table order, for a stable tie-break
};

ImeTable readRimeTable(const QString &path); // wubi86.dict.yaml
ImeTable readTableDump(const QString &path); // libime_tabledict -d output

// Simplified word frequencies (tools/frequency): "word<TAB>count" lines.
QHash<QString, qint64> readWordFrequency(const QString &path);
QHash<QChar, QStringList> readStrokes(const QString &path); // stroke.dict.yaml: hspnz strings
QHash<QChar, QString> readPinyin(const QString &path);      // first reading of each hanzi

// Stroke outlines of one hanzi from hanzi-writer-data, in the data's own 1024 box (y up).
struct Outline {
    QList<QPainterPath> strokes;
    QList<QList<QPointF>> medians; // one polyline per stroke, same box
    bool valid() const { return !strokes.isEmpty(); }
};
Outline readOutline(const QString &dataDir, QChar hanzi);
Outline readOutlineFile(const QString &path);

// One cell of a radical chart.
struct Radical {
    QChar key;            // 'a'..'y'
    int index = 0;        // position among the key's cells
    int digit = -1;       // icon digit: the index for the first ten cells, -1 after them
    QString shape;        // one character (may be outside the BMP)
    QStringList strokes;  // stroke strings; "|" marks where the rest of the character is written
    QString drawChar;     // draw from these outlines ...
    int drawFrom = -1, drawTo = -1; // ... strokes drawFrom..drawTo (-1: all)
};
// Refuses a chart where a usable cell lies past its key's ten icon cells.
QList<Radical> readRadicalChart(const QString &path, QString *error);

// GB2312 hanzi in code order.
QString gb2312Hanzi();

} // namespace wubigen
