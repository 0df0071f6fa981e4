#include "LessonTables.h"

#include "TextCodec.h"
#include "WubiLists.h"

#include <QDir>
#include <QFile>
#include <array>

namespace kl::lessons {

namespace {

struct KeyArea {
    int key;   // 0 = A … 24 = Y
    int left;  // x range, exclusive at both ends
    int right;
    int highlight; // Image4 left under the pointer
};

struct KeyRow {
    int top;    // y range, exclusive
    int bottom;
    int highlightTop;
    std::array<KeyArea, 10> keys;
    int count;
};

constexpr int k(char c) { return c - 'A'; }

// The picture's keys row by row, as the hot areas of the picture lie.
constexpr std::array<KeyRow, 3> kRows{{
    {0, 1275, -15,
     {{{k('Q'), 0, 1065, -30}, {k('W'), 1065, 2160, 1065}, {k('E'), 2160, 3275, 2160}, {k('R'), 3275, 4375, 3275},
       {k('T'), 4375, 5520, 4375}, {k('Y'), 5520, 6620, 5520}, {k('U'), 6620, 7720, 6620}, {k('I'), 7720, 8835, 7720},
       {k('O'), 8835, 9920, 8835}, {k('P'), 9920, 11000, 9920}}},
     10},
    {1230, 2355, 1185,
     {{{k('A'), 500, 1600, 500}, {k('S'), 1600, 2715, 1600}, {k('D'), 2715, 3815, 2715}, {k('F'), 3815, 4915, 3815},
       {k('G'), 4915, 6075, 4915}, {k('H'), 6075, 7175, 6075}, {k('J'), 7175, 8275, 7175}, {k('K'), 8275, 9375, 8275},
       {k('L'), 9375, 10400, 9375}, {}}},
     9},
    {2430, 3400, 2385,
     {{{k('X'), 2160, 3275, 2160}, {k('C'), 3275, 4375, 3275}, {k('V'), 4375, 5475, 4375}, {k('B'), 5475, 6590, 5475},
       {k('N'), 6590, 7730, 6590}, {k('M'), 7730, 8830, 7730}, {}, {}, {}, {}}},
     6},
}};

// Drawn rows: the picture's rows are 1200 twips apart.
constexpr std::array<int, 3> kRowDrawTop{0, 1200, 2400};

struct KeySpot {
    int row = -1;
    int index = -1;
};

KeySpot findKey(int key)
{
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < kRows[r].count; ++i)
            if (kRows[r].keys[i].key == key)
                return {r, i};
    return {};
}

const char16_t *const kZoneNames[5] = {u"横区", u"竖区", u"撇区", u"点区", u"折区"};
const char *const kZoneKeys[5] = {"gfdsa", "hjklm", "trewq", "yuiop", "nbvcx"};

QString fullWidthLetter(int key)
{
    return QString(QChar(char16_t(0xFF21 + key)));
}

} // namespace

QString tabCaption(int group)
{
    static const char16_t *const captions[GroupCount] = {u"键 区", u"口 诀", u"字 根", u"特殊字", u"单 字", u"词 组"};
    return group >= 0 && group < GroupCount ? QString::fromUtf16(captions[group]) : QString();
}

QStringList optionCaptions(int bar)
{
    switch (bar) {
    case 0: return {QStringLiteral("横区"), QStringLiteral("竖区"), QStringLiteral("撇区"), QStringLiteral("点区"),
                    QStringLiteral("折区"), QStringLiteral("综合")};
    case 1: return {QStringLiteral("一级字"), QStringLiteral("键名字"), QStringLiteral("笔画字"), QStringLiteral("字根字")};
    case 2: return {QStringLiteral("二级字"), QStringLiteral("三级字"), QStringLiteral("四级字"), QStringLiteral("难拆字"),
                    QStringLiteral("补码字")};
    case 3: return {QStringLiteral("二字词"), QStringLiteral("三字词"), QStringLiteral("四字词"), QStringLiteral("多字词")};
    default: return {};
    }
}

QString zoneName(int zone)
{
    return zone >= 0 && zone < 5 ? QString::fromUtf16(kZoneNames[zone]) : QString();
}

QString zoneKeys(int zone)
{
    return zone >= 0 && zone < 5 ? QString::fromLatin1(kZoneKeys[zone]) : QString();
}

QString zoneHintLine(int zone)
{
    if (zone < 0 || zone >= 5)
        return {};
    QString line = QStringLiteral("★") + zoneName(zone) + QStringLiteral("所在键：");
    for (QChar c : zoneKeys(zone))
        line += fullWidthLetter(c.unicode() - 'a');
    return line;
}

