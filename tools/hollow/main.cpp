// hollowgen: the glyph images and fill records of hollow mode for both editions.
//
//   hollowgen --outlines <hanzi-writer-data> --pinyin <pinyin_simp.dict.yaml> --frequency <wordfreq-simp.txt>
//             --rime86 <wubi86.dict.yaml> --data <folder with wbparts and lesson lists> --out <folder>
//
// Writes linoo.dll, pppic.dll, pic.dll, hollowchars86.txt and their 98 counterparts, then reads
// the written files back and fills every region of every record from its seeds with our own flood
// fill: a seed outside its region or a fill that reaches the ground or another region fails the run.
#include "FileUtil.h"
#include "FloodFill.h"
#include "GlyphRaster.h"
#include "HollowData.h"
#include "Inputs.h"
#include "TextCodec.h"
#include "WubiElements.h"
#include "WubiLists.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

using namespace kl;
using namespace kl::wubi;
using hollowgen::RegionPlan;

namespace {

QMap<QString, QString> args;

[[noreturn]] void die(const QString &msg)
{
    std::fprintf(stderr, "hollowgen: %s\n", qPrintable(msg));
    std::exit(1);
}

QString arg(const char *name)
{
    const QString v = args.value(QLatin1String(name));
    if (v.isEmpty())
        die(QStringLiteral("missing --%1").arg(QLatin1String(name)));
    return v;
}

// Runs f(i) for i in [0, n) on two threads; results go to slots the caller owns, so the output
// does not depend on the order of the work.
template <class F> void parallelFor(int n, F f)
{
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i; (i = next.fetch_add(1)) < n;)
            f(i);
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (auto &t : pool)
        t.join();
}

// The longest code of the rime 86 table for characters outside the element file (镕).
QString rimeFullCode(const wubigen::ImeTable &t, QChar h)
{
    QString best;
    for (const QString &c : t.charCodes.value(h))
        if (c.size() > best.size())
            best = c;
    return best;
}

// Which strokes fill which region. A split whose radicals name disjoint strokes is used as it is;
// otherwise (key-name characters, radical characters, single strokes, splits that fell back) the
// strokes are dealt out in writing order over the radical letters, or the character is cut into
// bands when it has fewer strokes than letters, so every letter still colours a part of its own
// and the colours move forward letter by letter.
RegionPlan planRegions(const CharElements &ce, int strokeCount)
{
    RegionPlan plan;
    const auto &els = ce.elements;
    QSet<int> used;
    bool distinct = !els.isEmpty();
    const bool keyName = ce.code.size() == 4 && ce.code.count(ce.code[0]) == 4;
    distinct = distinct && !keyName;
    for (int i = 0; i < els.size() && distinct; ++i) {
        const auto &e = els[i];
        if (!e.element.hasDigit()) {
            distinct = e.strokes.isEmpty();
            continue;
        }
        if (e.strokes.isEmpty())
            distinct = false;
        for (int s : e.strokes) {
            if (s >= strokeCount || used.contains(s))
                distinct = false;
            used.insert(s);
        }
    }
    if (distinct) {
        plan.how = QStringLiteral("split");
        for (int i = 0; i < els.size() && i < hollowgen::kMaxRegions; ++i)
            plan.strokes[i] = els[i].strokes;
        for (int s = 0; s < strokeCount; ++s)
            if (!used.contains(s))
                plan.rest.append(s);
        return plan;
    }
    // Letters with a radical: those with a digit, or every letter when the split gave none.
    QList<int> radicalLetters;
    for (int i = 0; i < els.size() && i < hollowgen::kMaxRegions; ++i)
        if (els[i].element.hasDigit())
            radicalLetters.append(i);
    if (radicalLetters.isEmpty())
        for (int i = 0; i < std::min<int>(int(ce.code.size()), hollowgen::kMaxRegions); ++i)
            radicalLetters.append(i);
    const int k = int(radicalLetters.size());
    if (k == 0 || strokeCount == 0)
        return plan;
    // Regions are numbered by letter; a letter without radical keeps an empty region.
    if (strokeCount >= k) {
        plan.how = QStringLiteral("strokes");
        for (int g = 0; g < k; ++g)
            for (int s = g * strokeCount / k; s < (g + 1) * strokeCount / k; ++s)
                plan.strokes[radicalLetters[g]].append(s);
        return plan;
    }
    // Bands: only when the radical letters are the first k letters, which holds for every code
    // with more letters than strokes (single strokes, two-stroke radicals).
    plan.how = QStringLiteral("slices");
    plan.slices = k;
    return plan;
}

struct Made {
    bool hasOutline = false;
    RegionPlan plan;
    HollowGlyph record;
    hollowgen::HollowPicture picture;
    QByteArray png;
    QString how;
};

