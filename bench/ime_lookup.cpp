// Speed of the built-in Wubi input method: loading a table, and looking up the first page of
// candidates for codes of every length (with the longer codes that complete them).
// Usage: ime_lookup [program folder]   (default: the folder of this program)
#include "WubiEngine.h"
#include "WubiTable.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace kl::wbime;
using Clock = std::chrono::steady_clock;

static double usSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath();
    for (int edition : {86, 98}) {
        const QString path = folder + QStringLiteral("/wbime%1.dat").arg(edition);
        // The first load is what a user waits for; later ones show the cost without a cold cache.
        QString error;
        std::shared_ptr<const WubiTable> table;
        double loadUs = 0, bestUs = 1e12;
        for (int i = 0; i < 5; ++i) {
            const auto t0 = Clock::now();
            table = WubiTable::loadFile(path, &error);
            const double us = usSince(t0);
            if (i == 0)
                loadUs = us;
            bestUs = std::min(bestUs, us);
        }
        if (!table) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
        // Every code of one and two letters, and every stored code of three and four letters
        // (their prefixes are what a user types on the way).
        std::vector<std::string> codes;
        for (char a = 'a'; a <= 'y'; ++a) {
            codes.push_back(std::string(1, a));
            for (char b = 'a'; b <= 'y'; ++b)
                codes.push_back(std::string{a, b});
        }
        for (size_t i = 0; i < table->size(); ++i) {
            const QString c = unpackCode(table->codeOf(uint32_t(i)));
            if (c.size() >= 3)
                codes.push_back(c.toStdString());
        }
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

        std::vector<uint32_t> out;
        std::vector<double> times[5];
        for (int round = 0; round < 3; ++round) {
            for (const std::string &c : codes) {
                const auto s = Clock::now();
                table->lookup(c, 10, out);
                for (uint32_t i : out)
                    (void)table->candidate(i, c);
                if (round == 2)
                    times[c.size()].push_back(usSince(s));
            }
        }
        std::printf("wbime%d.dat: %zu entries, loaded in %.1f ms (first), %.1f ms (best of 5)\n", edition,
                    table->size(), loadUs / 1000, bestUs / 1000);
        // The machine is shared, so single worst times include preemption: the 99th percentile
        // is the figure to compare with the goal.
        for (int n = 1; n <= 4; ++n) {
            auto &t = times[n];
            std::sort(t.begin(), t.end());
            double sum = 0;
            for (double v : t)
                sum += v;
            std::printf("  %d-letter codes: %6zu looked up, mean %.2f us, median %.2f us, p99 %.2f us, max %.2f us\n",
                        n, t.size(), sum / double(t.size()), t[t.size() / 2], t[t.size() * 99 / 100], t.back());
        }
        // A key press as the popup sees it: engine work for typing a code letter by letter.
        WubiEngine engine(table);
        const auto s = Clock::now();
        int presses = 0;
        for (const char *word : {"trnt", "khlg", "aawt", "jghu", "wqiy", "ggte"})
            for (int r = 0; r < 200; ++r) {
                for (const char *p = word; *p; ++p, ++presses)
                    engine.pressChar(*p);
                engine.press(Key::Escape);
                ++presses;
            }
        std::printf("  engine: %.2f us per key press (%d presses)\n", usSince(s) / presses, presses);
    }
    return 0;
}
