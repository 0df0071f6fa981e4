#include "TestRecords.h"

#include "BinaryIo.h"
#include "FileUtil.h"
#include "Paths.h"
#include "TextCodec.h"

#include <QFileInfo>

namespace kl::competition
{

ParsedRecords parseRecords(const QByteArray &data)
{
    ParsedRecords out;
    ByteReader r(data);
    const auto count = r.i32();
    if (!count) {
        out.complete = data.isEmpty();
        return out;
    }
    if (*count < 0) {
        out.complete = false;
        return out;
    }
    // The count is not trusted for reserving: a damaged count would ask for gigabytes.
    for (int32_t i = 0; i < *count; ++i) {
        TestRecord rec;
        for (int f = 0; f < kRecordFields; ++f) {
            const auto len = r.u16();
            if (!len) {
                out.complete = false;
                return out;
            }
            auto bytes = r.bytes(*len);
            if (!bytes) {
                out.complete = false;
                return out;
            }
            rec.fields[static_cast<size_t>(f)] = fromGbk(*bytes);
            rec.raw[static_cast<size_t>(f)] = std::move(*bytes);
        }
        out.records.push_back(std::move(rec));
    }
    return out;
}

QByteArray serializeRecords(const std::vector<TestRecord> &records)
{
    ByteWriter w;
    w.i32(static_cast<int32_t>(std::min<size_t>(records.size(), INT32_MAX)));
    for (const TestRecord &rec : records) {
        for (size_t f = 0; f < kRecordFields; ++f) {
            const QByteArray &raw = rec.raw[f];
            if (!raw.isEmpty() && raw.size() <= 0xFFFF && fromGbk(raw) == rec.fields[f]) {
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

std::vector<TestRecord> readRecordFile(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        writeRecordFile(path, {});
        return {};
    }
    const auto data = readWholeFile(path);
    if (!data)
        return {};
    return parseRecords(*data).records;
}

bool writeRecordFile(const QString &path, const std::vector<TestRecord> &records)
{
    return writeFileAtomically(path, serializeRecords(records));
}

} // namespace kl::competition
