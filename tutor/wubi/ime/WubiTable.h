#pragma once
// The table of the built-in Wubi input method, one file per edition (wbime86.dat, wbime98.dat in
// the program folder), made at build time by tools/ime from the input-method tables.
//
// File format, all numbers little-endian:
//   offset 0   8 bytes   magic "KLWBIME" followed by a zero byte
//          8   u32       format version (2)
//         12   u32       edition (86 or 98)
//         16   u32       entry count N
//         20   u32       text pool length T, in UTF-16 code units
//         24   N × 16    entries, sorted by code; entries of one code in candidate order:
//                          u32 code       packed code (below)
//                          u32 full code  bits 0-19 packed longest code of the entry's text;
//                                         bit 31 set when the text is not all GB2312 hanzi
//                                         (traditional and rarer characters); bits 20-30 zero
//                          u32 weight     frequency; larger first when codes of different
//                                         lengths are mixed (completions, wildcards)
//                          u32 text       bits 0-23 offset into the pool, bits 24-31 length
//   24 + 16N   T × 2     text pool, UTF-16LE; equal texts share one place in the pool
// A packed code holds up to four letters a-y as 1-25 in five-bit fields, the first letter in
// bits 15-19, the second in bits 10-14 and so on; unused fields are zero. Packed codes therefore
// sort like the letter strings, and the codes starting with a prefix form one range.
// Nothing else follows; a file of any other size is refused.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace kl::wbime {

inline constexpr int kMaxCode = 4;

// Packs a code of 1-4 letters a-y; 0 for anything else.
uint32_t packCode(std::string_view code);
// The letters of a packed code.
QString unpackCode(uint32_t packed);
int packedLength(uint32_t packed);

// One row of a table as the generator hands it over, already in file order.
struct SourceEntry {
    QString code;
    QString fullCode;
    uint32_t weight = 0;
    QString text;
    bool outsideGb2312 = false;
};

// Encodes a table. Rows with a bad code, an empty text or a text over 255 units are left out;
// the rows are sorted stably by code, so rows of one code keep their given order.
QByteArray encodeTable(int edition, const std::vector<SourceEntry> &rows);

struct Candidate {
    QString text;
    QString code;     // the code it is stored under
    QString fullCode; // the longest code of its text
    // Letters still to type after the typed code to reach the full code; empty when the typed
    // code already is the full code or is not a beginning of it (a short code).
    QString rest;
};

class WubiTable {
public:
    // Decodes and checks a whole file; nullptr with a reason in `error` when it is damaged.
    static std::shared_ptr<const WubiTable> decode(const QByteArray &data, QString *error = nullptr);
    static std::shared_ptr<const WubiTable> loadFile(const QString &path, QString *error = nullptr);
    // The same, shared: the input method and the hints that name its candidate numbers use one
    // copy while either holds it. For the GUI thread.
    static std::shared_ptr<const WubiTable> loadShared(const QString &path, QString *error = nullptr);

    int edition() const { return edition_; }
    size_t size() const { return count_; }

    // Which entries a lookup may give: those outside GB2312 only when `fullSet`, and only those
    // `drawable` accepts (when set), e.g. texts some installed font can draw.
    struct Filter {
        bool fullSet = false;
        const std::function<bool(const WubiTable &, uint32_t index)> *drawable = nullptr;
    };

    // Candidates for a typed code of 1-4 letters a-y, where z stands for any letter: the entries
    // of exactly that code first (in table order), then, for a code shorter than four letters,
    // the longer codes that begin with it, most frequent first. A text appears once. Writes at
    // most `limit` entry indices to `out` (cleared first) and returns false for a code that is
    // not a code at all.
    bool lookup(std::string_view code, size_t limit, std::vector<uint32_t> &out, const Filter &filter) const;
    bool lookup(std::string_view code, size_t limit, std::vector<uint32_t> &out) const
    {
        return lookup(code, limit, out, Filter());
    }

    // The number (1-9) of `text` on the first page of `code`'s candidates, as the hints name it
    // after the code; 0 when it is not there. Entries outside GB2312 come after all others, so
    // GB2312 texts have the same number with and without the full set.
    int candidateNumber(std::string_view code, const QString &text, int pageSize = 9) const;

    QString text(uint32_t index) const;
    Candidate candidate(uint32_t index, std::string_view typed) const;
    uint32_t codeOf(uint32_t index) const { return entries_[index].code; }
    bool outsideGb2312(uint32_t index) const { return (entries_[index].full & kOutsideGb2312) != 0; }

    static constexpr uint32_t kOutsideGb2312 = 1u << 31;

private:
    struct Entry {
        uint32_t code;
        uint32_t full;
        uint32_t weight;
        uint32_t text;
    };
    // A typed code as bit fields: the letters before the first wildcard ('z') choose a range of the
    // sorted entries, the mask tests the rest.
    struct CodePattern {
        uint32_t pattern = 0, mask = 0;
        size_t fixed = 0;        // letters before the first wildcard
        int typed = 0;           // letters typed, wildcards included
        bool wild = false;
        uint32_t beyond = 0;     // the fields after the typed ones
        uint32_t lastField = 0;  // the field of the last typed letter
    };
    static std::optional<CodePattern> parsePattern(std::string_view code);
    std::pair<uint32_t, uint32_t> rangeOf(const CodePattern &p) const;
    // Left out of a list: refused by the filter, or its text is already in `out`.
    bool leftOut(uint32_t i, const std::vector<uint32_t> &out, const Filter &filter) const;
    // The entries of exactly the typed code, then those of longer codes, up to `limit` in `out`.
    void addExact(const CodePattern &p, uint32_t lo, uint32_t hi, size_t limit, std::vector<uint32_t> &out,
                  const Filter &filter) const;
    void addLonger(const CodePattern &p, uint32_t lo, uint32_t hi, size_t limit, std::vector<uint32_t> &out,
                   const Filter &filter) const;

    // The file's bytes are used in place (no copy to make at the first key press).
    QByteArray data_;
    int edition_ = 0;
    const Entry *entries_ = nullptr;
    size_t count_ = 0;
    const char16_t *pool_ = nullptr;
};

} // namespace kl::wbime
