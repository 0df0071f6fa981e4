/*
 * Tests the record file and the table model without any widget. The file is a little-endian 32-bit
 * count followed by records of seven GBK texts, each led by a 16-bit little-endian length.
 * parseRecords keeps every whole record it finds and reports whether the bytes were read
 * completely. openRecordFile moves a damaged or non-regular file aside and writes a whole one in
 * its place. RecordTable turns records into rows with derived cells, sorts them with a direction
 * kept in a SortState, deletes rows and appends a competition result. It also supplies the export
 * text, the rich text and the plot points.
 */
#include "RecordTable.h"
#include "TestRecords.h"
#include "TestSupport.h"

#include "ArticleLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace kl::competition;

namespace
{

// Builds a record from its seven stored fields in file order: name, mode, total, right,
// keystrokes, seconds, date.
TestRecord rec(const QString &name, const QString &mode, const QString &total, const QString &right, const QString &keys,
               const QString &seconds, const QString &date)
{
    return TestRecord::fromFields({name, mode, total, right, keys, seconds, date});
}

// Three records; the last is all zeros with an empty name and date, and serves as the zero case.
std::vector<TestRecord> threeRecords()
{
    return {rec("Tavi", "定时", "200", "190", "275", "600", "2024/5/1 9:00:00"),
            rec("小明", "定量(数)", "100", "99", "130", "45", "2024/5/2 10:00:00"), rec("", "定量", "0", "0", "0", "0", "")};
}

// Byte i holds bits 8i to 8i+7 of v taken as unsigned, so le32(1) is 01 00 00 00 and le32(-1) is
// four 0xff bytes.
QByteArray le32(int32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return b;
}

// Cells of one column in the table's current row order.
QStringList column(const RecordTable &t, int c)
{
    QStringList out;
    for (int i = 0; i < t.rowCount(); ++i)
        out << t.cell(i, c);
    return out;
}

} // namespace

// ---- the file ----

TEST(RecordFile, LayoutIsCountThenSevenLengthPrefixedGbkTexts)
{
    const QByteArray data = serializeRecords({rec("A", "定时", "1", "2", "3", "4", "")});
    // The count 1, then the name as length 1 followed by "A".
    QByteArray expected = le32(1);
    expected += QByteArray("\x01\x00"
                           "A",
                           3);
    expected += QByteArray("\x04\x00\xb6\xa8\xca\xb1", 6); // 定时 in GBK
    for (const char *n : {"1", "2", "3", "4"})
        expected += QByteArray("\x01\x00", 2) + n;
    // An empty date is a zero length with no bytes after it.
    expected += QByteArray("\x00\x00", 2);
    EXPECT_EQ(data.toHex(), expected.toHex());
}

TEST(RecordFile, RoundTripOfNoneAndThreeRecords)
{
    for (const auto &records : {std::vector<TestRecord>{}, threeRecords()}) {
        const QString path = kltest::runFolder() + "/rt/TestResult.vwb";
        ASSERT_TRUE(writeRecordFile(path, records));
        const auto back = readRecordFile(path);
        ASSERT_EQ(back.size(), records.size());
        for (size_t i = 0; i < back.size(); ++i)
            EXPECT_EQ(back[i].fields, records[i].fields) << i;
        // The file begins with the record count, which is zero for the empty list.
        EXPECT_EQ(kltest::readFile(path).left(4), le32(static_cast<int32_t>(records.size())));
    }
}

TEST(RecordFile, MissingFileIsCreatedEmpty)
{
    kltest::resetUserFolders();
    const QString path = recordFilePath();
    ASSERT_FALSE(QFileInfo::exists(path));
    // A missing file reads as no records and is then created holding a valid empty list.
    EXPECT_TRUE(readRecordFile(path).empty());
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(parseRecords(kltest::readFile(path)).records.empty());
    // It lives with the user's files, not beside the program.
    EXPECT_TRUE(path.startsWith(kltest::runFolder() + "/data/"));
}

