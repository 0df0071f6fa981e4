// wubigen: builds the Wubi data files of the tutor from the input-method tables, word
// frequencies, stroke orders, stroke outlines and our radical charts.
//
//   wubigen --rime86 F --table98 F --frequency F --strokes F --outlines DIR --charts DIR --out DIR
//           [--unsplit FILE]   (lists the hanzi left without a split, for the correction files)
//           [--faults FILE]    (lists the splits that break an invariant, corrections marked)
#include "Components.h"
#include "Decompose.h"
#include "Draw.h"
#include "Inputs.h"
#include "Invariants.h"

#include "FileUtil.h"
#include "TextCodec.h"
#include "WubiCodes.h"
#include "WubiElements.h"
#include "WubiLists.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdio>

using namespace wubigen;
using kl::wubi::Edition;

namespace {

QMap<QString, QString> args;

QString arg(const char *name)
{
    const QString v = args.value(QLatin1String(name));
    if (v.isEmpty())
        qFatal("missing --%s", name);
    return v;
}

void writeOrDie(const QString &path, const QByteArray &data)
{
    if (!kl::writeFileAtomically(path, data))
        qFatal("cannot write %s", qPrintable(path));
}

struct EditionData {
    Edition ed;
    QString name; // "86" / "98"
    ImeTable ime;
    QList<Radical> chart;
    QHash<QChar, QString> fullCode;
    QHash<QChar, int> shortest;
    QHash<QChar, Split> splits;
    int corrections = 0;
    int unsplit = 0;
    int componentUses = 0;   // a hanzi's strokes drawing another hanzi that splits into radicals
    int componentsAlike = 0; // of those, split there as the component splits alone
    QString charTable;
};

// Our corrections: "<hanzi> <shape>:<strokes> <shape>:<strokes> ..." one line per hanzi, the
// radicals of the code letters in order (the identification letter is not written).
int applyCorrections(EditionData &d, const Decomposer &dec, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int n = 0, lineNo = 0;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        ++lineNo;
        const QString l = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (l.isEmpty())
            continue;
        const QStringList f = l.split(QRegularExpression(QStringLiteral("\\s+")));
        const QChar h = f[0].size() == 1 ? f[0][0] : QChar();
        const QString code = d.fullCode.value(h);
        if (code.isEmpty() || f.size() < 2 || f.size() - 1 > code.size())
            qFatal("%s:%d: bad correction", qPrintable(path), lineNo);
        Split s;
        s.how = QStringLiteral("correction");
        for (int i = 1; i < f.size(); ++i) {
            const QString shape = f[i].section(QLatin1Char(':'), 0, 0);
            const QChar key = code[i - 1];
            const Radical *r = dec.find(key, shape);
            if (!r)
                qFatal("%s:%d: no radical %s on key %c", qPrintable(path), lineNo, qPrintable(shape), key.toLatin1());
            auto el = kl::wubi::parseElement(QString(key) + QLatin1Char(':') + f[i].section(QLatin1Char(':'), 1));
            if (!el)
                qFatal("%s:%d: bad strokes", qPrintable(path), lineNo);
            s.parts.append(Part{key, r->digit, el->strokes, r});
        }
        if (s.parts.size() == code.size() - 1)
            s.parts.append(Part{code.back(), -1, {}, nullptr});
        if (s.parts.size() != code.size())
            qFatal("%s:%d: %lld radicals for code %s", qPrintable(path), lineNo, qlonglong(s.parts.size()), qPrintable(code));
        d.splits[h] = s;
        ++n;
    }
    return n;
}

QString elementText(const Split &s, const QString &code)
{
    QString t;
    if (s.ok()) {
        for (const Part &p : s.parts) {
            t += p.letter;
            if (p.digit >= 0)
                t += QChar('0' + p.digit);
        }
        return t;
    }
    // No split found: every letter but an identification letter of a three-key code gets the
    // key's first radical, so that the table stays well-formed.
    for (int i = 0; i < code.size(); ++i) {
        t += code[i];
        if (!(code.size() == 3 && i == 2))
            t += QLatin1Char('0');
    }
    return t;
}

int patternLength(const Radical &r)
{
    int n = 0;
    for (const QString &p : r.strokes)
        n = std::max(n, int(QString(p).remove(QLatin1Char('|')).size()));
    return n;
}

