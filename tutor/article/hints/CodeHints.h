#pragma once
// Code hints of the article window: the code text of the next character or word, the coding rule
// it follows, the radical pictures of its code and the key markers of the keyboard window. No
// widgets; the windows show what these functions say.
#include "WubiCodes.h"
#include "WubiTable.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace kl::hints {

// The tables the article window loads: the character table and the three word sections of the
// edition. Empty tables find nothing.
struct HintTables {
    bool loaded = false;
    wubi::Edition edition = wubi::Edition::Wubi86;
    wubi::CodeTables tables;
    // The input method's table of the edition: a hint names the candidate number when the hanzi
    // is not the first candidate of its code.
    std::shared_ptr<const wbime::WubiTable> ime;
    const QString &chars() const { return tables.charCodes; }
};

// Loads the tables for a "wboption" value: only "0" (86) and "1" (98) load anything, and nothing
// is loaded for a competition run. folder defaults to the program folder.
HintTables loadHintTables(const QString &wboption, bool competition, const QString &folder = QString());

// The input-method table of an edition in folder (default: the program folder), shared with every
// other user of that file; null when it cannot be read.
std::shared_ptr<const wbime::WubiTable> imeTable(wubi::Edition e, const QString &folder = QString());

// The digit a hint names after `code` so that the input method commits `text`: 2 to 9 when other
// candidates come first on that code, 0 when Space commits it or the table lacks it. Every hint
// (article window, radical hint window, lessons) names its digit through this.
int selectionDigit(const wbime::WubiTable *ime, const QString &code, const QString &text);

// The hint text of one character: the character followed by its 1 to 4 code letters (a
// first-level character gets its one letter) and, when another hanzi comes first on that code in
// the input method, the digit that chooses it. Empty when the character is not in the table.
QString charCode(const HintTables &t, QChar ch);
// The whole word record (word followed by its four letters) of a word of 2, 3 or 4 characters,
// and the selection digit where the input method puts another candidate first on those letters;
// empty when the word is not in the tables.
QString wordEntry(const HintTables &t, const QString &word);

// Class of a single character for its coding rule.
enum class CharClass { KeyName, Radical, Stroke, Plain };
CharClass classifyChar(QChar ch, wubi::Edition e);

// Whether a code text (letters with radical digits) ends in an identification letter: read from
// its start, a letter without digit comes before anything that is neither a code letter nor a
// digit.
bool hasIdentCode(QStringView code);

// Rule line of a word of 2, 3 or 4 characters.
QString wordRuleText(int wordLength);
// Rule line of a single character whose trimmed hint text is n characters long (2 to 5); nothing
// for any other n (the rule line keeps its text).
std::optional<QString> charRuleText(int n, CharClass c, bool identCode);
// A hint text's trailing selection digit, or a null QChar when it names none.
QChar hintDigit(QStringView hintText);
// The rule line of a hint that names a digit: the digit takes the place of Space.
void endRuleWithDigit(std::optional<QString> &rule, QChar digit);

// Radical pictures of a code text: up to four cells of the radical icon sheet, in order. A letter
// with a digit gives its icon cell; a letter without digit gives the identification cell of its key
// and ends the walk (cell 0, a key that is no identification key, shows no picture).
struct PictureSlot {
    int slot;
    int cell;   // icon sheet cell, -1 = no picture
};
QList<PictureSlot> radicalPictures(QStringView code, wubi::Edition e);

// What the rule display makes of a hint text after a key release.
struct RuleDisplay {
    bool hint = false;              // false: no hint, pictures hidden and nothing else changes
    std::optional<QString> rule;    // the new rule line; nothing = keep the old one
    QString radicalCode;            // the code text whose pictures are shown
};
// hintText: the hint box (only its first 8 characters count, and a ninth that is a selection
// digit); decomp: the character table.
RuleDisplay codingRule(const QString &hintText, const QString &decomp, wubi::Edition e);

// Keyboard markers of a hint text: for each letter "a"–"z" in order, marker m ("①" for the
// first, "②" for the second …) appended to the label of its key. Keys 0–25 are a–z; 26–29 are the
// punctuation keys, never marked by a code.
constexpr int kMarkerKeys = 30;
struct KeyMarkers {
    std::array<QString, kMarkerKeys> marks;
    std::array<bool, kMarkerKeys> timerOn{};
};
QString markerSign(int m); // "①" for 1 … "⑳" for 20
// Adds the markers of hintText to the existing ones (a key keeps what it had).
void addKeyMarkers(KeyMarkers &markers, const QString &hintText);

} // namespace kl::hints
