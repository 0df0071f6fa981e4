#include "CodeHints.h"

#include "Paths.h"
#include "WubiLists.h"

namespace kl::hints {

namespace {

bool isCodeLetter(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('y');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHintLetter(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

} // namespace

HintTables loadHintTables(const QString &wboption, bool competition, const QString &folder)
{
    HintTables t;
    if (competition)
        return t;
    if (wboption == QStringLiteral("0"))
        t.edition = wubi::Edition::Wubi86;
    else if (wboption == QStringLiteral("1"))
        t.edition = wubi::Edition::Wubi98;
    else
        return t;
    t.tables = wubi::loadCodeTables(t.edition, true, folder);
    t.ime = imeTable(t.edition, folder);
    t.loaded = true;
    return t;
}

std::shared_ptr<const wbime::WubiTable> imeTable(wubi::Edition e, const QString &folder)
{
    const QString name = e == wubi::Edition::Wubi98 ? QStringLiteral("wbime98.dat") : QStringLiteral("wbime86.dat");
    return wbime::WubiTable::loadShared(folder.isEmpty() ? programFile(name) : folder + QLatin1Char('/') + name);
}

int selectionDigit(const wbime::WubiTable *ime, const QString &code, const QString &text)
{
    if (!ime || code.isEmpty() || text.isEmpty())
        return 0;
    const int number = ime->candidateNumber(code.toStdString(), text);
    return number > 1 ? number : 0;
}

QString charCode(const HintTables &t, QChar ch)
{
    const QString code = wubi::taughtCode(t.chars(), ch);
    if (code.isEmpty())
        return t.chars().contains(ch) && !ch.isNull() ? QString(ch) : QString();
    const int digit = selectionDigit(t.ime.get(), code, QString(ch));
    return QString(ch) + code + (digit ? QString::number(digit) : QString());
}

QString wordEntry(const HintTables &t, const QString &word)
{
    if (word.size() < 2 || word.size() > 4)
        return {};
    const QString entry = wubi::lookupWordCode(t.tables, word).value_or(QString());
    const int digit = entry.isEmpty() ? 0 : selectionDigit(t.ime.get(), entry.mid(word.size()), word);
    return digit ? entry + QString::number(digit) : entry;
}

CharClass classifyChar(QChar ch, wubi::Edition e)
{
    if (wubi::keyNamesMembership().contains(ch))
        return CharClass::KeyName;
    if (wubi::radicals(e).contains(ch))
        return CharClass::Radical;
    if (wubi::strokesMembership().contains(ch))
        return CharClass::Stroke;
    return CharClass::Plain;
}

bool hasIdentCode(QStringView code)
{
    const qsizetype n = std::min<qsizetype>(code.size(), 8);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = code[i];
        if (isDigit(c))
            continue;
        if (!isCodeLetter(c))
            return false;
        if (i + 1 >= n || !isDigit(code[i + 1]))
            return true;
    }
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
    if (n == 2)
        return QStringLiteral("编码规则：一级简码无明显规则，记熟即可。");
    if (n < 3 || n > 5)
        return std::nullopt;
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

QList<PictureSlot> radicalPictures(QStringView code, wubi::Edition e)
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
            const int cell = wubi::radicalIconCell(c, code[i + 1].unicode() - '0');
            // a fifth element would take the last slot again
            if (!out.isEmpty() && out.last().slot == slot)
                out.last().cell = cell;
            else
                out.append({slot, cell});
            if (slot < 3)
                ++slot;
        } else {
            const int cell = wubi::identCodeCell(e, c);
            if (!out.isEmpty() && out.last().slot == slot)
                out.last().cell = cell;
            else
                out.append({slot, cell});
            break;
        }
    }
    return out;
}

RuleDisplay codingRule(const QString &hintText, const QString &decomp, wubi::Edition e)
{
    RuleDisplay d;
    // The digit may stand ninth, after a word of four hanzi.
    const QChar digit = hintDigit(QStringView(hintText).left(9));
    QString h = hintText.left(digit.isNull() ? 8 : 9);
    if (!digit.isNull())
        h.chop(1);
    qsizetype firstLetter = -1;
    for (qsizetype i = 0; i < h.size(); ++i)
        if (isHintLetter(h.at(i))) {
            firstLetter = i;
            break;
        }
    // A text without code letters (a punctuation name shown while listening) is no hint: "空格"
    // must not be taken for a two-character word.
    if (firstLetter <= 0)
        return d;
    const QString w = h.left(firstLetter);
    d.hint = true;
    if (w.size() >= 2 && w.size() <= 4) {
        d.rule = wordRuleText(static_cast<int>(w.size()));
        endRuleWithDigit(d.rule, digit);
        d.radicalCode = wubi::wordCodeFromCharTable(decomp, w);
        return d;
    }
    if (w.size() != 1)
        return d;
    d.radicalCode = wubi::lookupCharCode(decomp, w.at(0));
    const int n = static_cast<int>(h.trimmed().size());
    d.rule = charRuleText(n, classifyChar(w.at(0), e), hasIdentCode(d.radicalCode));
    endRuleWithDigit(d.rule, digit);
    return d;
}

QChar hintDigit(QStringView hintText)
{
    // a digit right after a code letter; a hint of a digit alone names nothing
    const qsizetype n = hintText.size();
    if (n > 1 && isDigit(hintText[n - 1]) && isHintLetter(hintText[n - 2]))
        return hintText[n - 1];
    return {};
}

void endRuleWithDigit(std::optional<QString> &rule, QChar digit)
{
    if (!rule || digit.isNull())
        return;
    if (rule->endsWith(QStringLiteral("空格")))
        rule->chop(2);
    else
        rule->append(QStringLiteral("＋"));
    rule->append(QStringLiteral("数字") + digit);
}

QString markerSign(int m)
{
    if (m < 1 || m > 20)
        return {};
    return QString(QChar(char16_t(0x2460 + m - 1)));
}

void addKeyMarkers(KeyMarkers &markers, const QString &hintText)
{
    int m = 1;
    for (QChar c : hintText) {
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            continue;
        const int k = c.unicode() - 'a';
        markers.timerOn[static_cast<size_t>(k)] = true;
        markers.marks[static_cast<size_t>(k)] += markerSign(m);
        ++m;
    }
}

} // namespace kl::hints
