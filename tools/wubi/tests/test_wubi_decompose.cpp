// The split search of the generator on small charts written by the tests, and our own charts.
#include "Decompose.h"

#include <QSet>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace wubigen;

namespace {

// Reads a chart written out from text; err gets the reader's complaint.
QList<Radical> readChartText(const char *text, QString *err)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.txt"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    return readRadicalChart(path, err);
}

QList<Radical> chartOf(const char *text)
{
    QString err;
    QList<Radical> chart = readChartText(text, &err);
    EXPECT_TRUE(err.isEmpty()) << qPrintable(err);
    return chart;
}

QString shapes(const Split &s)
{
    QString out;
    for (const Part &p : s.parts)
        out += p.radical ? p.radical->shape : QStringLiteral("·");
    return out;
}

QString strokes(const Split &s)
{
    QStringList out;
    for (const Part &p : s.parts) {
        QStringList idx;
        for (int i : p.strokes)
            idx << QString::number(i);
        out << idx.join(',');
    }
    return out.join('|');
}

const char *kChart = "a 工 hsh\n"
                     "d 三 hhh\n"
                     "k 口 szh\n"
                     "s 丁 hs,h|s\n"
                     "t 丿 p\n"
                     "r 扌 hsh\n"
                     "n 乙 z\n"
                     "q 勹 pz\n"
                     "q 儿 pz\n"
                     "y 丶 n\n"
                     "r 白 pszhh\n";

} // namespace

TEST(WubiDecompose, SplitsByCodeAndStrokes)
{
    const QList<Radical> chart = chartOf(kChart);
    const Decomposer dec(chart);
    struct Case {
        const char16_t *hanzi;
        const char *code;
        const char *strokes;
        const char16_t *shapes;
        const char *indices;
        const char *how;
    };
    const Case cases[] = {
        // 可: 丁 closes round 口, its hook written last; identification letter d.
        {u"可", "skd", "hszhs", u"丁口·", "0,4|1,2,3|", "ident"},
        // 我: four radicals; the final dot goes with the last 丿.
        {u"我", "trnt", "phshzpn", u"丿扌乙丿", "0|1,2,3|4|5,6", "parse"},
        // No split fits the letters.
        {u"X", "kkkk", "hs", u"", "", "none"},
    };
    for (const Case &c : cases) {
        const Split s = dec.split(QChar(c.hanzi[0]), QString::fromLatin1(c.code), {QString::fromLatin1(c.strokes)}, {});
        EXPECT_EQ(s.how, QLatin1String(c.how)) << c.code;
        if (!s.ok())
            continue;
        EXPECT_EQ(shapes(s), QString::fromUtf16(c.shapes)) << c.code;
        EXPECT_EQ(strokes(s), QLatin1String(c.indices)) << c.code;
    }
}

TEST(WubiDecompose, SameStrokesOnOneKeyAreToldApartByShape)
{
    const QList<Radical> chart = chartOf(kChart);
    const Decomposer dec(chart);
    const QString strokesOf = QStringLiteral("pszhhpzn"); // 白 + two strokes + 丶, like 的
    // 勹: the bar starts on the sweep and wraps the dot that follows.
    Medians wrap = {{{300, 800}, {250, 500}}, {{300, 800}, {200, 800}}, {{300, 800}, {400, 800}},
                    {{250, 650}, {350, 650}}, {{250, 500}, {350, 500}},
                    {{650, 800}, {550, 450}}, {{650, 780}, {900, 780}, {900, 200}, {850, 250}}, {{720, 500}, {760, 460}}};
    // 儿: the second stroke starts apart from the sweep and heads down.
    Medians legs = wrap;
    legs[6] = {{800, 780}, {800, 300}, {950, 300}};
    legs[7] = {{500, 200}, {520, 180}};
    const Split a = dec.split(QChar(u'的'), QStringLiteral("rqyy"), {strokesOf}, wrap);
    const Split b = dec.split(QChar(u'的'), QStringLiteral("rqyy"), {strokesOf}, legs);
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(a.parts[1].radical->shape, QStringLiteral("勹"));
    EXPECT_EQ(b.parts[1].radical->shape, QStringLiteral("儿"));
    EXPECT_NE(a.parts[1].digit, b.parts[1].digit);
}