SplitKind kindOf(const Split &s, QChar hanzi)
{
    if (s.how == QLatin1String("keyname"))
        return SplitKind::KeyName;
    // a radical hanzi, found or corrected: its own cell, then letters for its strokes
    if (s.how == QLatin1String("radical")
        || (s.parts.size() >= 3 && s.parts[0].radical && s.parts[0].radical->shape == QString(hanzi) && s.parts.last().digit >= 0))
        return SplitKind::RadicalHanzi;
    return SplitKind::Radicals;
}

QList<LetterGroup> lettersOf(const Split &s)
{
    QList<LetterGroup> out;
    for (const Part &p : s.parts)
        out.append({p.letter, p.digit >= 0, p.strokes, p.radical ? p.radical->shape : QString(),
                    p.radical ? patternLength(*p.radical) : -1});
    return out;
}

// The 3000 most frequent hanzi, for the measure of the split in wubi-dump --summary.
QString frequentHanzi(const QString &hanzi, const QHash<QString, qint64> &frequency)
{
    QList<QChar> byFreq(hanzi.cbegin(), hanzi.cend());
    std::stable_sort(byFreq.begin(), byFreq.end(),
                     [&](QChar a, QChar b) { return frequency.value(QString(a)) > frequency.value(QString(b)); });
    QString frequent;
    for (int i = 0; i < 3000 && i < byFreq.size(); ++i)
        frequent += byFreq[i];
    return frequent;
}

// The inputs both editions share: the hanzi, their stroke orders and outlines.
struct SharedInputs {
    QString hanzi;
    QHash<QString, qint64> frequency;
    QHash<QChar, QStringList> strokes;
    QHash<QChar, int> outlineCount;
    QHash<QChar, Medians> medians;
};

// Each hanzi's full code (the longest) and the length of its shortest one.
void readCodes(EditionData &d, const QString &hanzi)
{
    for (QChar h : hanzi) {
        const QStringList codes = d.ime.charCodes.value(h);
        QString full;
        int shortest = 99;
        for (const QString &c : codes) {
            if (c.size() > full.size())
                full = c;
            shortest = std::min<int>(shortest, int(c.size()));
        }
        if (full.isEmpty()) {
            std::fprintf(stderr, "%s: no code for %s\n", qPrintable(d.name), qPrintable(QString(h)));
            continue;
        }
        d.fullCode.insert(h, full);
        d.shortest.insert(h, shortest);
    }
}

// Hanzi written inside others take their own split there (甫 in 捕, 卒 in 翠), where the code
// letters and the invariants allow it; smaller hanzi first, so that a component is final before
// a compound is built from it. Hand corrections stay as they are.
void splitAsComponents(EditionData &d, const SharedInputs &in)
{
    QHash<QChar, QString> types;
    QString components;
    for (QChar h : in.hanzi) {
        types.insert(h, strokeTypesFor(in.strokes.value(h), in.outlineCount.value(h)));
        const Split s = d.splits.value(h);
        if (s.ok() && kindOf(s, h) == SplitKind::Radicals)
            components += h;
    }
    const ComponentFinder finder(in.medians, types, components);
    QList<QChar> order(in.hanzi.cbegin(), in.hanzi.cend());
    std::stable_sort(order.begin(), order.end(),
                     [&](QChar a, QChar b) { return in.outlineCount.value(a) < in.outlineCount.value(b); });
    const SweepRule rule = d.ed == Edition::Wubi86 ? SweepRule::AsTurn : SweepRule::AsWritten;
    for (QChar h : order) {
        Split s = d.splits.value(h);
        const QString code = d.fullCode.value(h);
        if (!s.ok() || s.how == QLatin1String("correction") || kindOf(s, h) != SplitKind::Radicals)
            continue;
        // A larger component split as alone is not taken apart again by a smaller one in it.
        QSet<int> settled;
        for (const ComponentUse &use : finder.usesIn(h)) {
            const Split c = d.splits.value(use.component);
            if (kindOf(c, use.component) != SplitKind::Radicals || overlaps(use, settled))
                continue;
            const Split t = withComponent(s, in.outlineCount.value(h), c, use, code);
            if (t.ok()
                && splitFaultsOfReadings(code, lettersOf(t), SplitKind::Radicals, in.strokes.value(h), in.medians[h], rule)
                       .isEmpty())
                s = t;
            if (splitsLikeComponent(s, c, use))
                for (int i = use.from; i < use.from + use.count; ++i)
                    settled.insert(i);
        }
        d.splits[h] = s;
    }
    for (QChar h : order) {
        const Split s = d.splits.value(h);
        if (!s.ok() || s.how == QLatin1String("correction") || kindOf(s, h) != SplitKind::Radicals)
            continue;
        for (const ComponentUse &use : finder.usesIn(h)) {
            const Split c = d.splits.value(use.component);
            if (!c.ok() || kindOf(c, use.component) != SplitKind::Radicals)
                continue;
            ++d.componentUses;
            d.componentsAlike += splitsLikeComponent(s, c, use) ? 1 : 0;
        }
    }
}

