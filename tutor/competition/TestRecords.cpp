#include "TestRecords.h"

#include "BinaryIo.h"
#include "FileUtil.h"
#include "Paths.h"
#include "TextCodec.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace kl::competition
{

namespace
{

bool isAscii(const QByteArray &b)
{
    for (const char c : b)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// GBK decoding with a memory: names and modes repeat over thousands of records, and each
// converter call costs far more than a lookup.
class GbkDecoder
{
public:
    QString decode(const QByteArray &bytes)
    {
        if (isAscii(bytes))
            return QString::fromLatin1(bytes);
        auto it = seen_.constFind(bytes);
        if (it != seen_.cend())
            return *it;
        QString s = fromGbk(bytes);
        if (seen_.size() < 4096)
            seen_.insert(bytes, s);
        return s;
    }

private:
    QHash<QByteArray, QString> seen_;
};

// One record at the reader's position; nullopt (and the position unchanged) when the data ends
// inside it.
std::optional<TestRecord> readRecord(ByteReader &r, GbkDecoder &gbk)
{
    const qsizetype start = r.pos();
    TestRecord rec;
    for (int f = 0; f < kRecordFields; ++f) {
        const auto len = r.u16();
        auto bytes = len ? r.bytes(*len) : std::nullopt;
        if (!bytes) {
            r.seek(start);
            return std::nullopt;
        }
        rec.fields[static_cast<size_t>(f)] = gbk.decode(*bytes);
        rec.raw[static_cast<size_t>(f)] = std::move(*bytes);
    }
    return rec;
}

} // namespace

ParsedRecords parseRecords(const QByteArray &data)
{
    ParsedRecords out;
    if (data.isEmpty())
        return out;
    ByteReader r(data);
    GbkDecoder gbk;
    const auto count = r.i32();
    if (!count) {
        out.complete = false;
        return out;
    }
    // The count is trusted for reserving only as far as the data could hold that many records
    // (seven empty texts each): a damaged count would ask for gigabytes.
    int32_t promised = *count < 0 ? 0 : *count;
    out.records.reserve(static_cast<size_t>(std::min<qint64>(promised, data.size() / (2 * kRecordFields))));
    for (int32_t i = 0; i < promised; ++i) {
        auto rec = readRecord(r, gbk);
        if (!rec) {
            out.complete = false;
            return out;
        }
        out.records.push_back(std::move(*rec));
    }
    if (*count >= 0 && r.atEnd())
        return out;
    // A negative count or bytes after the promised records: whatever complete records follow.
    out.complete = false;
    while (auto rec = readRecord(r, gbk))
        out.records.push_back(std::move(*rec));
    return out;
}

QByteArray serializeRecords(const std::vector<TestRecord> &records)
{
    ByteWriter w;
    GbkDecoder gbk;
    w.i32(static_cast<int32_t>(std::min<size_t>(records.size(), INT32_MAX)));
    for (const TestRecord &rec : records) {
        for (size_t f = 0; f < kRecordFields; ++f) {
            const QByteArray &raw = rec.raw[f];
            if (!raw.isEmpty() && raw.size() <= 0xFFFF && gbk.decode(raw) == rec.fields[f]) {
                w.u16(static_cast<uint16_t>(raw.size()));
                w.bytes(raw);
            } else {
                w.gbkText(rec.fields[f]);
            }
        }
    }
    return w.data();
}

QString recordFilePath()
{
    return userFolder() + QStringLiteral("/TestResult.vwb");
}

QString exportFilePath()
{
    return userFolder() + QStringLiteral("/Rtext.rtf");
}

namespace
{

// Reads a regular file of at most kMaxRecordFileBytes; nullopt for anything else (a FIFO would
// block, a device would never end).
std::optional<QByteArray> readRegularFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxRecordFileBytes)
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Size known and capped above: readAll allocates only what the file holds.
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError || data.size() > kMaxRecordFileBytes)
        return std::nullopt;
    return data;
}

// Moves a damaged file aside under a name with the time, never over another file.
QString keepAside(const QString &path)
{
    const QFileInfo info(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".damaged-") + stamp;
    for (int n = 1; n < 100; ++n) {
        const QString aside = base + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QLatin1Char('.') + info.suffix();
        if (QFileInfo::exists(aside) || QFileInfo(aside).isSymLink())
            continue;
        return QFile::rename(path, aside) ? aside : QString();
    }
    return QString();
}

} // namespace

RecordFile openRecordFile(const QString &path)
{
    RecordFile out;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        writeRecordFile(path, {});
        return out;
    }
    const auto data = readRegularFile(path);
    ParsedRecords parsed;
    if (data)
        parsed = parseRecords(*data);
    if (data && parsed.complete) {
        out.records = std::move(parsed.records);
        return out;
    }
    out.damaged = true;
    out.records = std::move(parsed.records);
    out.keptAs = keepAside(path);
    out.writable = !out.keptAs.isEmpty();
    if (out.writable)
        writeRecordFile(path, out.records);
    return out;
}

std::vector<TestRecord> readRecordFile(const QString &path)
{
    return openRecordFile(path).records;
}

bool writeRecordFile(const QString &path, const std::vector<TestRecord> &records)
{
    return writeFileAtomically(path, serializeRecords(records));
}

} // namespace kl::competition