// 98's dot-less 弋, 七 and 匚 share their strokes: 弋's hook runs down to the right from above
// the bar (代), 七's drops through the bar and turns (切's left), 匚's drops from the bar's end.
TEST(WubiDecompose, HookedBarsAreToldApartByTheHook)
{
    const QList<Radical> chart = chartOf("a 弋 hz,h|z\na 七 hz\na 匚 hz,h|z\ny 丶 n\n");
    const Decomposer dec(chart);
    struct Case {
        const char *what;
        Medians m;
        const char16_t *shape;
    };
    const Case cases[] = {
        {"hook down to the right", {{{400, 450}, {800, 550}}, {{480, 820}, {620, 430}, {900, 70}, {930, 200}}, {{700, 760}, {800, 680}}}, u"弋"},
        {"upright through the bar", {{{100, 450}, {450, 510}}, {{270, 780}, {300, 260}, {460, 340}}, {{600, 700}, {680, 640}}}, u"七"},
        {"frame from the bar's end", {{{230, 720}, {750, 740}}, {{230, 720}, {250, 60}, {850, 80}}, {{500, 400}, {560, 340}}}, u"匚"},
    };
    for (const Case &c : cases) {
        const Split s = dec.split(QChar(u'代'), QStringLiteral("ayy"), {QStringLiteral("hzn")}, c.m);
        ASSERT_TRUE(s.ok()) << c.what;
        EXPECT_EQ(s.parts[0].radical->shape, QString::fromUtf16(c.shape)) << c.what;
    }
}

// 王 and 龶 are both written bar, bar, upright, bar: 龶's upright rises well above its first bar
// (青 生); 手 and 气 share their strokes but 手 ends in a hooked upright, 气 in a bar turning down;
// ⺆ (周) hooks back to the left at its foot, 几 (机) swings right; ス (予 经) holds a short
// stroke where 又's falls across, and 厶's first stroke rises again after its corner, however small;
// 凵's first stroke ends at its rightmost point, 阝's sweeps back to the left; 卩's upright ends at
// its lowest point wherever it stands under the bar, 了's second stroke in a hook.
TEST(WubiDecompose, RadicalsOfOneKeyWithTheSameStrokesAreToldApartByShape)
{
    const QList<Radical> chart =
        chartOf("g 王 hhsh\ng 龶 hhhs,hhsh\nr 手 phhs,phhz\nr 气 phhz,phh\nm 几 pz\nm ⺆ pz\nc 又 zn\nc 厶 zn\nc ス zn\n"
                "b 凵 zs,sz\nb 阝 zs,zzs\nb 卩 zs,zz,zzs\nb 了 zs\ny 丶 n\n");
    const Decomposer dec(chart);
    const QList<QPointF> dot = {{850, 150}, {900, 100}};
    struct Case {
        const char *what;
        const char *code, *strokes;
        Medians m;
        const char16_t *shape;
    };
    const Case cases[] = {
        {"upright from the first bar", "gyy", "hhshn",
         {{{200, 800}, {800, 800}}, {{250, 500}, {750, 500}}, {{500, 800}, {500, 200}}, {{150, 200}, {850, 200}}, dot}, u"王"},
        {"upright above the first bar", "gyy", "hhshn",
         {{{300, 700}, {700, 700}}, {{300, 500}, {700, 500}}, {{500, 950}, {500, 250}}, {{150, 250}, {850, 250}}, dot}, u"龶"},
        {"hooked upright", "ryy", "phhzn",
         {{{600, 900}, {300, 800}}, {{250, 700}, {750, 700}}, {{250, 500}, {750, 500}}, {{500, 850}, {500, 100}, {420, 150}}, dot},
         u"手"},
        {"bar turning down", "ryy", "phhzn",
         {{{300, 900}, {150, 600}}, {{250, 750}, {800, 750}}, {{250, 600}, {700, 600}}, {{250, 450}, {750, 450}, {800, 100}, {900, 150}}, dot},
         u"气"},
        {"frame hooking back", "myy", "pzn", {{{300, 750}, {200, 300}}, {{300, 750}, {780, 770}, {780, 100}, {650, 130}}, dot}, u"⺆"},
        {"foot swinging right", "myy", "pzn",
         {{{400, 700}, {250, 200}}, {{400, 700}, {600, 720}, {580, 200}, {700, 80}, {900, 80}, {950, 250}}, dot}, u"几"},
        {"long falling stroke", "cyy", "znn", {{{200, 800}, {700, 800}, {200, 150}}, {{300, 600}, {800, 100}}, dot}, u"又"},
        {"short dot inside", "cyy", "znn", {{{200, 800}, {700, 800}, {400, 500}}, {{450, 650}, {520, 580}}, dot}, u"ス"},
        {"small corner rising", "cyy", "znn", {{{410, 349}, {380, 210}, {400, 200}, {454, 219}}, {{461, 264}, {485, 204}}, dot}, u"厶"},
        {"drop turning right", "byy", "zsn",
         {{{180, 413}, {223, 361}, {228, 242}, {212, 102}, {244, 82}, {554, 147}, {800, 171}, {818, 189}}, {{820, 420}, {815, 170}}, dot},
         u"凵"},
        {"ear sweeping back", "byy", "zsn",
         {{{663, 643}, {755, 691}, {820, 668}, {743, 536}, {741, 473}, {837, 379}, {856, 279}, {833, 241}, {707, 280}},
          {{680, 660}, {680, 100}},
          dot},
         u"阝"},
        {"upright under the bar's middle", "byy", "zsn",
         {{{264, 470}, {640, 513}, {685, 509}, {708, 486}, {670, 285}, {620, 220}, {538, 274}}, {{433, 445}, {476, 406}, {471, -40}}, dot},
         u"卩"},
        {"hooked second stroke", "byy", "zsn",
         {{{300, 800}, {700, 800}, {500, 600}}, {{500, 600}, {500, 150}, {440, 200}}, dot},
         u"了"},
    };
    for (const Case &c : cases) {
        const Split s = dec.split(QChar(u'青'), QString::fromLatin1(c.code), {QString::fromLatin1(c.strokes)}, c.m);
        ASSERT_TRUE(s.ok()) << c.what;
        EXPECT_EQ(s.parts[0].radical->shape, QString::fromUtf16(c.shape)) << c.what;
    }
}