// The chart, codes and splits of one edition (our corrections override the search), and the
// character table built from them.
void splitEdition(EditionData &d, const SharedInputs &in, const QElapsedTimer &clock)
{
    const QString charts = arg("charts");
    QString err;
    d.chart = readRadicalChart(charts + QStringLiteral("/radicals") + d.name + QStringLiteral(".txt"), &err);
    if (d.chart.isEmpty())
        qFatal("%s", qPrintable(err));
    readCodes(d, in.hanzi);
    const Decomposer dec(d.chart, d.ed == Edition::Wubi86);
    for (QChar h : in.hanzi) {
        const QString code = d.fullCode.value(h);
        if (code.isEmpty())
            continue;
        d.splits.insert(h, dec.split(h, code, in.strokes.value(h), in.medians.value(h)));
    }
    std::fprintf(stderr, "wubigen %s: split in %lld ms\n", qPrintable(d.name), qlonglong(clock.elapsed()));
    d.corrections = applyCorrections(d, dec, charts + QStringLiteral("/corrections") + d.name + QStringLiteral(".txt"));
    splitAsComponents(d, in);
    for (QChar h : in.hanzi) {
        const QString code = d.fullCode.value(h);
        if (code.isEmpty())
            continue;
        const Split s = d.splits.value(h);
        if (!s.ok())
            ++d.unsplit;
        d.charTable += h;
        d.charTable += elementText(s, code);
    }
}

// Words: the most frequent words of the table, coded by the word rule. Returns the number of
// entries of each section.
QStringList writeWords(const EditionData &d, const QHash<QString, qint64> &frequency, const QString &out)
{
    QString wordText;
    QStringList counts;
    for (const auto &sec : kl::wubi::wordSectionLayout(d.ed)) {
        QList<QPair<QString, qint64>> cand;
        for (const QString &w : d.ime.wordOrder) {
            if (w.size() != sec.wordLength || !kl::isGbkEncodable(w))
                continue;
            if (kl::wubi::wordLettersFromCharTable(d.charTable, w).size() != 4)
                continue;
            cand.append({w, frequency.value(w, 0)});
        }
        std::stable_sort(cand.begin(), cand.end(), [&](const auto &a, const auto &b) {
            if (a.second != b.second)
                return a.second > b.second;
            return d.ime.wordWeight.value(a.first) > d.ime.wordWeight.value(b.first);
        });
        if (cand.size() < sec.entries)
            qFatal("%s: only %lld words of %d hanzi", qPrintable(d.name), qlonglong(cand.size()), sec.wordLength);
        for (int i = 0; i < sec.entries; ++i)
            wordText += cand[i].first + kl::wubi::wordLettersFromCharTable(d.charTable, cand[i].first);
        counts << QString::number(sec.entries);
    }
    writeOrDie(out + '/' + kl::wubi::wordFileName(d.ed), kl::toUtf16le(wordText));
    return counts;
}

