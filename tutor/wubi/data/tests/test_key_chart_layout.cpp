// Layout of a key of the radical charts: radical cells never below the minimum, nothing overlapping,
// the mnemonic only where the radicals leave room.
#include "KeyChartLayout.h"
#include "WubiLists.h"

#include <gtest/gtest.h>

using namespace kl::wubi;

namespace {

// Cells that only share an edge do not overlap, whatever the rounding.
bool overlap(const QRectF &a, const QRectF &b)
{
    return a.adjusted(0.01, 0.01, -0.01, -0.01).intersects(b);
}

// Nothing the layout places overlaps anything else or leaves the face.
void expectTidy(const KeyFace &f, const char *what)
{
    for (int i = 0; i < f.radicals.size(); ++i) {
        EXPECT_TRUE(f.face.contains(f.radicals[i])) << what << " radical " << i;
        EXPECT_FALSE(overlap(f.radicals[i], f.marks)) << what << " radical " << i;
        EXPECT_FALSE(overlap(f.radicals[i], f.letter)) << what << " radical " << i;
        for (int j = i + 1; j < f.radicals.size(); ++j)
            EXPECT_FALSE(overlap(f.radicals[i], f.radicals[j])) << what << " " << i << " " << j;
        if (!f.mnemonicLines.isEmpty()) {
            EXPECT_FALSE(overlap(f.radicals[i], f.mnemonic)) << what << " radical " << i;
        }
    }
    if (!f.mnemonicLines.isEmpty()) {
        EXPECT_TRUE(f.face.contains(f.mnemonic)) << what;
        for (const QString &line : f.mnemonicLines)
            EXPECT_LE(line.size() * f.mnemonicPx, f.mnemonic.width() + 0.01) << what;
    }
}

} // namespace

TEST(KeyChartLayout, ZonesAsPrintedCharts)
{
    struct Case {
        char key;
        int zone;
    };
    const Case cases[] = {{'g', 0}, {'a', 0}, {'h', 1}, {'m', 1}, {'t', 2}, {'q', 2},
                          {'y', 3}, {'p', 3}, {'x', 4}, {'n', 4}};
    for (const Case &c : cases)
        EXPECT_EQ(keyZone(c.key - 'a'), c.zone) << c.key;
    EXPECT_EQ(keyZone('z' - 'a'), -1);
    EXPECT_EQ(keyZone(-1), -1);
    int perZone[5] = {};
    for (int k = 0; k < 25; ++k)
        ++perZone[keyZone(k)];
    for (int n : perZone)
        EXPECT_EQ(n, 5);
}

TEST(KeyChartLayout, RadicalsComeBeforeTheMnemonic)
{
    const KeyFaceStyle style;
    const QString m = QStringLiteral("工戈草头右框七");
    struct Case {
        QRectF face;
        int radicals;
        bool mnemonic;      // expected to fit
        bool radicalsFit;
    };
    const Case cases[] = {
        {QRectF(0, 0, 70, 77), 2, true, true},     // few radicals: room below them
        {QRectF(0, 0, 70, 77), 14, false, true},   // a full key keeps its radicals at 14 px, no mnemonic
        {QRectF(0, 0, 70, 77), 0, true, true},
        {QRectF(0, 0, 40, 40), 14, false, false},  // too small for the minimum: nothing is squeezed in
        {QRectF(0, 0, 160, 160), 14, true, true},  // a big key has room for both
    };
    for (const Case &c : cases) {
        const KeyFace f = layoutKeyFace(c.face, c.radicals, m, style);
        const std::string what = std::to_string(c.radicals) + " radicals in " + std::to_string(int(c.face.width()));
        EXPECT_EQ(!f.mnemonicLines.isEmpty(), c.mnemonic) << what;
        EXPECT_EQ(f.radicals.size(), c.radicalsFit ? c.radicals : 0) << what;
        if (!f.radicals.isEmpty()) {
            EXPECT_GE(f.cell, style.minCell) << what;
            EXPECT_LE(f.cell, style.maxCell) << what;
        }
        expectTidy(f, what.c_str());
        if (!f.mnemonicLines.isEmpty()) {
            EXPECT_EQ(f.mnemonicLines.join(QString()), m) << what;
        }
    }
}

TEST(KeyChartLayout, MnemonicNeverShrinksRadicalsBelowTheirFloor)
{
    // With the mnemonic a radical may shrink, but not below a pixel above the minimum, nor
    // below the size it has without the mnemonic when that is smaller.
    const KeyFaceStyle style;
    for (int n = 1; n <= 14; ++n)
        for (double h = 60; h <= 110; h += 5) {
            const QRectF face(0, 0, 70, h);
            const KeyFace with = layoutKeyFace(face, n, QStringLiteral("王旁青头兼五一"), style);
            const KeyFace without = layoutKeyFace(face, n, QString(), style);
            if (!with.mnemonicLines.isEmpty() && !with.radicals.isEmpty()) {
                EXPECT_GE(with.cell, std::min(without.cell, style.minCell + 1)) << n << " in height " << h;
            }
            expectTidy(with, "with mnemonic");
        }
}

TEST(KeyChartLayout, KeyboardFacesStaggerLikeAKeyboard)
{
    const QRectF area(0, 0, 1000, 300);
    const QList<QRectF> f = keyboardFaces(area, 4);
    ASSERT_EQ(f.size(), 26);
    EXPECT_DOUBLE_EQ(f['q' - 'a'].left(), 2.0);
    EXPECT_DOUBLE_EQ(f['p' - 'a'].right(), 998.0);
    EXPECT_GT(f['a' - 'a'].left(), f['q' - 'a'].left());
    EXPECT_GT(f['z' - 'a'].left(), f['a' - 'a'].left());
    EXPECT_DOUBLE_EQ(f['a' - 'a'].top(), 102.0);
    for (int i = 0; i < 26; ++i) {
        EXPECT_TRUE(area.contains(f[i])) << i;
        EXPECT_DOUBLE_EQ(f[i].width(), 96.0) << i;
        for (int j = i + 1; j < 26; ++j)
            EXPECT_FALSE(f[i].intersects(f[j])) << i << " " << j;
    }
}