// 纟 and 彑 are both written turn, turn, bar: 彑's second stroke is a bar turning down (彖 缘),
// 纟's sweeps down to the left like its first, even where its last stroke rises little (辔).
TEST(WubiDecompose, SilkIsToldFromSnoutByItsSecondStroke)
{
    const QList<Radical> chart = chartOf("x 纟 zzh\nx 彑 zhz,zzh\ny 丶 n\n");
    const Decomposer dec(chart);
    const QList<QPointF> sweepTurn = {{428, 847}, {456, 802}, {364, 679}, {353, 649}, {507, 644}, {542, 654}};
    struct Case {
        const char *what;
        QList<QPointF> second, last;
        const char16_t *shape;
    };
    const Case cases[] = {
        {"bar turning down", {{448, 737}, {575, 746}, {621, 729}, {505, 566}}, {{193, 505}, {812, 561}}, u"彑"},
        {"sweep turning right, rising end", {{407, 585}, {340, 470}, {330, 440}, {430, 440}}, {{129, 84}, {459, 230}}, u"纟"},
        {"sweep turning right, flat end", {{826, 661}, {786, 557}, {703, 451}, {864, 475}}, {{629, 349}, {899, 378}}, u"纟"},
    };
    for (const Case &c : cases) {
        const Split s = dec.split(QChar(u'缘'), QStringLiteral("xyy"), {QStringLiteral("zzhn")},
                                  Medians{sweepTurn, c.second, c.last, {{700, 300}, {760, 250}}});
        ASSERT_TRUE(s.ok()) << c.what;
        EXPECT_EQ(s.parts[0].radical->shape, QString::fromUtf16(c.shape)) << c.what;
    }
}