struct EditionFigures {
    int records = 0, withCode = 0, withRegions = 0, regions = 0, seeds = 0, thickened = 0, dropped = 0;
    int noOutline = 0, images = 0;
    QMap<QString, int> how;
    qint64 storeBytes = 0;
};

// Single-character and word lessons of the edition: every hanzi they can show.
QString lessonHanzi(Edition e, const QString &dataDir)
{
    QString all;
    for (const char *n : {"2j", "3j", "4j", "bu"}) {
        const auto data = readWholeFile(dataDir + '/' + editionName(e) + QLatin1String(n) + QStringLiteral(".txt"));
        if (!data)
            die(QStringLiteral("cannot read the %1 lesson list %2").arg(editionName(e), QLatin1String(n)));
        all += fromGbk(*data);
    }
    all += hardSplitChars();
    for (int L = 2; L <= 4; ++L)
        all += lessonWords(e, L);
    QString out;
    QSet<QChar> seen;
    for (QChar c : all)
        if (c.unicode() >= 0x3400 && !seen.contains(c)) {
            seen.insert(c);
            out += c;
        }
    return out;
}

// What both editions share: the hanzi of the 86 records, their outlines (read once), readings
// and the rime 86 codes.
struct SharedInputs {
    QString hollow86;
    QHash<QChar, int> slot; // index into strokes
    std::vector<QList<QPainterPath>> strokes;
    QHash<QChar, QString> pinyin;
    wubigen::ImeTable rime86;
    const QList<QPainterPath> &strokesOf(QChar h) const { return strokes[slot.value(h)]; }
};

// HollowGlyphChars: 86 is GB2312 in code order with 镕 beside its twin 熔; 98 the GB2312 hanzi
// its table codes, in code order.
QString hollowCharsOf(Edition ed, const SharedInputs &in, const ElementTable &parts)
{
    if (ed == Edition::Wubi86)
        return in.hollow86;
    QString out;
    for (QChar h : wubigen::gb2312Hanzi())
        if (parts.contains(h))
            out += h;
    return out;
}

// GlyphImageChars: every hanzi the lessons can show (with an outline), topped up with the most
// frequent other hanzi to the designed size, ordered by reading, then strokes.
QString glyphImageChars(Edition ed, const SharedInputs &in, const QString &hollowChars, int *lessonWithout)
{
    const int designed = ed == Edition::Wubi86 ? 4342 : 4821;
    QString glyphChars;
    QSet<QChar> inGlyphs;
    for (QChar h : lessonHanzi(ed, arg("data"))) {
        if (!in.slot.contains(h) || in.strokesOf(h).isEmpty() || !hollowChars.contains(h)) {
            ++*lessonWithout;
            continue;
        }
        glyphChars += h;
        inGlyphs.insert(h);
    }
    if (glyphChars.size() < designed) {
        QList<QChar> more;
        for (QChar h : hollowChars)
            if (!inGlyphs.contains(h) && !in.strokesOf(h).isEmpty())
                more.append(h);
        // Word frequencies are read only here: the lessons usually fill the list on their own.
        const auto frequency = wubigen::readWordFrequency(arg("frequency"));
        std::stable_sort(more.begin(), more.end(),
                         [&](QChar x, QChar y) { return frequency.value(QString(x)) > frequency.value(QString(y)); });
        for (QChar h : more.mid(0, designed - glyphChars.size()))
            glyphChars += h;
    }
    std::stable_sort(glyphChars.begin(), glyphChars.end(), [&](QChar x, QChar y) {
        const QString px = in.pinyin.value(x, QStringLiteral("~")), py = in.pinyin.value(y, QStringLiteral("~"));
        if (px != py)
            return px < py;
        const auto sx = in.strokesOf(x).size(), sy = in.strokesOf(y).size();
        if (sx != sy)
            return sx < sy;
        return in.slot.value(x) < in.slot.value(y);
    });
    return glyphChars;
}

// Regions, picture and record of one hanzi; a picture the 86 run drew with the same regions is
// reused, so the 98 run only draws what differs.
void makeRecord(Made &m, QChar h, Edition ed, const SharedInputs &in, const ElementTable &parts,
                const QHash<QChar, Made> &first, const QSet<QChar> &glyphSet)
{
    CharElements ce = parts.value(h);
    if (ce.code.isEmpty() && ed == Edition::Wubi86)
        ce.code = rimeFullCode(in.rime86, h);
    m.record.code = ce.code;
    const auto &st = in.strokesOf(h);
    if (st.isEmpty() || ce.code.isEmpty())
        return;
    m.hasOutline = true;
    const RegionPlan plan = planRegions(ce, int(st.size()));
    m.plan = plan;
    m.how = plan.how;
    const auto again = first.constFind(h);
    if (again != first.cend() && again->plan == plan && !again->png.isEmpty()) {
        m.picture = again->picture;
        m.png = again->png;
        m.record.regions = again->record.regions;
        return;
    }
    m.picture = hollowgen::drawHollow(st, plan);
    for (int r = 0; r < kHollowRegions; ++r)
        for (const QPoint &p : m.picture.seeds[r])
            m.record.regions[r].append(QPoint(p.x() * kTwipsPerPixel + 7, p.y() * kTwipsPerPixel + 7));
    if (glyphSet.contains(h))
        m.png = hollowgen::encodePicture(m.picture.image);
}

