/*
 * Reads and writes little-endian integers and length-prefixed GBK texts over byte arrays.
 * ByteReader moves a cursor over an array it holds by reference, so the array must outlive the
 * reader. Each read checks the remaining bytes first and returns nullopt without moving the cursor
 * when too few are left. ByteWriter appends the same layout to its own array, and encodeGbkText
 * wraps one writer for a single text.
 */
#include "BinaryIo.h"

#include "TextCodec.h"

namespace kl {

std::optional<uint8_t> ByteReader::u8()
{
    if (remaining() < 1)
        return std::nullopt;
    return static_cast<uint8_t>(data_[pos_++]);
}

std::optional<uint16_t> ByteReader::u16()
{
    if (remaining() < 2)
        return std::nullopt;
    const auto *p = reinterpret_cast<const unsigned char *>(data_.constData() + pos_);
    pos_ += 2;
    // Low byte first: the bytes 0x34 0x12 give 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::optional<int16_t> ByteReader::i16()
{
    auto v = u16();
    if (!v)
        return std::nullopt;
    // Same bits read as signed, so 0xFFFF gives -1.
    return static_cast<int16_t>(*v);
}

std::optional<uint32_t> ByteReader::u32()
{
    if (remaining() < 4)
        return std::nullopt;
    const auto *p = reinterpret_cast<const unsigned char *>(data_.constData() + pos_);
    pos_ += 4;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::optional<int32_t> ByteReader::i32()
{
    auto v = u32();
    if (!v)
        return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<QByteArray> ByteReader::bytes(qsizetype n)
{
    // A negative count is refused rather than treated as zero.
    if (n < 0 || remaining() < n)
        return std::nullopt;
    QByteArray b = data_.mid(pos_, n);
    pos_ += n;
    return b;
}

std::optional<QString> ByteReader::gbkText()
{
    const qsizetype start = pos_;
    auto n = u16();
    if (!n)
        return std::nullopt;
    auto b = bytes(*n);
    if (!b) {
        // Rewinds past the count already read, so a failed text consumes nothing.
        pos_ = start;
        return std::nullopt;
    }
    return fromGbk(*b);
}

void ByteWriter::u16(uint16_t v)
{
    out_.append(static_cast<char>(v & 0xFF));
    out_.append(static_cast<char>(v >> 8));
}

void ByteWriter::u32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out_.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void ByteWriter::gbkText(const QString &text)
{
    QByteArray b = toGbkLossy(text);
    if (b.size() > 0xFFFF) {
        // cut before a lead byte so that no half character is left at the end
        qsizetype cut = 0;
        for (qsizetype i = 0; i < b.size();) {
            // A byte of 0x81 or more starts a two-byte character; trail bytes are stepped over by
            // the jump of 2.
            const int len = (static_cast<unsigned char>(b[i]) >= 0x81) ? 2 : 1;
            // A two-byte character starting at offset 65534 would end at 65536, so the cut falls
            // at 65534.
            if (i + len > 0xFFFF)
                break;
            i += len;
            cut = i;
        }
        b.truncate(cut);
    }
    u16(static_cast<uint16_t>(b.size()));
    out_.append(b);
}

QByteArray encodeGbkText(const QString &text)
{
    ByteWriter w;
    w.gbkText(text);
    return w.data();
}

} // namespace kl
