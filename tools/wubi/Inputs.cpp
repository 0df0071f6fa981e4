#include "Inputs.h"

#include "TextCodec.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

namespace wubigen {

namespace {

QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

// The entries of a rime dictionary: the tab-separated fields of each line after the "..." that
// ends its header, comments and empty lines left out.
QList<QStringList> rimeDictRows(const QString &path)
{
    QList<QStringList> rows;
    bool body = false;
    for (const QString &line : readLines(path)) {
        if (!body) {
            body = line.startsWith(QLatin1String("..."));
            continue;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        rows.append(line.split(QLatin1Char('\t')));
    }
    return rows;
}

bool isHanziText(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() < 0x2E80 || c.isSurrogate())
            return false;
    return !s.isEmpty();
}

bool isCode(const QString &code)
{
    if (code.isEmpty() || code.size() > 4 || code.startsWith(QLatin1Char('z')))
        return false;
    for (QChar c : code)
        if (c < QLatin1Char('a') || c > QLatin1Char('y'))
            return false;
    return true;
}

void addEntry(ImeTable &t, const QString &text, const QString &code, double weight)
{
    if (!isCode(code) || !isHanziText(text))
        return;
    if (text.size() == 1) {
        auto &list = t.charCodes[text[0]];
        if (!list.contains(code))
            list.append(code);
    } else if (text.size() <= 4) {
        if (!t.wordWeight.contains(text))
            t.wordOrder.append(text);
        t.wordWeight[text] = std::max(t.wordWeight.value(text), weight);
    }
}

} // namespace

ImeTable readRimeTable(const QString &path)
{
    ImeTable t;
    for (const QStringList &f : rimeDictRows(path)) {
        if (f.size() < 2)
            continue;
        addEntry(t, f[0], f[1], f.size() > 2 ? f[2].toDouble() : 0);
    }
    return t;
}

ImeTable readTableDump(const QString &path)
{
    ImeTable t;
    bool body = false;
    for (const QString &line : readLines(path)) {
        if (!body) {
            body = line.startsWith(QLatin1String("[Data]"));
            continue;
        }
        const qsizetype sp = line.indexOf(QLatin1Char(' '));
        if (sp <= 0)
            continue;
        addEntry(t, line.mid(sp + 1).trimmed(), line.left(sp), 0);
    }
    return t;
}

QHash<QString, qint64> readWordFrequency(const QString &path)
{
    QHash<QString, qint64> out;
    for (const QString &line : readLines(path)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab > 0)
            out.insert(line.left(tab), line.mid(tab + 1).toLongLong());
    }
    return out;
}

QHash<QChar, QStringList> readStrokes(const QString &path)
{
    QHash<QChar, QStringList> out;
    for (const QStringList &f : rimeDictRows(path)) {
        if (f.size() < 2 || f[0].size() != 1)
            continue;
        auto &list = out[f[0][0]];
        if (!list.contains(f[1]))
            list.append(f[1]);
    }
    return out;
}

QHash<QChar, QString> readPinyin(const QString &path)
{
    QHash<QChar, QString> out;
    QHash<QChar, double> best;
    for (const QStringList &f : rimeDictRows(path)) {
        if (f.size() < 2 || f[0].size() != 1)
            continue;
        double w = f.size() > 2 ? QString(f[2]).remove(QLatin1Char(0x25)).toDouble() : 0;
        if (!out.contains(f[0][0]) || w > best.value(f[0][0])) {
            out[f[0][0]] = f[1];
            best[f[0][0]] = w;
        }
    }
    return out;
}

