// records-window-bench: how long the competition records window takes with a long record file:
// opening (reading and decoding the file, building the table and showing it), a sort by a
// derived column (字/分) and by a stored text (测试日期), and closing (writing the file back).
// Run with QT_QPA_PLATFORM=offscreen; the counts default to 10,000 and 100,000. Times are
// processor time of the window's thread, in milliseconds.
#include "RecordTable.h"
#include "RecordsWindow.h"
#include "TestRecords.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace kl;
using namespace kl::competition;

namespace
{

std::vector<TestRecord> makeRecords(int n)
{
    std::vector<TestRecord> recs;
    recs.reserve(static_cast<size_t>(n));
    const QString names[] = {QStringLiteral("小明"), QStringLiteral("Tavi"), QStringLiteral("王芳"), QStringLiteral("李雷")};
    const QString modes[] = {QStringLiteral("定时"), QStringLiteral("定量"), QStringLiteral("定量(数)")};
    uint32_t x = 7;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        const int seconds = 60 + static_cast<int>((x >> 8) % 600);
        const int right = 50 + static_cast<int>((x >> 4) % 900);
        const int total = right + static_cast<int>((x >> 12) % 20);
        const int keys = total * 2 + static_cast<int>((x >> 16) % 50);
        const QString date = QStringLiteral("20%1/%2/%3 %4:%5:%6")
                                 .arg(20 + i % 6)
                                 .arg(1 + i % 12)
                                 .arg(1 + i % 28)
                                 .arg(i % 24)
                                 .arg(i % 60, 2, 10, QLatin1Char('0'))
                                 .arg((i * 7) % 60, 2, 10, QLatin1Char('0'));
        recs.push_back(TestRecord::fromFields({names[i % 4], modes[i % 3], QString::number(total), QString::number(right),
                                               QString::number(keys), QString::number(seconds), date}));
    }
    return recs;
}

// Processor time of this thread: on a machine shared with other work, wall time says more about
// the neighbours than about the window. The window's work all runs on this thread.
class CpuTimer
{
public:
    void start() { start_ = now(); }
    void restart() { start_ = now(); }
    double ms() const { return (now() - start_) * 1e3; }

private:
    static double now()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
    }
    double start_ = 0;
};

double ms(const CpuTimer &t)
{
    return t.ms();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());

    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {10000, 100000};

    std::printf("%9s %10s %10s %10s %10s %10s\n", "records", "file MB", "open ms", "sort 字/分", "sort 日期", "close ms");
    for (int n : counts) {
        if (!writeRecordFile(recordFilePath(), makeRecords(n)))
            return 1;
        const double mb = static_cast<double>(QFileInfo(recordFilePath()).size()) / (1024.0 * 1024.0);
        CpuTimer t;
        // The parts without the window: reading the file, sorting the table.
        t.start();
        RecordTable table;
        table.load(readRecordFile(recordFilePath()));
        const double read = ms(t);
        SortState state;
        t.restart();
        table.sortBy(ColSpeed, state);
        const double tableSort = ms(t);
        std::printf("%9d records: file read %.1f ms, table sort by 字/分 %.1f ms\n", n, read, tableSort);
        t.restart();
        auto *r = new RecordsWindow;
        r->show();
        QApplication::processEvents();
        const double open = ms(t);
        if (r->table().rowCount() != n)
            return 2;

        t.restart();
        r->headerClicked(ColSpeed);
        r->listView()->viewport()->repaint();
        const double sortSpeed = ms(t);

        t.restart();
        r->headerClicked(ColDate);
        r->listView()->viewport()->repaint();
        const double sortDate = ms(t);

        t.restart();
        r->reject();
        const double close = ms(t);
        delete r;
        std::printf("%9d %10.1f %10.1f %10.1f %10.1f %10.1f\n", n, mb, open, sortSpeed, sortDate, close);
    }
    return 0;
}
