// Speed of the settings store on a very large file (40 MB of keys, as a store that hand edits or
// a damaged program filled): the first read, which parses it, later reads, which must not, a
// read after an edit by hand, and a write of a key.
// Usage: settings-store-bench [megabytes, default 40]
#include "SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdio>

using Clock = std::chrono::steady_clock;

static double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

int main(int argc, char **argv)
{
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 40;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/zorq.ini");
    QByteArray text = "[Startup]\nwboption=1\nsong=0\n";
    for (int section = 0; text.size() < megabytes * 1024 * 1024; ++section) {
        text += "\n[filler" + QByteArray::number(section) + "]\n";
        for (int k = 0; k < 100; ++k)
            text += "key" + QByteArray::number(k) + "=some stored value " + QByteArray::number(section * 100 + k) + '\n';
    }
    text += "\n[form2]\nbookpage=7\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return 1;
    f.close();
    std::printf("file: %.1f MB\n", text.size() / 1048576.0);

    auto store = kl::IniSettingsStore::atPath(path);
    auto t0 = Clock::now();
    store.readSetting("Startup", "wboption", "0");
    std::printf("first read (parses): %.1f ms\n", msSince(t0));
    QThread::msleep(100); // past the time in which a file stamp is not trusted alone
    constexpr int kReads = 1000;
    t0 = Clock::now();
    for (int i = 0; i < kReads; ++i)
        store.readSetting("form2", "bookpage", "0");
    std::printf("later reads: %.2f us each\n", msSince(t0) * 1000 / kReads);
    t0 = Clock::now();
    store.writeSetting("Startup", "song", "1");
    std::printf("write of one key: %.1f ms\n", msSince(t0));
    QThread::msleep(100);
    t0 = Clock::now();
    for (int i = 0; i < kReads; ++i)
        store.readSetting("form2", "bookpage", "0");
    std::printf("reads after the write: %.2f us each\n", msSince(t0) * 1000 / kReads);
    // an edit by hand: seen at the next read, which parses again
    text.replace("wboption=1", "wboption=0");
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        return 1;
    f.close();
    t0 = Clock::now();
    const QString v = store.readSetting("Startup", "wboption", "-");
    std::printf("read after an edit by hand: %.1f ms (value %s)\n", msSince(t0), qPrintable(v));
    return v == QLatin1String("0") ? 0 : 1;
}
