// Explosion slots: which new characters explode, which slot sounds, and the frame timing.
#include "Explosion.h"

#include <gtest/gtest.h>

using namespace kl::hints;

namespace {

// Twelve distinct characters stand for the article page; cell() hands them to start() as the
// expected text of each cell, so a typed character explodes only where it equals the page
// character at the same index.
const QString kPage = QStringLiteral("天地玄黄宇宙洪荒日月盈昃");

// Gives the page character at cell k, or an empty string once k passes the last page character, so
// a cell beyond index 11 can never match anything typed.
QString cell(int k)
{
    return k < kPage.size() ? QString(kPage.at(k)) : QString();
}

// Runs slot i's timer until it stops; returns the frames shown and the ticks that sounded.
struct SlotRun {
    std::vector<int> frames;
    std::vector<int> soundTicks;
    int ticks = 0;
};
// Ticks slot i until its timer stops or a tick hides the sprite, and stops after 100 ticks so a
// timer that never stops cannot hang the test. soundTicks keeps the loop index n, so a value of 1
// means the second tick.
SlotRun runSlot(ExplosionSlots &e, int i, bool effectOn)
{
    SlotRun r;
    for (int n = 0; n < 100 && e.slot(i).timerOn; ++n) {
        const ExplosionSlots::Tick t = e.tick(i, effectOn);
        ++r.ticks;
        if (t.frame >= 0)
            r.frames.push_back(t.frame);
        if (t.playSound)
            r.soundTicks.push_back(n);
        if (t.hide)
            break;
    }
    return r;
}

} // namespace

TEST(Explosion, FourCharactersAtOnceUseFourSlotsAndOneSound)
{
    ExplosionSlots e;
    // Two characters were there before and six are in the box now, so the four new ones at cells 2
    // to 5 all match the page and take slots 0 to 3 in order; of those, only slot 3 is chosen to
    // sound.
    e.start(2, QStringLiteral("天地玄黄宇宙"), cell);
    EXPECT_EQ(e.soundSlot(), 3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(e.slot(i).timerOn);
        EXPECT_EQ(e.slot(i).cell, 2 + i);
    }
    int sounds = 0;
    for (int i = 0; i < 4; ++i) {
        const SlotRun r = runSlot(e, i, true);
        EXPECT_EQ(r.frames.size(), 16u);
        EXPECT_EQ(r.frames.front(), 0);
        EXPECT_EQ(r.frames.back(), 15);
        EXPECT_EQ(r.ticks, 17); // sixteen frames, then the tick that hides the sprite
        EXPECT_FALSE(e.slot(i).timerOn);
        if (i == 3) {
            ASSERT_EQ(r.soundTicks.size(), 1u);
            EXPECT_EQ(r.soundTicks[0], 1); // the second frame sounds
        } else {
            EXPECT_TRUE(r.soundTicks.empty());
        }
        sounds += static_cast<int>(r.soundTicks.size());
    }
    EXPECT_EQ(sounds, 1);
    // The frame interval depends on the slot: slot 0 waits 20 ms between ticks and slot 3 waits 40
    // ms.
    EXPECT_EQ(ExplosionSlots::intervalMs(0), 20);
    EXPECT_EQ(ExplosionSlots::intervalMs(3), 40);
}

TEST(Explosion, OnlyMatchingNewCharactersExplode)
{
    struct Case {
        int before;
        QString input;
        std::vector<int> cells; // cells of slots 0.. that start
        int soundSlot;
    } cases[] = {
        {0, QStringLiteral("天"), {0}, 0},
        {0, QStringLiteral("X"), {}, 0},
        {1, QStringLiteral("天X玄"), {2}, 1},     // the wrong one takes no slot; slot 0 sounds only if 1 new
        {3, QStringLiteral("天地玄"), {}, -1},   // nothing new (a deletion or the same length)
        {0, QStringLiteral("天地玄黄宇"), {0, 1, 2, 4}, 4}, // the fifth match takes slot 3 again
    };
    for (const Case &c : cases) {
        ExplosionSlots e;
        e.start(c.before, c.input, cell);
        // The expected sound slot is -1 only when no slot started and the input is no longer than
        // before. The case {0, "X"} still expects 0, because one new character was typed even
        // though it matched nothing.
        EXPECT_EQ(e.soundSlot(), c.cells.empty() && c.before >= c.input.size() ? -1 : c.soundSlot) << c.input.toStdString();
        for (size_t i = 0; i < c.cells.size(); ++i) {
            EXPECT_TRUE(e.slot(static_cast<int>(i)).timerOn) << c.input.toStdString();
            EXPECT_EQ(e.slot(static_cast<int>(i)).cell, c.cells[i]) << c.input.toStdString();
        }
        // Slots after the started ones must stay idle, which shows that a wrong character never
        // takes a slot.
        for (size_t i = c.cells.size(); i < 4; ++i)
            EXPECT_FALSE(e.slot(static_cast<int>(i)).timerOn) << c.input.toStdString() << " slot " << i;
    }
}

TEST(Explosion, LetterCaseIsIgnored)
{
    ExplosionSlots e;
    // The cells read "ABc" against the typed "abC", so cell 2 can start only if the comparison
    // ignores letter case.
    e.start(0, QStringLiteral("abC"), [](int k) { return QString(QStringLiteral("ABc").at(k)); });
    EXPECT_EQ(e.slot(2).cell, 2);
    EXPECT_TRUE(e.slot(2).timerOn);
}

TEST(Explosion, WithTheEffectOffTheTimersRunButShowAndPlayNothing)
{
    ExplosionSlots e;
    e.start(0, QStringLiteral("天"), cell);
    // With the effect off the slot still runs the full 17 ticks of an ordinary run, but it shows
    // no frame and plays no sound.
    const SlotRun r = runSlot(e, 0, false);
    EXPECT_TRUE(r.frames.empty());
    EXPECT_TRUE(r.soundTicks.empty());
    EXPECT_EQ(r.ticks, 17);
}

TEST(Explosion, ARestartBeginsTheFramesAgain)
{
    ExplosionSlots e;
    e.start(0, QStringLiteral("天"), cell);
    for (int i = 0; i < 5; ++i)
        e.tick(0, true);
    // One new character at cell 1 reuses slot 0 while it is five frames into its run; the next
    // tick must show frame 0 again instead of going on from frame 5.
    e.start(1, QStringLiteral("天地"), cell);
    EXPECT_EQ(e.slot(0).cell, 1);
    EXPECT_EQ(e.tick(0, true).frame, 0);
    // The sound files are numbered from 1, so slot 0 plays the first name and slot 3 plays the
    // fourth.
    EXPECT_EQ(explosionSoundName(0), QStringLiteral("\\bao1.wav"));
    EXPECT_EQ(explosionSoundName(3), QStringLiteral("\\bao4.wav"));
}
