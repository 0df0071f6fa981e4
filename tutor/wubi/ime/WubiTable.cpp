/*
 * Builds, checks and searches the binary Wubi code table. encodeTable writes a 24-byte header, one
 * 16-byte entry per row sorted by packed code, then a pool of UTF-16 texts; decode checks such
 * bytes and reads the entries in place. Codes pack into 5-bit fields with the first letter
 * highest, so numeric order is alphabetical order with shorter codes first. lookup turns a typed
 * code with 'z' wildcards into a mask, narrows the entries to the prefix range by binary search,
 * and collects exact-length matches before longer completions, passing each through leftOut.
 */
#include "WubiTable.h"

#include "BinaryIo.h"
#include "FileUtil.h"

#include <QHash>
#include <algorithm>
#include <bit>
#include <cstring>

namespace kl::wbime {

namespace {

constexpr char kMagic[8] = {'K', 'L', 'W', 'B', 'I', 'M', 'E', 0};
constexpr uint32_t kVersion = 2;
// Header: the magic bytes, then version, edition, entry count and pool length as 32-bit numbers at
// offsets 8, 12, 16 and 20.
constexpr size_t kHeaderSize = 24;
// An entry holds code, full code, weight and a text word: the pool offset in the low 24 bits and
// the length in UTF-16 units in the top 8.
constexpr size_t kEntrySize = 16;
// The entries are read in place as little-endian 32-bit numbers.
static_assert(std::endian::native == std::endian::little);

uint32_t readU32(const char *p)
{
    const auto *b = reinterpret_cast<const unsigned char *>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Position 0 gets the highest field, so a code packs below every longer code that extends it: "a"
// < "aa" < "ab" < "b".
int shiftOf(int position) { return 5 * (kMaxCode - 1 - position); }

// Letters 1-25 from the first field on, zeros only after the last letter.
bool validPacked(uint32_t c)
{
    // Values at or above bit 20 are rejected; within the fields, 26 to 31 are no letter, and a
    // letter after an empty field is a gap.
    if (c == 0 || c >= (1u << 20))
        return false;
    bool ended = false;
    for (int i = 0; i < kMaxCode; ++i) {
        const uint32_t v = (c >> shiftOf(i)) & 31u;
        if (v == 0)
            ended = true;
        else if (ended || v > 25)
            return false;
    }
    return true;
}

} // namespace

uint32_t packCode(std::string_view code)
{
    if (code.empty() || code.size() > size_t(kMaxCode))
        return 0;
    uint32_t packed = 0;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        // 'z' is the typing wildcard and never packs; it or any other character gives 0, the
        // invalid code. Example: "ab" packs to 1 << shiftOf(0) | 2 << shiftOf(1).
        if (c < 'a' || c > 'y')
            return 0;
        packed |= uint32_t(c - 'a' + 1) << shiftOf(int(i));
    }
    return packed;
}

int packedLength(uint32_t packed)
{
    int n = 0;
    while (n < kMaxCode && ((packed >> shiftOf(n)) & 31u) != 0)
        ++n;
    return n;
}

QString unpackCode(uint32_t packed)
{
    QString s;
    for (int i = 0; i < kMaxCode; ++i) {
        const uint32_t v = (packed >> shiftOf(i)) & 31u;
        if (v == 0 || v > 25)
            break;
        s.append(QLatin1Char(char('a' + v - 1)));
    }
    return s;
}

QByteArray encodeTable(int edition, const std::vector<SourceEntry> &rows)
{
    struct Row {
        uint32_t code, full, weight, text;
    };
    std::vector<Row> out;
    std::u16string pool;
    QHash<QString, uint32_t> placed;
    for (const SourceEntry &r : rows) {
        const uint32_t code = packCode(r.code.toStdString());
        // A row is dropped when its code does not pack or its text is empty or too long for the
        // 8-bit length field.
        if (code == 0 || r.text.isEmpty() || r.text.size() > 255)
            continue;
        uint32_t full = packCode(r.fullCode.toStdString());
        // A missing or unpackable full code falls back to the short code.
        if (full == 0)
            full = code;
        if (r.outsideGb2312)
            full |= WubiTable::kOutsideGb2312;
        // Identical texts are pooled once and share an offset, so they get equal text words;
        // leftOut compares those words to drop repeats.
        auto it = placed.constFind(r.text);
        uint32_t offset;
        if (it != placed.constEnd()) {
            offset = *it;
        } else {
            offset = uint32_t(pool.size());
            // Once a text would cross the 24-bit offset range, this row and every later row are
            // dropped.
            if (offset + r.text.size() >= (1u << 24))
                break; // the pool is full; a real table is nowhere near this
            pool.append(reinterpret_cast<const char16_t *>(r.text.utf16()), size_t(r.text.size()));
            placed.insert(r.text, offset);
        }
        out.push_back({code, full, r.weight, offset | uint32_t(r.text.size()) << 24});
    }
    // Stable, so rows sharing a code keep their source order, which addExact takes as candidate
    // order when no wildcard is typed.
    std::stable_sort(out.begin(), out.end(), [](const Row &a, const Row &b) { return a.code < b.code; });

    ByteWriter w;
    w.bytes(QByteArray(kMagic, sizeof kMagic));
    w.u32(kVersion);
    w.u32(uint32_t(edition));
    w.u32(uint32_t(out.size()));
    w.u32(uint32_t(pool.size()));
    for (const Row &r : out) {
        w.u32(r.code);
        w.u32(r.full);
        w.u32(r.weight);
        w.u32(r.text);
    }
    for (char16_t c : pool)
        w.u16(uint16_t(c));
    return w.data();
}

std::shared_ptr<const WubiTable> WubiTable::decode(const QByteArray &data, QString *error)
{
    auto fail = [error](const char *why) {
        if (error)
            *error = QString::fromLatin1(why);
        return nullptr;
    };
    const size_t size = size_t(data.size());
    if (size < kHeaderSize || std::memcmp(data.constData(), kMagic, sizeof kMagic) != 0)
        return fail("not an input-method table");
    const char *p = data.constData();
    if (readU32(p + 8) != kVersion)
        return fail("unknown table version");
    const uint32_t edition = readU32(p + 12);
    // Count and pool length are widened to 64 bits so that the size check below cannot overflow.
    const uint64_t count = readU32(p + 16);
    const uint64_t poolLength = readU32(p + 20);
    if (edition != 86 && edition != 98)
        return fail("unknown edition");
    // An exact size match keeps every entry and pool unit reached through the pointers below
    // inside the bytes.
    if (uint64_t(size) != kHeaderSize + count * kEntrySize + poolLength * 2)
        return fail("table size does not match its header");

    auto table = std::make_shared<WubiTable>();
    table->data_ = data; // shares the bytes; they are never written
    // Entries are read in place through Entry pointers, which needs their alignment; a copy gets a
    // newly allocated block.
    if (reinterpret_cast<uintptr_t>(table->data_.constData()) % alignof(Entry) != 0)
        table->data_ = QByteArray(data.constData(), data.size()); // a fresh block is aligned
    table->edition_ = int(edition);
    table->count_ = size_t(count);
    table->entries_ = reinterpret_cast<const Entry *>(table->data_.constData() + kHeaderSize);
    table->pool_ = reinterpret_cast<const char16_t *>(table->data_.constData() + kHeaderSize + count * kEntrySize);
    uint32_t previous = 0;
    for (size_t i = 0; i < count; ++i) {
        const Entry &x = table->entries_[i];
        const uint32_t offset = x.text & 0xFFFFFFu, length = x.text >> 24;
        // Codes must be valid and non-decreasing, since rangeOf binary-searches on that order and
        // addExact stops scanning on it.
        if (!validPacked(x.code) || x.code < previous)
            return fail("bad or unsorted code");
        // The outside-GB2312 flag is stripped before the full code is checked.
        if (!validPacked(x.full & ~kOutsideGb2312))
            return fail("bad full code");
        if (length == 0 || uint64_t(offset) + length > poolLength)
            return fail("text outside the pool");
        previous = x.code;
    }
    return table;
}

std::shared_ptr<const WubiTable> WubiTable::loadFile(const QString &path, QString *error)
{
    const auto data = readWholeFile(path);
    if (!data) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return nullptr;
    }
    return decode(*data, error);
}

