#pragma once
// The data files of hollow mode and their readers.
//
//   linoo.dll / linoo2.dll   GlyphImageIndex: one signed 32-bit little-endian end offset per
//                            character of GlyphImageChars, cumulative
//   pppic.dll / pppic2.dll   GlyphImageStore: the glyph image records back to back; a record is
//                            the PNG bytes of the picture
//   pic.dll / pic2.dll       HollowGlyphTable: 6764 records of 76 length-prefixed GBK texts
//                            (text 1 the hanzi, texts 2-3 empty, text 4 the code letters, then four
//                            regions of nine seed points, x and y in twips)
//   hollowchars86.txt / hollowchars98.txt
//                            UTF-8, line 1 GlyphImageChars, line 2 HollowGlyphChars. The lists
//                            follow the lesson lists, which are made at build time too, so they
//                            ship beside the files they index rather than inside the program.
#include "WubiCodes.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <array>
#include <optional>

namespace kl::wubi {

constexpr int kHollowRecords = 6764;
constexpr int kHollowTexts = 76;
constexpr int kHollowRegions = 4;
constexpr int kHollowSeeds = 9;
constexpr int kTwipsPerPixel = 15;
// A glyph image larger than this is refused (none of ours comes near it).
constexpr int kMaxGlyphSide = 256;

QString glyphIndexFileName(Edition e); // "linoo.dll" / "linoo2.dll"
QString glyphStoreFileName(Edition e); // "pppic.dll" / "pppic2.dll"
QString hollowTableFileName(Edition e); // "pic.dll" / "pic2.dll"
QString hollowListFileName(Edition e); // "hollowchars86.txt" / "hollowchars98.txt"

// --- glyph images ---------------------------------------------------------------------------

// The end offsets of the index file; a trailing partial integer is ignored.
QList<qint32> parseGlyphIndex(const QByteArray &data);
QByteArray buildGlyphIndex(const QList<qint32> &ends);

// Where record k lies in the store: [begin, end). nullopt for k outside the index or an offset
// pair that runs backwards or below zero.
struct ByteRange {
    qint64 begin;
    qint64 end;
};
std::optional<ByteRange> glyphRecordRange(const QList<qint32> &index, int k);

// The picture of one record; a null image for bytes that are no picture or a picture larger
// than kMaxGlyphSide.
QImage decodeGlyphRecord(const QByteArray &record);

// --- fill records -----------------------------------------------------------------------------

struct HollowGlyph {
    QString code; // text 4: lower-case code letters
    // Seed points of regions 1-4 in twips from the glyph image's top-left corner, in order up to
    // the first empty x text.
    std::array<QList<QPoint>, kHollowRegions> regions;
    friend bool operator==(const HollowGlyph &, const HollowGlyph &) = default;
};

// One record as stored; `label` goes to text 1 (not read by the program, handy when dumping).
QByteArray encodeHollowGlyph(const HollowGlyph &g, const QString &label = QString());

// Reads up to kHollowRecords records. A record cut short or with a malformed text ends the
// table (the records read so far stand); a seed whose x or y is no decimal number ends its
// region.
QList<HollowGlyph> parseHollowTable(const QByteArray &data);

// --- character lists ---------------------------------------------------------------------------

struct HollowLists {
    QString glyphChars;  // GlyphImageChars
    QString hollowChars; // HollowGlyphChars
};
HollowLists parseHollowLists(const QByteArray &utf8);
QByteArray formatHollowLists(const HollowLists &lists);
// The lists of the edition from folder (default: the program folder); empty when missing.
HollowLists loadHollowLists(Edition e, const QString &folder = QString());

// --- loaded data of one edition ---------------------------------------------------------------

// The glyph images of an edition: the index in memory, the store read record by record.
class GlyphImages {
public:
    void load(Edition e, const QString &folder = QString());
    // Tests and the generator's check hand in their own data.
    void set(const QString &chars, const QList<qint32> &index, const QString &storePath);
    bool isEmpty() const { return index_.isEmpty(); }
    int size() const { return static_cast<int>(index_.size()); }
    // The picture of hanzi; a null image when it is not in the list or its record is unreadable.
    QImage image(QChar hanzi) const;

private:
    QString chars_;
    QList<qint32> index_;
    QString storePath_;
};

// The fill records of an edition with HollowGlyphChars.
class HollowTable {
public:
    void load(Edition e, const QString &folder = QString());
    void set(const QString &chars, const QList<HollowGlyph> &records);
    bool isLoaded() const { return loaded_; }
    // Record of hanzi, or nullptr when it has none.
    const HollowGlyph *find(QChar hanzi) const;

private:
    bool loaded_ = false;
    QString chars_;
    QList<HollowGlyph> records_;
};

} // namespace kl::wubi
