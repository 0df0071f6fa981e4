// The invariants every split keeps: on small drawn fixtures, and over every GB2312 hanzi of both
// editions as the generator wrote them, where a fault is allowed only for a correction named as an
// exception (with its reason) in our correction files or a hanzi still listed as open in
// open-faults<edition>.txt (a list that may only shrink: a listed hanzi that no longer breaks an
// invariant fails the test too).
#include "Invariants.h"

#include "WubiElements.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

using namespace wubigen;

namespace {

// Straight strokes from point lists (y up, 1024 box).
Medians drawn(std::initializer_list<std::initializer_list<QPointF>> strokes)
{
    Medians m;
    for (const auto &s : strokes)
        m.append(QList<QPointF>(s));
    return m;
}

QString q(const char16_t *s) { return QString::fromUtf16(s); }

LetterGroup group(char letter, bool radical, QList<int> strokes)
{
    return LetterGroup{QLatin1Char(letter), radical, strokes, {}, -1};
}

} // namespace

TEST(WubiInvariants, IdentificationLetterFromLastStrokeAndLayout)
{
    // 旦-like: a box over a separate bar; 旧-like: an upright left of a box; 千-like: a sweep
    // touching the cross under it; 可-like: a frame closed after the box it holds.
    const Medians boxOverBar = drawn({{{300, 800}, {300, 400}}, {{300, 800}, {700, 800}, {700, 400}},
                                      {{300, 600}, {700, 600}}, {{300, 400}, {700, 400}}, {{150, 200}, {850, 200}}});
    const Medians fork = drawn({{{300, 800}, {480, 600}}, {{750, 850}, {520, 600}}, {{500, 550}, {500, 100}}});
    const Medians uprightBox = drawn({{{150, 800}, {150, 200}}, {{400, 800}, {400, 200}}, {{400, 800}, {800, 800}, {800, 200}},
                                      {{400, 500}, {800, 500}}, {{400, 200}, {800, 200}}});
    const Medians sweepOnCross = drawn({{{650, 850}, {350, 700}}, {{150, 500}, {850, 500}}, {{500, 770}, {500, 100}}});
    const Medians frame = drawn({{{100, 850}, {900, 850}}, {{300, 700}, {300, 400}}, {{300, 700}, {600, 700}, {600, 400}},
                                 {{300, 400}, {600, 400}}, {{750, 850}, {750, 100}, {650, 150}}});
    // 厂 over a box (历-like), and 厂 with a box beside it (邝-like: the frame holds nothing).
    const Medians halfFrame = drawn({{{200, 850}, {850, 850}}, {{200, 850}, {200, 500}, {100, 150}},
                                     {{400, 700}, {400, 300}}, {{400, 700}, {750, 700}, {750, 300}}, {{400, 300}, {750, 300}}});
    const Medians frameBeside = drawn({{{100, 850}, {450, 850}}, {{100, 850}, {100, 500}, {50, 150}},
                                       {{550, 700}, {550, 300}}, {{550, 700}, {900, 700}, {900, 300}}, {{550, 300}, {900, 300}}});
    // 劢-like: 厂 whose bar ends over the start of the radical beside it holds nothing.
    const Medians barOverStart = drawn({{{100, 850}, {500, 850}}, {{150, 850}, {150, 500}, {50, 150}},
                                        {{420, 700}, {850, 700}, {850, 150}}, {{700, 900}, {420, 100}}});
    // 婆-like: two parts over a bar that reaches a little under the left one: the cut over the
    // bar parts cleanly, the one after the left part leaves 6% of the rest beside it.
    const Medians overLongBar = drawn({{{100, 900}, {100, 500}}, {{500, 900}, {500, 500}}, {{20, 300}, {950, 300}}});
    // 击-like: an upright under two bars runs down through the 凵 under them nearly to its foot.
    const Medians pierced = drawn({{{300, 600}, {700, 620}}, {{100, 380}, {900, 400}}, {{500, 800}, {500, 150}},
                                   {{260, 300}, {280, 80}, {740, 130}}, {{750, 320}, {780, 20}}});
    // 华-like: 亻 beside 匕 over a cross whose bar runs under both; cut after 亻 leaves the bar
    // under it, the cut over the cross parts cleanly.
    const Medians overCross = drawn({{{300, 900}, {150, 600}}, {{250, 750}, {250, 450}}, {{400, 800}, {750, 600}},
                                     {{450, 900}, {450, 500}, {800, 500}}, {{0, 350}, {1000, 350}}, {{500, 420}, {500, 50}}});
    struct Case {
        const char *what;
        QList<RadicalStrokes> radicals;
        QString types;
        Medians m;
        char letter;
        Layout layout;
    };
    const Case cases[] = {
        {"box over bar", {{{0, 1, 2, 3}, q(u"日")}, {{4}, q(u"一")}}, q(u"szhhh"), boxOverBar, 'f', Layout::TopBottom},
        {"upright left of box", {{{0}, q(u"丨")}, {{1, 2, 3, 4}, q(u"日")}}, q(u"sszhh"), uprightBox, 'g', Layout::LeftRight},
        {"sweep touching cross", {{{0}, q(u"丿")}, {{1, 2}, q(u"十")}}, q(u"phs"), sweepOnCross, 'k', Layout::Other},
        // 丫-like: the upright starts a stroke's width under the fork (its median, not its ink, is apart)
        {"upright under a fork", {{{0, 1}, q(u"丷")}, {{2}, q(u"丨")}}, q(u"nps"), fork, 'k', Layout::Other},
        // the frame's hook is written last, but the enclosed box's bar counts
        {"frame closed last", {{{0, 4}, q(u"丁")}, {{1, 2, 3}, q(u"口")}}, q(u"hszhs"), frame, 'd', Layout::Other},
        {"half frame holding a box", {{{0, 1}, q(u"厂")}, {{2, 3, 4}, q(u"口")}}, q(u"hpszh"), halfFrame, 'd', Layout::Other},
        {"half frame beside a box", {{{0, 1}, q(u"厂")}, {{2, 3, 4}, q(u"口")}}, q(u"hpszh"), frameBeside, 'g', Layout::LeftRight},
        {"half frame reaching over a radical beside", {{{0, 1}, q(u"厂")}, {{2, 3}, q(u"力")}}, q(u"hpzp"), barOverStart, 'n',
         Layout::LeftRight},
        {"bar reaching under the left part", {{{0}, q(u"丨")}, {{1}, q(u"丨")}, {{2}, q(u"一")}}, q(u"ssh"), overLongBar, 'f',
         Layout::TopBottom},
        {"upright through the part under it", {{{0, 1, 2}, q(u"龶")}, {{3, 4}, q(u"凵")}}, q(u"hhszs"), pierced, 'k', Layout::Other},
        {"cleanest cut", {{{0, 1}, q(u"亻")}, {{2, 3}, q(u"匕")}, {{4, 5}, q(u"十")}}, q(u"pspzhs"), overCross, 'j', Layout::TopBottom},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(layoutOf(c.radicals, c.m), c.layout) << c.what;
        EXPECT_EQ(identLetterOf(c.radicals, c.types, c.m), QLatin1Char(c.letter)) << c.what;
    }
    // The dot of 戈 is not counted, a final 丿 after a turn of the same radical counts as a turn,
    // and 辶 gives the enclosed part's last stroke.
    EXPECT_EQ(lastStrokeOf({{{0, 1}, q(u"亻")}, {{2, 3, 4, 5}, q(u"戈")}}, q(u"pshzpn")), QLatin1Char('p'));
    EXPECT_EQ(lastStrokeOf({{{0, 1, 2}, q(u"土")}, {{3, 4, 5, 6}, q(u"方")}}, q(u"hshnhzp")), QLatin1Char('z'));
    // 98 counts that sweep as written (坊 fyt, 功 aet).
    EXPECT_EQ(lastStrokeOf({{{0, 1, 2}, q(u"土")}, {{3, 4, 5, 6}, q(u"方")}}, q(u"hshnhzp"), SweepRule::AsWritten), QLatin1Char('p'));
    EXPECT_EQ(lastStrokeOf({{{0, 1, 2}, q(u"工")}, {{3, 4}, q(u"力")}}, q(u"hshzp"), SweepRule::AsWritten), QLatin1Char('p'));
    EXPECT_EQ(lastStrokeOf({{{0}, q(u"丿")}, {{1, 2}, q(u"十")}, {{3, 4, 5}, q(u"辶")}}, q(u"phsnzn")), QLatin1Char('s'));
    // 载's 车 ends on a rising bar: 86 counts its upright (falk), 98 the bar (fald).
    const QList<RadicalStrokes> zai = {{{0, 1}, q(u"十")}, {{2, 7, 8, 9}, q(u"戈")}, {{3, 4, 5, 6}, q(u"车")}};
    EXPECT_EQ(lastStrokeOf(zai, q(u"hshhzshznp")), QLatin1Char('s'));
    EXPECT_EQ(lastStrokeOf(zai, q(u"hshhzshznp"), SweepRule::AsWritten), QLatin1Char('h'));
    // The code's last radical counts: 兆's 小 closes round 儿, 必's sweep comes before its last dot.
    EXPECT_EQ(lastStrokeOf({{{3, 4}, q(u"儿")}, {{0, 1, 2, 5}, q(u"小")}}, q(u"pnhzpn"), SweepRule::AsWritten), QLatin1Char('n'));
    EXPECT_EQ(lastStrokeOf({{{0, 1, 2, 4}, q(u"心")}, {{3}, q(u"丿")}}, q(u"nznpn")), QLatin1Char('p'));
    // A final dot one past the radical's pattern is left out (尤's), but not from a radical of dots
    // (舟's 冫 with its bar between the dots); ナ ends in its sweep even where its bar comes last (毋).
    EXPECT_EQ(lastStrokeOf({{{0, 1, 2, 3}, q(u"尤"), 3}}, q(u"hpzn")), QLatin1Char('z'));
    EXPECT_EQ(lastStrokeOf({{{0, 1, 2}, q(u"丿")}, {{3, 4, 5}, q(u"冫"), 2}}, q(u"pszn" u"hn"), SweepRule::AsWritten), QLatin1Char('n'));
    for (SweepRule rule : {SweepRule::AsTurn, SweepRule::AsWritten})
        EXPECT_EQ(lastStrokeOf({{{0, 1}, q(u"母")}, {{2, 3}, q(u"ナ")}}, q(u"zzph"), rule), QLatin1Char('p'));
    EXPECT_EQ(lastStrokeOf({{{0, 1}, q(u"母")}, {{2, 3}, q(u"一丨")}}, q(u"zzph")), QLatin1Char('h'));
    EXPECT_TRUE(identAgrees(QLatin1Char('d'), QLatin1Char('f'))); // "other" may be a top reaching down
    EXPECT_FALSE(identAgrees(QLatin1Char('g'), QLatin1Char('f')));
    EXPECT_FALSE(identAgrees(QLatin1Char('y'), QLatin1Char('u')));
}

