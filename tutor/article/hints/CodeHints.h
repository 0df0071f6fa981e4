#pragma once
// Code hints of the article window: the code text of the next character or word, the coding rule
// it follows (the rules themselves live with the Wubi data) and the key markers of the keyboard
// window. No widgets; the windows show what these functions say.
#include "CodingRules.h"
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

// The hint text of one character: the character followed by its 1 to 4 code letters (a
// first-level character gets its one letter) and, when another hanzi comes first on that code in
// the input method, the digit that chooses it. Empty when the character is not in the table.
QString charCode(const HintTables &t, QChar ch);
// The whole word record (word followed by its four letters) of a word of 2, 3 or 4 characters,
// and the selection digit where the input method puts another candidate first on those letters;
// empty when the word is not in the tables.
QString wordEntry(const HintTables &t, const QString &word);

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
