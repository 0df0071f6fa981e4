/*
 * Keeps the competition records as numbered rows and works out their cells, sort order, text and
 * RTF exports and plot points. A row holds either frozen shown cells, made by appendResult, or
 * only stored fields, from which rowCell derives wrong, accuracy, speed and keys per character.
 * sortBy rebuilds the rows, so after a sort every row is computed from its fields again.
 */
#include "RecordTable.h"

#include "TextCodec.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace kl::competition
{

namespace
{

struct ColumnSpec {
    const char16_t *title;
    int width;
    bool centred;
};

constexpr ColumnSpec kSpecs[kColumns] = {
    {u"序号", 630, false},  {u"姓名", 0, false},   {u"方式", 901, false},     {u"总数", 800, true},
    {u"正确", 800, true},   {u"错误", 800, true},  {u"正确率%", 990, true},   {u"字/分", 840, true},
    {u"击键数", 900, true}, {u"键/字", 840, true}, {u"时间(秒)", 1080, true}, {u"测试日期", 2201, false},
};

// Stored numbers are whole numbers far below this; anything larger is treated as damage, which
// also keeps the products below from overflowing.
constexpr double kLargest = 1e15;

// sortBy sorts columns in this range by number and compares the others as stored text.
bool numericColumn(int column)
{
    return column >= ColTotal && column <= ColSeconds;
}

// Sort key of a numeric cell, in single precision; cells that are not numbers sort below all
// numbers.
float numericKey(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Example: "12.5" gives 12.5; an empty or non-numeric text, or one parsing to infinity or NaN,
    // gives minus infinity.
    if (!ok || !std::isfinite(v))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// A stored number as the row rule reads it, without the copies of wholeNumber: digits with an
// optional sign and spaces around them. Anything else goes the slow way.
std::optional<qint64> quickNumber(const QString &text)
{
    // Only ordinary spaces are trimmed here; a tab or other white space fails the digit test and
    // goes to wholeNumber.
    qsizetype i = 0, n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    while (n > i && text.at(n - 1) == QLatin1Char(' '))
        --n;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // An empty digit run or more than 15 digits goes to wholeNumber, so the loop below stays at
    // most 999999999999999, within kLargest.
    if (i == n || n - i > 15)
        return wholeNumber(text);
    qint64 v = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < '0' || c > '9')
            return wholeNumber(text);
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

// The sort key of a cell as its text would give it, computed from the stored numbers.
float sortKey(const TableRow &row, int column)
{
    constexpr float none = -std::numeric_limits<float>::infinity();
    // A row with shown cells sorts by exactly the text it displays.
    if (row.shown)
        return numericKey(rowCell(row, column));
    const auto &f = row.record.fields;
    switch (column) {
    case ColTotal:
        return numericKey(f[FieldTotal]);
    case ColRight:
        return numericKey(f[FieldRight]);
    case ColKeys:
        return numericKey(f[FieldKeys]);
    case ColSeconds:
        return numericKey(f[FieldSeconds]);
    case ColWrong: {
        // The same integer formulas as rowCell, without building strings: total 3, right 2 gives
        // wrong 1 and accuracy 2 * 100 / 3 = 66, truncated.
        const auto total = quickNumber(f[FieldTotal]), right = quickNumber(f[FieldRight]);
        return total && right ? static_cast<float>(*total - *right) : none;
    }
    case ColAccuracy: {
        const auto total = quickNumber(f[FieldTotal]), right = quickNumber(f[FieldRight]);
        return total && right && *total != 0 ? static_cast<float>(*right * 100 / *total) : none;
    }
    case ColSpeed: {
        const auto right = quickNumber(f[FieldRight]), seconds = quickNumber(f[FieldSeconds]);
        // Example: 300 right in 600 seconds gives 300 * 60 / 600 = 30; zero seconds or an
        // unreadable field sorts below all numbers.
        return right && seconds && *seconds != 0 ? static_cast<float>(*right * 60 / *seconds) : none;
    }
    default:
        return numericKey(rowCell(row, column));
    }
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division truncates toward zero; this steps one lower when the signs differ and there is
    // a remainder: -7 / 2 gives -3, then -4.
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

const QStringList &columnTitles()
{
    static const QStringList titles = [] {
        QStringList t;
        for (const ColumnSpec &s : kSpecs)
            t << QString::fromUtf16(s.title);
        return t;
    }();
    return titles;
}

int columnWidthTwips(int column)
{
    return column >= 0 && column < kColumns ? kSpecs[column].width : 0;
}

bool columnCentred(int column)
{
    return column >= 0 && column < kColumns && kSpecs[column].centred;
}

std::optional<qint64> wholeNumber(const QString &text)
{
    // Whole texts within ±1e15 are taken as they are; otherwise the text is read as a double and
    // truncated toward zero, so "12.9" gives 12 and "1e3" gives 1000. Beyond 1e15, NaN, infinity
    // and non-numbers give nullopt.
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (ok && std::abs(static_cast<double>(v)) < kLargest)
        return v;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::abs(d) >= kLargest)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(d));
}

QString keysPerChar(const QString &keys, const QString &total)
{
    const auto k = wholeNumber(keys);
    const auto n = wholeNumber(total);
    // A zero or unreadable total gives kNoFigure instead of a division by zero.
    if (!k || !n || *n == 0)
        return kNoFigure;
    // Hundredths are floored, then written without trailing zeros: keys 250, total 100 gives
    // "2.5"; keys 1, total 3 gives "0.33"; keys -1, total 3 floors -100/3 to -34 and gives
    // "-0.34".
    const qint64 hundredths = floorDiv(*k * 100, *n);
    const qint64 mag = hundredths < 0 ? -hundredths : hundredths;
    QString s = QString::number(mag / 100);
    const int frac = static_cast<int>(mag % 100);
    if (frac != 0) {
        QString f = QStringLiteral("%1").arg(frac, 2, 10, QLatin1Char('0'));
        if (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return hundredths < 0 ? QLatin1Char('-') + s : s;
}

QString rowCell(const TableRow &row, int column)
{
    // Rows made by appendResult return their frozen cells unchanged.
    if (row.shown)
        return (*row.shown)[static_cast<size_t>(column)];
    const auto &f = row.record.fields;
    switch (column) {
    case ColSeq:
        return QString::number(row.number);
    case ColName:
        return f[FieldName];
    case ColMode:
        return f[FieldMode];
    case ColTotal:
        return f[FieldTotal];
    case ColRight:
        return f[FieldRight];
    case ColKeys:
        return f[FieldKeys];
    case ColSeconds:
        return f[FieldSeconds];
    case ColDate:
        return f[FieldDate];
    case ColWrong: {
        const auto total = wholeNumber(f[FieldTotal]);
        const auto right = wholeNumber(f[FieldRight]);
        return total && right ? QString::number(*total - *right) : kNoFigure;
    }
    case ColAccuracy: {
        const auto total = wholeNumber(f[FieldTotal]);
        const auto right = wholeNumber(f[FieldRight]);
        // Integer percent, truncated: right 2 of total 3 gives 66; a total of 0 gives kNoFigure.
        return total && right && *total != 0 ? QString::number(*right * 100 / *total) : kNoFigure;
    }
    case ColSpeed: {
        const auto right = wholeNumber(f[FieldRight]);
        const auto seconds = wholeNumber(f[FieldSeconds]);
        return right && seconds && *seconds != 0 ? QString::number(*right * 60 / *seconds) : kNoFigure;
    }
    case ColKeysPerChar:
        return keysPerChar(f[FieldKeys], f[FieldTotal]);
    default:
        return QString();
    }
}

std::array<QString, kColumns> rowCells(const TableRow &row)
{
    std::array<QString, kColumns> c;
    for (int i = 0; i < kColumns; ++i)
        c[static_cast<size_t>(i)] = rowCell(row, i);
    return c;
}

TableRow buildRow(int number, const TestRecord &record)
{
    TableRow row;
    row.number = number;
    row.record = record;
    return row;
}

SortState &sortState()
{
    // One sort state shared by every caller for the program's life.
    static SortState state;
    return state;
}

void RecordTable::load(std::vector<TestRecord> records)
{
    // Rows are numbered 1 … n in the given order and carry no shown cells.
    rows_.clear();
    rows_.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        rows_[i].number = static_cast<int>(i) + 1;
        rows_[i].record = std::move(records[i]);
    }
}

void RecordTable::appendResult(const QString &name, const QString &mode, const TestFigures &figures, const QString &date)
{
    TableRow row;
    row.number = static_cast<int>(rows_.size()) + 1;
    // The displayed cells come from figureTexts and stay frozen in row.shown; the stored fields
    // hold name, mode, total, right, keys, seconds and date, in that order.
    const FigureTexts shown = figureTexts(figures);
    const QString seconds = QString::number(figures.shownSeconds());
    const QString keys = QString::number(figures.keyDowns);
    std::array<QString, kColumns> c;
    c[ColSeq] = QString::number(row.number);
    c[ColName] = name;
    c[ColMode] = mode;
    c[ColTotal] = shown.total;
    c[ColRight] = shown.right;
    c[ColWrong] = shown.wrong;
    c[ColAccuracy] = shown.accuracy;
    c[ColSpeed] = shown.speed;
    c[ColKeys] = keys;
    c[ColSeconds] = seconds;
    // Keys per character uses the shown total text, the same text stored in the record.
    c[ColKeysPerChar] = keysPerChar(keys, shown.total);
    c[ColDate] = date;
    row.record = TestRecord::fromFields({name, mode, shown.total, shown.right, keys, seconds, date});
    row.shown = std::make_shared<const std::array<QString, kColumns>>(std::move(c));
    rows_.push_back(std::move(row));
}

bool RecordTable::sortBy(int column, SortState &state)
{
    // The sequence column, out-of-range columns and an empty table are refused before the state
    // changes.
    if (column <= ColSeq || column >= kColumns || rows_.empty())
        return false;
    // The same column again flips the direction; a new column starts ascending.
    if (state.lastColumn == column) {
        state.ascending = !state.ascending;
    } else {
        state.lastColumn = column;
        state.ascending = true;
    }
    // Extraction keeps the first of equal keys: a stable sort gives exactly that order.
    std::vector<size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    const bool asc = state.ascending;
    if (numericColumn(column)) {
        std::vector<float> keys(rows_.size());
        for (size_t i = 0; i < rows_.size(); ++i)
            keys[i] = sortKey(rows_[i], column);
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return asc ? keys[a] < keys[b] : keys[a] > keys[b]; });
    } else {
        // Name, mode and date are stored texts: compared where they lie, without copies.
        const auto field = static_cast<size_t>(column == ColName ? FieldName : column == ColMode ? FieldMode : FieldDate);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const int cmp = QString::compare(rows_[a].record.fields[field], rows_[b].record.fields[field], Qt::CaseSensitive);
            return asc ? cmp < 0 : cmp > 0;
        });
    }
    // Rebuilt rows are renumbered 1 … n in the new order and keep only their records, so shown
    // cells are dropped.
    std::vector<TableRow> rebuilt(rows_.size());
    for (size_t i = 0; i < order.size(); ++i) {
        rebuilt[i].number = static_cast<int>(i) + 1;
        rebuilt[i].record = std::move(rows_[order[i]].record);
    }
    rows_ = std::move(rebuilt);
    return true;
}

