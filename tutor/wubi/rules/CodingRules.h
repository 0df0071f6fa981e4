#pragma once
// The Wubi coding rules as the hints explain them: the class of a character, the rule line of a
// character or word code, the selection digit a hint may name after its letters, and the radical
// pictures of a code text. Shared by the article window's hints and the radical hint window.
#include "WubiCodes.h"

#include <QList>
#include <QString>
#include <optional>

namespace kl::wubi {

// Class of a single character for its coding rule.
enum class CharClass { KeyName, Radical, Stroke, Plain };
CharClass classifyChar(QChar ch, Edition e);
// Without an edition a character is never taken for a radical character.
CharClass classifyChar(QChar ch, std::optional<Edition> e);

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
QList<PictureSlot> radicalPictures(QStringView code, Edition e);

} // namespace kl::wubi
