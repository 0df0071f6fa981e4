#pragma once
// Rules of the competition settings window without widgets: the stored choices, the text code,
// the typing filter and the checks of the start command.
#include <QString>
#include <functional>
#include <optional>

namespace kl
{
class SettingsStore;
}

namespace kl::competition
{

inline const QString kSettingsTitle = QStringLiteral("测试设置");

// A text code from a random number r in [0, 1): 100000 … 999987.
qint64 textCodeFor(double r);

// The typing filter of the three boxes: only the digits 0–9 and Backspace get through.
bool acceptsTypedChar(QChar c);
// Whether the typing filter discards a key press with this text. Only characters are filtered:
// shortcuts (Ctrl+A, Ctrl+Z ...) and keys that type nothing printable keep their editing role.
bool discardsKeyPress(const QString &text, bool withCommandModifier);
// Whether a whole text (typed, pasted or dropped) may stand in a box: digits only.
bool isDigitsOnly(const QString &text);

// The message that stops the start command, or nullopt when both boxes pass. The checks run in
// a fixed order and stop at the first failure; both boxes are checked whichever test is chosen.
// A box text that is not a whole number (only a hand-edited settings file can put one there)
// counts as 0.
std::optional<QString> startCheck(const QString &minutes, const QString &characters);

// The check after startCheck: the text must hold the test. capacity is the most characters a
// competition text offers (0 when none can be read); a fixed-length target above it would run
// into empty cells, so it is refused with the number that fits.
std::optional<QString> capacityCheck(bool fixedLength, const QString &characters, qint64 capacity);

// The code the article window will read: the code box as typed when it is a whole number it can
// use, otherwise nullopt (empty, or too long to be a number), and the caller draws a new one.
std::optional<qint64> usableTextCode(const QString &text);

// The window's stored choices as the window reads them when it opens.
struct CompetitionChoices {
    bool timed = false;  // "Loadinoption1" "0"
    bool keypad = false; // "Loadincheck1" "1"
    QString minutes;     // "loadinT3"
    QString characters;  // "loadinT4"
};
CompetitionChoices readCompetitionChoices(const SettingsStore &store);

// The competitor's name is stored as typed, cut to this many characters.
inline constexpr int kNameLength = 16;

} // namespace kl::competition