TEST(RecordFile, DamagedFilesKeepWhatWasRead)
{
    const QByteArray full = serializeRecords(threeRecords());
    const QByteArray one = serializeRecords({threeRecords()[0]});
    struct Case {
        const char *what;
        QByteArray data;
        size_t records;
        bool complete;
    };
    // The count is not trusted: parsing reads records until the bytes run out or a record is cut.
    // complete is true only for an empty input, or when the count matches the records and nothing
    // is left over.
    const std::vector<Case> cases = {
        {"empty file", QByteArray(), 0, true},
        {"short count", QByteArray("\x03\x00", 2), 0, false},
        {"count only", le32(3), 0, false},
        // every complete record that follows the count is read, whatever the count says
        {"negative count", le32(-2) + one.mid(4), 1, false},
        {"count of -1 before two records", le32(-1) + serializeRecords({threeRecords()[0], threeRecords()[1]}).mid(4), 2, false},
        {"count smaller than the records", le32(1) + full.mid(4), 3, false},
        {"count larger than the records", le32(1000000) + full.mid(4), 3, false},
        {"text cut short", full.left(full.size() - 5), 2, false},
        {"length prefix cut in half", full.left(one.size() + 1), 1, false},
        {"text length past the end",
         le32(1) + QByteArray("\xff\xff"
                              "abc",
                              5),
         0, false},
        {"trailing bytes after the records", full + "junk", 3, false},
        {"whole file", full, 3, true},
    };
    // Worked cases: cutting 5 bytes drops the zero record's empty date (2 bytes) and its last "0"
    // field (3 bytes), leaving two records. one.size() + 1 bytes end one byte into the second
    // record's first length. "\xff\xff" claims 65535 bytes where only 3 follow.
    for (const Case &c : cases) {
        const ParsedRecords p = parseRecords(c.data);
        EXPECT_EQ(p.records.size(), c.records) << c.what;
        EXPECT_EQ(p.complete, c.complete) << c.what;
        for (size_t i = 0; i < p.records.size(); ++i)
            EXPECT_EQ(p.records[i].fields, threeRecords()[i].fields) << c.what << " record " << i;
        // The window reads the same through the file.
        const QString path = kltest::runFolder() + "/damaged.vwb";
        ASSERT_TRUE(kltest::writeFile(path, c.data));
        EXPECT_EQ(readRecordFile(path).size(), c.records) << c.what;
    }
}

