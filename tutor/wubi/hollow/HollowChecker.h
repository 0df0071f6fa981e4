#pragma once
// Hollow mode of the Wubi practice window: the strip of groups 4 and 5 shows the glyph image of
// every hanzi, and each code letter typed fills the radical it stands for. The checker draws into
// the strip canvas that the window owns and tells it when to refresh.
#include "HollowData.h"
#include "LessonEngine.h"

#include <QImage>
#include <functional>

namespace kl::lessons {

class HollowChecker : public HollowMode {
public:
    static constexpr QRgb kTyped = 0xFF0000FF;  // blue: letters already typed
    static constexpr QRgb kNext = 0xFF00FF00;   // green: the letter to type next
    static constexpr QRgb kLater = 0xFFFFFF00;  // yellow: later letters of a word
    static constexpr QRgb kBlank = 0xFFFFFFFF;  // white: not reached (single characters)
    static constexpr int kWordGlyphStep = 109;  // pixels between the hanzi of a word

    // canvas: the strip canvas's stored image; refresh: show it again after painting.
    HollowChecker(Edition edition, const QString &dataFolder, std::function<QImage &()> canvas,
                  std::function<void()> refresh);

    // Tests install their own data; the table then counts as loaded.
    void setData(const wubi::GlyphImages &glyphs, const wubi::HollowTable &table);

    // HollowMode
    void stripBuilt(LessonEngine &engine, const QStringList &items) override;
    void checkAnswer(LessonEngine &engine) override { checkHollowAnswer(engine); }
    bool skipStartsNewStrip(int group, int stripPos) const override;

    // Checks the letters in the answer box against the current item.
    void checkHollowAnswer(LessonEngine &engine);
    // Colours the regions of the current item for n letters typed.
    void paintHollowItem(const LessonEngine &engine, int n);
    // Flood-fills each seed (twips, relative to a glyph image at canvas x = left) with colour.
    void fillRegion(const QList<QPoint> &seeds, int left, QRgb colour);

    // Left edge on the canvas of hanzi k (0-based) of the item at stripPos; wordLength 0 means a
    // single character.
    static int glyphLeft(int wordLength, int stripPos, int k);
    // Which hanzi (0-based) and region (0-based) code letter `letter` (0-based) of an item names.
    struct Slot {
        int hanzi;
        int region;
    };
    static Slot letterSlot(int wordLength, int letter);

private:
    void ensureTable();
    void takeBack(LessonEngine &engine, const QString &text);
    void complete(LessonEngine &engine);
    const wubi::HollowGlyph *record(QChar hanzi) const { return table_.find(hanzi); }

    Edition edition_;
    QString folder_;
    std::function<QImage &()> canvas_;
    std::function<void()> refresh_;
    wubi::GlyphImages glyphs_;
    wubi::HollowTable table_;
};

} // namespace kl::lessons
