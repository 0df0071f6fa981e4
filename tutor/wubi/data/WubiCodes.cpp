#include "WubiCodes.h"

#include "BinaryIo.h"
#include "FileUtil.h"
#include "Paths.h"
#include "TextCodec.h"
#include "WubiLists.h"
#include "WubiWarn.h"

#include <QFile>

namespace kl::wubi {

Edition editionFromSetting(const QString &value)
{
    return value.trimmed() == QLatin1String("0") ? Edition::Wubi86 : Edition::Wubi98;
}

QString editionName(Edition e)
{
    return e == Edition::Wubi86 ? QStringLiteral("86") : QStringLiteral("98");
}

QList<WordSectionLayout> wordSectionLayout(Edition e)
{
    if (e == Edition::Wubi86)
        return {{4, 8, 1618}, {3, 7, 2234}, {2, 6, 10364}};
    return {{4, 8, 2350}, {3, 7, 1782}, {2, 6, 10486}};
}

int wordTextLength(Edition e)
{
    int n = 0;
    for (const auto &s : wordSectionLayout(e))
        n += s.stride * s.entries;
    return n;
}

// The readers take exactly the three sections from the word file: 181532 bytes for 86 and
// 188380 for 98. (A fixed read one byte shorter than the 98 sections would cut the last entry.)
int wordFileReadBytes(Edition e)
{
    return 2 * wordTextLength(e);
}

QString wordFileName(Edition e)
{
    return e == Edition::Wubi86 ? QStringLiteral("bbb.dll") : QStringLiteral("bbb2.dll");
}

namespace {

QString folderOrDefault(const QString &folder)
{
    return folder.isEmpty() ? programFolder() : folder;
}

// The six texts of wbtxt.dll; texts missing at the end stay empty. complete: all six were there.
QList<QString> readWbtxt(const QString &folder, bool *complete = nullptr)
{
    QList<QString> texts(6);
    if (complete)
        *complete = false;
    const QString path = folderOrDefault(folder) + QStringLiteral("/wbtxt.dll");
    const auto data = readWholeFile(path);
    if (!data) {
        warnOnce(path, QStringLiteral("cannot read %1; Wubi codes are not available").arg(path));
        return texts;
    }
    ByteReader r(*data);
    for (int i = 0; i < 6; ++i) {
        auto t = r.gbkText();
        if (!t) {
            warnOnce(path, QStringLiteral("%1 is short: text %2 of 6 is missing or cut").arg(path).arg(i + 1));
            return texts;
        }
        texts[i] = *t;
    }
    if (complete)
        *complete = true;
    return texts;
}

QString charTableOf(const QList<QString> &texts, Edition e)
{
    return e == Edition::Wubi86 ? texts[2] + texts[3] : texts[4] + texts[5];
}

bool isCodeLetter(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('y');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

CodeTables loadCodeTables(Edition e, bool withWords, const QString &folder)
{
    CodeTables t;
    t.charCodes = charTableOf(readWbtxt(folder), e);
    if (!withWords)
        return t;
    const QString path = folderOrDefault(folder) + '/' + wordFileName(e);
    const int want = wordFileReadBytes(e);
    QByteArray bytes;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        bytes = f.read(want);
    if (bytes.size() < want) {
        warnOnce(path, QStringLiteral("%1 is missing or short (%2 of %3 bytes); word codes are incomplete")
                           .arg(path)
                           .arg(bytes.size())
                           .arg(want));
        // Zero bytes form no character that a lookup matches.
        bytes.append(QByteArray(want - bytes.size(), '\0'));
    }
    const QString words = fromUtf16le(bytes);
    const auto layout = wordSectionLayout(e);
    int pos = 0;
    QString *out[3] = {&t.fourWords, &t.threeWords, &t.twoWords};
    for (int i = 0; i < 3; ++i) {
        const int len = layout[i].stride * layout[i].entries;
        *out[i] = words.mid(pos, len);
        pos += len;
    }
    return t;
}

QString loadCharCodeTable(Edition e, const QString &folder)
{
    return charTableOf(readWbtxt(folder), e);
}

bool wbtxtIntact(const QString &folder)
{
    bool complete = false;
    const QList<QString> texts = readWbtxt(folder, &complete);
    if (!complete)
        return false;
    // A character table begins with a hanzi and its first code letter and holds nothing but
    // hanzi, code letters and radical digits (GBK that does not decode shows as U+FFFD).
    for (Edition e : {Edition::Wubi86, Edition::Wubi98}) {
        const QString table = charTableOf(texts, e);
        if (table.size() < 2 || table.at(0).unicode() < 0x80 || !isCodeLetter(table.at(1)))
            return false;
        for (QChar c : table)
            if (c == QChar::ReplacementCharacter || (c.unicode() < 0x80 && !isCodeLetter(c) && !isDigit(c)))
                return false;
    }
    return true;
}

QByteArray buildWbtxt(const QString &table86, const QString &table98)
{
    ByteWriter w;
    w.gbkText(QStringLiteral("五笔86"));
    w.gbkText(QStringLiteral("五笔98"));
    for (const QString *t : {&table86, &table98}) {
        // Split between entries (before a hanzi) near the middle, so each half stays well under
        // the 16-bit byte count.
        qsizetype cut = t->size() / 2;
        while (cut < t->size() && (t->at(cut).unicode() < 0x80))
            ++cut;
        w.gbkText(t->left(cut));
        w.gbkText(t->mid(cut));
    }
    return w.data();
}

QString lookupCharCode(const QString &table, QChar hanzi)
{
    if (hanzi.isNull())
        return {};
    const qsizetype at = table.indexOf(hanzi);
    if (at < 0)
        return {};
    return table.mid(at + 1, 8);
}

QString taughtCode(const QString &table, QChar hanzi)
{
    const qsizetype at = hanzi.isNull() ? -1 : table.indexOf(hanzi);
    if (at < 0)
        return {};
    const qsizetype first = firstLevelQwerty().indexOf(hanzi);
    if (first >= 0)
        return QString(firstLevelQwertyLetters().at(first));
    qsizetype p = at + 1;
    if (p >= table.size())
        return {};
    QString out(table.at(p));
    // Each further element is a digit (of the element before) followed by a letter.
    for (int i = 0; i < 3 && p + 2 < table.size(); ++i) {
        const QChar digit = table.at(p + 1), letter = table.at(p + 2);
        if (digit > QLatin1Char('9') || letter > QLatin1Char('z'))
            break;
        out += letter;
        p += 2;
    }
    return out;
}

QList<CodeElement> readCodeElements(QStringView code)
{
    QList<CodeElement> out;
    const qsizetype n = std::min<qsizetype>(code.size(), 8);
    for (qsizetype i = 0; i < n && out.size() < 4; ++i) {
        const QChar c = code[i];
        if (isDigit(c))
            continue; // belongs to the letter before it
        if (!isCodeLetter(c))
            break;
        CodeElement el{c, -1};
        if (i + 1 < n && isDigit(code[i + 1]))
            el.digit = code[i + 1].unicode() - '0';
        out.append(el);
    }
    return out;
}

int radicalIconCell(QChar letter, int digit)
{
    if (!isCodeLetter(letter) || digit < 0 || digit > 9)
        return -1;
    return (letter.unicode() - 'a') * 10 + digit;
}

int identCodeCell(Edition e, QChar letter)
{
    if (!isCodeLetter(letter))
        return -1;
    static const int cells86[25] = {0, 14, 0, 33, 44, 52, 64, 72, 83, 93, 101, 0, 0,
                                    135, 0, 0, 0, 174, 0, 192, 205, 213, 0, 0, 245};
    static const int cells98[25] = {0, 14, 0, 33, 45, 53, 66, 71, 83, 93, 101, 0, 0,
                                    135, 0, 0, 0, 175, 0, 192, 206, 213, 0, 0, 244};
    // The built-in tables write 0 for "no picture"; 0 is also the cell of 工, so say -1.
    const int k = letter.unicode() - 'a';
    const int cell = e == Edition::Wubi86 ? cells86[k] : cells98[k];
    return cell == 0 ? -1 : cell;
}

std::optional<QString> lookupWordCode(const CodeTables &tables, QStringView word)
{
    const QString *section = nullptr;
    int stride = 0;
    switch (word.size()) {
    case 4: section = &tables.fourWords; stride = 8; break;
    case 3: section = &tables.threeWords; stride = 7; break;
    case 2: section = &tables.twoWords; stride = 6; break;
    default: return std::nullopt;
    }
    const QStringView s(*section);
    for (qsizetype p = 0; p + word.size() <= s.size(); p += stride) {
        if (s.mid(p, word.size()) == word)
            return s.mid(p, std::min<qsizetype>(stride, s.size() - p)).toString();
    }
    return std::nullopt;
}

QString wordCodeFromCharTable(const QString &table, QStringView word)
{
    auto part = [&](int i, int n) { return lookupCharCode(table, word[i]).left(n); };
    switch (word.size()) {
    case 2: return part(0, 4) + part(1, 4);
    case 3: return part(0, 2) + part(1, 2) + part(2, 4);
    case 4: return part(0, 2) + part(1, 2) + part(2, 2) + part(3, 2);
    default: return {};
    }
}

QString wordLettersFromCharTable(const QString &table, QStringView word)
{
    if (word.size() < 2 || word.size() > 4)
        return {};
    QList<QString> codes;
    for (QChar c : word) {
        QString letters;
        for (const auto &el : readCodeElements(lookupCharCode(table, c)))
            letters += el.letter;
        if (letters.size() < 2)
            return {};
        codes.append(letters);
    }
    switch (word.size()) {
    case 2: return codes[0].left(2) + codes[1].left(2);
    case 3: return codes[0].left(1) + codes[1].left(1) + codes[2].left(2);
    default: return codes[0].left(1) + codes[1].left(1) + codes[2].left(1) + codes[3].left(1);
    }
}

} // namespace kl::wubi