TEST(RecordFile, AFileNotReadWholeIsKeptAsideAndNeverOverwritten)
{
    const QString dir = kltest::runFolder() + "/keep";
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const QString path = dir + "/TestResult.vwb";
    // Deterministic noise from a fixed-seed generator, the same on every run. Its expected count
    // is whatever parseRecords itself finds.
    QByteArray noise(4096, '\0');
    uint32_t x = 12345;
    for (char &b : noise) {
        x = x * 1103515245u + 12345u;
        b = static_cast<char>(x >> 24);
    }
    const QByteArray full = serializeRecords(threeRecords());
    struct Case {
        const char *what;
        QByteArray data;
        size_t records;
    };
    const std::vector<Case> cases = {
        {"random bytes", noise, parseRecords(noise).records.size()},
        {"count -1 before two records", le32(-1) + serializeRecords({threeRecords()[0], threeRecords()[1]}).mid(4), 2},
        {"record cut in the middle", full.left(full.size() - 3), 2},
        {"trailing bytes", full + "xyz", 3},
        {"three bytes", QByteArray("abc"), 0},
    };
    for (const Case &c : cases) {
        // Clears every entry, special files included, so only this case's files are present.
        for (const QString &f : QDir(dir).entryList(QDir::Files | QDir::System))
            QFile::remove(dir + "/" + f);
        ASSERT_TRUE(kltest::writeFile(path, c.data));
        const RecordFile r = openRecordFile(path);
        EXPECT_TRUE(r.damaged) << c.what;
        EXPECT_TRUE(r.writable) << c.what;
        EXPECT_EQ(r.records.size(), c.records) << c.what;
        // The original, byte for byte, under a name with the time; the new file beside it.
        ASSERT_FALSE(r.keptAs.isEmpty()) << c.what;
        EXPECT_TRUE(QFileInfo(r.keptAs).fileName().startsWith("TestResult.damaged-")) << c.what;
        EXPECT_EQ(QFileInfo(r.keptAs).absolutePath(), QFileInfo(path).absolutePath());
        EXPECT_EQ(kltest::readFile(r.keptAs), c.data) << c.what;
        // The file at the path is rewritten as exactly the records that were read.
        EXPECT_EQ(kltest::readFile(path), serializeRecords(r.records)) << c.what;
        // Opened again, the new file is whole and stays as it is.
        const RecordFile again = openRecordFile(path);
        EXPECT_FALSE(again.damaged) << c.what;
        EXPECT_EQ(again.records.size(), c.records) << c.what;
    }
    // Two damaged files in the same second keep both originals.
    ASSERT_TRUE(kltest::writeFile(path, QByteArray("ab")));
    const QString first = openRecordFile(path).keptAs;
    ASSERT_TRUE(kltest::writeFile(path, QByteArray("cd")));
    const QString second = openRecordFile(path).keptAs;
    EXPECT_NE(first, second);
    EXPECT_EQ(kltest::readFile(first), "ab");
    EXPECT_EQ(kltest::readFile(second), "cd");
}

TEST(RecordFile, SomethingThatIsNoRegularFileIsMovedAsideUnread)
{
    // A FIFO would block the window for ever, /dev/zero would never end.
    const QString dir = kltest::runFolder() + "/special";
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const QString path = dir + "/TestResult.vwb";
    for (int kind = 0; kind < 2; ++kind) {
        QFile::remove(path);
        // The path is made once as a FIFO and once as a symbolic link to /dev/zero.
        if (kind == 0)
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link("/dev/zero", path));
        const RecordFile r = openRecordFile(path);
        EXPECT_TRUE(r.damaged) << kind;
        EXPECT_TRUE(r.records.empty()) << kind;
        ASSERT_FALSE(r.keptAs.isEmpty()) << kind;
        // Both are moved aside unread and replaced by a regular file holding a zero count.
        EXPECT_TRUE(QFileInfo(path).isFile()) << kind;
        EXPECT_EQ(kltest::readFile(path), le32(0)) << kind;
    }
}

TEST(RecordFile, AWholeFileIsReadAsItIs)
{
    const QString dir = kltest::runFolder() + "/whole";
    QDir(dir).removeRecursively();
    const QString path = dir + "/TestResult.vwb";
    ASSERT_TRUE(kltest::writeFile(path, serializeRecords(threeRecords())));
    const RecordFile r = openRecordFile(path);
    EXPECT_FALSE(r.damaged);
    EXPECT_EQ(r.records.size(), 3u);
    // A whole file is left alone, and no aside copy appears.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 1);
}

TEST(RecordFile, BytesThatAreNotGbkSurviveAReadAndWrite)
{
    QByteArray data = le32(1);
    const QByteArray odd("\x81\x20\xff", 3); // not a GBK sequence
    data += QByteArray("\x03\x00", 2) + odd;
    for (int i = 0; i < 6; ++i)
        data += QByteArray("\x01\x00"
                           "7",
                           3);
    // Six one-byte "7" fields complete the record, and it must serialize back to the same bytes.
    const auto p = parseRecords(data);
    ASSERT_EQ(p.records.size(), 1u);
    EXPECT_EQ(serializeRecords(p.records).toHex(), data.toHex());
}

// ---- rows ----