// Single-character lessons: hanzi by the length of their shortest code, and those whose code
// ends on an identification letter. Returns the size of each list.
QList<qsizetype> writeLessons(const EditionData &d, const QString &hanzi, const QString &out)
{
    QString lists[4];
    for (QChar h : hanzi) {
        const int s = d.shortest.value(h, 0);
        if (s >= 2 && s <= 4)
            lists[s - 2] += h;
        const Split sp = d.splits.value(h);
        const QString code = d.fullCode.value(h);
        const bool identLast = sp.ok() ? sp.parts.last().digit < 0 : code.size() == 3;
        if (identLast)
            lists[3] += h;
    }
    const char *names[4] = {"2j", "3j", "4j", "bu"};
    for (int i = 0; i < 4; ++i)
        writeOrDie(out + '/' + d.name + QLatin1String(names[i]) + QStringLiteral(".txt"), kl::toGbkLossy(lists[i]));
    return {lists[0].size(), lists[1].size(), lists[2].size(), lists[3].size()};
}

// Element strokes: each hanzi's code elements with the outline strokes of their radicals.
void writeElementStrokes(const EditionData &d, const QString &hanzi, const QString &frequent, const QString &out)
{
    QString parts = QStringLiteral("# Wubi %1: hanzi, full code, code elements with the outline strokes of their radicals\n"
                                   "# corrections %2\n")
                        .arg(d.name)
                        .arg(d.corrections);
    parts += QStringLiteral("# frequent ") + frequent + '\n';
    for (QChar h : hanzi) {
        const QString code = d.fullCode.value(h);
        if (code.isEmpty())
            continue;
        const Split s = d.splits.value(h);
        QList<kl::wubi::ElementStrokes> els;
        const auto codeEls = kl::wubi::readCodeElements(elementText(s, code));
        for (int i = 0; i < codeEls.size(); ++i)
            els.append({codeEls[i], s.ok() ? s.parts[i].strokes : QList<int>()});
        parts += QString(h) + '\t' + code + '\t' + kl::wubi::formatElements(els) + '\n';
    }
    writeOrDie(out + QStringLiteral("/wbparts") + d.name + QStringLiteral(".txt"), parts.toUtf8());
}

// Every output file of one edition, with a line of figures.
void writeEdition(const EditionData &d, const SharedInputs &in, const QString &frequent, const QString &out)
{
    const QStringList counts = writeWords(d, in.frequency, out);
    const QList<qsizetype> lists = writeLessons(d, in.hanzi, out);
    writeElementStrokes(d, in.hanzi, frequent, out);
    drawPictures(out, d.name, d.chart, arg("outlines"), d.ed);

    QMap<QString, int> how;
    for (const Split &s : d.splits)
        how[s.how]++;
    std::printf("wubi %s: %lld codes, words %s, lists %lld/%lld/%lld/%lld, corrections %d, unsplit %d",
                qPrintable(d.name), qlonglong(d.fullCode.size()), qPrintable(counts.join('/')), qlonglong(lists[0]),
                qlonglong(lists[1]), qlonglong(lists[2]), qlonglong(lists[3]), d.corrections, d.unsplit);
    for (auto it = how.cbegin(); it != how.cend(); ++it)
        std::printf(", %s %d", qPrintable(it.key()), it.value());
    std::printf("\n");
}

// Invariants of the splits of one edition: prints the figures and adds the faulty splits to
// faultText for review.
void checkInvariants(const EditionData &d, const SharedInputs &in, QString &faultText)
{
    int identSplits = 0, identWrong = 0, strokeFaulty = 0, corrected = 0;
    for (QChar h : in.hanzi) {
        const QString code = d.fullCode.value(h);
        const Split s = d.splits.value(h);
        if (code.isEmpty() || !s.ok())
            continue;
        const Medians &m = in.medians[h];
        const QStringList faults = splitFaultsOfReadings(code, lettersOf(s), kindOf(s, h), in.strokes.value(h), m,
                                                         d.ed == Edition::Wubi86 ? SweepRule::AsTurn : SweepRule::AsWritten);
        if (s.parts.last().digit < 0)
            ++identSplits;
        bool identFault = false, strokeFault = false;
        for (const QString &f : faults)
            (f.startsWith(QLatin1String("ident")) ? identFault : strokeFault) = true;
        identWrong += identFault ? 1 : 0;
        strokeFaulty += strokeFault ? 1 : 0;
        if (!faults.isEmpty()) {
            const bool isCorrection = s.how == QLatin1String("correction");
            corrected += isCorrection ? 1 : 0;
            faultText += d.name + ' ' + h + ' ' + code + (isCorrection ? QStringLiteral(" correction: ") : QStringLiteral(": "))
                + faults.join(QStringLiteral("; ")) + '\n';
        }
    }
    // A letter whose digit is not its radical's own cell would show another radical's picture.
    QMap<QString, int> borrowed;
    for (const Split &s : d.splits)
        for (const Part &p : s.parts)
            if (p.radical && p.digit != p.radical->index)
                borrowed[QString(p.letter) + p.radical->shape]++;
    QStringList borrowedText;
    for (auto it = borrowed.cbegin(); it != borrowed.cend(); ++it)
        borrowedText << it.key() + ' ' + QString::number(it.value());
    std::printf("invariants %s: identification letters off the split %d of %d, stroke groups faulty %d, "
                "unsplit %d, faults among corrections %d, hanzi drawn inside others split there as alone %d of %d, "
                "letters drawn with another radical's picture: %s\n",
                qPrintable(d.name), identWrong, identSplits, strokeFaulty, d.unsplit, corrected, d.componentsAlike,
                d.componentUses,
                borrowedText.isEmpty() ? "none" : qPrintable(borrowedText.join(QStringLiteral(", "))));
}

