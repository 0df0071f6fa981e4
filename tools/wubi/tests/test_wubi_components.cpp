// Hanzi inside other hanzi: found by stroke order and shape, and split there as alone — on small
// drawn fixtures, and over every hanzi of both editions as the generator wrote them.
#include "Components.h"
#include "Invariants.h"

#include "WubiElements.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace wubigen;

namespace {

// Strokes (y up) of a 工-like component in a box, squeezed into [x0, x0 + w].
Medians workDrawn(double x0, double w)
{
    auto x = [&](double v) { return x0 + v * w / 1000; };
    return {{{x(200), 800}, {x(800), 800}}, {{x(500), 800}, {x(500), 200}}, {{x(150), 200}, {x(850), 200}}};
}

Part part(char letter, int digit, QList<int> strokes)
{
    return Part{QLatin1Char(letter), digit, strokes, nullptr};
}

Split splitOf(QList<Part> parts)
{
    Split s;
    s.parts = parts;
    s.how = QStringLiteral("parse");
    return s;
}

QString strokesText(const Split &s)
{
    QStringList out;
    for (const Part &p : s.parts) {
        QStringList idx;
        for (int i : p.strokes)
            idx << QString::number(i);
        out << QString(p.letter) + idx.join(',');
    }
    return out.join('|');
}

} // namespace

TEST(WubiComponents, FoundByStrokeOrderAndShapeOnly)
{
    // 工 alone; beside an upright, squeezed into the right half; with its upright drawn at the
    // left edge instead; with a bar cutting through it.
    QHash<QChar, Medians> m;
    QHash<QChar, QString> types;
    auto add = [&](QChar h, const Medians &strokes, const char *strokeTypes) {
        m.insert(h, strokes);
        types.insert(h, QString::fromLatin1(strokeTypes));
    };
    add(u'工', workDrawn(0, 1000), "hsh");
    Medians beside = workDrawn(450, 500);
    beside.prepend({{150, 850}, {150, 150}});
    add(u'A', beside, "shsh");
    Medians redrawn = beside;
    redrawn[2] = {{470, 800}, {470, 200}};
    add(u'B', redrawn, "shsh");
    Medians cut = workDrawn(0, 1000);
    cut.append({{100, 500}, {900, 500}});
    add(u'C', cut, "hshh");
    add(u'D', beside, "shph");

    const ComponentFinder finder(m, types, QStringLiteral("工"));
    const QList<ComponentUse> found = finder.usesIn(u'A');
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].component, QChar(u'工'));
    EXPECT_EQ(found[0].from, 1);
    EXPECT_EQ(found[0].count, 3);
    for (QChar h : {QChar(u'B'), QChar(u'C'), QChar(u'D'), QChar(u'工')})
        EXPECT_TRUE(finder.usesIn(h).isEmpty()) << qPrintable(QString(h));
}

TEST(WubiComponents, CompoundTakesTheComponentsRadicalsWhereTheCodeAllows)
{
    // The component alone: two radicals (g: stroke 0, f: strokes 1-2) and an identification letter.
    const Split alone = splitOf({part('g', 0, {0}), part('f', 0, {1, 2}), part('d', -1, {})});
    const ComponentUse use{u'工', 1, 3};
    struct Case {
        const char *what;
        Split compound;
        int strokes;
        const char *code;
        const char *rebuilt; // "" when the compound stays as it is
    };
    const Case cases[] = {
        {"one radical over the component", splitOf({part('h', 0, {0}), part('x', 0, {1, 2, 3}), part('k', -1, {})}), 4, "hgfk",
         "h0|g1|f2,3|k"},
        {"four radicals: the first three and the last", splitOf({part('h', 0, {0}), part('x', 0, {1, 2, 3}), part('y', 0, {4}), part('k', -1, {})}),
         5, "hgfy", "h0|g1|f2,3|y4"},
        {"code letters that do not fit", splitOf({part('h', 0, {0}), part('x', 0, {1, 2, 3}), part('k', -1, {})}), 4, "hxfk", ""},
        {"a radical reaching into the component", splitOf({part('h', 0, {0, 1}), part('x', 0, {2, 3}), part('k', -1, {})}), 4, "hgfk", ""},
        {"a stroke of no radical", splitOf({part('h', 0, {0}), part('x', 0, {1, 2}), part('k', -1, {})}), 4, "hgfk", ""},
        {"already split as alone", splitOf({part('h', 0, {0}), part('g', 0, {1}), part('f', 0, {2, 3}), part('k', -1, {})}), 4, "hgfk", ""},
    };
    for (const Case &c : cases) {
        const Split t = withComponent(c.compound, c.strokes, alone, use, QString::fromLatin1(c.code));
        EXPECT_EQ(strokesText(t), QLatin1String(c.rebuilt)) << c.what;
        if (t.ok()) {
            EXPECT_TRUE(splitsLikeComponent(t, alone, use)) << c.what;
        }
    }
    EXPECT_FALSE(splitsLikeComponent(cases[0].compound, alone, use));
    EXPECT_TRUE(splitsLikeComponent(cases[5].compound, alone, use));
    EXPECT_FALSE(splitsLikeComponent(cases[3].compound, alone, use)); // 'h' reaches across the edge
}

