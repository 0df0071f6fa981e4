#pragma once
// Bounds-checked reading and writing of the little-endian binary records of the data files.
// A text in these files is a 16-bit byte count followed by that many GBK bytes.
#include <QByteArray>
#include <algorithm>
#include <QString>
#include <cstdint>
#include <optional>

namespace kl {

class ByteReader {
public:
    explicit ByteReader(const QByteArray &data) : data_(data) {}

    qsizetype pos() const { return pos_; }
    qsizetype remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    void seek(qsizetype pos) { pos_ = std::clamp<qsizetype>(pos, 0, data_.size()); }

    std::optional<uint8_t> u8();
    std::optional<uint16_t> u16();
    std::optional<int16_t> i16();
    std::optional<uint32_t> u32();
    std::optional<int32_t> i32();
    std::optional<QByteArray> bytes(qsizetype n);
    // A length-prefixed GBK text; nullopt when the count or the bytes run past the end.
    std::optional<QString> gbkText();

private:
    const QByteArray &data_;
    qsizetype pos_ = 0;
};

class ByteWriter {
public:
    void u8(uint8_t v) { out_.append(static_cast<char>(v)); }
    void u16(uint16_t v);
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void u32(uint32_t v);
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void bytes(const QByteArray &b) { out_.append(b); }
    // Writes a length-prefixed GBK text. Characters without a GBK form become '?', and a text
    // longer than 65535 bytes is cut at a character boundary so that the count stays true.
    void gbkText(const QString &text);

    const QByteArray &data() const { return out_; }

private:
    QByteArray out_;
};

// The length-prefixed form of one text, as a byte array.
QByteArray encodeGbkText(const QString &text);

} // namespace kl