// 辶 and 廴 differ only by the dot over the left end: a dot there is 辶's (逢), not the end of the
// radical before (卜-like, the dot by its upright).
TEST(WubiDecompose, WalkIsToldFromStrideByItsDot)
{
    const QList<Radical> chart = chartOf("h ⺊ sn\nh 丨 s\np 辶 nzn\np 廴 zn,zzn\n");
    const Decomposer dec(chart);
    auto drawnWithDot = [](QList<QPointF> dot) {
        return Medians{{{600, 950}, {600, 560}}, dot, {{120, 600}, {300, 600}, {150, 300}}, {{150, 300}, {900, 120}}};
    };
    struct Case {
        const char *what;
        Medians m;
        const char *shapes;
    };
    const Case cases[] = {
        {"dot over the turn", drawnWithDot({{180, 800}, {240, 740}}), "丨辶·"},
        {"dot by the upright", drawnWithDot({{640, 720}, {700, 660}}), "⺊廴·"},
    };
    for (const Case &c : cases) {
        const Split s = dec.split(QChar(u'逢'), QStringLiteral("hpd"), {QStringLiteral("snzn")}, c.m);
        ASSERT_TRUE(s.ok()) << c.what;
        EXPECT_EQ(shapes(s), QString::fromUtf8(c.shapes)) << c.what;
    }
}

// 犭's head, 勹 and 儿 are all a sweep and a turn: 犭's hook starts left of the sweep and cuts
// through it; 勹's bar starts on the sweep (勿: 勹 and the two sweeps ⺁, never 犭).
TEST(WubiDecompose, DogHeadIsToldFromWrapByTheCrossing)
{
    const QList<Radical> chart = chartOf("q 勹 pz\nq 儿 pz\nq 犭 pz\nt 丿 p\nr ⺁ pp\n");
    const Decomposer dec(chart);
    // medians as the outline data draws 猪's 犭 and 勿 (y up)
    const Medians dog{{{334, 768}, {357, 726}, {295, 615}, {203, 509}, {116, 450}},
                      {{162, 703}, {245, 628}, {298, 547}, {325, 466}, {340, 357}, {329, 162}, {292, 60}, {158, 97}},
                      {{299, 452}, {285, 386}, {252, 337}, {184, 259}, {71, 162}}};
    const Medians wrap{{{359, 826}, {396, 772}, {369, 711}, {265, 544}, {183, 455}},
                       {{297, 543}, {494, 571}, {748, 610}, {814, 569}, {755, 278}, {679, 89}, {603, 24}, {509, 105}},
                       {{397, 534}, {427, 500}, {389, 419}, {312, 317}, {206, 228}},
                       {{560, 520}, {520, 400}, {420, 250}, {330, 150}}};
    const Split a = dec.split(QChar(u'犭'), QStringLiteral("qte"), {QStringLiteral("pzp")}, dog);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(shapes(a), QStringLiteral("犭丿·"));
    const Split b = dec.split(QChar(u'勿'), QStringLiteral("qre"), {QStringLiteral("pzpp")}, wrap);
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(shapes(b), QStringLiteral("勹⺁·"));
}

// A sweep and a stroke that turns: 儿's second stroke heads straight down even where it hangs by
// the sweep (无); 𠂈's upright starts left of where the sweep ends (氏); ⺈'s starts as a bar.
TEST(WubiDecompose, LegsAndClanHeadAreToldFromKnifeHeadByTheSecondStroke)
{
    const QList<Radical> chart = chartOf("q 勹 pz\nq 儿 pz\nq ⺈ pz\nq 𠂈 pz\ny 丶 n\n");
    const Decomposer dec(chart);
    const QList<QPointF> dot = {{950, 900}, {990, 860}};
    struct Case {
        const char *what;
        Medians m;
        const char16_t *shape;
    };
    const Case cases[] = {
        {"legs hanging by the sweep",
         {{{444, 653}, {480, 590}, {415, 318}, {262, 91}, {139, 22}}, {{498, 387}, {537, 333}, {526, 105}, {622, 32}, {869, 56}, {887, 213}}, dot},
         u"儿"},
        {"upright under the sweep's end",
         {{{660, 770}, {485, 715}, {312, 636}}, {{220, 670}, {274, 577}, {254, 172}, {291, 136}, {451, 243}}, dot}, u"𠂈"},
        {"bar from the sweep", {{{400, 800}, {250, 550}}, {{380, 700}, {650, 700}, {500, 450}}, dot}, u"⺈"},
    };
    for (const Case &c : cases) {
        const Split s = dec.split(QChar(u'氏'), QStringLiteral("qyy"), {QStringLiteral("pzn")}, c.m);
        ASSERT_TRUE(s.ok()) << c.what;
        EXPECT_EQ(s.parts[0].radical->shape, QString::fromUtf16(c.shape)) << c.what;
    }
}

