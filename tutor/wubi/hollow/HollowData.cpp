/*
 * Names and reads the hollow-mode data files of each edition. The glyph index holds cumulative end
 * offsets that become byte ranges in the PNG store, which is read one record per lookup. The fill
 * table's GBK texts become a code and four seed regions. A two-line UTF-8 list file supplies each
 * hanzi's position, and that position is the record number in both GlyphImages and HollowTable.
 * Both classes load the list through loadHollowLists.
 */
#include "HollowData.h"

#include "BinaryIo.h"
#include "FileUtil.h"
#include "Paths.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace kl::wubi {

QString glyphIndexFileName(Edition e)
{
    return e == Edition::Wubi86 ? QStringLiteral("linoo.dll") : QStringLiteral("linoo2.dll");
}

QString glyphStoreFileName(Edition e)
{
    return e == Edition::Wubi86 ? QStringLiteral("pppic.dll") : QStringLiteral("pppic2.dll");
}

QString hollowTableFileName(Edition e)
{
    return e == Edition::Wubi86 ? QStringLiteral("pic.dll") : QStringLiteral("pic2.dll");
}

QString hollowListFileName(Edition e)
{
    return QStringLiteral("hollowchars%1.txt").arg(editionName(e));
}

namespace {
// An empty folder means the program folder.
QString folderOr(const QString &folder)
{
    return folder.isEmpty() ? programFolder() : folder;
}
} // namespace

// --- glyph images ---------------------------------------------------------------------------

QList<qint32> parseGlyphIndex(const QByteArray &data)
{
    QList<qint32> out;
    ByteReader r(data);
    // This reserves one entry per four bytes, and the loop condition drops a trailing partial
    // integer.
    out.reserve(data.size() / 4);
    while (r.remaining() >= 4)
        out.append(*r.i32());
    return out;
}

QByteArray buildGlyphIndex(const QList<qint32> &ends)
{
    ByteWriter w;
    for (qint32 v : ends)
        w.i32(v);
    return w.data();
}

std::optional<ByteRange> glyphRecordRange(const QList<qint32> &index, int k)
{
    if (k < 0 || k >= index.size())
        return std::nullopt;
    // Record 0 starts at offset 0, and record k starts where record k-1 ends. For example, with
    // the index {120, 300}, k = 1 gives [120, 300).
    const qint64 begin = k == 0 ? 0 : index[k - 1];
    const qint64 end = index[k];
    // An equal pair passes as an empty range; decodeGlyphRecord then returns a null image.
    if (begin < 0 || end < begin)
        return std::nullopt;
    return ByteRange{begin, end};
}

QImage decodeGlyphRecord(const QByteArray &record)
{
    if (record.isEmpty())
        return {};
    QBuffer buf;
    buf.setData(record);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, "PNG");
    // size() reads only the PNG header, so an oversized picture is refused before its pixels are
    // decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxGlyphSide || size.height() > kMaxGlyphSide)
        return {};
    QImage img;
    if (!reader.read(&img))
        return {};
    return img;
}

void GlyphImages::load(Edition e, const QString &folder)
{
    const QString dir = folderOr(folder);
    const auto data = readWholeFile(dir + '/' + glyphIndexFileName(e));
    // A missing index leaves the list empty: no glyph image can be found.
    set(loadHollowLists(e, dir).glyphChars, data ? parseGlyphIndex(*data) : QList<qint32>(),
        dir + '/' + glyphStoreFileName(e));
}

void GlyphImages::set(const QString &chars, const QList<qint32> &index, const QString &storePath)
{
    chars_ = chars;
    index_ = index;
    storePath_ = storePath;
}

QImage GlyphImages::image(QChar hanzi) const
{
    const qsizetype k = chars_.indexOf(hanzi);
    if (k < 0)
        return {};
    const auto range = glyphRecordRange(index_, static_cast<int>(k));
    // A range longer than 2^24 bytes is refused before anything is read.
    if (!range || range->end - range->begin > (qint64(1) << 24))
        return {};
    QFile f(storePath_);
    // The store is opened on each call, and no file handle is kept between lookups.
    if (!f.open(QIODevice::ReadOnly) || !f.seek(range->begin))
        return {};
    const QByteArray bytes = f.read(range->end - range->begin);
    // A store shorter than the index claims gives a short read and a null image.
    if (bytes.size() != range->end - range->begin)
        return {};
    return decodeGlyphRecord(bytes);
}

