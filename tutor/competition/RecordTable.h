#pragma once
// The records window's table without widgets: twelve cells per row built from a stored record,
// the competition result appended, sorting by extraction, deleting, and the text export.
#include "TestFigures.h"
#include "TestRecords.h"

#include <QDateTime>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace kl::competition
{

inline constexpr int kColumns = 12;
enum Column {
    ColSeq,
    ColName,
    ColMode,
    ColTotal,
    ColRight,
    ColWrong,
    ColAccuracy,
    ColSpeed,
    ColKeys,
    ColKeysPerChar,
    ColSeconds,
    ColDate
};

// Column titles, in table order.
const QStringList &columnTitles();
// Width in twips and whether the column is centred.
int columnWidthTwips(int column);
bool columnCentred(int column);

// What a derived cell shows when it cannot be computed (总数 or 时间(秒) is 0, or a stored
// number is not a number).
inline const QString kNoFigure = QStringLiteral("—");

// A stored numeric text as a whole number, as the row rule reads it: leading and trailing spaces
// are ignored and a decimal fraction is dropped. nullopt for anything else.
std::optional<qint64> wholeNumber(const QString &text);

// 键/字: keystrokes per character rounded down to two decimals, in its shortest decimal form
// (1.37, 1.5, 2); kNoFigure when it cannot be computed.
QString keysPerChar(const QString &keys, const QString &total);

struct TableRow {
    int number = 0;    // 序号
    TestRecord record; // the seven stored texts (kept with the bytes they were read from)
    // The result just appended shows its figures as the article window computed them, until a
    // sort rebuilds every row by the row rule. Held apart so that the other rows stay small.
    std::shared_ptr<const std::array<QString, kColumns>> shown;
};

// A cell of a row as the row rule builds it (derived columns computed from the stored texts).
QString rowCell(const TableRow &row, int column);
// All twelve cells of a row.
std::array<QString, kColumns> rowCells(const TableRow &row);
// A row built from a record by the row rule; number is the 1-based row position.
TableRow buildRow(int number, const TestRecord &record);

// The sort column and direction; they live as long as the program, not the window.
struct SortState {
    int lastColumn = -1;
    bool ascending = true;
};
SortState &sortState();

class RecordTable
{
public:
    // Clears the table and adds one row per record, in order.
    void load(std::vector<TestRecord> records);
    // Appends the result of the competition test just ended as the last row.
    // figures: the seven cells of the article window (total, right, wrong, accuracy, speed,
    // seconds, keystrokes).
    void appendResult(const QString &name, const QString &mode, const TestFigures &figures, const QString &date);

    // A click on a column header. Returns false when nothing changed (the "序号" column, an
    // empty table).
    bool sortBy(int column, SortState &state);
    // Removes row i; the other rows keep their numbers.
    void removeRow(int i);

    const std::vector<TableRow> &rows() const { return rows_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    QString cell(int row, int column) const { return rowCell(rows_[static_cast<size_t>(row)], column); }
    // The stored columns of the rows, in table order, as they are written on closing.
    std::vector<TestRecord> records() const;

    // The export as text: a header line and one line per row, each ending in CR LF.
    QString exportText() const;

private:
    std::vector<TableRow> rows_;
};

// The mode text of a competition: "定时" or "定量", with "(数)" for the numeric-keypad test.
QString competitionModeText(const QString &loadinOption1, const QString &loadinCheck1);

// 测试日期 of a result: the user's short date and long time (without a time-zone name).
QString dateText(const QDateTime &when);
// A 测试日期 written by dateText in the same locale; invalid when it is not one.
QDateTime parseDateText(const QString &text);

// One competition of the speed plot.
struct PlotPoint {
    int row = 0;         // table row it comes from
    double speed = 0;    // 字/分
    double accuracy = 0; // 正确率%
};
// The competitions of the table in the order they were held: by 测试日期 when every date can be
// read, otherwise in table order. Rows whose speed or accuracy cannot be computed are left out.
std::vector<PlotPoint> plotPoints(const RecordTable &table);

// Cuts or pads a text to exactly six characters.
QString exportCell(const QString &text);

// Rich text of the export: code page 936, the one font 宋体 (charset 134) at 9 points,
// language 2052, one paragraph per line.
QByteArray exportRtf(const QString &text);

} // namespace kl::competition