// The hanzi left without a split, with their stroke orders, for the correction files.
void writeUnsplit(const QString &path, const EditionData (&eds)[2], const SharedInputs &in)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    for (const EditionData &d : eds)
        for (QChar h : in.hanzi)
            if (!d.splits.value(h).ok() && d.fullCode.contains(h))
                f.write((d.name + ' ' + QString(h) + ' ' + d.fullCode.value(h) + ' ' + in.strokes.value(h).join(',') + ' '
                         + QString::number(in.outlineCount.value(h)) + '\n')
                            .toUtf8());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int i = 1; i + 1 < argc; i += 2) {
        QString k = QString::fromLocal8Bit(argv[i]);
        if (!k.startsWith(QLatin1String("--")))
            qFatal("bad argument %s", argv[i]);
        args.insert(k.mid(2), QString::fromLocal8Bit(argv[i + 1]));
    }
    QElapsedTimer clock;
    clock.start();
    SharedInputs in;
    in.hanzi = gb2312Hanzi();
    arg("charts"); // needed by both editions: missing, stop before reading anything
    const QString outlines = arg("outlines");
    in.frequency = readWordFrequency(arg("frequency"));
    in.strokes = readStrokes(arg("strokes"));
    const QString frequent = frequentHanzi(in.hanzi, in.frequency);
    for (QChar h : in.hanzi) {
        const Outline o = readOutline(outlines, h);
        in.outlineCount.insert(h, int(o.strokes.size()));
        in.medians.insert(h, o.medians);
    }
    std::fprintf(stderr, "wubigen: inputs read in %lld ms\n", qlonglong(clock.elapsed()));

    EditionData eds[2];
    eds[0].ed = Edition::Wubi86;
    eds[0].name = QStringLiteral("86");
    eds[0].ime = readRimeTable(arg("rime86"));
    eds[1].ed = Edition::Wubi98;
    eds[1].name = QStringLiteral("98");
    eds[1].ime = readTableDump(arg("table98"));
    for (EditionData &d : eds)
        splitEdition(d, in, clock);

    // The outputs go to the program folder.
    const QString out = args.value(QStringLiteral("out"));
    if (!out.isEmpty()) {
        QDir().mkpath(out);
        writeOrDie(out + QStringLiteral("/wbtxt.dll"), kl::wubi::buildWbtxt(eds[0].charTable, eds[1].charTable));
        for (const EditionData &d : eds)
            writeEdition(d, in, frequent, out);
    }
    QString faultText;
    for (const EditionData &d : eds)
        checkInvariants(d, in, faultText);
    if (args.contains(QStringLiteral("faults"))) {
        QFile f(args.value(QStringLiteral("faults")));
        if (f.open(QIODevice::WriteOnly))
            f.write(faultText.toUtf8());
    }
    if (args.contains(QStringLiteral("unsplit")))
        writeUnsplit(args.value(QStringLiteral("unsplit")), eds, in);
    std::printf("wubigen: %lld ms\n", qlonglong(clock.elapsed()));
    return 0;
}
