/*
 * Classifies characters by the key-name, radical and stroke lists, builds the rule line of a
 * character or word code, and walks code texts (letters, each followed by a radical digit or not)
 * to find the identification letter and the radical icon cells. A hint's rule line comes from
 * charRuleText or wordRuleText. When hintDigit finds a trailing digit in the hint,
 * endRuleWithDigit rewrites that line.
 */
#include "CodingRules.h"

#include "WubiLists.h"

namespace kl::wubi {

namespace {

// 'z' is excluded, so the code walks stop at it; "z1" gives no pictures.
bool isCodeLetter(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('y');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Unlike code letters, 'z' counts here.
bool isHintLetter(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

} // namespace

CharClass classifyChar(QChar ch, Edition e)
{
    return classifyChar(ch, std::optional<Edition>(e));
}

CharClass classifyChar(QChar ch, std::optional<Edition> e)
{
    // Key names are checked first, so a character that is also on the radical or stroke list still
    // counts as KeyName.
    if (keyNamesMembership().contains(ch))
        return CharClass::KeyName;
    if (e && radicals(*e).contains(ch))
        return CharClass::Radical;
    if (strokesMembership().contains(ch))
        return CharClass::Stroke;
    return CharClass::Plain;
}

bool hasIdentCode(QStringView code)
{
    // Only the first 8 characters are read: at most four letter-digit pairs.
    const qsizetype n = std::min<qsizetype>(code.size(), 8);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = code[i];
        if (isDigit(c))
            continue;
        if (!isCodeLetter(c))
            return false;
        // A letter followed by a digit is a radical; one that is not is the identification letter.
        // For "d1c0g", g at index 4 has nothing after it, so the result is true.
        if (i + 1 >= n || !isDigit(code[i + 1]))
            return true;
    }
    // Reached on an empty text, or when a hanzi or other character comes before any bare letter,
    // as in "l0g0中k0".
    return false;
}

QString wordRuleText(int wordLength)
{
    switch (wordLength) {
    case 4:
        return QStringLiteral("编码规则：四字词＝【一字首字根】+【二字首字根】+【三字首字根】+【四字首字根】");
    case 3:
        return QStringLiteral("编码规则：三字词＝【一字首字根】+【二字首字根】+【三字首字根】+【三字第二字根】");
    case 2:
        return QStringLiteral("编码规则：二字词＝【一字首字根】+【一字第二字根】+【二字首字根】+【二字第二字根】");
    default:
        return {};
    }
}

std::optional<QString> charRuleText(int n, CharClass c, bool identCode)
{
    // Length 2 is answered before the class is looked at.
    if (n == 2)
        return QStringLiteral("编码规则：一级简码无明显规则，记熟即可。");
    if (n < 3 || n > 5)
        return std::nullopt;
    // Stroke characters share one rule for lengths 3 to 5.
    if (c == CharClass::Stroke)
        return QStringLiteral("编码规则：笔画字 ＝【本键】＋【本键】＋【L键】＋【L键】");
    switch (n) {
    case 5:
        switch (c) {
        case CharClass::KeyName:
            return QStringLiteral("编码规则：四级键名字 ＝【本键】＋【本键】＋【本键】+【本键】");
        case CharClass::Radical:
            return QStringLiteral("编码规则：四级字根字 ＝【本键】＋【第一笔画】＋【第二笔画】+【末笔画】");
        default:
            return identCode ? QStringLiteral("编码规则：四级普通字 ＝【第一字根】＋【第二字根】＋【第三字根】＋【末笔识别码】")
                             : QStringLiteral("编码规则：四级普通字 ＝【第一字根】＋【第二字根】＋【第三字根】＋【末字根】");
        }
    case 4:
        switch (c) {
        case CharClass::KeyName:
            return QStringLiteral("编码规则：三级键名字 ＝【本键】＋【本键】＋【本键】＋空格");
        case CharClass::Radical:
            return QStringLiteral("编码规则：三级字根字 ＝【本键】＋【第一笔画】＋【第二笔画】＋空格");
        default:
            return identCode ? QStringLiteral("编码规则：三级普通字 ＝【第一字根】＋【第二字根】＋【末笔识别码】＋空格")
                             : QStringLiteral("编码规则：三级普通字 ＝【第一字根】＋【第二字根】＋【第三字根】＋空格");
        }
    default: // 3
        switch (c) {
        case CharClass::KeyName:
            return QStringLiteral("编码规则：二级键名字 ＝【本键】＋【本键】＋空格");
        case CharClass::Radical:
            return QStringLiteral("编码规则：二级字根字 ＝【键名键】＋【键名键】＋空格");
        default:
            return QStringLiteral("编码规则：二级普通字 ＝【第一字根】＋【第二字根】＋空格");
        }
    }
}

QList<PictureSlot> radicalPictures(QStringView code, Edition e)
{
    QList<PictureSlot> out;
    int slot = 0;
    const qsizetype n = std::min<qsizetype>(code.size(), 8);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = code[i];
        if (isDigit(c))
            continue;
        if (!isCodeLetter(c))
            break;
        if (i + 1 < n && isDigit(code[i + 1])) {
            // The digit character minus '0' is the radical's index on its key; in 86, "d1" gives
            // cell 31.
            const int cell = radicalIconCell(c, code[i + 1].unicode() - '0');
            // a fifth element would take the last slot again
            if (!out.isEmpty() && out.last().slot == slot)
                out.last().cell = cell;
            else
                out.append({slot, cell});
            // Slot stops at 3, so a fifth radical replaces the picture in slot 3 through the check
            // above.
            if (slot < 3)
                ++slot;
        } else {
            // A bare letter is the identification letter; its cell is the last one, because the
            // walk ends here.
            const int cell = identCodeCell(e, c);
            if (!out.isEmpty() && out.last().slot == slot)
                out.last().cell = cell;
            else
                out.append({slot, cell});
            break;
        }
    }
    return out;
}

QChar hintDigit(QStringView hintText)
{
    // a digit right after a code letter; a hint of a digit alone names nothing
    const qsizetype n = hintText.size();
    // n > 1 keeps a lone digit from counting.
    if (n > 1 && isDigit(hintText[n - 1]) && isHintLetter(hintText[n - 2]))
        return hintText[n - 1];
    return {};
}

void endRuleWithDigit(std::optional<QString> &rule, QChar digit)
{
    if (!rule || digit.isNull())
        return;
    // chop(2) drops the two characters of "空格", so "…＋空格" becomes "…＋数字3"; a line with no Space
    // gets "＋" first.
    if (rule->endsWith(QStringLiteral("空格")))
        rule->chop(2);
    else
        rule->append(QStringLiteral("＋"));
    rule->append(QStringLiteral("数字") + digit);
}

} // namespace kl::wubi
