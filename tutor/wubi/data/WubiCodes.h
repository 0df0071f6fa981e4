#pragma once
// The Wubi code tables of the tutor: the character code table (hanzi followed by its code
// elements, each a letter and usually a radical digit), the word code table (three sections of
// fixed-width entries) and the lookups the windows perform on them.
//
// Files in the program folder:
//   wbtxt.dll           six length-prefixed GBK texts; texts 3+4 = 86 character table, 5+6 = 98
//   bbb.dll / bbb2.dll  word table of 86 / 98: UTF-16LE, no BOM, sections of four-, three- and
//                       two-character words back to back (see the section constants below)
//
// A missing or short file is reported once per file (qWarning) and leaves the affected table
// empty (or zero-padded, for the word file), so lookups simply find nothing.
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace kl::wubi {

enum class Edition { Wubi86 = 0, Wubi98 = 1 };

// Setting "wboption": "0" is 86, every other value is 98 (the practice window's reading).
Edition editionFromSetting(const QString &value);
// Two-digit edition name, "86" or "98".
QString editionName(Edition e);

// One code element: a code letter "a"–"y" and, when it stands for a radical with a picture, the
// digit of that radical among the icons of its key. An element without digit is a final-stroke
// identification code.
struct CodeElement {
    QChar letter;
    int digit = -1; // 0–9, or -1 when the element has no digit

    bool hasDigit() const { return digit >= 0; }
    friend bool operator==(const CodeElement &, const CodeElement &) = default;
};

// Word table layout: characters per entry and number of entries of each section.
struct WordSectionLayout {
    int wordLength; // hanzi per word
    int stride;     // characters per entry (word + 4 letters)
    int entries;
};
// Sections in file order: four-, three-, two-character words.
QList<WordSectionLayout> wordSectionLayout(Edition e);
// Characters of the whole word text (sum of the three sections) and the bytes the readers take
// from the word file (exactly the three sections; see WordCodes.cpp for why).
int wordTextLength(Edition e);
int wordFileReadBytes(Edition e);

QString wordFileName(Edition e); // "bbb.dll" or "bbb2.dll"

struct CodeTables {
    QString charCodes;  // CharCodeTable: entries back to back
    QString fourWords;  // WordCodeTable sections, each a run of fixed-width entries
    QString threeWords;
    QString twoWords;
};

// Reads wbtxt.dll (and, with withWords, the word file of the edition) from folder (default: the
// program folder). Never fails: missing data gives empty tables after one warning.
CodeTables loadCodeTables(Edition e, bool withWords = true, const QString &folder = QString());

// The character table alone, as the radical hint window reads it (texts 3+4 or 5+6 of wbtxt.dll).
QString loadCharCodeTable(Edition e, const QString &folder = QString());

// Whether wbtxt.dll in folder (default: the program folder) holds all six texts and both
// character tables; false for a missing, cut, emptied or garbled file.
bool wbtxtIntact(const QString &folder = QString());

// Builds the content of wbtxt.dll from the two character tables (used by the generator and by
// tests that write fixtures). Each table is split over two texts so that no text exceeds the
// 16-bit byte count.
QByteArray buildWbtxt(const QString &table86, const QString &table98);

// The code text of hanzi: up to 8 characters after its first occurrence in the table (fewer at
// the end of the table); empty when it is absent.
QString lookupCharCode(const QString &table, QChar hanzi);

// The letters the tutor teaches for a hanzi: its one letter for a first-level hanzi, otherwise the
// letters of its code text (a letter, then each further digit-and-letter pair); empty when the
// hanzi is absent. The hints show these and the input method puts the hanzi first on them.
QString taughtCode(const QString &table, QChar hanzi);

// Walks a code text (at most 8 positions) into at most four elements. A character that is
// neither "a"–"y" nor a digit ends the code; "z" is never a code letter.
QList<CodeElement> readCodeElements(QStringView code);

// Cell of RadicalIconSheet for a letter and digit: (letter − "a") × 10 + digit; -1 for a letter
// outside "a"–"y" or a digit outside 0–9.
int radicalIconCell(QChar letter, int digit);

// Built-in cell of RadicalIconSheet shown for an identification letter; -1 for keys without an
// identification picture and for a letter outside "a"–"y" (cell 0 is a real picture: 工).
int identCodeCell(Edition e, QChar letter);

// The whole entry (word followed by four letters) of a word of 2, 3 or 4 hanzi, or nothing.
std::optional<QString> lookupWordCode(const CodeTables &tables, QStringView word);

// The code text of a word assembled from CharCodeTable by the word rule: two hanzi, the first 4
// characters of both codes; three, the first 2 of hanzi 1 and 2 and the first 4 of hanzi 3; four,
// the first 2 of each. A hanzi absent from the table contributes nothing. Read the result with
// readCodeElements.
QString wordCodeFromCharTable(const QString &table, QStringView word);

// The plain letters (no digits) of the Wubi word rule, from full character codes: the code that
// the word table stores. Empty when a hanzi has no code or the word has not 2–4 hanzi.
QString wordLettersFromCharTable(const QString &table, QStringView word);

} // namespace kl::wubi
