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

bool FingeringDrill::keyDown(int keyCode)
{
    const bool hit = keyCode == 65 + current_;
    if (hit)
        current_ = drawNext(current_, random_ ? random_() : 0.0);
    spoken_ = QString(QLatin1Char(static_cast<char>('A' + current_)));
    return hit;
}

void HandsCycle::open()
{
    fingerShown_ = false;
    timer1Interval_ = 600;
    timer1Active_ = true;
    timer2Active_ = false;
}

int HandsCycle::tick1(int currentLetter)
{
    if (fingerShown_) {
        fingerShown_ = false;
        timer2Interval_ = 900;
        timer2Active_ = true;
        timer1Active_ = false;
        return 0;
    }
    fingerShown_ = true;
    return currentLetter + 1;
}

int HandsCycle::tick2()
{
    timer1Interval_ = 500;
    timer1Active_ = true;
    timer2Active_ = false;
    return -1;
}

} // namespace kl::drills