namespace {

QPainterPath parseSvgPath(const QString &d)
{
    QPainterPath p;
    const QStringList tok = d.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qsizetype i = 0;
    auto num = [&]() { return i < tok.size() ? tok[i++].toDouble() : 0.0; };
    QChar cmd;
    while (i < tok.size()) {
        if (tok[i].size() == 1 && tok[i][0].isLetter())
            cmd = tok[i++][0];
        switch (cmd.unicode()) {
        case 'M': { double x = num(), y = num(); p.moveTo(x, y); cmd = QLatin1Char('L'); break; }
        case 'L': { double x = num(), y = num(); p.lineTo(x, y); break; }
        case 'Q': { double a = num(), b = num(), x = num(), y = num(); p.quadTo(a, b, x, y); break; }
        case 'C': {
            double a = num(), b = num(), c = num(), e = num(), x = num(), y = num();
            p.cubicTo(a, b, c, e, x, y);
            break;
        }
        case 'Z': p.closeSubpath(); break;
        default: ++i; break;
        }
    }
    return p;
}

} // namespace

Outline readOutlineFile(const QString &path)
{
    Outline o;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return o;
    const QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
    const QJsonArray strokes = doc.value(QLatin1String("strokes")).toArray();
    for (const auto &s : strokes)
        o.strokes.append(parseSvgPath(s.toString()));
    const QJsonArray medians = doc.value(QLatin1String("medians")).toArray();
    for (const auto &m : medians) {
        QList<QPointF> line;
        for (const auto &pt : m.toArray()) {
            const QJsonArray xy = pt.toArray();
            line.append(QPointF(xy.at(0).toDouble(), xy.at(1).toDouble()));
        }
        o.medians.append(line);
    }
    if (o.medians.size() != o.strokes.size())
        o.medians.clear();
    return o;
}

Outline readOutline(const QString &dataDir, QChar hanzi)
{
    return readOutlineFile(dataDir + '/' + QString(hanzi) + QStringLiteral(".json"));
}

QList<Radical> readRadicalChart(const QString &path, QString *error)
{
    QList<Radical> out;
    QHash<QChar, int> perKey;
    int lineNo = 0;
    for (const QString &raw : readLines(path)) {
        ++lineNo;
        if (raw.trimmed().isEmpty() || raw.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = raw.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (f.size() < 3 || f[0].size() != 1 || f[0][0] < QLatin1Char('a') || f[0][0] > QLatin1Char('y')) {
            *error = QStringLiteral("%1:%2: bad line").arg(path).arg(lineNo);
            return {};
        }
        Radical r;
        r.key = f[0][0];
        r.index = perKey[r.key]++;
        r.shape = f[1];
        // "-": a cell the sheet keeps in its place but no split may use.
        if (f[2] != QLatin1String("-"))
            r.strokes = f[2].split(QLatin1Char(','));
        if (f.size() > 3) {
            const QString d = f[3];
            const qsizetype at = d.indexOf(QLatin1Char('@'));
            if (at < 0) {
                r.drawChar = d;
            } else {
                r.drawChar = d.left(at);
                const QStringList range = d.mid(at + 1).split(QLatin1Char('-'));
                r.drawFrom = range.value(0).toInt();
                r.drawTo = range.value(1, range.value(0)).toInt();
            }
        }
        out.append(r);
    }
    // Digits: the first ten cells of a key are its icons. A later cell has no icon of its own, so
    // a split may not use it (it would be drawn with another radical's picture): it stays in the
    // strip sheet only, marked "-".
    for (Radical &r : out) {
        if (r.index < 10) {
            r.digit = r.index;
            continue;
        }
        if (!r.strokes.isEmpty()) {
            *error = QStringLiteral("%1: %2 on %3 is past the key's ten icon cells but not marked \"-\"")
                         .arg(path, r.shape, QString(r.key));
            return {};
        }
    }
    return out;
}

QString gb2312Hanzi()
{
    QByteArray bytes;
    for (int hi = 0xB0; hi <= 0xF7; ++hi)
        for (int lo = 0xA1; lo <= 0xFE; ++lo) {
            if (hi == 0xD7 && lo > 0xF9)
                continue;
            bytes.append(char(hi));
            bytes.append(char(lo));
        }
    return kl::fromGbk(bytes);
}

} // namespace wubigen