struct EditionFiles {
    QString table, index, store;
};

// Writes the record table, the glyph index and store and the two hanzi lists of an edition.
EditionFiles writeEditionFiles(Edition ed, const std::vector<Made> &made, const QString &hollowChars,
                               const QString &glyphChars, EditionFigures &fig)
{
    const QString out = arg("out");
    QByteArray table;
    for (int i = 0; i < kHollowRecords; ++i)
        table += i < hollowChars.size() ? encodeHollowGlyph(made[i].record, QString(hollowChars[i]))
                                        : encodeHollowGlyph(HollowGlyph{});
    QByteArray store;
    QList<qint32> ends;
    for (QChar h : glyphChars) {
        store += made[hollowChars.indexOf(h)].png;
        ends.append(qint32(store.size()));
    }
    const EditionFiles files{out + '/' + hollowTableFileName(ed), out + '/' + glyphIndexFileName(ed),
                             out + '/' + glyphStoreFileName(ed)};
    if (!writeFileAtomically(files.table, table) || !writeFileAtomically(files.index, buildGlyphIndex(ends))
        || !writeFileAtomically(files.store, store)
        || !writeFileAtomically(out + '/' + hollowListFileName(ed), formatHollowLists({glyphChars, hollowChars})))
        die(QStringLiteral("cannot write the %1 files to %2").arg(editionName(ed), out));
    fig.storeBytes = store.size();
    fig.images = int(ends.size());
    return files;
}

// The check of one hanzi on what was read back: its record as made, its stored picture as drawn,
// and every region filled from its seeds covering exactly that region. Empty when all holds.
QString checkRecord(const Made &m, const HollowGlyph *rec, QImage img)
{
    if (!rec || !(*rec == m.record))
        return QStringLiteral("record differs after reading it back");
    if (!m.hasOutline)
        return {};
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (img.size() != QSize(hollowgen::kImageWidth, hollowgen::kImageHeight) || img != m.picture.image)
        return QStringLiteral("stored picture differs");
    const QRgb marks[kHollowRegions] = {0xFF0000F1, 0xFF0000F2, 0xFF0000F3, 0xFF0000F4};
    for (int r = 0; r < kHollowRegions; ++r)
        for (const QPoint &t : rec->regions[r]) {
            const QPoint p(t.x() / kTwipsPerPixel, t.y() / kTwipsPerPixel);
            if (!img.rect().contains(p) || img.pixel(p) != hollowgen::kPaper
                || m.picture.fillable[p.y() * hollowgen::kImageWidth + p.x()] != r + 1)
                return QStringLiteral("seed %1,%2 of region %3 is not inside it").arg(p.x()).arg(p.y()).arg(r + 1);
            floodFill(img, p, marks[r]);
        }
    const QImage &orig = m.picture.image;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *got = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        const QRgb *was = reinterpret_cast<const QRgb *>(orig.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int want = m.picture.fillable[y * hollowgen::kImageWidth + x];
            const QRgb expect = want ? marks[want - 1] : was[x];
            if (got[x] != expect)
                return QStringLiteral("pixel %1,%2 filled wrongly (region %3)").arg(x).arg(y).arg(want);
        }
    }
    return {};
}

void countRecord(const Made &m, EditionFigures &fig)
{
    ++fig.records;
    if (!m.record.code.isEmpty())
        ++fig.withCode;
    if (!m.hasOutline && !m.record.code.isEmpty())
        ++fig.noOutline;
    int regs = 0;
    for (const auto &r : m.record.regions) {
        regs += r.isEmpty() ? 0 : 1;
        fig.seeds += int(r.size());
    }
    fig.regions += regs;
    fig.withRegions += regs > 0;
    fig.thickened += m.picture.thickened;
    fig.dropped += m.picture.droppedAreas;
    if (!m.how.isEmpty())
        fig.how[m.how]++;
}

