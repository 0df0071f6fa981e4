#include "WubiElements.h"

#include "FileUtil.h"
#include "Paths.h"
#include "WubiWarn.h"

namespace kl::wubi {

QString elementFileName(Edition e)
{
    return e == Edition::Wubi86 ? QStringLiteral("wbparts86.txt") : QStringLiteral("wbparts98.txt");
}

namespace {

// Largest stroke index accepted; the most complex GB2312 hanzi has 36 strokes.
constexpr int kMaxStroke = 63;

bool parseIndex(QStringView t, int &out)
{
    if (t.isEmpty() || t.size() > 3)
        return false;
    int v = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
    }
    if (v > kMaxStroke)
        return false;
    out = v;
    return true;
}

} // namespace

std::optional<ElementStrokes> parseElement(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    ElementStrokes es;
    const QChar letter = text[0];
    if (letter < QLatin1Char('a') || letter > QLatin1Char('y'))
        return std::nullopt;
    es.element.letter = letter;
    qsizetype i = 1;
    if (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        es.element.digit = text[i].unicode() - '0';
        ++i;
    }
    if (i == text.size())
        return es;
    if (text[i] != QLatin1Char(':'))
        return std::nullopt;
    const QStringView list = text.mid(i + 1);
    if (list.isEmpty())
        return es;
    for (QStringView part : list.split(QLatin1Char(','))) {
        const qsizetype dash = part.indexOf(QLatin1Char('-'));
        int a = 0, b = 0;
        if (dash < 0) {
            if (!parseIndex(part, a))
                return std::nullopt;
            b = a;
        } else if (!parseIndex(part.left(dash), a) || !parseIndex(part.mid(dash + 1), b) || b < a) {
            return std::nullopt;
        }
        for (int s = a; s <= b; ++s)
            if (!es.strokes.contains(s))
                es.strokes.append(s);
    }
    std::sort(es.strokes.begin(), es.strokes.end());
    return es;
}

ElementTable parseElementStrokes(const QByteArray &utf8)
{
    ElementTable table;
    const QString text = QString::fromUtf8(utf8);
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 3 || fields[0].size() != 1 || fields[1].isEmpty() || fields[1].size() > 4)
            continue;
        CharElements ce;
        ce.code = fields[1].toString();
        bool ok = true;
        for (QChar c : ce.code)
            ok = ok && c >= QLatin1Char('a') && c <= QLatin1Char('y');
        if (!fields[2].isEmpty()) {
            for (QStringView part : fields[2].split(QLatin1Char('|'))) {
                auto el = parseElement(part);
                if (!el || ce.elements.size() >= 4) {
                    ok = false;
                    break;
                }
                ce.elements.append(*el);
            }
        }
        if (ok && !table.contains(fields[0][0]))
            table.insert(fields[0][0], ce);
    }
    return table;
}

ElementTable loadElementStrokes(Edition e, const QString &folder)
{
    const QString path = (folder.isEmpty() ? programFolder() : folder) + '/' + elementFileName(e);
    const auto data = readWholeFile(path);
    if (!data) {
        warnOnce(path, QStringLiteral("cannot read %1; radical strokes are not available").arg(path));
        return {};
    }
    return parseElementStrokes(*data);
}

QString formatStrokeList(const QList<int> &strokes)
{
    QStringList parts;
    for (qsizetype i = 0; i < strokes.size();) {
        qsizetype j = i;
        while (j + 1 < strokes.size() && strokes[j + 1] == strokes[j] + 1)
            ++j;
        if (j > i)
            parts << QStringLiteral("%1-%2").arg(strokes[i]).arg(strokes[j]);
        else
            parts << QString::number(strokes[i]);
        i = j + 1;
    }
    return parts.join(QLatin1Char(','));
}

QString formatElement(const ElementStrokes &e)
{
    QString s(e.element.letter);
    if (e.element.hasDigit())
        s += QChar('0' + e.element.digit);
    if (!e.strokes.isEmpty())
        s += QLatin1Char(':') + formatStrokeList(e.strokes);
    return s;
}

QString formatElements(const QList<ElementStrokes> &list)
{
    QStringList parts;
    for (const auto &e : list)
        parts << formatElement(e);
    return parts.join(QLatin1Char('|'));
}

} // namespace kl::wubi