TEST(RecordRows, DerivedCells)
{
    struct Case {
        const char *total, *right, *keys, *seconds;
        const char *wrong, *accuracy, *speed, *keysPerChar;
    };
    const QString no = kNoFigure;
    // Wrong is total − right, accuracy is right × 100 ÷ total, speed is right × 60 ÷ seconds, and
    // keys per character is keys ÷ total. Fractions are cut, not rounded: 11000 ÷ 120 = 91.67
    // gives 91, 420 ÷ 61 = 6.89 gives 6, and 13 ÷ 7 = 1.857 gives 1.85. A zero divisor or a
    // non-numeric input gives the mark. A non-numeric total still leaves the speed, 5 × 60 ÷ 10 =
    // 30. Spaces around " 200 " are ignored, and "190.9" counts as 190.
    const std::vector<Case> cases = {
        {"200", "190", "275", "600", "10", "95", "19", "1.37"},   {"100", "100", "150", "60", "0", "100", "100", "1.5"},
        {"100", "50", "200", "30", "50", "50", "100", "2"},       {"3", "1", "1", "7", "2", "33", "8", "0.33"},
        {"100", "7", "10", "61", "93", "7", "6", "0.1"},          {"7", "5", "13", "9", "2", "71", "33", "1.85"},
        {"0", "0", "0", "0", "0", nullptr, nullptr, nullptr},     {"120", "110", "130", "0", "10", "91", nullptr, "1.08"},
        {"abc", "5", "9", "10", nullptr, nullptr, "30", nullptr}, {" 200 ", "190.9", "275", "600", "10", "95", "19", "1.37"},
    };
    for (const Case &c : cases) {
        // Row number 7 is passed in and shown as given.
        const TableRow row = buildRow(7, rec("n", "定时", c.total, c.right, c.keys, c.seconds, "d"));
        const auto cells = rowCells(row);
        const QString what = QStringLiteral("%1/%2/%3/%4").arg(c.total, c.right, c.keys, c.seconds);
        EXPECT_EQ(cells[ColSeq], "7");
        EXPECT_EQ(cells[ColWrong], c.wrong ? QString(c.wrong) : no) << what.toStdString();
        EXPECT_EQ(cells[ColAccuracy], c.accuracy ? QString(c.accuracy) : no) << what.toStdString();
        EXPECT_EQ(cells[ColSpeed], c.speed ? QString(c.speed) : no) << what.toStdString();
        EXPECT_EQ(cells[ColKeysPerChar], c.keysPerChar ? QString(c.keysPerChar) : no) << what.toStdString();
        // Stored cells stay as stored, so closing writes them back unchanged.
        EXPECT_EQ(cells[ColTotal], c.total);
        EXPECT_EQ(cells[ColSeconds], c.seconds);
        EXPECT_EQ(row.record.fields[FieldTotal], c.total);
    }
}

TEST(RecordRows, ZeroRecordIsWrittenBackUnchanged)
{
    RecordTable t;
    t.load(threeRecords());
    SortState s;
    t.sortBy(ColSpeed, s);
    const auto out = t.records();
    ASSERT_EQ(out.size(), 3u);
    // The zero record sorts first (its speed cell is the mark) and keeps its texts.
    EXPECT_EQ(out[0].fields, threeRecords()[2].fields);
    // A write and read back keeps the zero record's texts too.
    EXPECT_EQ(parseRecords(serializeRecords(out)).records[0].fields, threeRecords()[2].fields);
}