void RecordTable::removeRow(int i)
{
    // An index out of range is ignored; the rows that stay keep their numbers.
    if (i >= 0 && i < rowCount())
        rows_.erase(rows_.begin() + i);
}

std::vector<TestRecord> RecordTable::records() const
{
    std::vector<TestRecord> out;
    out.reserve(rows_.size());
    for (const TableRow &r : rows_)
        out.push_back(r.record);
    return out;
}

QString exportCell(const QString &text)
{
    // Cut to six characters, then padded with spaces to six: "正确率%" gets two spaces.
    return text.left(6).leftJustified(6, QLatin1Char(' '));
}

QString RecordTable::exportText() const
{
    const QStringList &t = columnTitles();
    const QString crlf = QStringLiteral("\r\n");
    QString out;
    // The title row has no name or date column and writes "击键" and "秒数" in place of the keys and
    // seconds titles.
    for (int c : {ColSeq, ColMode, ColTotal, ColRight, ColWrong, ColAccuracy, ColSpeed})
        out += exportCell(t[c]);
    out += exportCell(QStringLiteral("击键")) + exportCell(t[ColKeysPerChar]) + exportCell(QStringLiteral("秒数")) + crlf;
    for (const TableRow &r : rows_) {
        const auto c = rowCells(r);
        // The '%' is added before the six-character cut; each line ends in CRLF.
        out += QLatin1Char(' ') + exportCell(c[ColSeq]) + QLatin1Char(' ') + exportCell(c[ColMode]) + exportCell(c[ColTotal]) +
               QStringLiteral("  ") + exportCell(c[ColRight]) + QStringLiteral("  ") + exportCell(c[ColWrong]) +
               QStringLiteral("   ") + exportCell(c[ColAccuracy] + QLatin1Char('%')) + QStringLiteral("   ") +
               exportCell(c[ColSpeed]) + QStringLiteral("  ") + exportCell(c[ColKeys]) + QStringLiteral("  ") +
               exportCell(c[ColKeysPerChar]) + QStringLiteral("  ") + exportCell(c[ColSeconds]) + crlf;
    }
    return out;
}

