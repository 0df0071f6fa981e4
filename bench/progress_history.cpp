// progress-history-bench: the learner's history.
//  1. Recording a session: the caller's cost of HistoryRecorder::record (what a window pays while
//     the learner types) and the worker's cost of one append (a transaction with the session and
//     its ~50 hanzi plus their radical and key counts), each as a median over many sessions.
//  2. Opening the progress window over a history of N sessions (default 10,000): reading the
//     file, the figures, the chart and tables, up to the first paint.
// Run with QT_QPA_PLATFORM=offscreen. Times are wall-clock milliseconds (the store's work is
// mostly waiting for the disk) and processor time of the window's thread for the window.
#include "HistoryRecorder.h"
#include "HistoryStore.h"
#include "MistakeDrill.h"
#include "ProgressStats.h"
#include "ProgressWindow.h"
#include "WubiCodes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace kl::progress;

namespace {

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// A single-character lesson of 50 answers drawn from the code table's first 3,000 hanzi.
SessionRecord session(int i, const QString &hanzi, uint32_t &x)
{
    SessionRecord s;
    s.ended = QDateTime(QDate(2025, 1, 1), QTime(8, 0)).addSecs(static_cast<qint64>(i) * 3 * 3600);
    s.window = i % 3 ? QStringLiteral("五笔练习") : QStringLiteral("文章");
    s.lesson = QStringLiteral("单字·二级字");
    s.durationMs = 60000 + i % 120000;
    SessionTally tally;
    for (int k = 0; k < 50; ++k) {
        x = x * 1103515245u + 12345u;
        const bool right = (x >> 16) % 100 < 85u + static_cast<uint32_t>(std::min(i / 1000, 10));
        tally.judged(right);
        tally.answer(UnitKind::Hanzi, hanzi.mid(static_cast<qsizetype>((x >> 8) % static_cast<uint32_t>(hanzi.size())), 1), right, 1200);
    }
    s.right = tally.right();
    s.wrong = tally.wrong();
    s.chars = 50;
    s.speed = 20 + i / 200.0;
    s.speedUnit = i % 5 ? speedUnitHanzi() : speedUnitKeys();
    s.units = tally.units();
    return s;
}

// What every measurement works on: the history file, the code table and the hanzi drawn from it.
struct BenchData {
    QString path;
    QString table;
    QString hanzi;
    uint32_t x = 1; // the draws of every part, one sequence across the run

    QString codeOf(QChar h) const { return kl::wubi::lookupCharCode(table, h); }
};

// 1a. The worker's append (with the code units added as the recorder does), n sessions.
std::vector<double> measureAppends(BenchData &b, int n)
{
    std::vector<double> appendMs;
    HistoryStore store;
    if (!store.open(b.path)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(b.path));
        std::exit(1);
    }
    auto codeOf = [&](QChar h) { return b.codeOf(h); };
    for (int i = 0; i < n; ++i) {
        SessionRecord s = session(i, b.hanzi, b.x);
        QElapsedTimer a;
        a.start();
        addCodeUnits(s, codeOf);
        store.append(s);
        if (i < 2000 || i % 10 == 0)
            appendMs.push_back(static_cast<double>(a.nsecsElapsed()) / 1e6);
    }
    return appendMs;
}

// 1b. The caller's cost of queuing a session with the recorder (into a history of its own).
std::vector<double> measureQueue(BenchData &b, const QString &otherPath)
{
    std::vector<double> queueMs;
    HistoryRecorder recorder(otherPath, [&](QChar h) { return b.codeOf(h); });
    recorder.open();
    recorder.flush();
    for (int i = 0; i < 500; ++i) {
        SessionRecord s = session(i, b.hanzi, b.x);
        QElapsedTimer q;
        q.start();
        recorder.record(std::move(s));
        queueMs.push_back(static_cast<double>(q.nsecsElapsed()) / 1e6);
        if (i % 50 == 49)
            recorder.flush();
    }
    recorder.flush();
    return queueMs;
}