TEST(RecordRows, CompetitionResultIsAppendedAsTheLastRow)
{
    RecordTable t;
    t.load(threeRecords());
    // total, right, wrong, accuracy, speed, seconds, keystrokes
    t.appendResult("Tavi", "定量", {"104", "100", "4", "96", "55", "109", "171"}, "2024/6/1 8:00:00");
    ASSERT_EQ(t.rowCount(), 4);
    const auto c = rowCells(t.rows()[3]);
    EXPECT_EQ(c[ColSeq], "4");
    EXPECT_EQ(c[ColTotal], "104");
    EXPECT_EQ(c[ColRight], "100");
    EXPECT_EQ(c[ColWrong], "4");
    EXPECT_EQ(c[ColAccuracy], "96");
    EXPECT_EQ(c[ColSpeed], "55");
    EXPECT_EQ(c[ColKeys], "171");
    EXPECT_EQ(c[ColKeysPerChar], "1.64");
    EXPECT_EQ(c[ColSeconds], "109");
    const auto records = t.records();
    ASSERT_EQ(records.size(), 4u);
    // Only the seven stored fields reach the record. Wrong, accuracy and speed are derived, and
    // the keystrokes move to their stored place before the seconds.
    EXPECT_EQ(records[3].fields, (std::array<QString, 7>{"Tavi", "定量", "104", "100", "171", "109", "2024/6/1 8:00:00"}));
}

TEST(RecordRows, ModeText)
{
    // Kind "0" is timed and any other kind fixed-length. Keypad "1" adds (数), and any other keypad
    // value adds nothing.
    EXPECT_EQ(competitionModeText("0", "0"), "定时");
    EXPECT_EQ(competitionModeText("1", "0"), "定量");
    EXPECT_EQ(competitionModeText("", "1"), "定量(数)");
    EXPECT_EQ(competitionModeText("0", "1"), "定时(数)");
    EXPECT_EQ(competitionModeText("0", "x"), "定时");
}

// ---- sorting ----

