#include "HollowChecker.h"

#include "FloodFill.h"

#include <QPainter>

namespace kl::lessons {

namespace {
const QString kWrongSound = QStringLiteral("\\wrong.wav");
const QString kRightSound = QStringLiteral("\\label3.wav");

int wordLengthOf(const LessonEngine &engine)
{
    return engine.group() == Words ? engine.wordLength() : 0;
}
} // namespace

HollowChecker::HollowChecker(Edition edition, const QString &dataFolder, std::function<QImage &()> canvas,
                             std::function<void()> refresh)
    : edition_(edition), folder_(dataFolder), canvas_(std::move(canvas)), refresh_(std::move(refresh))
{
    // The index is small; the store is read image by image when a strip is built.
    glyphs_.load(edition_, folder_);
}

void HollowChecker::setData(const wubi::GlyphImages &glyphs, const wubi::HollowTable &table)
{
    glyphs_ = glyphs;
    table_ = table;
}

void HollowChecker::ensureTable()
{
    if (!table_.isLoaded())
        table_.load(edition_, folder_);
}

int HollowChecker::glyphLeft(int wordLength, int stripPos, int k)
{
    if (wordLength == 0)
        return kCellPx * stripPos - 7;
    return kCellPx * stripPos + kWordGlyphStep * k;
}

HollowChecker::Slot HollowChecker::letterSlot(int wordLength, int letter)
{
    switch (wordLength) {
    case 2: return {letter / 2, letter % 2};
    case 3: return letter < 3 ? Slot{letter, 0} : Slot{2, 1};
    case 4: return {letter, 0};
    default: return {0, letter};
    }
}

void HollowChecker::stripBuilt(LessonEngine &engine, const QStringList &items)
{
    ensureTable();
    QImage &canvas = canvas_();
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    // Copy the pictures as they are: the fills compare exact pixel values.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const int L = wordLengthOf(engine);
    QImage last; // a hanzi without image shows the picture loaded before it
    int stripPos = 1;
    for (const QString &item : items) {
        for (int k = 0; k < item.size(); ++k) {
            const QImage img = glyphs_.image(item[k]);
            if (!img.isNull())
                last = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (!last.isNull())
                p.drawImage(glyphLeft(L, stripPos, k), 0, last);
        }
        stripPos += L ? L + 1 : 2;
    }
    p.end();
    refresh_();
}

bool HollowChecker::skipStartsNewStrip(int group, int stripPos) const
{
    return group == Words ? stripPos > 90 : stripPos >= 96;
}

void HollowChecker::fillRegion(const QList<QPoint> &seeds, int left, QRgb colour)
{
    QImage &canvas = canvas_();
    for (const QPoint &t : seeds)
        wubi::floodFill(canvas, QPoint(left + t.x() / wubi::kTwipsPerPixel, t.y() / wubi::kTwipsPerPixel), colour);
}

void HollowChecker::paintHollowItem(const LessonEngine &engine, int n)
{
    ensureTable();
    const QString item = engine.currentItem();
    const int L = wordLengthOf(engine);
    const int s = engine.stripPos();
    if (L == 0) {
        const auto *rec = item.isEmpty() ? nullptr : record(item[0]);
        if (rec)
            for (int r = 0; r < wubi::kHollowRegions; ++r)
                fillRegion(rec->regions[r], glyphLeft(0, s, 0), r < n ? kTyped : r == n ? kNext : kBlank);
    } else {
        for (int letter = 0; letter < 4; ++letter) {
            const Slot slot = letterSlot(L, letter);
            if (slot.hanzi >= item.size())
                continue;
            const auto *rec = record(item[slot.hanzi]);
            if (!rec)
                continue;
            const QRgb colour = letter < n ? kTyped : letter == n ? kNext : kLater;
            fillRegion(rec->regions[slot.region], glyphLeft(L, s, slot.hanzi), colour);
        }
    }
    refresh_();
}

void HollowChecker::takeBack(LessonEngine &engine, const QString &text)
{
    // Removing the letter runs the check again for the shorter text, which repaints it.
    engine.setAnswerText(text.left(text.size() - 1));
    engine.playSound(kWrongSound);
}

void HollowChecker::checkHollowAnswer(LessonEngine &engine)
{
    ensureTable();
    const QString text = engine.answerText();
    const int n = static_cast<int>(text.size());
    const QString item = engine.currentItem();
    const int L = wordLengthOf(engine);
    if (engine.group() == Words && L == 0)
        return; // "多字词" has no items
    if (n == 0) {
        // Also for a hanzi without record: nothing is coloured, and nothing completes, so the
        // learner can still skip it.
        paintHollowItem(engine, 0);
        return;
    }
    const int letters = L ? 4 : [&] {
        const auto *rec = item.isEmpty() ? nullptr : record(item[0]);
        return rec ? static_cast<int>(rec->code.size()) : 0;
    }();
    if (n > letters) {
        if (L == 0)
            takeBack(engine, text); // only by pasting; a word leaves it unchecked
        return;
    }
    const Slot slot = letterSlot(L, n - 1);
    const auto *rec = slot.hanzi < item.size() ? record(item[slot.hanzi]) : nullptr;
    const bool right = rec && slot.region < rec->code.size() && text[n - 1] == rec->code[slot.region];
    if (!right) {
        takeBack(engine, text);
        return;
    }
    paintHollowItem(engine, n);
    if (n == letters)
        complete(engine);
}

void HollowChecker::complete(LessonEngine &engine)
{
    const int L = wordLengthOf(engine);
    const bool newStrip = L ? engine.stripPos() > 90 : engine.stripPos() > 95;
    // The item is done either way; counting it also before a new strip keeps the next strip from
    // asking it again.
    engine.addLessonPosition();
    if (newStrip) {
        engine.playSound(kRightSound);
        engine.rebuildStrip();
        return;
    }
    const int width = L ? L + 1 : 2;
    engine.advance(width, width * kCellPx);
    if (engine.teachingHints())
        engine.showAnswerHint();
    engine.playSound(kRightSound);
    engine.enablePager();
    engine.setAnswerText(QString());
}

} // namespace kl::lessons