// --- fill records -----------------------------------------------------------------------------

QByteArray encodeHollowGlyph(const HollowGlyph &g, const QString &label)
{
    ByteWriter w;
    // Exactly four plus four regions times nine seeds times two texts are written, which is 76
    // texts, matching kHollowTexts. Missing seeds are written as empty x and y pairs, and seeds
    // past the ninth are not written.
    w.gbkText(label);
    w.gbkText(QString());
    w.gbkText(QString());
    w.gbkText(g.code);
    for (const auto &region : g.regions)
        for (int i = 0; i < kHollowSeeds; ++i) {
            if (i < region.size()) {
                w.gbkText(QString::number(region[i].x()));
                w.gbkText(QString::number(region[i].y()));
            } else {
                w.gbkText(QString());
                w.gbkText(QString());
            }
        }
    return w.data();
}

namespace {
std::optional<int> decimal(const QString &t)
{
    // An empty text or one longer than nine characters is refused; nine digits always fit an int.
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}
} // namespace

QList<HollowGlyph> parseHollowTable(const QByteArray &data)
{
    QList<HollowGlyph> out;
    ByteReader r(data);
    // Reading stops after kHollowRecords records, even if more bytes follow.
    while (out.size() < kHollowRecords && !r.atEnd()) {
        std::array<QString, kHollowTexts> texts;
        for (auto &t : texts) {
            auto s = r.gbkText();
            // A failed text read returns the complete records read so far, and the partial record
            // is dropped.
            if (!s)
                return out;
            t = *s;
        }
        HollowGlyph g;
        g.code = texts[3];
        for (int reg = 0; reg < kHollowRegions; ++reg)
            for (int i = 0; i < kHollowSeeds; ++i) {
                // The x text of region reg, seed i, is at 4 + 18·reg + 2i, with y just after it.
                // For example, region 1, seed 2 has x at text 26 and y at text 27.
                const int at = 4 + reg * 2 * kHollowSeeds + 2 * i;
                // The first empty or non-numeric x or y ends the region, so seeds after such a
                // text are not read.
                if (texts[at].isEmpty())
                    break;
                const auto x = decimal(texts[at]);
                const auto y = decimal(texts[at + 1]);
                if (!x || !y)
                    break;
                g.regions[reg].append(QPoint(*x, *y));
            }
        out.append(g);
    }
    return out;
}

void HollowTable::load(Edition e, const QString &folder)
{
    const QString dir = folderOr(folder);
    const auto data = readWholeFile(dir + '/' + hollowTableFileName(e));
    set(loadHollowLists(e, dir).hollowChars, data ? parseHollowTable(*data) : QList<HollowGlyph>());
}

void HollowTable::set(const QString &chars, const QList<HollowGlyph> &records)
{
    chars_ = chars;
    records_ = records;
    // loaded_ is set even when the file was missing. HollowChecker::ensureTable tests isLoaded, so
    // a missing file is not read again on every check.
    loaded_ = true;
}

const HollowGlyph *HollowTable::find(QChar hanzi) const
{
    const qsizetype k = chars_.indexOf(hanzi);
    // A hanzi whose list position lies past the records read gets nullptr.
    if (k < 0 || k >= records_.size())
        return nullptr;
    return &records_[k];
}

// --- character lists ---------------------------------------------------------------------------

HollowLists parseHollowLists(const QByteArray &utf8)
{
    const QStringList lines = QString::fromUtf8(utf8).split(QLatin1Char('\n'));
    HollowLists l;
    if (!lines.isEmpty())
        l.glyphChars = lines[0].trimmed();
    if (lines.size() > 1)
        l.hollowChars = lines[1].trimmed();
    return l;
}

QByteArray formatHollowLists(const HollowLists &lists)
{
    // Each list is ended by a newline, and parseHollowLists reads the result back into the same
    // two lists.
    return (lists.glyphChars + '\n' + lists.hollowChars + '\n').toUtf8();
}

HollowLists loadHollowLists(Edition e, const QString &folder)
{
    const auto data = readWholeFile(folderOr(folder) + '/' + hollowListFileName(e));
    // A missing file gives empty lists, so neither GlyphImages nor HollowTable finds any hanzi.
    return data ? parseHollowLists(*data) : HollowLists{};
}

} // namespace kl::wubi
