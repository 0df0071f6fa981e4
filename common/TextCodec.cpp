/*
 * Converts text between QString and the GBK (CP936) and UTF-16LE byte forms, and picks the
 * encoding of user text files. All GBK work goes through one iconv loop, convert, which either
 * stops at the first bad sequence or skips it and writes a replacement. A QString reaches iconv
 * via toUtf16le, and decoded UTF-16LE comes back via fromUtf16le. decodeTextFile chooses by
 * byte-order mark first, then UTF-8 validity, then GBK.
 */
#include "TextCodec.h"

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace kl {
namespace {

// One conversion through iconv. On an invalid or unconvertible input sequence, `onError` decides:
// return false to give up, true to skip `skip` input bytes and emit `replacement`.
struct IconvResult {
    QByteArray out;
    // Set false after any bad sequence, or when iconv cannot open the conversion, in which case
    // out stays empty.
    bool clean = true;
};

// skipUnit is the number of input bytes dropped per bad sequence: 1 for GBK input, 2 for one
// UTF-16 unit.
IconvResult convert(const char *to, const char *from, const QByteArray &in, int skipUnit,
                    const QByteArray &replacement, bool stopOnError)
{
    IconvResult result;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        result.clean = false;
        return result;
    }
    // Four output bytes per input byte plus slack usually lets one call finish; otherwise E2BIG
    // flushes the buffer and the loop calls again on the rest.
    std::vector<char> buf(static_cast<size_t>(in.size()) * 4 + 16);
    char *inPtr = const_cast<char *>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    while (inLeft > 0) {
        char *outPtr = buf.data();
        size_t outLeft = buf.size();
        size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Appended before the error check, so text converted ahead of a bad sequence is kept.
        result.out.append(buf.data(), static_cast<qsizetype>(buf.size() - outLeft));
        if (rc != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (truncated sequence at the end)
        result.clean = false;
        if (stopOnError)
            break;
        size_t skip = std::min(inLeft, static_cast<size_t>(skipUnit));
        // A surrogate pair is one unconvertible character: skip both halves.
        if (skipUnit == 2 && inLeft >= 4) {
            const auto u = static_cast<unsigned char>(inPtr[0]) | (static_cast<unsigned char>(inPtr[1]) << 8);
            const auto v = static_cast<unsigned char>(inPtr[2]) | (static_cast<unsigned char>(inPtr[3]) << 8);
            // U+1F600 arrives as D83D DE00, so it yields one replacement instead of two.
            if (u >= 0xD800 && u < 0xDC00 && v >= 0xDC00 && v < 0xE000)
                skip = 4;
        }
        inPtr += skip;
        inLeft -= skip;
        result.out.append(replacement);
    }
    iconv_close(cd);
    return result;
}

QByteArray utf16leBytes(const QString &text)
{
    return toUtf16le(text);
}

} // namespace

QString fromGbk(const QByteArray &bytes)
{
    // U+FFFD as UTF-16LE
    static const QByteArray replacement("\xFD\xFF", 2);
    // One byte is skipped per bad byte, so a stray lead byte at the end yields a single U+FFFD.
    auto r = convert("UTF-16LE", "CP936", bytes, 1, replacement, false);
    return fromUtf16le(r.out);
}

std::optional<QByteArray> toGbkStrict(const QString &text)
{
    // An empty replacement with stopOnError set makes any failure clear clean, which turns into
    // nullopt.
    auto r = convert("CP936", "UTF-16LE", utf16leBytes(text), 2, QByteArray(), true);
    if (!r.clean)
        return std::nullopt;
    return r.out;
}

QByteArray toGbkLossy(const QString &text)
{
    return convert("CP936", "UTF-16LE", utf16leBytes(text), 2, QByteArray("?"), false).out;
}

bool isGbkEncodable(const QString &text)
{
    return toGbkStrict(text).has_value();
}

QString fromUtf16le(const QByteArray &bytes)
{
    // An odd trailing byte is dropped: 5 bytes give 2 characters.
    const qsizetype n = bytes.size() / 2;
    QString s(n, Qt::Uninitialized);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0; i < n; ++i)
        s[i] = QChar(static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8)));
    return s;
}

QByteArray toUtf16le(const QString &text)
{
    // Works per UTF-16 unit, so a surrogate pair is written as two units.
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        out[2 * i] = static_cast<char>(u & 0xFF);
        out[2 * i + 1] = static_cast<char>(u >> 8);
    }
    return out;
}

bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int extra;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            // i + k >= n catches a sequence cut off by the end of the data.
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return false;
            // E4 B8 AD builds 0x04, then 0x138, then 0x4E2D, which passes the range checks.
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // overlong forms, surrogates and values past U+10FFFF
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

QString decodeTextFile(const QByteArray &bytes)
{
    // Byte-order marks are checked before any guessing and are stripped from the result.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return fromUtf16le(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF")) {
        QByteArray swapped = bytes.mid(2);
        // Swaps each byte pair to little-endian; an odd trailing byte stays in place and is later
        // dropped by fromUtf16le.
        for (qsizetype i = 0; i + 1 < swapped.size(); i += 2)
            std::swap(swapped[i], swapped[i + 1]);
        return fromUtf16le(swapped);
    }
    // Pure ASCII is valid UTF-8 and takes this branch, and empty input returns an empty string
    // here.
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    // Only invalid UTF-8 reaches GBK, which never fails.
    return fromGbk(bytes);
}

} // namespace kl
