#include "FingeringDrill.h"

#include <algorithm>

namespace kl::drills {

FingeringDrill::FingeringDrill(std::function<double()> random) : random_(std::move(random)) {}

void FingeringDrill::open()
{
    spoken_ = QStringLiteral("a");
    current_ = 0;
}

int FingeringDrill::drawNext(int current, double r)
{
    int n = std::clamp(static_cast<int>(26 * r), 0, 25);
    if (n == current)
        n = (n + 1) % 26;
    return n;
}

bool FingeringDrill::press(int letter)
{
    const bool hit = letter == current_;
    if (hit)
        current_ = drawNext(current_, random_ ? random_() : 0.0);
    spoken_ = QString(QLatin1Char(static_cast<char>('A' + current_)));
    return hit;
}

void HandsCycle::open()
{
    fingerShown_ = false;
    flipMs_ = 600;
    flipRunning_ = true;
    restRunning_ = false;
}

int HandsCycle::flipTick(int currentLetter)
{
    if (fingerShown_) {
        fingerShown_ = false;
        restMs_ = 900;
        restRunning_ = true;
        flipRunning_ = false;
        return 0;
    }
    fingerShown_ = true;
    return currentLetter + 1;
}

int HandsCycle::restTick()
{
    flipMs_ = 500;
    flipRunning_ = true;
    restRunning_ = false;
    return -1;
}

} // namespace kl::drills
