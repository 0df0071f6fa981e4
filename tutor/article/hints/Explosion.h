#pragma once
// The explosion effect of the article window: four sprite slots that play sixteen frames over
// cells that have just been typed right. No widgets: the window moves and paints the sprites as
// the slots say.
#include <QString>

#include <array>
#include <functional>

namespace kl::hints {

constexpr int kExplosionSlots = 4;
constexpr int kExplosionFrames = 16;
// The frame strip in the program folder: kExplosionFrames frames side by side, each
// kExplosionFrameWidth × kExplosionFrameHeight pixels (twice the sprite's 30 × 31 for sharp
// drawing on larger screens).
constexpr int kExplosionFrameWidth = 60;
constexpr int kExplosionFrameHeight = 62;
QString explosionSheetFileName(); // "explosion.png"
// The sound of slot i: "\bao1.wav" … "\bao4.wav".
QString explosionSoundName(int slot);

class ExplosionSlots {
public:
    struct Slot {
        int cell = -1;        // cell the sprite stands over
        int counter = 0;      // next frame
        bool timerOn = false;
    };

    // Timer interval of a slot: the first slot runs twice as fast as the others.
    static int intervalMs(int slot) { return slot == 0 ? 20 : 40; }

    // A change of the input box from lenBeforeKey characters to input (the cells as they were
    // before judging): every new character that matches its cell (letter case ignored) starts
    // the next slot, at most four; a fifth match takes the last slot again.
    void start(int lenBeforeKey, const QString &input, const std::function<QString(int)> &cellText);

    struct Tick {
        bool hide = false;      // the slot's timer stops and its sprite is hidden
        int frame = -1;         // frame to show, -1 = none
        bool playSound = false;
    };
    // One tick of slot i's timer; effectOn is the "爆炸效果" box.
    Tick tick(int slot, bool effectOn);

    const Slot &slot(int i) const { return slots_[static_cast<size_t>(i)]; }
    int soundSlot() const { return soundSlot_; }

private:
    std::array<Slot, kExplosionSlots> slots_{};
    int soundSlot_ = -1;
};

} // namespace kl::hints