// Every hanzi of both editions as generated: where a hanzi drawn inside another could be split
// there as alone (the code letters fit and no invariant breaks), it is, unless set by hand or
// inside a larger component split as alone.
TEST(WubiComponents, AllHanziOfBothEditionsSplitComponentsAsAlone)
{
    const auto strokes = readStrokes(QStringLiteral(WB_STROKES));
    ASSERT_FALSE(strokes.isEmpty());
    const QString hanzi = gb2312Hanzi();
    QHash<QChar, Medians> medians;
    QHash<QChar, QString> types;
    for (QChar h : hanzi) {
        const Outline o = readOutline(QStringLiteral(WB_OUTLINES), h);
        medians.insert(h, o.medians);
        types.insert(h, strokeTypesFor(strokes.value(h), int(o.medians.size())));
    }
    for (const char *edition : {"86", "98"}) {
        const bool is86 = QLatin1String(edition) == QLatin1String("86");
        const auto table = kl::wubi::loadElementStrokes(is86 ? kl::wubi::Edition::Wubi86 : kl::wubi::Edition::Wubi98,
                                                        QStringLiteral(KL_PROGRAM_DIR_FOR_TEST));
        ASSERT_GT(table.size(), 6700) << edition;
        QSet<QChar> corrected;
        QFile cf(QStringLiteral(WB_CHARTS_DIR "/corrections%1.txt").arg(QLatin1String(edition)));
        ASSERT_TRUE(cf.open(QIODevice::ReadOnly));
        for (const QString &line : QString::fromUtf8(cf.readAll()).split(QLatin1Char('\n')))
            if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                corrected.insert(line[0]);
        QString err;
        const QList<Radical> chart =
            readRadicalChart(QStringLiteral(WB_CHARTS_DIR "/radicals%1.txt").arg(QLatin1String(edition)), &err);
        ASSERT_TRUE(err.isEmpty()) << qPrintable(err);
        auto cellOf = [&](QChar key, int digit) -> const Radical * {
            for (const Radical &r : chart)
                if (r.key == key && r.index == digit)
                    return &r;
            return nullptr;
        };
        // Splits of radicals only (not the letters of a key-name or radical hanzi's strokes).
        QHash<QChar, Split> splits;
        QString components;
        for (QChar h : hanzi) {
            const kl::wubi::CharElements ce = table.value(h);
            Split s;
            s.how = QStringLiteral("parse");
            for (const auto &el : ce.elements)
                s.parts.append(Part{el.element.letter, el.element.hasDigit() ? int(el.element.digit) : -1, el.strokes,
                                    el.element.hasDigit() ? cellOf(el.element.letter, el.element.digit) : nullptr});
            const bool keyName = ce.code.size() == 4 && ce.code.count(ce.code[0]) == 4;
            const bool radicalHanzi = !s.parts.isEmpty() && s.parts[0].radical && s.parts[0].radical->shape == QString(h);
            if (keyName || radicalHanzi || s.parts.isEmpty())
                continue;
            splits.insert(h, s);
            components += h;
        }
        const ComponentFinder finder(medians, types, components);
        QStringList couldBeAlike;
        int uses = 0, alike = 0;
        for (auto it = splits.cbegin(); it != splits.cend(); ++it) {
            const QChar h = it.key();
            if (corrected.contains(h))
                continue;
            const QString code = table.value(h).code;
            QSet<int> settled; // strokes of a larger component split as alone
            for (const ComponentUse &use : finder.usesIn(h)) {
                const Split c = splits.value(use.component);
                ++uses;
                if (splitsLikeComponent(it.value(), c, use)) {
                    ++alike;
                    for (int i = use.from; i < use.from + use.count; ++i)
                        settled.insert(i);
                    continue;
                }
                if (overlaps(use, settled))
                    continue;
                const Split t = withComponent(it.value(), int(medians.value(h).size()), c, use, code);
                QList<LetterGroup> letters;
                for (const Part &p : t.parts) {
                    LetterGroup g{p.letter, p.digit >= 0, p.strokes, {}, -1};
                    if (p.radical) {
                        g.shape = p.radical->shape;
                        for (const QString &v : p.radical->strokes)
                            g.patternLength = std::max<int>(g.patternLength, int(QString(v).remove(QLatin1Char('|')).size()));
                    }
                    letters.append(g);
                }
                if (t.ok()
                    && splitFaultsOfReadings(code, letters, SplitKind::Radicals, strokes.value(h), medians.value(h),
                                             is86 ? SweepRule::AsTurn : SweepRule::AsWritten)
                           .isEmpty())
                    couldBeAlike << QString(h) + ' ' + use.component;
            }
        }
        EXPECT_GT(alike, uses / 2) << edition;
        EXPECT_TRUE(couldBeAlike.isEmpty()) << edition << " hanzi that could split their component as alone:\n"
                                            << qPrintable(couldBeAlike.join('\n'));
    }
}
