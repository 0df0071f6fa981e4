#include "Explosion.h"

namespace kl::hints {

QString explosionSheetFileName()
{
    return QStringLiteral("explosion.png");
}

QString explosionSoundName(int slot)
{
    return QStringLiteral("\\bao%1.wav").arg(slot + 1);
}

void ExplosionSlots::start(int lenBeforeKey, const QString &input, const std::function<QString(int)> &cellText)
{
    const int L = static_cast<int>(input.size());
    if (lenBeforeKey >= L || lenBeforeKey < 0)
        return;
    soundSlot_ = L - lenBeforeKey - 1;
    int i = 0;
    for (int j = lenBeforeKey; j < L && j < 144; ++j) {
        const QString cell = cellText(j);
        if (cell.isEmpty() || QString::compare(cell, QString(input.at(j)), Qt::CaseInsensitive) != 0)
            continue;
        Slot &s = slots_[static_cast<size_t>(i)];
        s.cell = j;
        s.counter = 0;
        s.timerOn = true;
        if (i < kExplosionSlots - 1)
            ++i;
    }
}

ExplosionSlots::Tick ExplosionSlots::tick(int i, bool effectOn)
{
    Tick t;
    if (i < 0 || i >= kExplosionSlots)
        return t;
    Slot &s = slots_[static_cast<size_t>(i)];
    if (s.counter > kExplosionFrames - 1) {
        s.timerOn = false;
        s.counter = 0;
        t.hide = true;
        return t;
    }
    if (s.counter == 1 && i == soundSlot_ && effectOn)
        t.playSound = true;
    if (effectOn)
        t.frame = s.counter;
    ++s.counter;
    return t;
}

} // namespace kl::hints
