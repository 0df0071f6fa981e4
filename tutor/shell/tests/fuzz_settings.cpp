// Fuzz target for the settings store: any bytes as the file, then writes of keys as the program
// names them. Every write must leave the value of every other key as it was, read back its own
// value, agree with a fresh reading of the file, and a second write of the same value must leave
// the file byte-identical.
//
// Input: a few bytes choosing the writes, then the file.
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <map>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        __builtin_trap();
}

// Names of sections and keys as they could appear in the file: generous, since a name read that
// is not there only reads its default. Capped, as every pair is read after every write.
void collectNames(const QByteArray &bytes, QSet<QString> &sections, QSet<QString> &keys)
{
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith('[') && line.endsWith(']') && line.size() >= 2 && sections.size() < 6)
            sections.insert(line.mid(1, line.size() - 2).trimmed());
        if (const qsizetype eq = line.indexOf('='); eq > 0 && keys.size() < 10)
            keys.insert(line.left(eq).trimmed());
    }
    sections.insert(QString()); // lines before the first header
}

// A name the program would use: letters, digits, underscore, from a small alphabet so that the
// fuzzer meets names that are in the file, in either case.
QString programName(FuzzedDataProvider &in)
{
    static const char kLetters[] = "abkSsTtx0_AK";
    const size_t n = in.ConsumeIntegralInRange<size_t>(1, 4);
    QString name;
    for (size_t i = 0; i < n; ++i)
        name += QLatin1Char(kLetters[in.ConsumeIntegralInRange<size_t>(0, sizeof(kLetters) - 2)]);
    return name;
}

const QString kMissing = QStringLiteral("\x01missing");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // in memory where there is such a folder: every write is synced to disk
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/kl-fuzz-settings-XXXXXX")
                                                                      : QDir::tempPath() + QStringLiteral("/kl-fuzz-settings-XXXXXX"));
    const QString path = dir.path() + QStringLiteral("/zorq.ini");
    FuzzedDataProvider in(data, size);

    struct Write {
        QString section, key, value;
    };
    std::vector<Write> writes(in.ConsumeIntegralInRange<size_t>(1, 3));
    for (Write &w : writes) {
        w.section = programName(in);
        w.key = programName(in);
        w.value = QString::fromUtf8(in.ConsumeRandomLengthString(12));
    }
    const std::vector<uint8_t> file = in.ConsumeRemainingBytes<uint8_t>();
    const QByteArray original(reinterpret_cast<const char *>(file.data()), qsizetype(file.size()));
    writeAll(path, original);

    QSet<QString> sections, keys;
    collectNames(original, sections, keys);
    for (const Write &w : writes) {
        sections.insert(w.section);
        keys.insert(w.key);
    }
    using Name = std::pair<QString, QString>;
    auto snapshot = [&](const kl::IniSettingsStore &s) {
        std::map<Name, QString> values;
        for (const QString &sec : sections)
            for (const QString &key : keys)
                values[{sec.toCaseFolded(), key.toCaseFolded()}] = s.readSetting(sec, key, kMissing);
        return values;
    };

    auto store = kl::IniSettingsStore::atPath(path);
    std::map<Name, QString> expected = snapshot(store);
    for (const Write &w : writes) {
        store.writeSetting(w.section, w.key, w.value);
        expected[{w.section.toCaseFolded(), w.key.toCaseFolded()}] = w.value;
        const QByteArray after = readAll(path);
        // the store's own picture after the write, and a fresh reading of the file
        if (snapshot(store) != expected || snapshot(kl::IniSettingsStore::atPath(path)) != expected)
            __builtin_trap();
        store.writeSetting(w.section, w.key, w.value);
        if (readAll(path) != after)
            __builtin_trap();
    }
    return 0;
}
