#pragma once
// The competition result file TestResult.vwb: a signed 32-bit count, then that many records of
// seven length-prefixed GBK texts (name, mode, total, right, keystrokes, seconds, date).
#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

namespace kl::competition
{

inline constexpr int kRecordFields = 7;
enum RecordField { FieldName, FieldMode, FieldTotal, FieldRight, FieldKeys, FieldSeconds, FieldDate };

struct TestRecord {
    std::array<QString, kRecordFields> fields;
    // The bytes each text was read from. A text that still decodes to the same field is written
    // back byte for byte, so bytes that are not valid GBK survive a read and write unchanged.
    std::array<QByteArray, kRecordFields> raw;

    static TestRecord fromFields(const std::array<QString, kRecordFields> &f)
    {
        TestRecord r;
        r.fields = f;
        return r;
    }
    bool operator==(const TestRecord &o) const { return fields == o.fields; }
};

struct ParsedRecords {
    std::vector<TestRecord> records;
    // True only when every byte was accounted for: a count that is not negative, exactly that
    // many complete records, nothing after them. A file read otherwise must not be overwritten.
    bool complete = true;
};

// Reads the file's bytes. A damaged file gives every complete record it holds: those the count
// promised, and when the count is negative, too large or too small, every complete record that
// follows it.
ParsedRecords parseRecords(const QByteArray &data);
QByteArray serializeRecords(const std::vector<TestRecord> &records);

// Where the file lives: the user's data folder (the program folder is read-only once installed).
QString recordFilePath();
// The export written by the records window.
QString exportFilePath();

// The largest record file read: 100,000 records take about 6 MB.
inline constexpr qint64 kMaxRecordFileBytes = 64LL * 1024 * 1024;

struct RecordFile {
    std::vector<TestRecord> records;
    // The file was not read whole (damaged, too large, not a regular file, unreadable).
    bool damaged = false;
    // Where the damaged file was kept, renamed aside; empty when it could not be moved.
    QString keptAs;
    // False when the damaged file is still in place: it must not be overwritten.
    bool writable = true;
};

// Opens the file as the records window does: a missing file is created holding no records. A
// file that cannot be read whole is renamed aside with a timestamp and a new file holding the
// records read from it is written in its place.
RecordFile openRecordFile(const QString &path);
// The records of a file as openRecordFile reads them.
std::vector<TestRecord> readRecordFile(const QString &path);
// Replaces the file only once the new contents have been written completely.
bool writeRecordFile(const QString &path, const std::vector<TestRecord> &records);

} // namespace kl::competition
