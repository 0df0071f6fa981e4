/*
 * Checks the readers and writers behind hollow mode. The glyph index is a run of 4-byte cumulative
 * end offsets, and glyphRecordRange turns it into checked byte ranges. decodeGlyphRecord accepts
 * only whole PNG pictures within kMaxGlyphSide. GlyphImages combines the image store, the index
 * and the character lists into a per-hanzi lookup. Hollow records are sequences of kHollowTexts
 * GBK texts that parse back to equal glyphs or stop at damage. HollowTable finds a record by the
 * hanzi's position in its list, and the lists format round trip is checked too.
 */
#include "HollowData.h"

#include "BinaryIo.h"
#include "TestSupport.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace kl::wubi;

namespace {

QByteArray png(QSize size, QRgb fill)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(fill);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

} // namespace

TEST(GlyphIndex, RangesFromCumulativeEnds)
{
    const QList<qint32> ends{10, 25, 25, 40};
    EXPECT_EQ(parseGlyphIndex(buildGlyphIndex(ends)), ends);
    // Four ends give 16 bytes, four per integer.
    EXPECT_EQ(buildGlyphIndex(ends).size(), 16);
    struct Case {
        int k;
        qint64 begin, end;
    };
    // A record runs from the previous end (0 for the first) to its own end; equal ends, as in 25
    // to 25, give an empty record.
    for (Case c : {Case{0, 0, 10}, Case{1, 10, 25}, Case{2, 25, 25}, Case{3, 25, 40}}) {
        const auto r = glyphRecordRange(ends, c.k);
        ASSERT_TRUE(r) << c.k;
        EXPECT_EQ(r->begin, c.begin);
        EXPECT_EQ(r->end, c.end);
    }
    EXPECT_FALSE(glyphRecordRange(ends, -1));
    EXPECT_FALSE(glyphRecordRange(ends, 4));
    // Record 1 would start at 10 and end at 5.
    EXPECT_FALSE(glyphRecordRange({10, 5}, 1));  // runs backwards
    EXPECT_FALSE(glyphRecordRange({-3}, 0));     // below zero
    // A trailing partial integer is ignored; an empty file gives an empty index.
    EXPECT_EQ(parseGlyphIndex(buildGlyphIndex(ends) + "\x01\x02"), ends);
    EXPECT_TRUE(parseGlyphIndex(QByteArray()).isEmpty());
}

TEST(GlyphIndex, DecodesPicturesAndRefusesOthers)
{
    EXPECT_EQ(decodeGlyphRecord(png({100, 108}, 0xFFFFFFFF)).size(), QSize(100, 108));
    EXPECT_TRUE(decodeGlyphRecord(QByteArray()).isNull());
    EXPECT_TRUE(decodeGlyphRecord("not a picture at all").isNull());
    // The first 40 bytes of a valid PNG are a cut-off picture, which must give a null image.
    EXPECT_TRUE(decodeGlyphRecord(png({100, 108}, 0xFFFFFFFF).left(40)).isNull());
    // The picture is valid, but one side exceeds the limit, so it is refused.
    EXPECT_TRUE(decodeGlyphRecord(png({kMaxGlyphSide + 1, 4}, 0xFFFFFFFF)).isNull());
}

TEST(GlyphImages, ReadsEachImageFromTheStore)
{
    const QString dir = kltest::runFolder() + QStringLiteral("/glyphs");
    const QByteArray a = png({3, 3}, 0xFFFF0000), b = png({5, 4}, 0xFF00FF00);
    ASSERT_TRUE(kltest::writeFile(dir + "/pppic.dll", a + b));
    // The index ends at a.size() and a.size() + b.size(), so the second image starts right after
    // the first.
    ASSERT_TRUE(kltest::writeFile(dir + "/linoo.dll", buildGlyphIndex({qint32(a.size()), qint32(a.size() + b.size())})));
    ASSERT_TRUE(kltest::writeFile(dir + "/hollowchars86.txt", formatHollowLists({QStringLiteral("阿啊"), QStringLiteral("啊阿")})));
    GlyphImages g;
    g.load(Edition::Wubi86, dir);
    EXPECT_EQ(g.size(), 2);
    // Images follow the order of the first list, 阿 then 啊.
    EXPECT_EQ(g.image(QChar(u'阿')).size(), QSize(3, 3)); // the first image starts at byte 0
    EXPECT_EQ(g.image(QChar(u'啊')).pixel(0, 0), 0xFF00FF00u);
    EXPECT_TRUE(g.image(QChar(u'哎')).isNull());
    // A missing index leaves no image to find.
    GlyphImages none;
    none.load(Edition::Wubi98, dir);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(none.image(QChar(u'阿')).isNull());
}

