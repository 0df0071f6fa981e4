#include "KeyboardMap.h"

namespace kl::drills {

namespace {

struct Mark {
    char letter;
    int left, top;
};

// Mark positions on the keyboard picture: the three letter rows, about 720 twips apart.
constexpr Mark kMarks[] = {
    {'Q', 1335, 150}, {'W', 2055, 150}, {'E', 2775, 150}, {'R', 3495, 150}, {'T', 4200, 150},
    {'Y', 4920, 150}, {'U', 5640, 150}, {'I', 6360, 150}, {'O', 7080, 150}, {'P', 7800, 150},
    {'A', 1530, 900}, {'S', 2250, 900}, {'D', 2970, 900}, {'F', 3690, 900}, {'G', 4410, 900},
    {'H', 5115, 900}, {'J', 5835, 900}, {'K', 6555, 900}, {'L', 7275, 900},
    {'Z', 1875, 1650}, {'X', 2595, 1650}, {'C', 3315, 1650}, {'V', 4020, 1650}, {'B', 4755, 1650},
    {'N', 5475, 1650}, {'M', 6180, 1650},
};

} // namespace

Finger fingerOfKey(QChar key)
{
    const QChar k = key.toLower();
    if (k == QLatin1Char(' '))
        return Finger::LeftThumb;
    const QPoint rc = keyRowColumn(k);
    if (rc.x() < 0)
        return Finger::LeftPinky;
    // columns of the three rows line up finger by finger: q/a/z, w/s/x, e/d/c, r t/f g/v b ...
    switch (rc.x()) {
    case 0:
        return Finger::LeftPinky;
    case 1:
        return Finger::LeftRing;
    case 2:
        return Finger::LeftMiddle;
    case 3:
    case 4:
        return Finger::LeftIndex;
    case 5:
    case 6:
        return Finger::RightIndex;
    case 7:
        return Finger::RightMiddle;
    case 8:
        return Finger::RightRing;
    default:
        return Finger::RightPinky;
    }
}

Finger fingerOfLetter(int letter)
{
    return fingerOfKey(QChar(QLatin1Char(static_cast<char>('a' + letter))));
}

bool isLeftHand(Finger f)
{
    return static_cast<int>(f) <= static_cast<int>(Finger::LeftThumb);
}

QString fingerName(Finger f)
{
    static const char *names[kFingerCount] = {"左手小指", "左手无名指", "左手中指", "左手食指", "左手拇指",
                                              "右手拇指", "右手食指", "右手中指", "右手无名指", "右手小指"};
    return QString::fromUtf8(names[static_cast<int>(f)]);
}

QChar homeKey(Finger f)
{
    static const char keys[kFingerCount + 1] = "asdf  jkl;";
    return QLatin1Char(keys[static_cast<int>(f)]);
}

QPoint letterMarkTwips(int letter)
{
    const char c = static_cast<char>('A' + letter);
    for (const Mark &m : kMarks)
        if (m.letter == c)
            return {m.left, m.top};
    return {};
}

QPoint keyRowColumn(QChar key)
{
    const QChar k = key.toLower();
    for (int r = 0; r < 3; ++r) {
        const int c = kLetterRows[static_cast<size_t>(r)].indexOf(k);
        if (c >= 0)
            return {c, r};
    }
    return {-1, -1};
}

} // namespace kl::drills