QString competitionModeText(const QString &loadinOption1, const QString &loadinCheck1)
{
    // Any option other than "0" counts as fixed-length; the check counts when it reads as the
    // whole number 1, so ("0", "1") gives "定时(数)".
    QString mode = loadinOption1 == QStringLiteral("0") ? QStringLiteral("定时") : QStringLiteral("定量");
    if (wholeNumber(loadinCheck1) == 1)
        mode += QStringLiteral("(数)");
    return mode;
}

namespace
{

QString dateTimeFormat()
{
    const QLocale loc = QLocale::system();
    QString time = loc.timeFormat(QLocale::LongFormat);
    // The long time form may name the time zone ("t"); the record keeps date and time only.
    time.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));
    return loc.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + time.trimmed();
}

} // namespace

QString dateText(const QDateTime &when)
{
    return QLocale::system().toString(when, dateTimeFormat());
}

QDateTime parseDateText(const QString &text)
{
    return QLocale::system().toDateTime(text, dateTimeFormat());
}

std::vector<PlotPoint> plotPoints(const RecordTable &table)
{
    std::vector<PlotPoint> points;
    std::vector<QDateTime> when;
    // Only rows whose speed and accuracy cells both read as finite numbers become points; each
    // point keeps its row index i.
    bool allDated = true;
    for (int i = 0; i < table.rowCount(); ++i) {
        const auto c = rowCells(table.rows()[static_cast<size_t>(i)]);
        bool okS = false, okA = false;
        const double speed = c[ColSpeed].trimmed().toDouble(&okS);
        const double acc = c[ColAccuracy].trimmed().toDouble(&okA);
        if (!okS || !okA || !std::isfinite(speed) || !std::isfinite(acc))
            continue;
        const QDateTime d = parseDateText(c[ColDate]);
        allDated = allDated && d.isValid();
        points.push_back({i, speed, acc});
        when.push_back(d);
    }
    // Points go in time order only when every kept row's date parses; one unreadable date leaves
    // them all in table order. With no points the flag stays true and an empty list is sorted.
    if (allDated) {
        std::vector<size_t> order(points.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return when[a] < when[b]; });
        std::vector<PlotPoint> sorted;
        for (size_t i : order)
            sorted.push_back(points[i]);
        points = std::move(sorted);
    }
    return points;
}