// 1c. A new strip of the mistake drill (drawn at a strip's end, between two answers).
std::vector<double> measureDrill(BenchData &b)
{
    std::vector<double> drillMs;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer d;
        d.start();
        const QString picks = mistakeDrillHanzi(b.path, b.table, 49, [&] {
            b.x = b.x * 1103515245u + 12345u;
            return static_cast<double>(b.x >> 8) / 16777216.0;
        });
        drillMs.push_back(static_cast<double>(d.nsecsElapsed()) / 1e6);
        if (picks.size() != 49)
            std::fprintf(stderr, "drill drew %d hanzi\n", static_cast<int>(picks.size()));
    }
    return drillMs;
}

// 2a. Reading the history alone, as the window does.
double measureRead(const BenchData &b)
{
    QElapsedTimer r;
    r.start();
    HistoryStore reader;
    reader.open(b.path, true);
    const auto all = reader.sessions();
    const auto h = reader.units(UnitKind::Hanzi);
    const double readMs = static_cast<double>(r.nsecsElapsed()) / 1e6;
    if (all.isEmpty() || h.isEmpty())
        std::fprintf(stderr, "nothing read\n");
    return readMs;
}

struct WindowOpen {
    double wallMs = 0;
    double cpuMs = 0;
    int sessions = 0;
};

// 2b. The whole window, up to its first paint.
WindowOpen measureWindow(const BenchData &b)
{
    WindowOpen o;
    const double c0 = cpuMs();
    QElapsedTimer w;
    w.start();
    auto *window = new ProgressWindow(b.path, kl::wubi::Edition::Wubi86, b.table);
    window->show();
    window->repaint();
    QCoreApplication::processEvents();
    o.wallMs = static_cast<double>(w.nsecsElapsed()) / 1e6;
    o.cpuMs = cpuMs() - c0;
    o.sessions = window->sessionCount();
    delete window;
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    BenchData b;
    b.path = dir.filePath(QStringLiteral("history.sqlite"));

    QElapsedTimer t;
    t.start();
    b.table = kl::wubi::loadCharCodeTable(kl::wubi::Edition::Wubi86);
    const double tableMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    for (QChar c : b.table)
        if (c.script() == QChar::Script_Han && b.hanzi.size() < 3000)
            b.hanzi += c;
    if (b.hanzi.isEmpty())
        b.hanzi = QStringLiteral("的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要");

    const std::vector<double> appendMs = measureAppends(b, n);
    const std::vector<double> queueMs = measureQueue(b, dir.filePath(QStringLiteral("queued.sqlite")));
    const std::vector<double> drillMs = measureDrill(b);
    const double readMs = measureRead(b);
    const WindowOpen window = measureWindow(b);

    // KL_BENCH_KEEP=<file>: keep the generated history (to look at the window over it).
    if (qEnvironmentVariableIsSet("KL_BENCH_KEEP"))
        QFile::copy(b.path, qEnvironmentVariable("KL_BENCH_KEEP"));

    std::printf("code table load (once per run): %.1f ms\n", tableMs);
    std::printf("record(): caller median %.3f ms, p99 %.3f ms, max %.3f ms\n", median(queueMs),
                percentile(queueMs, 0.99), percentile(queueMs, 1.0));
    std::printf("append on the worker: median %.2f ms, p99 %.2f ms (history growing to %d sessions)\n",
                median(appendMs), percentile(appendMs, 0.99), n);
    std::printf("mistake drill strip from the history: median %.1f ms\n", median(drillMs));
    std::printf("reading the history (sessions, hanzi counts): %.0f ms\n", readMs);
    std::printf("progress window over %d sessions: %.0f ms wall, %.0f ms thread CPU (goal < 300 ms)\n",
                window.sessions, window.wallMs, window.cpuMs);
    return 0;
}