int zoneOfKey(int key)
{
    for (int z = 1; z < 5; ++z)
        if (zoneKeys(z).contains(QChar(char16_t('a' + key))))
            return z;
    return 0; // every other letter counts as 横区
}

int zoneOfName(const QString &name)
{
    for (int z = 0; z < 5; ++z)
        if (name == zoneName(z))
            return z;
    return -1;
}

QString methodLine(int group)
{
    switch (group) {
    case KeyZones: return QStringLiteral("⊙练习方法：用鼠标点击键盘图中的对应键区，或敲击键盘。");
    case Mnemonics:
    case Radicals: return QStringLiteral("⊙练习方法：用鼠标点击键盘图中的对应键位，或敲击键盘。");
    case Special:
    case Singles: return QStringLiteral("⊙练习方法：在右边输入框中输入对应的汉字。");
    case Words: return QStringLiteral("⊙练习方法：在右边输入框中输入对应的词组。");
    default: return {};
    }
}

QString bracketCaption(int chars, bool word)
{
    return QStringLiteral("[") + QString(chars, QChar(0x3000)) + (word ? QStringLiteral(" ") : QString())
           + QStringLiteral("]");
}

int bracketWidthPx(const QString &caption)
{
    int w = 0;
    for (QChar c : caption)
        w += c.unicode() < 0x100 ? kCellPx / 2 : kCellPx;
    return w;
}

int zoneAt(int x, int y)
{
    auto in = [&](int l, int r, int t, int b) { return l < x && x < r && t < y && y < b; };
    if (in(0, 5500, 0, 1200))
        return 2;
    if (in(5500, 10900, 0, 1200))
        return 3;
    if (in(2175, 7700, 2400, 3600))
        return 4;
    if (in(6000, 11500, 1200, 2400) || in(7700, 9000, 2400, 3600))
        return 1;
    if (in(495, 6000, 1200, 2400))
        return 0;
    return kNoZone;
}

ZoneHighlight zoneHighlight(int zone)
{
    switch (zone) {
    case 0: return {Highlight::Zone, {510, 1185}};
    case 1: return {Highlight::VerticalZone, kVerticalZoneTwips.topLeft()};
    case 2: return {Highlight::Zone, {-15, -15}};
    case 3: return {Highlight::Zone, {5500, -15}};
    case 4: return {Highlight::Zone, {2175, 2385}};
    default: return {Highlight::None, {}};
    }
}

int keyAt(int x, int y)
{
    for (const KeyRow &row : kRows) {
        if (!(row.top < y && y < row.bottom))
            continue;
        for (int i = 0; i < row.count; ++i)
            if (row.keys[i].left < x && x < row.keys[i].right)
                return row.keys[i].key;
    }
    return kNoKey;
}

QPoint keyHighlightPos(int key, bool forHint)
{
    const KeySpot s = findKey(key);
    if (s.row < 0)
        return {};
    if (forHint && key == k('P'))
        return {9935, kRows[s.row].highlightTop};
    return {kRows[s.row].keys[s.index].highlight, kRows[s.row].highlightTop};
}

QRect keyRect(int key)
{
    const KeySpot s = findKey(key);
    if (s.row < 0)
        return {};
    const KeyArea &a = kRows[s.row].keys[s.index];
    return QRect(QPoint(a.left, kRowDrawTop[s.row]), QPoint(a.right - 1, kRowDrawTop[s.row] + 1199));
}

QRectF keyFaceRect(int key, QSizeF picture)
{
    const QRect t = keyRect(key);
    if (t.isEmpty())
        return {};
    const double sx = picture.width() / kKeyboardTwips.width();
    const double sy = picture.height() / kKeyboardTwips.height();
    // the cap leaves a pixel and a half of the case showing on every side
    return QRectF(t.x() * sx, t.y() * sy, t.width() * sx, t.height() * sy).adjusted(1.5, 1.5, -1.5, -1.5);
}

wubi::KeyFaceStyle keyboardKeyStyle()
{
    return wubi::KeyFaceStyle{}; // 15-pixel header, radicals of 14 to 22 pixels
}

QString keyLetter(int key)
{
    return key >= 0 && key < kKeyCount ? QString(QChar(char16_t('A' + key))) : QString();
}

QString mnemonicHintLine(int key)
{
    return QStringLiteral("★口诀所在键：") + keyLetter(key);
}

QString radicalHintLine(Edition e, int key)
{
    return QStringLiteral("★字根所在键：") + keyLetter(key) + QStringLiteral("　　★口诀：") + wubi::keyMnemonic(e, key);
}

QString firstLevelHintLine(int key)
{
    if (key < 0 || key >= kKeyCount)
        return {};
    return QStringLiteral("★五笔编码：") + keyLetter(key) + QStringLiteral(" + 空格");
}