int WubiTable::candidateNumber(std::string_view code, const QString &text, int pageSize) const
{
    std::vector<uint32_t> found;
    // A negative page size becomes a limit of 0, so nothing is found and the result is 0;
    // otherwise the result is the 1-based position among the first pageSize candidates under
    // lookup's default filter.
    lookup(code, size_t(std::max(pageSize, 0)), found);
    for (size_t i = 0; i < found.size(); ++i)
        if (this->text(found[i]) == text)
            return int(i) + 1;
    return 0;
}

std::shared_ptr<const WubiTable> WubiTable::loadShared(const QString &path, QString *error)
{
    // While any owner holds a table, the same path returns it without reading the file again;
    // after the last owner lets go it is loaded afresh. Failed loads are not remembered, so each
    // call retries.
    static QHash<QString, std::weak_ptr<const WubiTable>> loaded;
    if (auto t = loaded.value(path).lock())
        return t;
    auto t = loadFile(path, error);
    if (t)
        loaded.insert(path, t);
    return t;
}

QString WubiTable::text(uint32_t index) const
{
    const uint32_t t = entries_[index].text;
    return QString::fromUtf16(pool_ + (t & 0xFFFFFFu), qsizetype(t >> 24));
}

Candidate WubiTable::candidate(uint32_t index, std::string_view typed) const
{
    Candidate c;
    const Entry &e = entries_[index];
    c.text = text(index);
    c.code = unpackCode(e.code);
    c.fullCode = unpackCode(e.full & ~kOutsideGb2312);
    const QString t = QString::fromLatin1(typed.data(), qsizetype(typed.size()));
    // rest is what remains of the full code after the typed letters, when the typed code, with 'z'
    // matching any letter, is a prefix of it. Example: full "abcd" and typed "az" give rest "cd";
    // a full code no longer than the typed one leaves rest empty.
    if (c.fullCode.size() > t.size()) {
        bool prefix = true;
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t[i] != QLatin1Char('z') && t[i] != c.fullCode[i])
                prefix = false;
        if (prefix)
            c.rest = c.fullCode.mid(t.size());
    }
    return c;
}