TEST(RecordSort, SpeedTwiceAscendingThenDescendingKeepingEqualOnesInOrder)
{
    // speeds (right × 60 ÷ seconds): 30, 10, 30, 20
    RecordTable t;
    t.load({rec("a", "定时", "100", "30", "1", "60", "4"), rec("b", "定量", "100", "10", "1", "60", "3"),
            rec("c", "定时", "100", "30", "1", "60", "2"), rec("d", "定量", "100", "20", "1", "60", "1")});
    SortState s;
    // Sorting by mode puts 定时 before 定量 by character code, giving a, c, b, d.
    ASSERT_TRUE(t.sortBy(ColMode, s)); // another column sorted last
    EXPECT_EQ(column(t, ColName), QStringList({"a", "c", "b", "d"}));
    // Ascending speed from a, c, b, d gives b 10, then d 20, then a and c at 30 in their current
    // order.
    ASSERT_TRUE(t.sortBy(ColSpeed, s));
    EXPECT_TRUE(s.ascending);
    EXPECT_EQ(column(t, ColName), QStringList({"b", "d", "a", "c"}));
    EXPECT_EQ(column(t, ColSeq), QStringList({"1", "2", "3", "4"}));
    // The same column again sorts descending, with the tie still a before c, so equal rows are not
    // reversed.
    ASSERT_TRUE(t.sortBy(ColSpeed, s));
    EXPECT_FALSE(s.ascending);
    EXPECT_EQ(column(t, ColName), QStringList({"a", "c", "d", "b"}));
    EXPECT_EQ(column(t, ColSeq), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(s.lastColumn, ColSpeed);
}

TEST(RecordSort, NumbersCompareAsNumbersAndTextsByCharacterCode)
{
    RecordTable t;
    t.load({rec("b", "定时", "9", "1", "1", "1", "2024/10/1"), rec("a", "定量", "10", "1", "1", "1", "2024/9/1"),
            rec("c", "定时", "100", "1", "1", "1", "2024/1/1")});
    SortState s;
    t.sortBy(ColTotal, s);
    // Totals compare as numbers, 9 < 10 < 100, not as text.
    EXPECT_EQ(column(t, ColTotal), QStringList({"9", "10", "100"}));
    t.sortBy(ColDate, s); // dates sort as text
    // Compared character by character: at the sixth character '1' comes before '9', and at the
    // seventh '/' comes before '0'.
    EXPECT_EQ(column(t, ColDate), QStringList({"2024/1/1", "2024/10/1", "2024/9/1"}));
    t.sortBy(ColName, s);
    EXPECT_EQ(column(t, ColName), QStringList({"a", "b", "c"}));
}

TEST(RecordSort, NotANumberSortsBelowEveryNumber)
{
    RecordTable t;
    t.load({rec("a", "定时", "5", "1", "1", "1", ""), rec("b", "定时", "", "1", "1", "1", ""),
            rec("c", "定时", "x", "1", "1", "1", ""), rec("d", "定时", "-1", "1", "1", "1", "")});
    SortState s;
    t.sortBy(ColTotal, s);
    // Ascending puts the empty and "x" totals first, in table order, then -1 and 5.
    EXPECT_EQ(column(t, ColName), QStringList({"b", "c", "d", "a"}));
    t.sortBy(ColTotal, s);
    // Descending puts the numbers first, 5 then -1, and the non-numbers stay at the bottom, still
    // b before c.
    EXPECT_EQ(column(t, ColName), QStringList({"a", "d", "b", "c"}));
}

TEST(RecordSort, SeqColumnAndEmptyTableChangeNothing)
{
    RecordTable t;
    t.load(threeRecords());
    // The last sort is recorded as descending on totals, so this same-column sort flips to
    // ascending.
    SortState s{ColTotal, false};
    t.sortBy(ColTotal, s); // ascending again
    const QStringList before = column(t, ColName);
    const SortState kept = s;
    // Sorting on the sequence column is refused and leaves both the rows and the state as they
    // were.
    EXPECT_FALSE(t.sortBy(ColSeq, s));
    EXPECT_EQ(column(t, ColName), before);
    EXPECT_EQ(s.lastColumn, kept.lastColumn);
    EXPECT_EQ(s.ascending, kept.ascending);

    RecordTable empty;
    // An empty table refuses to sort too, and still serializes to a zero count.
    EXPECT_FALSE(empty.sortBy(ColSpeed, s));
    EXPECT_EQ(s.lastColumn, kept.lastColumn);
    EXPECT_TRUE(empty.records().empty());
    EXPECT_EQ(serializeRecords(empty.records()), le32(0));
}

TEST(RecordSort, DirectionOutlivesTheTable)
{
    SortState &s = sortState();
    // The shared state is reset here because it lives beyond any one table.
    s = SortState{};
    {
        RecordTable t;
        t.load(threeRecords());
        t.sortBy(ColRight, s);
    }
    RecordTable again;
    again.load(threeRecords());
    again.sortBy(ColRight, s); // the same column as last time: descending now
    EXPECT_FALSE(s.ascending);
    // Descending on right gives 190, 99, 0.
    EXPECT_EQ(column(again, ColRight), QStringList({"190", "99", "0"}));
}

// ---- deleting ----

TEST(RecordDelete, RowTwoOfFourKeepsNumbersUntilReopened)
{
    std::vector<TestRecord> four = threeRecords();
    four.push_back(rec("d", "定时", "10", "10", "10", "10", ""));
    RecordTable t;
    t.load(four);
    // Removing row index 1 keeps the other sequence numbers; an index past the end is ignored.
    t.removeRow(1);
    EXPECT_EQ(column(t, ColSeq), QStringList({"1", "3", "4"}));
    t.removeRow(7); // no such row
    EXPECT_EQ(t.rowCount(), 3);
    const QByteArray file = serializeRecords(t.records());
    RecordTable reopened;
    // Written and read again, the rows are numbered 1 to 3 afresh.
    reopened.load(parseRecords(file).records);
    EXPECT_EQ(column(reopened, ColSeq), QStringList({"1", "2", "3"}));
    EXPECT_EQ(column(reopened, ColName), QStringList({"Tavi", "", "d"}));
}

// ---- export ----

TEST(RecordExport, HeaderAndRowLayout)
{
    RecordTable t;
    t.load({rec("Tavi", "定量(数)", "200", "190", "275", "600", "2024/5/1 9:00:00")});
    const QString text = t.exportText();
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 3); // header, the row, and nothing after the last CR LF
    EXPECT_EQ(lines[0], "序号    方式    总数    正确    错误    正确率%  字/分   击键    键/字   秒数    ");
    // Cells are six wide, the sequence number is led by a space, and accuracy carries a percent
    // sign. Wrong is 200 − 190 = 10 and keys per character is 275 ÷ 200, shown as 1.37.
    EXPECT_EQ(lines[1], " 1      定量(数) 200     190     10       95%      19      275     1.37    600   ");
    EXPECT_EQ(lines[2], "");
    // "定量(数)" stays whole, padded by one space to six.
    EXPECT_EQ(exportCell("定量(数)"), "定量(数) ");
    // Longer texts are cut to six characters, and an empty text gives six spaces.
    EXPECT_EQ(exportCell("1234567890"), "123456");
    EXPECT_EQ(exportCell(""), "      ");
}

