// How long the game window takes to lay out and repaint itself when resized around 1920 x 1080
// (the board's caches are rebuilt at every new size). Runs on the offscreen platform unless
// another is chosen.
#include "BoardView.h"
#include "GameWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config; // the game's remembered choices stay out of the user's folder
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    bw::GameWindow w;
    w.thinker().shutdownPauseMs = 0;
    w.show();
    QCoreApplication::processEvents();
    auto *board = w.findChild<bw::BoardView *>(QStringLiteral("board"));

    for (bool panel : {false, true}) {
        w.setMoveListShown(panel);
        std::vector<double> ms, cpu;
        for (int i = 0; i < 60; ++i) {
            // A different size each time, so that nothing is left from the previous one.
            const QSize size(1920 - (i % 2) * 17 - i % 7, 1080 - (i % 2) * 13 - i % 5);
            QElapsedTimer t;
            t.start();
            const double c0 = threadCpuMs();
            w.resize(size);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            w.repaint();
            ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            cpu.push_back(threadCpuMs() - c0);
        }
        std::sort(ms.begin(), ms.end());
        std::sort(cpu.begin(), cpu.end());
        // Wall time, and the processor time of the window's thread (what it costs when the
        // machine is shared with other work).
        std::printf("resize+redraw %dx%d%s: wall median %.2f ms, 90%% %.2f ms; cpu median %.2f ms, 90%% %.2f ms, "
                    "max %.2f ms (board %dx%d, scale %.2f)\n",
                    w.width(), w.height(), panel ? " with move list" : "", ms[ms.size() / 2], ms[ms.size() * 9 / 10],
                    cpu[cpu.size() / 2], cpu[cpu.size() * 9 / 10], cpu.back(), board->width(), board->height(),
                    board->scale());
    }
    return 0;
}