std::optional<WubiTable::CodePattern> WubiTable::parsePattern(std::string_view code)
{
    if (code.empty() || code.size() > size_t(kMaxCode))
        return std::nullopt;
    // The letters before the first wildcard give the range; the rest is matched by a mask.
    CodePattern p;
    p.fixed = code.size();
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == 'z') {
            p.fixed = std::min(p.fixed, i);
            continue;
        }
        if (c < 'a' || c > 'y')
            return std::nullopt;
        p.pattern |= uint32_t(c - 'a' + 1) << shiftOf(int(i));
        p.mask |= 31u << shiftOf(int(i));
    }
    // Example: "az" gives fixed 1, wild true, pattern 1 << shiftOf(0) and mask 31 << shiftOf(0);
    // lastField covers the second field, and beyond covers every bit below it.
    p.typed = int(code.size());
    p.wild = p.fixed < code.size();
    // Codes longer than the typed one have a letter in the field after it.
    p.beyond = p.typed < kMaxCode ? (1u << shiftOf(p.typed - 1)) - 1 : 0;
    p.lastField = 31u << shiftOf(p.typed - 1); // empty in shorter codes
    return p;
}

std::pair<uint32_t, uint32_t> WubiTable::rangeOf(const CodePattern &p) const
{
    // A leading wildcard fixes no prefix, so the whole table is scanned.
    if (p.fixed == 0)
        return {0, uint32_t(count_)};
    const uint32_t prefixMask = ~0u << shiftOf(int(p.fixed) - 1);
    const uint32_t first = p.pattern & prefixMask;
    // past adds one to the last fixed letter: for prefix "ab" the range runs from packed "ab" up
    // to packed "ac". A final 'y' (25) becomes 26, still inside its 5-bit field, so nothing
    // carries into the letter before.
    const uint32_t past = first + (1u << shiftOf(int(p.fixed) - 1));
    const Entry *end = entries_ + count_;
    auto below = [](const Entry &e, uint32_t c) { return e.code < c; };
    const Entry *from = std::lower_bound(entries_, end, first, below);
    return {uint32_t(from - entries_), uint32_t(std::lower_bound(from, end, past, below) - entries_)};
}

