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
    // False when the data ended early or the count was negative: what was read is kept.
    bool complete = true;
};

// Reads the file's bytes; every failure is passed over and the records read so far are kept.
ParsedRecords parseRecords(const QByteArray &data);
QByteArray serializeRecords(const std::vector<TestRecord> &records);

// Where the file lives: the user's data folder (the program folder is read-only once installed).
QString recordFilePath();
// The export written by the records window.
QString exportFilePath();

// Opens the file as the records window does: a missing file is created holding no records.
std::vector<TestRecord> readRecordFile(const QString &path);
// Replaces the file only once the new contents have been written completely.
bool writeRecordFile(const QString &path, const std::vector<TestRecord> &records);

} // namespace kl::competition
