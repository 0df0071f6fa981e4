/*
 * Turns box texts into numbers for the settings window's checks, filters typed keys to digits,
 * draws text codes and reads the stored choices. startCheck runs first, then capacityCheck;
 * usableTextCode decides whether the code box can be kept.
 */
#include "CompetitionSettings.h"

#include "SettingsStore.h"

#include <cmath>
#include <limits>

namespace kl::competition
{

qint64 textCodeFor(double r)
{
    // Anything outside [0, 1), NaN included, is taken as 0. Example: r = 0.5 gives floor(449994) +
    // 100000 = 549994; r just below 1 gives 999987.
    if (!(r >= 0.0) || r >= 1.0)
        r = 0.0;
    return static_cast<qint64>(std::floor(r * 899988.0)) + 100000;
}

bool acceptsTypedChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || u == 8;
}

bool discardsKeyPress(const QString &text, bool withCommandModifier)
{
    if (withCommandModifier || text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (!c.isPrint())
        return false;
    return !acceptsTypedChar(c);
}

bool isDigitsOnly(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

namespace
{
// The box as a number: digits only, else 0.
qint64 boxNumber(const QString &box)
{
    const QString text = box.trimmed();
    bool ok = false;
    // toLongLong accepts a sign but isDigitsOnly refuses it, so "+5" gives 0, while " 12 " trims
    // to 12.
    const qint64 v = text.toLongLong(&ok);
    if (ok && isDigitsOnly(text))
        return v;
    // A run of digits too long for 64 bits is still at least 1.
    if (!text.isEmpty() && isDigitsOnly(text))
        return std::numeric_limits<qint64>::max();
    return 0;
}
} // namespace

std::optional<QString> startCheck(const QString &minutes, const QString &characters)
{
    // Emptiness is tested on the raw text, so a box of spaces passes here and then fails the next
    // check as 0 minutes.
    if (minutes.isEmpty())
        return QStringLiteral("请输入测试时间！");
    if (characters.isEmpty())
        return QStringLiteral("请输入测试字数！");
    if (boxNumber(minutes) < 1)
        return QStringLiteral("测试时间不能少于一分钟！");
    if (boxNumber(characters) < 100)
        return QStringLiteral("测试字数不能少于100个字！");
    return std::nullopt;
}

std::optional<QString> capacityCheck(bool fixedLength, const QString &characters, qint64 capacity)
{
    // An unreadable text is reported first, for timed tests too; only a fixed-length test compares
    // the characters box.
    if (capacity <= 0)
        return QStringLiteral("竞赛用的文章读不出来（textstr.dll 缺失或已损坏），请重新安装本程序。");
    if (fixedLength && boxNumber(characters) > capacity)
        return QStringLiteral("测试字数不能多于%1个字！").arg(capacity);
    return std::nullopt;
}

std::optional<qint64> usableTextCode(const QString &text)
{
    if (text.isEmpty() || !isDigitsOnly(text))
        return std::nullopt;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    // The article window reads it as a whole number; 18 digits stay well inside 64 bits.
    if (!ok || text.size() > 18)
        return std::nullopt;
    return v;
}

CompetitionChoices readCompetitionChoices(const SettingsStore &store)
{
    CompetitionChoices c;
    // An unset kind reads as "1", a fixed-length test; the keypad is off unless stored as "1".
    c.timed = store.read(setting::kCompetitionKind, QStringLiteral("1")) == QStringLiteral("0");
    c.keypad = store.read(setting::kCompetitionKeypad, QStringLiteral("0")) == QStringLiteral("1");
    c.minutes = store.read(setting::kCompetitionMinutes, QStringLiteral("10"));
    c.characters = store.read(setting::kCompetitionCharacters, QStringLiteral("100"));
    return c;
}

} // namespace kl::competition