bool WubiTable::leftOut(uint32_t i, const std::vector<uint32_t> &out, const Filter &filter) const
{
    // Checked in order: outside GB2312 without the full set, a text word already in out, then a
    // text the drawable check refuses.
    if (!filter.fullSet && (entries_[i].full & kOutsideGb2312))
        return true;
    const uint32_t t = entries_[i].text;
    for (uint32_t j : out)
        if (entries_[j].text == t)
            return true;
    return filter.drawable && !(*filter.drawable)(*this, i);
}

void WubiTable::addExact(const CodePattern &p, uint32_t lo, uint32_t hi, size_t limit, std::vector<uint32_t> &out,
                         const Filter &filter) const
{
    // Without a wildcard the exact codes lie together and already in candidate order.
    std::vector<uint32_t> exact;
    // An exact match has the typed letters where given, no letter past the typed length and a
    // letter in the last typed field, so it has the same length. Without a wildcard the range
    // starts at the code itself, and the scan stops at the first larger code.
    for (uint32_t i = lo; i < hi; ++i) {
        const uint32_t c = entries_[i].code;
        if ((c & p.mask) == p.pattern && (c & p.beyond) == 0 && (c & p.lastField) != 0)
            exact.push_back(i);
        else if (!p.wild && c > p.pattern)
            break;
    }
    if (p.wild) {
        // With a wildcard the matches come from many codes, so they are ordered heaviest first;
        // ties keep table order.
        std::stable_sort(exact.begin(), exact.end(), [this](uint32_t a, uint32_t b) {
            return entries_[a].weight > entries_[b].weight;
        });
    }
    for (uint32_t i : exact) {
        if (out.size() >= limit)
            return;
        if (!leftOut(i, out, filter))
            out.push_back(i);
    }
}

void WubiTable::addLonger(const CodePattern &p, uint32_t lo, uint32_t hi, size_t limit, std::vector<uint32_t> &out,
                          const Filter &filter) const
{
    // Keep the `want` heaviest in a small heap while scanning, and ask for more when repeated
    // texts leave the page short.
    for (size_t want = (limit - out.size()) * 2 + 4;; want *= 2) {
        auto heavier = [this](uint32_t a, uint32_t b) {
            const uint32_t wa = entries_[a].weight, wb = entries_[b].weight;
            return wa != wb ? wa > wb : a < b;
        };
        std::vector<uint32_t> heap; // a max-heap on "lighter", so its front is the lightest kept
        heap.reserve(want + 1);
        size_t matching = 0;
        for (uint32_t i = lo; i < hi; ++i) {
            const uint32_t c = entries_[i].code;
            // Longer completions: the typed letters match, and some letter lies past the typed
            // length.
            if ((c & p.mask) != p.pattern || (c & p.beyond) == 0)
                continue;
            ++matching;
            if (heap.size() < want) {
                heap.push_back(i);
                std::push_heap(heap.begin(), heap.end(), heavier);
            } else if (heavier(i, heap.front())) {
                std::pop_heap(heap.begin(), heap.end(), heavier);
                heap.back() = i;
                std::push_heap(heap.begin(), heap.end(), heavier);
            }
        }
        // With heavier as the order, sort_heap leaves the batch heaviest first.
        std::sort_heap(heap.begin(), heap.end(), heavier);
        const size_t before = out.size();
        for (uint32_t i : heap) {
            if (out.size() >= limit)
                break;
            if (!leftOut(i, out, filter))
                out.push_back(i);
        }
        // If every match fit in the batch, a larger one could add nothing, so the page stays
        // short; otherwise this pass's additions are removed and the scan repeats with twice the
        // batch.
        if (out.size() >= limit || matching <= want)
            return;
        out.resize(before); // not enough after removing repeats: take a larger batch
    }
}

bool WubiTable::lookup(std::string_view code, size_t limit, std::vector<uint32_t> &out, const Filter &filter) const
{
    // An invalid code returns false with out empty; a limit of 0 returns true with out empty.
    out.clear();
    const std::optional<CodePattern> p = parsePattern(code);
    if (!p)
        return false;
    if (limit == 0)
        return true;
    const auto [lo, hi] = rangeOf(*p);
    addExact(*p, lo, hi, limit, out, filter);
    // Exact-length codes always precede longer completions; at full length there is nothing longer
    // to add.
    if (p->typed < kMaxCode && out.size() < limit)
        addLonger(*p, lo, hi, limit, out, filter);
    return true;
}

} // namespace kl::wbime
