// wubi-review: an HTML page for checking splits by eye (not shipped). Each hanzi is drawn from
// its stroke outlines with the strokes of every code letter in that letter's colour (grey: a
// stroke of no letter), and beside it each letter's radical picture as the charts draw it.
//
//   wubi-review --parts wbparts86.txt --charts DIR --outlines DIR --out page.html
//               [--hanzi 海每母...] [--faults faults.txt --edition 86]
#include "Inputs.h"

#include "WubiElements.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <cstdio>

using namespace wubigen;

namespace {

const char *kColours[] = {"#d62728", "#1f77b4", "#2ca02c", "#9467bd", "#ff7f0e"};

QStringList outlinePaths(const QString &dir, const QString &ch)
{
    QFile f(dir + '/' + ch + QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String("strokes")).toArray())
        out << v.toString();
    return out;
}

// Strokes in the outline box (y up, baseline 900) drawn into an SVG of the given size.
QString svgOf(const QStringList &paths, const QList<QString> &fill, int size)
{
    QString s = QStringLiteral("<svg width='%1' height='%1' viewBox='0 0 1024 1024'><g transform='translate(0,900) scale(1,-1)'>")
                    .arg(size);
    for (int i = 0; i < paths.size(); ++i)
        s += QStringLiteral("<path d='%1' fill='%2'><title>%3</title></path>").arg(paths[i], fill.value(i), QString::number(i));
    return s + QStringLiteral("</g></svg>");
}

QString radicalPicture(const Radical &r, const QString &outlines)
{
    QStringList paths = outlinePaths(outlines, r.drawChar.isEmpty() ? r.shape : r.drawChar);
    if (paths.isEmpty())
        return QStringLiteral("<span class='font'>%1</span>").arg(r.shape);
    const int from = std::max(0, r.drawFrom), to = r.drawTo < 0 ? int(paths.size()) - 1 : r.drawTo;
    QList<QString> fill;
    for (int i = 0; i < paths.size(); ++i)
        fill << (i >= from && i <= to ? QStringLiteral("#00a") : QStringLiteral("#eee"));
    return svgOf(paths, fill, 56);
}

// One letter's box under a card: the radical's picture as the charts draw it (a dot for an
// identification letter), underlined in the colour of the letter's strokes.
QString letterBox(const kl::wubi::ElementStrokes &el, const QString &colour, const QList<Radical> &chart,
                  const QString &outlines)
{
    QString pic, name;
    if (el.element.hasDigit()) {
        for (const Radical &r : chart)
            if (r.key == el.element.letter && r.index == el.element.digit) {
                pic = radicalPicture(r, outlines);
                name = r.shape;
            }
    } else {
        pic = QStringLiteral("<span class='font' style='color:#888'>·</span>");
        name = QStringLiteral("识别");
    }
    return QStringLiteral("<div class='l' style='border-bottom:4px solid %1'>%2<br>%3%4 %5</div>")
        .arg(colour, pic, QString(el.element.letter), el.element.hasDigit() ? QString::number(el.element.digit) : QString(),
             name);
}

// One hanzi's card: its outline with each letter's strokes in the letter's colour, the letters'
// boxes, its code and its faults.
QString hanziCard(QChar h, const kl::wubi::CharElements &ce, const QList<Radical> &chart, const QString &outlines,
                  const QString &faults)
{
    const QStringList paths = outlinePaths(outlines, QString(h));
    QList<QString> fill(paths.size(), QStringLiteral("#bbb"));
    QString letters;
    for (int i = 0; i < ce.elements.size(); ++i) {
        const auto &el = ce.elements[i];
        const QString colour = QLatin1String(kColours[i % 5]);
        for (int s : el.strokes)
            if (s >= 0 && s < fill.size())
                fill[s] = colour;
        letters += letterBox(el, colour, chart, outlines);
    }
    return QStringLiteral("<div class='card'>%1%2<div>%3 %4</div><div class='f'>%5</div></div>")
        .arg(svgOf(paths, fill, 120), letters, QString(h), ce.code, faults.toHtmlEscaped());
}

// The faults of this edition from a wubigen fault list, by hanzi; those hanzi are appended to
// `hanzi` when no list was given.
QHash<QChar, QString> readFaults(const QString &path, const QString &edition, bool listGiven, QString &hanzi)
{
    QHash<QChar, QString> faults;
    QFile ff(path);
    if (ff.open(QIODevice::ReadOnly))
        for (const QString &line : QString::fromUtf8(ff.readAll()).split('\n'))
            if (line.startsWith(edition + ' ') && line.size() > 3) {
                faults.insert(line[3], line.mid(5));
                if (hanzi.size() < 2000 && !listGiven)
                    hanzi += line[3];
            }
    return faults;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QMap<QString, QString> args;
    for (int i = 1; i + 1 < argc; i += 2)
        args.insert(QString::fromLocal8Bit(argv[i]).mid(2), QString::fromLocal8Bit(argv[i + 1]));
    for (const char *need : {"parts", "charts", "outlines", "out"})
        if (!args.contains(QLatin1String(need))) {
            std::fprintf(stderr, "wubi-review: missing --%s\n", need);
            return 2;
        }
    QFile pf(args.value(QStringLiteral("parts")));
    if (!pf.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "wubi-review: cannot read the parts file\n");
        return 1;
    }
    const kl::wubi::ElementTable table = kl::wubi::parseElementStrokes(pf.readAll());
    const QString edition = pf.fileName().contains(QLatin1String("98")) ? QStringLiteral("98") : QStringLiteral("86");
    QString err;
    const QList<Radical> chart = readRadicalChart(args.value(QStringLiteral("charts")) + QStringLiteral("/radicals") + edition
                                                      + QStringLiteral(".txt"),
                                                  &err);
    if (chart.isEmpty()) {
        std::fprintf(stderr, "wubi-review: %s\n", qPrintable(err));
        return 1;
    }
    // Which hanzi: those given, or those of the fault list of this edition.
    QString hanzi = args.value(QStringLiteral("hanzi"));
    QHash<QChar, QString> faults;
    if (args.contains(QStringLiteral("faults")))
        faults = readFaults(args.value(QStringLiteral("faults")), edition, args.contains(QStringLiteral("hanzi")), hanzi);
    const QString outlines = args.value(QStringLiteral("outlines"));
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'><title>Wubi %1 splits</title><style>"
                                  "body{font-family:sans-serif} .card{display:inline-block;border:1px solid #ccc;margin:4px;padding:4px;vertical-align:top}"
                                  ".l{display:inline-block;text-align:center;margin:2px;font-size:13px} .f{color:#a00;font-size:11px;max-width:420px}"
                                  ".font{font-size:44px;color:#00a}</style></head><body><h3>Wubi %1</h3>")
                       .arg(edition);
    for (QChar h : hanzi)
        if (table.contains(h))
            html += hanziCard(h, table.value(h), chart, outlines, faults.value(h));
    html += QStringLiteral("</body></html>\n");
    QFile out(args.value(QStringLiteral("out")));
    if (!out.open(QIODevice::WriteOnly) || out.write(html.toUtf8()) < 0) {
        std::fprintf(stderr, "wubi-review: cannot write the page\n");
        return 1;
    }
    return 0;
}