TEST(WubiDecompose, NetOnTopAndDishAtTheBaseAreToldApartByPlace)
{
    const QList<Radical> chart = chartOf("f 土 hsh\nl 皿 szssh\nl 罒 szssh\n");
    const Decomposer dec(chart);
    // The five strokes of the net/dish drawn in a box from (x0, y0) to (x0 + 600, y0 + h).
    auto box = [](double y0, double h) {
        return Medians{{{200, y0 + h}, {200, y0}}, {{200, y0 + h}, {800, y0 + h}, {800, y0}},
                       {{400, y0 + h}, {400, y0}}, {{600, y0 + h}, {600, y0}}, {{200, y0}, {800, y0}}};
    };
    auto earth = [](double y0) {
        return Medians{{{300, y0 + 300}, {700, y0 + 300}}, {{500, y0 + 400}, {500, y0}}, {{200, y0}, {800, y0}}};
    };
    struct Case {
        const char *code;
        const char *strokes;
        Medians m;
        int netPart;
        const char16_t *shape;
    };
    const Case cases[] = {
        // 罒 above 土, like 罡: strokes follow under it.
        {"lfd", "szsshhsh", box(650, 250) + earth(100), 0, u"罒"},
        // 土 above 皿, like 盐's base: nothing under it.
        {"fld", "hshszssh", earth(550) + box(100, 300), 1, u"皿"},
    };
    for (const Case &c : cases) {
        const Split s = dec.split(QChar(u'X'), QString::fromLatin1(c.code), {QString::fromLatin1(c.strokes)}, c.m);
        ASSERT_TRUE(s.ok()) << c.code;
        EXPECT_EQ(s.parts[c.netPart].radical->shape, QString::fromUtf16(c.shape)) << c.code;
    }
}

// A key has ten icon cells; a radical in a later cell would be drawn with another cell's picture,
// so such a cell must be marked "-" and no split, nor find(), reaches it.
TEST(WubiDecompose, NoRadicalIsDrawnWithAnotherCellsPicture)
{
    const char *usableEleventh = "n 已 zhz\nn 己 zhz\nn 巳 zhz\nn 心 nznn\nn 忄 nns\nn 乙 z\nn 羽 znnznn\n"
                                 "n 尸 zhp\nn 乚 z\nn ㇇ z\nn 𠃍 z,zh\n";
    QString err;
    EXPECT_TRUE(readChartText(usableEleventh, &err).isEmpty());
    EXPECT_TRUE(err.contains(QStringLiteral("𠃍"))) << qPrintable(err);

    const QList<Radical> chart = chartOf("n 已 zhz\nn 己 zhz\nn 巳 zhz\nn 心 nznn\nn 忄 nns\nn 乙 z\nn 羽 znnznn\n"
                                         "n 尸 zhp\nn 乚 z\nn 𠃍 z,zh\nn ㇇ -\nn 眉 -\n"
                                         "h 目 szhhh\nh 丨 s\n");
    ASSERT_EQ(chart.size(), 14);
    for (const Radical &r : chart)
        EXPECT_EQ(r.digit, r.index < 10 ? r.index : -1) << qPrintable(r.shape);
    const Decomposer d(chart);
    EXPECT_EQ(d.find(QLatin1Char('n'), QStringLiteral("眉")), nullptr);
    EXPECT_NE(d.find(QLatin1Char('n'), QStringLiteral("𠃍")), nullptr);
    // Every letter of a split names its radical's own cell: 眉-like (head, 目) and 巨's turn.
    for (const auto &[code, stroke] : {std::pair{"nhd", "zhpszhhh"}, std::pair{"nhd", "zhszhhh"}}) {
        const Split s = d.split(QChar(0x7709), QLatin1String(code), {QLatin1String(stroke)}, {});
        ASSERT_TRUE(s.ok()) << stroke;
        for (const Part &p : s.parts) {
            if (p.radical) {
                EXPECT_EQ(p.digit, p.radical->index) << stroke << ' ' << qPrintable(p.radical->shape);
            }
        }
    }
}

