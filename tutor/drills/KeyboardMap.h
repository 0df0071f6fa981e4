#pragma once
// Where the letter keys lie on the fingering window's keyboard picture and which finger strikes
// each of them (touch typing with the hands resting on A S D F and J K L ;).
#include <QPoint>
#include <QString>
#include <array>

namespace kl::drills {

enum class Finger { LeftPinky, LeftRing, LeftMiddle, LeftIndex, LeftThumb, RightThumb, RightIndex, RightMiddle, RightRing, RightPinky };
constexpr int kFingerCount = 10;

// The finger that strikes letter 0..25 (0 = A).
Finger fingerOfLetter(int letter);
// The finger of any key of the three letter rows, by the character on it ('a'..'z', ';', ',' ...);
// the thumbs for ' '. Returns LeftPinky for keys outside the main block.
Finger fingerOfKey(QChar key);
bool isLeftHand(Finger f);
// "左手食指" and the like.
QString fingerName(Finger f);
// The home key of each finger ('a', 's', 'd', 'f', ' ', ' ', 'j', 'k', 'l', ';').
QChar homeKey(Finger f);

// Top-left corner, in twips inside the keyboard panel, of the mark label of letter 0..25; every
// mark is 405 × 435 twips.
QPoint letterMarkTwips(int letter);
constexpr int kMarkWidthTwips = 405;
constexpr int kMarkHeightTwips = 435;

// The three letter rows as printed on the keys, left to right, with the punctuation keys.
inline const std::array<QString, 3> kLetterRows = {QStringLiteral("qwertyuiop[]"), QStringLiteral("asdfghjkl;'"),
                                                   QStringLiteral("zxcvbnm,./")};
// Row (0 top, 1 home, 2 bottom) and column of a key in kLetterRows; {-1, -1} if absent.
QPoint keyRowColumn(QChar key);

} // namespace kl::drills