namespace
{

void appendRtfText(QByteArray &out, const QString &line)
{
    for (const QChar ch : line) {
        const char16_t u = ch.unicode();
        // Backslash and braces are RTF syntax and get a backslash escape.
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x20) {
            // Control characters other than tab are dropped.
            if (u == '\t')
                out += "\\tab ";
        } else if (const auto gbk = toGbkStrict(QString(ch))) {
            for (const char b : *gbk)
                out += QByteArrayLiteral("\\'") + QByteArray::number(static_cast<unsigned char>(b), 16).rightJustified(2, '0');
        } else {
            // No GBK form: the Unicode escape, with '?' for readers that skip it.
            out += "\\u" + QByteArray::number(static_cast<int16_t>(u)) + '?';
        }
    }
}

} // namespace

QByteArray exportRtf(const QString &text)
{
    // The header declares code page 936 and a font of charset 134 to match the GBK bytes that
    // appendRtfText writes; \fs18 sets a 9-point size.
    QByteArray out = QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang2052{\\fonttbl{\\f0\\fnil\\fcharset134 "
                                       "\\'cb\\'ce\\'cc\\'e5;}}\r\n"
                                       "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs18 ");
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // A trailing CRLF leaves an empty last piece, dropped so it adds no empty paragraph; empty
    // text gives a document with no paragraphs.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : lines) {
        appendRtfText(out, line);
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

} // namespace kl::competition