TEST(WubiInvariants, StrokeGroupFaults)
{
    const Medians five = drawn({{{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}});
    auto kinds = [](const QStringList &faults) {
        QStringList k;
        for (const QString &f : faults)
            k << f.section(QLatin1Char(':'), 0, 0);
        return k.join(',');
    };
    struct Case {
        const char *what;
        QString code;
        QList<LetterGroup> letters;
        SplitKind kind;
        const char *faults;
    };
    const Case cases[] = {
        {"whole", q(u"abcd"), {group('a', true, {0}), group('b', true, {1}), group('c', true, {2}), group('d', true, {4})}, SplitKind::Radicals, ""},
        {"past the end", q(u"abc"), {group('a', true, {0, 1}), group('b', true, {2, 3, 4, 5}), group('c', false, {})}, SplitKind::Radicals, "range"},
        {"shared stroke", q(u"abc"), {group('a', true, {0, 1, 2}), group('b', true, {2, 3, 4}), group('c', false, {})}, SplitKind::Radicals, "overlap"},
        {"stroke of no letter", q(u"abc"), {group('a', true, {0, 1}), group('b', true, {2, 3}), group('c', false, {})}, SplitKind::Radicals, "uncovered"},
        {"radical letter without strokes", q(u"abc"), {group('a', true, {0, 1, 2, 3, 4}), group('b', true, {}), group('c', false, {})},
         SplitKind::Radicals, "empty"},
        {"key name", q(u"aaaa"), {group('a', true, {0, 1, 2, 3, 4}), group('a', true, {}), group('a', true, {}), group('a', true, {})}, SplitKind::KeyName, ""},
        {"radical hanzi", q(u"abcd"), {group('a', true, {2, 3}), group('b', true, {0}), group('c', true, {1}), group('d', true, {4})}, SplitKind::RadicalHanzi, ""},
        // a four-radical code passes over a radical written after the second radical begins and
        // before the third (棺: 官's upright before its lower box), not a stroke a radical short of
        // its pattern may have left out, nor one of the first radical
        {"passed over among kept ones", q(u"abcd"), {group('a', true, {0}), group('b', true, {1}), group('c', true, {3}), group('d', true, {4})},
         SplitKind::Radicals, ""},
        {"second radical short of its pattern", q(u"abcd"),
         {group('a', true, {0}), LetterGroup{QLatin1Char('b'), true, {1}, q(u"二"), 2}, group('c', true, {3}), group('d', true, {4})},
         SplitKind::Radicals, "uncovered"},
        {"first radical short", q(u"abcd"), {group('a', true, {0}), group('b', true, {2}), group('c', true, {3}), group('d', true, {4})},
         SplitKind::Radicals, "uncovered"},
        {"three radicals short", q(u"abc"), {group('a', true, {0}), group('b', true, {1}), group('c', true, {3, 4})}, SplitKind::Radicals, "uncovered"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kinds(splitFaults(c.code, c.letters, c.kind, QString(), five)), QLatin1String(c.faults)) << c.what;

    // A radical hanzi coded in another shape's cell (孑 in 子's): the cell's letter holds no
    // strokes, the others its first, second and last stroke; any other strokes leave it a split.
    const Medians three = five.mid(0, 3);
    const Case otherCell[] = {
        {"radical hanzi in another cell", q(u"abcd"), {group('a', true, {}), group('b', true, {0}), group('c', true, {1}), group('d', true, {2})},
         SplitKind::Radicals, ""},
        {"empty cell, other strokes", q(u"abcd"), {group('a', true, {}), group('b', true, {0}), group('c', true, {2}), group('d', true, {1})},
         SplitKind::Radicals, "empty"},
    };
    for (const Case &c : otherCell)
        EXPECT_EQ(kinds(splitFaults(c.code, c.letters, c.kind, QString(), three)), QLatin1String(c.faults)) << c.what;

    // A four-radical code passes over what a frame holds (鄙's 回: 口 inside 囗), but not strokes
    // between the frame's head and a "tail" far off that belongs to another radical (擅's 日).
    const QList<LetterGroup> framed = {group('a', true, {0}), group('b', true, {1}), group('c', true, {2, 3, 6}),
                                       group('d', true, {7})};
    const Medians closed = drawn({{{0, 900}, {100, 900}}, {{0, 800}, {100, 800}}, {{200, 700}, {200, 300}},
                                  {{200, 700}, {600, 700}, {600, 300}}, {{300, 600}, {500, 600}}, {{300, 450}, {500, 450}},
                                  {{200, 300}, {600, 300}}, {{700, 200}, {900, 200}}});
    Medians farTail = closed;
    farTail[6] = {{200, 100}, {600, 100}};
    Medians strayInside = closed;
    strayInside[5] = {{300, 450}, {800, 450}};
    EXPECT_EQ(kinds(splitFaults(q(u"abcd"), framed, SplitKind::Radicals, QString(), closed)), QString());
    EXPECT_EQ(kinds(splitFaults(q(u"abcd"), framed, SplitKind::Radicals, QString(), farTail)), QStringLiteral("uncovered"));
    EXPECT_EQ(kinds(splitFaults(q(u"abcd"), framed, SplitKind::Radicals, QString(), strayInside)), QStringLiteral("uncovered"));
    // 獭's 束: the upright crosses its short bar far from any corner of either median, and the 口
    // it holds is a little wider than the bar.
    const QList<LetterGroup> crossed = {group('a', true, {0}), group('b', true, {1}), group('c', true, {2, 5}), group('d', true, {6})};
    const Medians crossedFrame = drawn({{{0, 900}, {100, 900}}, {{0, 800}, {100, 800}}, {{340, 620}, {550, 660}},
                                        {{310, 520}, {360, 370}}, {{350, 520}, {540, 550}, {545, 450}},
                                        {{440, 790}, {445, 14}}, {{700, 200}, {900, 200}}});
    EXPECT_EQ(kinds(splitFaults(q(u"abcd"), crossed, SplitKind::Radicals, QString(), crossedFrame)), QString());

    // The identification letter holds when one of the stroke readings of the outline's length
    // gives it (旦-like, whose last bar one variant misreads as an upright); a reading of another
    // length counts for nothing.
    const Medians boxOverBar = drawn({{{300, 800}, {300, 400}}, {{300, 800}, {700, 800}, {700, 400}},
                                      {{300, 600}, {700, 600}}, {{300, 400}, {700, 400}}, {{150, 200}, {850, 200}}});
    LetterGroup box = group('j', true, {0, 1, 2, 3}), bar = group('g', true, {4});
    box.shape = q(u"日");
    bar.shape = q(u"一");
    const QList<LetterGroup> dan = {box, bar, group('f', false, {})};
    struct Reading {
        QStringList variants;
        const char *faults;
    };
    const Reading readings[] = {{{q(u"szhhh")}, ""}, {{q(u"szhhs")}, "ident"}, {{q(u"szhhh"), q(u"szhhs")}, ""},
                                {{q(u"szhhs"), q(u"szhhh")}, ""}, {{q(u"szhhs"), q(u"szhh")}, "ident"}};
    for (const Reading &r : readings)
        EXPECT_EQ(kinds(splitFaultsOfReadings(q(u"jgf"), dan, SplitKind::Radicals, r.variants, boxOverBar)),
                  QLatin1String(r.faults))
            << qPrintable(r.variants.join(','));
}

// Every hanzi of both editions as generated: faults only where the open list or an explained
// exception among the corrections says so.
TEST(WubiInvariants, AllHanziOfBothEditions)
{
    const auto strokes = readStrokes(QStringLiteral(WB_STROKES));
    ASSERT_FALSE(strokes.isEmpty());
    const QString hanzi = gb2312Hanzi();
    for (const char *edition : {"86", "98"}) {
        const QString ed = QLatin1String(edition);
        QString err;
        const QList<Radical> chart = readRadicalChart(QStringLiteral(WB_CHARTS_DIR "/radicals%1.txt").arg(ed), &err);
        ASSERT_TRUE(err.isEmpty()) << qPrintable(err);
        auto listed = [](const QString &path) {
            QSet<QChar> out;
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
                    if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                        out.insert(line[0]);
            return out;
        };
        const QSet<QChar> corrected = listed(QStringLiteral(WB_CHARTS_DIR "/corrections%1.txt").arg(ed));
        // Corrections that may break an invariant, each named with its reason: "# exception 曳拽: ...".
        QSet<QChar> excepted;
        {
            QFile f(QStringLiteral(WB_CHARTS_DIR "/corrections%1.txt").arg(ed));
            if (f.open(QIODevice::ReadOnly))
                for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
                    if (line.startsWith(QLatin1String("# exception ")) && line.contains(QLatin1Char(':')))
                        for (QChar c : line.section(QLatin1Char(':'), 0, 0).mid(12))
                            if (!c.isSpace())
                                excepted.insert(c);
        }
        const QSet<QChar> open = listed(QStringLiteral(WB_TESTS_DIR "/open-faults%1.txt").arg(ed));
        ASSERT_FALSE(corrected.isEmpty()) << edition;
        const auto table = kl::wubi::loadElementStrokes(ed == QLatin1String("86") ? kl::wubi::Edition::Wubi86
                                                                                   : kl::wubi::Edition::Wubi98,
                                                        QStringLiteral(KL_PROGRAM_DIR_FOR_TEST));
        ASSERT_GT(table.size(), 6700) << edition;
        QStringList unexpected, fixed, pictureFaults;
        for (QChar h : hanzi) {
            const kl::wubi::CharElements ce = table.value(h);
            const Outline o = readOutline(QStringLiteral(WB_OUTLINES), h);
            QList<LetterGroup> letters;
            bool anyStrokes = false;
            for (const auto &el : ce.elements) {
                LetterGroup g{el.element.letter, el.element.hasDigit(), el.strokes, {}, -1};
                // The icon drawn for a radical letter is cell (letter, digit): it must be a cell
                // that splits may use, so the picture is the radical whose strokes it names.
                if (g.radical && !corrected.contains(h)) {
                    const auto cell = std::find_if(chart.cbegin(), chart.cend(), [&](const Radical &r) {
                        return r.key == g.letter && r.digit == el.element.digit;
                    });
                    if (cell == chart.cend() || cell->strokes.isEmpty())
                        pictureFaults << QString(h) + ' ' + ce.code + ' ' + g.letter + QString::number(el.element.digit);
                }
                for (const Radical &r : chart)
                    if (r.key == g.letter && r.index == el.element.digit) {
                        g.shape = r.shape;
                        for (const QString &p : r.strokes)
                            g.patternLength = std::max<int>(g.patternLength, int(QString(p).remove(QLatin1Char('|')).size()));
                    }
                anyStrokes = anyStrokes || !el.strokes.isEmpty();
                letters.append(g);
            }
            SplitKind kind = SplitKind::Radicals;
            if (ce.code.size() == 4 && ce.code.count(ce.code[0]) == 4)
                kind = SplitKind::KeyName;
            else if (!letters.isEmpty() && letters[0].shape == QString(h))
                kind = SplitKind::RadicalHanzi;
            QStringList faults;
            if (!anyStrokes)
                faults << QStringLiteral("unsplit");
            else if (o.valid())
                faults = splitFaultsOfReadings(ce.code, letters, kind, strokes.value(h), o.medians,
                                     ed == QLatin1String("86") ? SweepRule::AsTurn : SweepRule::AsWritten);
            const bool allowed = corrected.contains(h) ? excepted.contains(h) : open.contains(h);
            if (!faults.isEmpty() && !allowed)
                unexpected << QString(h) + ' ' + ce.code + (corrected.contains(h) ? " (correction)" : "") + ": "
                    + faults.join(QStringLiteral("; "));
            if (faults.isEmpty() && allowed)
                fixed << QString(h);
        }
        EXPECT_TRUE(unexpected.isEmpty()) << edition << " splits breaking an invariant:\n"
                                          << qPrintable(unexpected.join('\n'));
        EXPECT_TRUE(pictureFaults.isEmpty()) << edition << " letters without a usable icon cell of their own:\n"
                                             << qPrintable(pictureFaults.join('\n'));
        EXPECT_TRUE(fixed.isEmpty()) << edition << " open faults or correction exceptions now fixed (take them off): "
                                     << qPrintable(fixed.join(' '));
    }
}
