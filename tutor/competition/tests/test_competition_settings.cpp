/*
 * Checks the plain helpers behind the competition settings window without building any widget. It
 * covers drawing a text code from a random fraction, the digit filter for typed characters and
 * whole texts, the ordered start checks, parsing a typed code, and reading the stored choices. The
 * last test reads from an in-memory store, so no settings file is touched.
 */
#include "CompetitionSettings.h"
#include "SettingsStore.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <map>

using namespace kl::competition;
namespace setting = kl::setting;

namespace
{
// Settings store backed by a map keyed "section/key". Reading an absent key gives the caller's
// default, so an empty map yields every default.
class MemoryStore : public kl::SettingsStore
{
public:
    QString readSetting(const QString &section, const QString &key, const QString &def) const override
    {
        const auto it = values.find(section + '/' + key);
        return it == values.end() ? def : it->second;
    }
    void writeSetting(const QString &section, const QString &key, const QString &value) override
    {
        values[section + '/' + key] = value;
    }
    std::map<QString, QString> values;
};
} // namespace

TEST(CompetitionSettingsWindowCode, AlwaysInRange)
{
    EXPECT_EQ(textCodeFor(0.0), 100000);
    // These expectations lie on 100000 + r × 899988, rounded down: 0.5 gives 100000 + 449994 =
    // 549994, and the largest double below 1 gives 999987.
    EXPECT_EQ(textCodeFor(0.5), 549994);
    EXPECT_EQ(textCodeFor(std::nextafter(1.0, 0.0)), 999987);
    // Values a broken generator could give still make a usable code.
    EXPECT_EQ(textCodeFor(1.0), 100000);
    EXPECT_EQ(textCodeFor(-0.25), 100000);
    EXPECT_EQ(textCodeFor(std::nan("")), 100000);
    // A fixed seed makes the hundred thousand draws the same on every run. Each draw must give a
    // six-digit code inside the bounds checked above.
    QRandomGenerator gen(12345);
    for (int i = 0; i < 100000; ++i) {
        const qint64 c = textCodeFor(gen.generateDouble());
        ASSERT_GE(c, 100000);
        ASSERT_LE(c, 999987);
    }
}

TEST(CompetitionSettingsWindowFilter, OnlyDigitsAndBackspace)
{
    for (QChar c : QStringLiteral("0123456789\b"))
        EXPECT_TRUE(acceptsTypedChar(c)) << int(c.unicode());
    // The full-width one and the Arabic-Indic three count as digits in Unicode, yet both must be
    // refused, as must tab, carriage return and signs.
    for (QChar c : QStringLiteral("aZ -+./:\t\r１٣中"))
        EXPECT_FALSE(acceptsTypedChar(c)) << int(c.unicode());
    // An empty text passes, so clearing a box is allowed.
    EXPECT_TRUE(isDigitsOnly(""));
    EXPECT_TRUE(isDigitsOnly("0123"));
    EXPECT_FALSE(isDigitsOnly("12a"));
    EXPECT_FALSE(isDigitsOnly("-5"));
    EXPECT_FALSE(isDigitsOnly(" 5"));
}

TEST(CompetitionSettingsWindowStart, ChecksInOrderStoppingAtTheFirstFailure)
{
    const QString noTime = "请输入测试时间！", noChars = "请输入测试字数！";
    const QString shortTime = "测试时间不能少于一分钟！", fewChars = "测试字数不能少于100个字！";
    struct Case {
        const char *minutes, *chars;
        QString message; // empty: the test starts
    };
    // The checks run in order: empty minutes, empty characters, minutes below one, characters
    // below 100. Text that is no number counts as too small ("abc" gives the one-minute message).
    // Surrounding spaces are accepted, and numbers too long for any integer still let the test
    // start.
    const std::vector<Case> cases = {
        {"", "", noTime},
        {"", "50", noTime},
        {"5", "", noChars},
        {"0", "", noChars},
        {"0", "100", shortTime},
        {"0", "99", shortTime},
        {"5", "99", fewChars},
        {"1", "0", fewChars},
        {"1", "100", QString()},
        {"10", "100", QString()},
        {"05", "0100", QString()},
        {"abc", "100", shortTime},
        {"5", "x99", fewChars},
        {" 5 ", "100", QString()},
        {"99999999999999999999", "100", QString()},
        {"5", "999999999999999999999", QString()},
    };
    for (const Case &c : cases) {
        const auto m = startCheck(c.minutes, c.chars);
        // startCheck gives no value when the test may start, and value_or turns that into the
        // empty message the table uses for that case.
        EXPECT_EQ(m.value_or(QString()), c.message) << c.minutes << " / " << c.chars;
    }
}

TEST(CompetitionSettingsWindowStart, TextCodeTheArticleWindowCanRead)
{
    EXPECT_EQ(usableTextCode("123456"), 123456);
    // Leading zeros are dropped and "0" is a valid code. Empty, signed, non-digit and 19-digit
    // texts give no code.
    EXPECT_EQ(usableTextCode("000123"), 123);
    EXPECT_EQ(usableTextCode("0"), 0);
    EXPECT_FALSE(usableTextCode(""));
    EXPECT_FALSE(usableTextCode("12a"));
    EXPECT_FALSE(usableTextCode("-5"));
    EXPECT_FALSE(usableTextCode("1234567890123456789"));
}

TEST(CompetitionSettingsWindowChoicesRead, DefaultsAndStoredValues)
{
    MemoryStore s;
    CompetitionChoices c = readCompetitionChoices(s);
    EXPECT_FALSE(c.timed); // fixed-length unless "0" is stored
    EXPECT_FALSE(c.keypad);
    // The defaults are ten minutes and 100 characters, both kept as text.
    EXPECT_EQ(c.minutes, "10");
    EXPECT_EQ(c.characters, "100");
    s.write(setting::kCompetitionKind, "0");
    s.write(setting::kCompetitionKeypad, "1");
    s.write(setting::kCompetitionMinutes, "3");
    s.write(setting::kCompetitionCharacters, "");
    c = readCompetitionChoices(s);
    EXPECT_TRUE(c.timed);
    EXPECT_TRUE(c.keypad);
    EXPECT_EQ(c.minutes, "3");
    // A stored empty text is kept as it is, not replaced by the default.
    EXPECT_EQ(c.characters, "");
    s.write(setting::kCompetitionKind, "7");
    // Any kind other than "0" counts as fixed-length.
    EXPECT_FALSE(readCompetitionChoices(s).timed);
}
