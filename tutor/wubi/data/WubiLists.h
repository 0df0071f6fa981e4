#pragma once
// Built-in Wubi lists of the tutor: special characters, radicals, mnemonics, radical ranges of the
// strip sheets, the radical-character drill, the hard-to-split characters and the word lessons.
#include "WubiCodes.h"

#include <QString>
#include <QStringList>
#include <array>

namespace kl::wubi {

// 25 characters by key A to Y.
QString firstLevelChars(); // FirstLevelChars: 工了以在有地一上不是中国同民为这我的要和产发人经主
QString keyNameChars();    // KeyNameChars:    工子又大月土王目水日口田山已火之金白木禾立女人纟言
QString strokeChars();     // StrokeChars by key G H T Y N: 一丨丿丶乙

// Membership lists used by the article window and the radical hint window.
QString firstLevelQwerty();       // FIRST_LEVEL: the 25 first-level characters in keyboard order
QString firstLevelQwertyLetters(); // "qwertyuiopgfdsahjklmnbvcx"
QString keyNamesMembership();     // KEY_NAMES
QString strokesMembership();      // STROKES: "丶丿丨乙"

QString radicals(Edition e); // RADICALS: 100 (86) or 112 (98) characters

// Mnemonic line of key k (0 = A … 24 = Y), seven characters.
QString keyMnemonic(Edition e, int key);

// Range of cells (1-based, inclusive) of key k on the radical strip sheet.
struct CellRange {
    int first;
    int last;
    int size() const { return last - first + 1; }
};
CellRange keyRadicalRange(Edition e, int key);
int radicalStripCellCount(Edition e); // 201 or 222
// Key whose range holds cell n (first in A–Y order), -1 when none.
int keyOfRadicalCell(Edition e, int cell);

QString radicalCharDrill(Edition e); // RadicalCharDrill, 702 characters
QString hardSplitChars();            // HardSplitChars, 604 characters

// Built-in lesson word lists: words of length 2, 3 or 4 back to back; empty for other lengths.
QString lessonWords(Edition e, int wordLength);

} // namespace kl::wubi