TEST(RecordExport, RichTextHeaderAndParagraphs)
{
    RecordTable t;
    t.load(threeRecords());
    const QString text = t.exportText();
    const QByteArray rtf = exportRtf(text);
    // The header names code page 936 and charset 134, with the font name written as escaped bytes.
    EXPECT_TRUE(
        rtf.startsWith("{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang2052{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"))
        << rtf.left(120).constData();
    EXPECT_TRUE(rtf.contains("\\pard\\lang2052\\f0\\fs18 "));
    EXPECT_EQ(rtf.count("\\par\r\n"), 4);              // header and three rows
    EXPECT_TRUE(rtf.contains("\\'b6\\'a8\\'ca\\'b1")); // 定时
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // Read back by the tutor's own rich-text reader, the export gives the text again (with its
    // line breaks as the article window takes them: one "\n" each).
    EXPECT_EQ(kl::articles::documentText(rtf).trimmed(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed());
    const QString odd = QStringLiteral("a{b}\\c 😀\r\n");
    // Braces, a backslash and a character outside the basic plane must be escaped so they come
    // back unchanged.
    EXPECT_EQ(kl::articles::documentText(exportRtf(odd)).trimmed(), odd.trimmed());
}

// ---- plot ----

TEST(RecordPlot, PointsInDateOrderOrTableOrder)
{
    const QDateTime base(QDate(2024, 3, 1), QTime(9, 0, 0));
    RecordTable t;
    // Dates: a is two days after base, b is base, c and d are one day after. c is the zero record.
    t.load({rec("a", "定时", "100", "90", "1", "60", dateText(base.addDays(2))),
            rec("b", "定时", "100", "80", "1", "60", dateText(base)),
            rec("c", "定时", "0", "0", "0", "0", dateText(base.addDays(1))),
            rec("d", "定时", "100", "70", "1", "30", dateText(base.addDays(1)))});
    EXPECT_EQ(parseDateText(dateText(base)), base);
    auto pts = plotPoints(t);
    ASSERT_EQ(pts.size(), 3u); // the zero record has no speed
    // Points follow date order: b, d, a.
    EXPECT_EQ(pts[0].row, 1);
    EXPECT_EQ(pts[1].row, 3);
    EXPECT_EQ(pts[2].row, 0);
    // For d, 70 × 60 ÷ 30 = 140 per minute, with 70 of 100 right.
    EXPECT_DOUBLE_EQ(pts[1].speed, 140);
    EXPECT_DOUBLE_EQ(pts[1].accuracy, 70);

    RecordTable undated;
    // When one date cannot be read, the points keep table order.
    undated.load({rec("a", "定时", "100", "90", "1", "60", "x"), rec("b", "定时", "100", "80", "1", "60", dateText(base))});
    pts = plotPoints(undated);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].row, 0);
    EXPECT_EQ(pts[1].row, 1);
}