// Our own charts and correction files: the sheets keep their cell counts, and every radical a
// correction names is a cell of that edition's chart with an icon of its own.
TEST(WubiDecompose, ChartsAndCorrectionFilesAgree)
{
    struct Case {
        const char *edition;
        int cells;
    };
    const Case cases[] = {{"86", 201}, {"98", 223}};
    for (const Case &c : cases) {
        const QString dir = QStringLiteral(WB_CHARTS_DIR);
        QString err;
        const QList<Radical> chart = readRadicalChart(dir + QStringLiteral("/radicals%1.txt").arg(QLatin1String(c.edition)), &err);
        ASSERT_TRUE(err.isEmpty()) << qPrintable(err);
        EXPECT_EQ(chart.size(), c.cells) << c.edition;
        QSet<QString> shapes; // the cells with an icon of their own
        for (const Radical &r : chart)
            if (r.digit >= 0)
                shapes.insert(r.shape);
        QFile f(dir + QStringLiteral("/corrections%1.txt").arg(QLatin1String(c.edition)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.edition;
        int lines = 0;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const QString l = line.section(QLatin1Char('#'), 0, 0).trimmed();
            if (l.isEmpty())
                continue;
            ++lines;
            const QStringList fields = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            ASSERT_GE(fields.size(), 2) << qPrintable(l);
            for (qsizetype i = 1; i < fields.size(); ++i)
                EXPECT_TRUE(shapes.contains(fields[i].section(QLatin1Char(':'), 0, 0))) << c.edition << ' ' << qPrintable(l);
        }
        EXPECT_GT(lines, 0) << c.edition;
    }
}

// Stroke indices are the outline's: where the stroke table writes 艹 in four strokes (anywhere in
// the hanzi) the three of the outline are read, and where it writes a dot before the sweep that the
// outline draws after it (城's 戈), the sweep keeps the outline's index.
TEST(WubiDecompose, StrokeIndicesFollowTheOutline)
{
    const QList<Radical> chart = chartOf("f 土 hsh\nd 厂 hp\nn 乙 z\nt 丿 p\ny 丶 n\n"
                                         "k 口 szh\na 艹 shhs,hss\nj 日 szhh\n");
    const Decomposer dec(chart);
    // a stroke of each kind, drawn at its place in a 1024 box (y up)
    auto stroke = [](QChar type, int i) -> QList<QPointF> {
        const double x = 80 + 60 * i;
        switch (type.unicode()) {
        case 'h': return {{x, 500}, {x + 120, 510}};
        case 's': return {{x, 700}, {x, 300}};
        case 'p': return {{x + 60, 700}, {x - 60, 300}};
        case 'n': return {{x - 30, 700}, {x + 30, 640}};
        default: return {{x, 700}, {x + 100, 700}, {x + 100, 500}};
        }
    };
    auto outline = [&](const char *types) {
        Medians m;
        for (int i = 0; types[i]; ++i)
            m.append(stroke(QLatin1Char(types[i]), i));
        return m;
    };
    struct Case {
        const char *what;
        const char16_t *hanzi;
        const char *code;
        const char *table; // the stroke table's only variant
        const char *drawn; // the outline's strokes, in its order
        const char *indices;
    };
    const Case cases[] = {
        {"sweep before the dot in the outline", u"城", "fdnt", "hshhpzznp", "hshhpzzpn", "0,1,2|3,4|5|7"},
        {"dot before the sweep in both", u"城", "fdnt", "hshhpzznp", "hshhpzznp", "0,1,2|3,4|5|8"},
        {"艹 in four strokes between two radicals", u"喵", "kakj", "szhshhsszhszhh", "szhhssszhszhh",
         "0,1,2|3,4,5|6,7,8|9,10,11,12"},
    };
    for (const Case &c : cases) {
        const Split s = dec.split(QChar(c.hanzi[0]), QString::fromLatin1(c.code), {QString::fromLatin1(c.table)},
                                  outline(c.drawn));
        ASSERT_TRUE(s.ok()) << c.what;
        EXPECT_EQ(strokes(s), QLatin1String(c.indices)) << c.what;
    }
}