QString keyNameHintLine(int key)
{
    if (key < 0 || key >= kKeyCount)
        return {};
    return QStringLiteral("★五笔编码：") + QString(fullWidthLetter(key)).repeated(4);
}

QString strokeHintLine(QChar stroke)
{
    const int i = wubi::strokeChars().indexOf(stroke);
    static const char *const keys = "GHTYN";
    if (i < 0 || stroke.isNull())
        return {};
    const QString f = fullWidthLetter(keys[i] - 'A');
    return QStringLiteral("★五笔编码：") + f + f + QStringLiteral("ＬＬ");
}

QString specialRuleLine(int option)
{
    switch (option) {
    case 0: return QStringLiteral("【编码规则】一级字 = 无编码规则，记熟即可。");
    case 1: return QStringLiteral("【编码规则】键名字 = [本键] + [本键] + [本键] + [本键]");
    case 2: return QStringLiteral("【编码规则】笔画字 = [本键] + [本键] + [L键] + [L键]");
    default: return {};
    }
}

QString radicalCharRuleLine(int hintLength)
{
    switch (hintLength) {
    case 8: return QStringLiteral("【编码规则】二级字根字 = [本键] + [第一笔画] + [空格]");
    case 9: return QStringLiteral("【编码规则】三级字根字 = [本键] + [第一笔画] + [第二笔画] + [空格]");
    case 10: return QStringLiteral("【编码规则】四级字根字 = [本键] + [第一笔画] + [第二笔画] + [末笔画]");
    default: return {};
    }
}

QString singleCharRuleLine(int hintLength, bool identificationCode)
{
    if (identificationCode) {
        switch (hintLength) {
        case 9:
            return QStringLiteral(
                "【编码规则】三级字 = [第一字根] + [第二字根] + [末笔补码→以末笔定区·以字型定位] + [空格]");
        case 10:
            return QStringLiteral(
                "【编码规则】四级字 = [第一字根] + [第二字根] + [第三字根] + [末笔补码→以末笔定区·以字型定位]");
        default: return {};
        }
    }
    switch (hintLength) {
    case 8: return QStringLiteral("【编码规则】二级字 = [第一字根] + [第二字根] + [空格]");
    case 9: return QStringLiteral("【编码规则】三级字 = [第一字根] + [第二字根] + [第三字根] + [空格]");
    case 10: return QStringLiteral("【编码规则】四级字 = [第一字根] + [第二字根] + [第三字根] + [末字根]");
    default: return {};
    }
}

QString wordRuleLine(int wordLength)
{
    switch (wordLength) {
    case 4:
        return QStringLiteral("【编码规则】四字词 = [一字首字根] + [二字首字根] + [三字首字根] + [四字首字根]");
    case 3:
        return QStringLiteral("【编码规则】三字词 = [一字首字根] + [二字首字根] + [三字首字根] + [三字次字根]");
    case 2:
        return QStringLiteral("【编码规则】二字词 = [一字首字根] + [一字次字根] + [二字首字根] + [二字次字根]");
    default: return {};
    }
}

std::optional<int> findWubiIme(const QStringList &layouts, Edition e, QString *message)
{
    const QString wubi = QStringLiteral("五笔");
    const QString v98 = QStringLiteral("98版");
    for (int i = 0; i < layouts.size(); ++i) {
        const QString &d = layouts[i];
        const bool ok = e == Edition::Wubi86 ? d.contains(wubi) && !d.contains(v98) : d.contains(wubi) && d.contains(v98);
        if (ok)
            return i;
    }
    if (message)
        *message = e == Edition::Wubi86 ? QStringLiteral("您未安装五笔输入法") : QStringLiteral("您未安装当前设置:五笔98版");
    return std::nullopt;
}

QString lessonListFileName(Edition e, int option)
{
    static const char *const suffix[] = {"2j", "3j", "4j", nullptr, "bu"};
    if (option < 0 || option > 4 || !suffix[option])
        return {};
    return wubi::editionName(e) + QString::fromLatin1(suffix[option]) + QStringLiteral(".txt");
}

QString lessonListFromBytes(const QByteArray &gbk)
{
    QString text = fromGbk(gbk);
    // Line breaks, spaces and other single-byte characters at the end are cut, at most five.
    for (int n = 0; n < 5 && !text.isEmpty(); ++n) {
        const char16_t c = text.back().unicode();
        if (c == 0 || c >= 0x80)
            break;
        text.chop(1);
    }
    return text;
}

QString readLessonList(const QString &folder, const QString &fileName)
{
    QFile f(QDir(folder).filePath(fileName));
    if (fileName.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    return lessonListFromBytes(f.readAll());
}

} // namespace kl::lessons
