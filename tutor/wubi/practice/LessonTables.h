#pragma once
// Fixed tables of the Wubi practice window: lesson groups, zones, the clickable map of the keyboard
// picture, bracket captions, hint and rule lines, and the choice of input method. No widgets.
#include "KeyChartLayout.h"
#include "WubiCodes.h"

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

namespace kl::lessons {

using wubi::Edition;

enum Group { KeyZones = 0, Mnemonics = 1, Radicals = 2, Special = 3, Singles = 4, Words = 5, GroupCount = 6 };

constexpr int kCellPx = 97;          // one character cell of the strip
constexpr int kKeyCount = 25;        // A to Y
constexpr int kNoZone = 5;           // hot area "none" of the zone map
constexpr int kNoKey = -1;
constexpr int kNoHoverTab = 1000;

// Tab captions "键 区" … "词 组".
QString tabCaption(int group);
// Ring position (twips in the tab bar) behind tab i.
inline int ringLeft(int tab) { return tab * 1725 + 870; }

// Captions of the sub-option buttons of bar b (0 = group 2 … 3 = group 5).
QStringList optionCaptions(int bar);

// Zones 0 "横区" … 4 "折区".
QString zoneName(int zone);
QString zoneKeys(int zone);     // lower-case letters in drill order, "gfdsa" for zone 0
QString zoneHintLine(int zone); // "★横区所在键：ＧＦＤＳＡ"
int zoneOfKey(int key);         // key 0 = A … 24 = Y
int zoneOfName(const QString &name); // -1 when the text is no zone name

// The method line of each group ("⊙练习方法：…").
QString methodLine(int group);

// Bracket caption for an item of `chars` characters; words get one trailing half-width space.
QString bracketCaption(int chars, bool word);
// Width of a bracket caption in strip pixels: a half-width character is half a cell.
int bracketWidthPx(const QString &caption);

// --- Keyboard picture (twips inside the picture, all bounds strict) -----------------------------

enum class Highlight { None, Zone /* Image3 */, Key /* Image4 */, VerticalZone /* Image5 */ };

constexpr QSize kKeyboardTwips{11160, 3690};
constexpr QSize kZoneHighlightTwips{5595, 1260};   // Image3
constexpr QRect kVerticalZoneTwips{6060, 1185, 4530, 2430}; // Image5
constexpr QSize kKeyHighlightTwips{1200, 1260};    // Image4

// Zone under a point, in the designed test order; kNoZone outside every zone.
int zoneAt(int x, int y);
// Where the highlight of a zone goes: Image5 for "竖区", otherwise Image3 at the returned point.
struct ZoneHighlight {
    Highlight image;
    QPoint pos; // Image3's top-left (unused for Image5)
};
ZoneHighlight zoneHighlight(int zone);

// Key under a point (rows top to bottom, keys left to right); kNoKey outside every key.
int keyAt(int x, int y);
// Image4's top-left for a key: under the pointer, or for the answer hint (P sits at 9935 there).
QPoint keyHighlightPos(int key, bool forHint = false);
// The key's outline on the picture (used for drawing it).
QRect keyRect(int key);
// The key cap as drawn on a picture of `picture` pixels, and how its radicals are set on it.
QRectF keyFaceRect(int key, QSizeF picture);
wubi::KeyFaceStyle keyboardKeyStyle();

// --- Hints ---------------------------------------------------------------------------------------

QString keyLetter(int key); // "A" … "Y"
QString mnemonicHintLine(int key);                 // "★口诀所在键：A"
QString radicalHintLine(Edition e, int key);       // "★字根所在键：A　　★口诀：工戈草头右框七"

// Special-character hint lines of the first three sub-options; empty for an unknown item.
QString firstLevelHintLine(int key); // "★五笔编码：A + 空格"
QString keyNameHintLine(int key);    // "★五笔编码：ＡＡＡＡ"
QString strokeHintLine(QChar stroke);

// Rule lines.
QString specialRuleLine(int option);               // options 0 to 2
// Radical characters (group 3) and single characters (group 4) by the length of the hint line;
// empty when the length keeps the old rule line.
QString radicalCharRuleLine(int hintLength);
QString singleCharRuleLine(int hintLength, bool identificationCode);
QString wordRuleLine(int wordLength);

// --- Input method --------------------------------------------------------------------------------

inline const QString kImeMessageTitle = QStringLiteral("运行提示：");
// The Wubi input method of the edition in the window's layout list; with none, nullopt and the
// message to show.
std::optional<int> findWubiIme(const QStringList &layouts, Edition e, QString *message);

// --- Lesson lists -------------------------------------------------------------------------------
// ADAPTER: tutor_wubi_data has no reader for the list files of the single-character lesson
// (862j.txt …); this thin reader stands in until it has one, and can then simply forward to it.

// File name of the list of sub-option `option` of the single-character lesson (0, 1, 2, 4); empty
// for the built-in 难拆字 list (3).
QString lessonListFileName(Edition e, int option);
// Decodes a lesson list (GBK) and trims up to five trailing characters that are not hanzi.
QString lessonListFromBytes(const QByteArray &gbk);
// Reads a lesson list from folder; a missing file gives an empty list.
QString readLessonList(const QString &folder, const QString &fileName);

} // namespace kl::lessons