TEST(HollowTable, RecordsRoundTrip)
{
    HollowGlyph g;
    g.code = QStringLiteral("kbsk");
    g.regions[0] = {{15, 30}, {150, 300}};
    g.regions[2] = {{7, 1492}};
    // A record is exactly kHollowTexts GBK texts with nothing left over, whether or not a hanzi is
    // passed in.
    const QByteArray rec = encodeHollowGlyph(g, QStringLiteral("啊"));
    kl::ByteReader r(rec);
    int texts = 0;
    while (r.gbkText())
        ++texts;
    EXPECT_EQ(texts, kHollowTexts);
    EXPECT_TRUE(r.atEnd());

    // Records are read back to back, and a default glyph must survive the round trip between two
    // full ones.
    const auto table = parseHollowTable(rec + encodeHollowGlyph(HollowGlyph{}) + rec);
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table[0], g);
    EXPECT_EQ(table[1], HollowGlyph{});
    EXPECT_EQ(table[2], g);
}

TEST(HollowTable, DamagedDataKeepsWhatWasRead)
{
    HollowGlyph g;
    g.code = QStringLiteral("ab");
    g.regions[1] = {{30, 30}};
    const QByteArray rec = encodeHollowGlyph(g);
    // The second copy lacks its last byte and is dropped, while the whole first record is kept.
    EXPECT_EQ(parseHollowTable(rec + rec.left(rec.size() - 1)).size(), 1); // cut short
    EXPECT_TRUE(parseHollowTable(QByteArray("\xff\xff", 2)).isEmpty());

    // An empty x text ends a region; so does a seed that is no number.
    kl::ByteWriter w;
    for (int i = 0; i < kHollowTexts; ++i) {
        QString t;
        if (i == 3)
            t = QStringLiteral("ab");
        else if (i == 4 || i == 5 || i == 8 || i == 9)
            t = QStringLiteral("45"); // region 1: seed 1, (seed 2 empty), seed 3
        else if (i == 22)
            t = QStringLiteral("x9"); // region 2, seed 1: not a number
        else if (i == 23)
            t = QStringLiteral("60");
        w.gbkText(t);
    }
    const auto t = parseHollowTable(w.data());
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].regions[0], QList<QPoint>({{45, 45}}));
    EXPECT_TRUE(t[0].regions[1].isEmpty());
}

TEST(HollowTable, FindsRecordsByListPosition)
{
    HollowGlyph a, b;
    a.code = QStringLiteral("bskg");
    b.code = QStringLiteral("kbsk");
    HollowTable t;
    EXPECT_FALSE(t.isLoaded());
    // Three hanzi but only two records, so the third hanzi finds nothing.
    t.set(QStringLiteral("阿啊哎"), {a, b});
    EXPECT_TRUE(t.isLoaded());
    ASSERT_TRUE(t.find(QChar(u'啊')));
    EXPECT_EQ(t.find(QChar(u'啊'))->code, QStringLiteral("kbsk"));
    EXPECT_EQ(t.find(QChar(u'阿'))->code, QStringLiteral("bskg"));
    EXPECT_EQ(t.find(QChar(u'哎')), nullptr); // past the records read
    EXPECT_EQ(t.find(QChar(u'工')), nullptr);
}

TEST(HollowLists, ParseAndFormat)
{
    const HollowLists l{QStringLiteral("阿啊锕"), QStringLiteral("啊阿埃")};
    const HollowLists back = parseHollowLists(formatHollowLists(l));
    EXPECT_EQ(back.glyphChars, l.glyphChars);
    EXPECT_EQ(back.hollowChars, l.hollowChars);
    EXPECT_TRUE(parseHollowLists(QByteArray()).glyphChars.isEmpty());
    // The line ending is dropped from the parsed list.
    EXPECT_EQ(parseHollowLists("abc\r\n").glyphChars, QStringLiteral("abc"));
}