void printFigures(const QString &name, const EditionFigures &fig, int lessonWithout, bool failed)
{
    QStringList how;
    for (auto it = fig.how.cbegin(); it != fig.how.cend(); ++it)
        how << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    std::printf("hollow %s: %d records (%d coded, %d with regions), %d regions, %d seeds; regions by %s; "
                "%d thickened, %d specks dropped, %d without outline; %d glyph images (%lld bytes), "
                "%d lesson hanzi without image; check %s\n",
                qPrintable(name), fig.records, fig.withCode, fig.withRegions, fig.regions, fig.seeds,
                qPrintable(how.join(QStringLiteral(", "))), fig.thickened, fig.dropped, fig.noOutline, fig.images,
                qlonglong(fig.storeBytes), lessonWithout, failed ? "FAILED" : "passed");
}

SharedInputs readSharedInputs(const QElapsedTimer &clock)
{
    SharedInputs in;
    const QString gb = wubigen::gb2312Hanzi();
    in.hollow86 = gb;
    in.hollow86.insert(in.hollow86.indexOf(QChar(0x7194)) + 1, QChar(0x9555));
    if (in.hollow86.size() != kHollowRecords)
        die(QStringLiteral("GB2312 list has %1 characters").arg(gb.size()));
    for (int i = 0; i < in.hollow86.size(); ++i)
        in.slot.insert(in.hollow86[i], i);
    in.strokes.resize(in.hollow86.size());
    const QString outlines = arg("outlines");
    parallelFor(int(in.hollow86.size()),
                [&](int i) { in.strokes[i] = wubigen::readOutline(outlines, in.hollow86[i]).strokes; });
    std::fprintf(stderr, "hollowgen: outlines at %lld ms\n", qlonglong(clock.elapsed()));
    in.pinyin = wubigen::readPinyin(arg("pinyin"));
    in.rime86 = wubigen::readRimeTable(arg("rime86"));
    std::fprintf(stderr, "hollowgen: inputs at %lld ms\n", qlonglong(clock.elapsed()));
    return in;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QElapsedTimer clock;
    clock.start();
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); i += 2)
        args[a[i].mid(2)] = a[i + 1];
    for (const char *need : {"outlines", "data", "out"})
        arg(need); // all three are needed before any work starts

    const SharedInputs in = readSharedInputs(clock);
    bool failed = false;
    // Pictures of the 86 run by hanzi: the 98 run reuses those whose regions come out the same.
    QHash<QChar, Made> first;
    for (Edition ed : {Edition::Wubi86, Edition::Wubi98}) {
        const QString name = editionName(ed);
        const ElementTable parts = loadElementStrokes(ed, arg("data"));
        if (parts.isEmpty())
            die(QStringLiteral("no element file for %1").arg(name));
        const QString hollowChars = hollowCharsOf(ed, in, parts);
        int lessonWithout = 0;
        const QString glyphChars = glyphImageChars(ed, in, hollowChars, &lessonWithout);
        const QSet<QChar> glyphSet(glyphChars.cbegin(), glyphChars.cend());
        std::fprintf(stderr, "hollowgen %s: lists at %lld ms\n", qPrintable(name), qlonglong(clock.elapsed()));

        std::vector<Made> made(hollowChars.size());
        parallelFor(int(hollowChars.size()),
                    [&](int i) { makeRecord(made[i], hollowChars[i], ed, in, parts, first, glyphSet); });
        if (ed == Edition::Wubi86)
            for (int i = 0; i < hollowChars.size(); ++i)
                if (!made[i].png.isEmpty())
                    first.insert(hollowChars[i], made[i]);

        EditionFigures fig;
        const EditionFiles files = writeEditionFiles(ed, made, hollowChars, glyphChars, fig);
        std::fprintf(stderr, "hollowgen %s: pictures at %lld ms\n", qPrintable(name), qlonglong(clock.elapsed()));

        // The check reads back what was written and fills every region from its seeds.
        GlyphImages images;
        images.set(glyphChars, parseGlyphIndex(*readWholeFile(files.index)), files.store);
        HollowTable back;
        back.set(hollowChars, parseHollowTable(*readWholeFile(files.table)));
        std::vector<QString> problems(hollowChars.size());
        parallelFor(int(hollowChars.size()), [&](int i) {
            const QChar h = hollowChars[i];
            const Made &m = made[i];
            const bool stored = m.hasOutline && glyphSet.contains(h);
            problems[i] = checkRecord(m, back.find(h), stored ? images.image(h) : m.picture.image);
        });
        for (int i = 0; i < hollowChars.size(); ++i) {
            countRecord(made[i], fig);
            if (!problems[i].isEmpty()) {
                failed = true;
                std::fprintf(stderr, "hollowgen %s: %s: %s\n", qPrintable(name), qPrintable(QString(hollowChars[i])),
                             qPrintable(problems[i]));
            }
        }
        printFigures(name, fig, lessonWithout, failed);
    }
    std::printf("hollowgen: %lld ms\n", qlonglong(clock.elapsed()));
    return failed ? 1 : 0;
}
