/*
 * Draws the fingering pictures with QPainter: the frames of the hands animation, the large
 * keyboard, and the legend strip under it. A hands frame turns its index into a HandsPose (frames
 * 1–26 strike letters a–z, any other index shows both hands at rest). It then paints the tinted
 * mini keyboard, the palms and fingers, the key letters on top and a caption, in that order, so
 * the letters stay readable over the fingers. The mini keyboard uses fixed pixel geometry for a
 * 709 × 238 frame, and other sizes are scaled from it. The large keyboard instead places each
 * letter key on its mark, converting twips to pixels at 15 twips per pixel, and fits the other
 * keys around those letters.
 */
#include "DrillArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kl::drills {

namespace {

const QString kFontFamily = QStringLiteral("WenQuanYi Micro Hei");

// Pixel sizes keep text at a fixed size inside the fixed-pixel images, whatever the screen's DPI.
QFont font(int pixelSize, bool bold = true)
{
    QFont f(kFontFamily);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Letters are shown upper case. Punctuation such as ';' stays as it is.
QString keyCap(QChar k)
{
    return k.isLetter() ? QString(k.toUpper()) : QString(k);
}

// ---- hands frames -------------------------------------------------------------------------

// Mini keyboard inside a hands frame: pitch 40, keys 36, rows staggered by a quarter and three
// quarters of a key, the way a real keyboard is.
constexpr qreal kPitch = 40;
constexpr qreal kKey = 36;
// Rows are 40 px apart, matching the key pitch. The offsets 140 − 130 = 10 and 160 − 130 = 30 are
// the quarter and three-quarter staggers.
constexpr qreal kRowTop[3] = {14, 54, 94};
constexpr qreal kRowLeft[3] = {130, 140, 160};
constexpr qreal kSpaceTop = 134;
// The space bar spans x 218–458 (240 px), centred at x 338 under the home rows.
constexpr qreal kSpaceLeft = 218, kSpaceRight = 458;
// For example, the left thumb's rest x of 314 becomes 676 − 314 = 362 on the right.
constexpr qreal kMirror = 676; // x' = kMirror − x maps the left hand onto the right one

const QColor kSkin(246, 214, 186);
const QColor kSkinEdge(196, 146, 112);
const QColor kMarkRed(230, 30, 30);

// The mini keyboard leaves out "]" so that the captions beside it have room.
int miniRowKeys(int row)
{
    return row == 0 ? 11 : static_cast<int>(kLetterRows[static_cast<size_t>(row)].size());
}

// For example, row 1, column 3 gives x = 140 + 3 × 40 = 260 and y = 54, a 36 × 36 key centred at
// (278, 72).
QRectF miniKeyRect(int row, int col)
{
    return QRectF(kRowLeft[row] + col * kPitch, kRowTop[row], kKey, kKey);
}

struct FingerShape {
    // The width is the stroke width used for the whole finger, so the drawn finger is that wide
    // along its length.
    QPointF base; // knuckle, left hand
    qreal width;
};

// Left-hand fingers: pinky, ring, middle, index, thumb.
const FingerShape kLeftFingers[5] = {
    {{172, 200}, 19}, {{204, 186}, 21}, {{238, 181}, 22}, {{270, 188}, 22}, {{290, 214}, 25}};

// Values 0–4 read the table directly. Values 5–9 read entry 9 − i, so 5 takes the thumb entry and
// 9 the pinky entry, and then the x is mirrored. For example, the knuckle x 172 becomes 504.
FingerShape shapeOf(Finger f)
{
    const int i = static_cast<int>(f);
    if (i <= 4)
        return kLeftFingers[i];
    FingerShape s = kLeftFingers[9 - i];
    s.base.setX(kMirror - s.base.x());
    return s;
}

// Thumbs rest inside the space bar (x 314 or 362, y 150 within 134–164). Every other finger rests
// on the centre of its home key.
QPointF restTip(Finger f)
{
    if (f == Finger::LeftThumb)
        return {314, 150};
    if (f == Finger::RightThumb)
        return {kMirror - 314, 150};
    return handsKeyCentre(homeKey(f));
}

// The knuckle-to-tip line is turned into one filled outline. simplified() merges overlapping
// parts, so the outline is drawn once. When the tip almost coincides with the knuckle (under 1
// px), the direction is undefined and the nail is skipped, which avoids dividing by a near-zero
// length.
void drawFinger(QPainter &p, QPointF base, QPointF tip, qreal width, const QColor &fill, const QColor &edge)
{
    // one outlined shape, so that a translucent finger does not show its own outline through it
    QPainterPath bone;
    bone.moveTo(base);
    bone.lineTo(tip);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    const QPainterPath shape = stroker.createStroke(bone).simplified();
    p.setPen(QPen(edge, 1.6));
    p.setBrush(fill);
    p.drawPath(shape);
    // a nail near the tip shows which way the finger points
    const QPointF d = base - tip;
    const qreal len = std::hypot(d.x(), d.y());
    if (len < 1)
        return;
    const QPointF u = d / len;
    const QPointF nail = tip + u * (width * 0.35);
    p.save();
    p.translate(nail);
    // atan2 gives radians and QPainter rotates in degrees, so the nail rect's x axis ends up along
    // the tip-to-knuckle line.
    p.rotate(std::atan2(u.y(), u.x()) * 180 / M_PI);
    p.setPen(QPen(fill.darker(125), 1));
    p.setBrush(fill.lighter(112));
    p.drawRoundedRect(QRectF(-width * 0.28, -width * 0.3, width * 0.56, width * 0.6), 4, 4);
    p.restore();
}

void drawPalm(QPainter &p, bool left)
{
    QPainterPath path;
    // palm and wrist, leaving the frame at its bottom edge
    const qreal cx = left ? 226 : kMirror - 226;
    path.addRoundedRect(QRectF(cx - 74, 170, 148, 110), 46, 46);
    p.setPen(QPen(kSkinEdge, 2));
    p.setBrush(kSkin);
    p.drawPath(path);
}

void drawArrow(QPainter &p, QPointF from, QPointF to, const QColor &c)
{
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    // Arrows shorter than 8 px are not drawn, because after the trims below they would have no
    // shaft.
    if (len < 8)
        return;
    const QPointF u = d / len;
    // The shaft starts 6 px after `from` and stops 14 px before `to`. The head then reaches 9 px
    // past that end, leaving a 5 px gap to the target point.
    const QPointF end = to - u * 14;
    const QPointF start = from + u * 6;
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(start, end);
    // n is u turned by 90°, so the head's base is 12 px wide across the shaft.
    const QPointF n(-u.y(), u.x());
    QPolygonF head;
    head << end + u * 9 << end - n * 6 << end + n * 6;
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(head);
}

// The caption is a red 60 px disc with the letter, then a tag in the finger's colour with its
// name. If the letter is not the finger's home key, two lines say to start from the home key and
// return to it after pressing. Otherwise one line says it is a home key, pressed in place. The
// letter is compared in lower case.
void drawCaption(QPainter &p, QRectF area, QChar letter, Finger f)
{
    const QColor c = fingerColor(f);
    const QRectF circle(area.center().x() - 30, area.top() + 8, 60, 60);
    p.setPen(QPen(kMarkRed.darker(120), 2));
    p.setBrush(kMarkRed);
    p.drawEllipse(circle);
    p.setPen(QColor(255, 255, 128));
    p.setFont(font(36));
    p.drawText(circle, Qt::AlignCenter, QString(letter.toUpper()));
    const QRectF tag(area.left() + 4, circle.bottom() + 10, area.width() - 8, 30);
    p.setPen(QPen(c.darker(140), 1.5));
    p.setBrush(c);
    p.drawRoundedRect(tag, 8, 8);
    p.setPen(QColor(40, 40, 40));
    p.setFont(font(15));
    p.drawText(tag, Qt::AlignCenter, fingerName(f));
    const QChar home = homeKey(f);
    if (home != letter.toLower()) {
        p.setFont(font(12, false));
        p.setPen(QColor(70, 90, 86));
        p.drawText(QRectF(area.left(), tag.bottom() + 6, area.width(), 18), Qt::AlignCenter,
                   QStringLiteral("从 %1 键出发").arg(keyCap(home)));
        p.drawText(QRectF(area.left(), tag.bottom() + 24, area.width(), 18), Qt::AlignCenter,
                   QStringLiteral("按完回到 %1").arg(keyCap(home)));
    } else {
        p.setFont(font(12, false));
        p.setPen(QColor(70, 90, 86));
        p.drawText(QRectF(area.left(), tag.bottom() + 6, area.width(), 18), Qt::AlignCenter, QStringLiteral("基准键，原地按下"));
    }
}

// The rest caption shows the hand's name, a "home keys" label, that hand's four home keys, and a
// note to rest the thumbs on the space bar.
void drawRestCaption(QPainter &p, QRectF area, bool left)
{
    p.setPen(QColor(11, 71, 68));
    p.setFont(font(17));
    p.drawText(QRectF(area.left(), area.top() + 14, area.width(), 26), Qt::AlignCenter, left ? QStringLiteral("左手") : QStringLiteral("右手"));
    p.setFont(font(13, false));
    p.setPen(QColor(70, 90, 86));
    p.drawText(QRectF(area.left(), area.top() + 44, area.width(), 20), Qt::AlignCenter, QStringLiteral("基准键"));
    p.setFont(font(18));
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRectF(area.left(), area.top() + 66, area.width(), 26), Qt::AlignCenter,
               left ? QStringLiteral("A S D F") : QStringLiteral("J K L ;"));
    p.setFont(font(12, false));
    p.setPen(QColor(70, 90, 86));
    p.drawText(QRectF(area.left(), area.top() + 98, area.width(), 18), Qt::AlignCenter, QStringLiteral("拇指放空格键"));
}

} // namespace

QColor fingerColor(Finger f)
{
    // Left and right fingers share a colour, except the index fingers, whose zones are told apart.
    switch (f) {
    case Finger::LeftPinky:
    case Finger::RightPinky:
        return {246, 168, 188};
    case Finger::LeftRing:
    case Finger::RightRing:
        return {250, 214, 120};
    case Finger::LeftMiddle:
    case Finger::RightMiddle:
        return {160, 220, 150};
    case Finger::LeftIndex:
        return {140, 196, 242};
    case Finger::RightIndex:
        return {196, 170, 242};
    case Finger::LeftThumb:
    case Finger::RightThumb:
        return {210, 210, 210};
    }
    // This covers a value outside the enum, which no case above handles.
    return {210, 210, 210};
}

QPointF handsKeyCentre(QChar key)
{
    // The space bar centre is ((218 + 458) / 2, 134 + 15) = (338, 149).
    if (key == QLatin1Char(' '))
        return {(kSpaceLeft + kSpaceRight) / 2, kSpaceTop + 15};
    const QPoint rc = keyRowColumn(key);
    // For a key with no row and column, the null point (0, 0) is returned.
    if (rc.x() < 0)
        return {};
    return miniKeyRect(rc.y(), rc.x()).center();
}

QPointF fingertip(Finger f, int frame)
{
    // Frame 1 is 'a' and frame 26 is 'z'. Only the finger that strikes that letter leaves its rest
    // place, and its tip goes to the letter's key centre.
    if (frame >= 1 && frame <= 26 && fingerOfLetter(frame - 1) == f)
        return handsKeyCentre(QLatin1Char(static_cast<char>('a' + frame - 1)));
    return restTip(f);
}

namespace {

// What one frame of the hands shows: a finger on its letter (active) or both hands at rest.
struct HandsPose {
    int frame;
    bool active;
    QChar letter;
    Finger finger; // the finger that moves (when active)

    // Any frame outside 1–26 is a rest pose. There the letter is null and the finger is a filler
    // value, and every reader checks active before using the finger.
    explicit HandsPose(int f)
        : frame(f), active(f >= 1 && f <= 26),
          letter(active ? QChar(QLatin1Char(static_cast<char>('a' + f - 1))) : QChar()),
          finger(active ? fingerOfLetter(f - 1) : Finger::LeftThumb)
    {
    }
};

// The small keyboard under the hands, keys tinted by finger zone (the letters come last).
void drawMiniKeys(QPainter &p, const HandsPose &pose)
{
    p.setFont(font(15));
    for (int r = 0; r < 3; ++r) {
        const QString &row = kLetterRows[static_cast<size_t>(r)];
        for (int c = 0; c < miniRowKeys(r); ++c) {
            const QChar k = row.at(c);
            const QRectF rect = miniKeyRect(r, c);
            const bool target = pose.active && k == pose.letter;
            const Finger f = fingerOfKey(k);
            QColor fill = fingerColor(f).lighter(128);
            if (pose.active && f == pose.finger)
                fill = fingerColor(f);
            p.setPen(QPen(QColor(150, 160, 158), 1));
            p.setBrush(target ? kMarkRed : fill);
            p.drawRoundedRect(rect, 5, 5);
            if (r == 1 && homeKey(f) == k) {
                // home keys carry a frame of their own
                p.setPen(QPen(QColor(90, 110, 106), 2));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 5, 5);
            }
        }
    }
    const QRectF space(kSpaceLeft, kSpaceTop, kSpaceRight - kSpaceLeft, 30);
    p.setPen(QPen(QColor(150, 160, 158), 1));
    // The space bar is tinted with the thumb colour, like the thumb zone on the large keyboard.
    p.setBrush(fingerColor(Finger::LeftThumb).lighter(112));
    p.drawRoundedRect(space, 5, 5);
}

// The finger that strikes: its resting place as a ghost, the finger on the key, the way it went
// and a ring round the fingertip.
void drawMovingFinger(QPainter &p, const HandsPose &pose)
{
    // A dotted, translucent stroke from the knuckle to the rest tip shows where the finger was.
    // The finger is drawn 1 px wider than at rest, in its zone colour. An arrow runs from the rest
    // place to the key, and a ring of radius 0.9 × width marks the fingertip.
    const FingerShape s = shapeOf(pose.finger);
    const QPointF home = restTip(pose.finger);
    const QPointF tip = fingertip(pose.finger, pose.frame);
    p.setPen(QPen(kSkinEdge, 1.5, Qt::DashLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath ghost;
    ghost.moveTo(s.base);
    ghost.lineTo(home);
    p.strokePath(ghost, QPen(QColor(196, 146, 112, 150), s.width + 3, Qt::DotLine, Qt::RoundCap));
    drawFinger(p, s.base, tip, s.width + 1, fingerColor(pose.finger), fingerColor(pose.finger).darker(160));
    drawArrow(p, home, tip, kMarkRed.darker(115));
    p.setPen(QPen(kMarkRed, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(tip, s.width * 0.9, s.width * 0.9);
}

// Palms, resting fingers, then the moving finger on top.
void drawHands(QPainter &p, const HandsPose &pose)
{
    // Palms come first so the fingers overlap them. The moving finger is skipped in the loop and
    // drawn last, on top.
    drawPalm(p, true);
    drawPalm(p, false);
    for (int i = 0; i < kFingerCount; ++i) {
        const Finger f = static_cast<Finger>(i);
        if (pose.active && f == pose.finger)
            continue;
        // resting fingers let the keys under them show through a little
        QColor skin = kSkin, edge = kSkinEdge;
        // Resting fingers are more transparent (alpha 200) while another finger moves, letting the
        // tinted keys show, and slightly more solid (225) in the rest pose.
        skin.setAlpha(pose.active ? 200 : 225);
        edge.setAlpha(pose.active ? 200 : 225);
        drawFinger(p, shapeOf(f).base, restTip(f), shapeOf(f).width, skin, edge);
    }
    if (pose.active)
        drawMovingFinger(p, pose);
}

// The letters of the small keyboard, on top so that no finger hides them.
void drawMiniKeyLetters(QPainter &p, const HandsPose &pose)
{
    p.setFont(font(15));
    for (int r = 0; r < 3; ++r) {
        const QString &row = kLetterRows[static_cast<size_t>(r)];
        for (int c = 0; c < miniRowKeys(r); ++c) {
            const QChar k = row.at(c);
            // The target letter is pale yellow, to stand out on its red key.
            const bool target = pose.active && k == pose.letter;
            p.setPen(target ? QColor(255, 255, 128) : QColor(45, 55, 53));
            p.drawText(miniKeyRect(r, c), Qt::AlignCenter, keyCap(k));
        }
    }
}

} // namespace

// Painting always happens at 709 × 238, because all the mini-keyboard and hand coordinates assume
// that size. A different size is scaled afterwards, ignoring the aspect ratio.
QImage drawHandsFrame(int frame, QSize size)
{
    QImage img(kHandsFrameSize, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient bg(0, 0, 0, kHandsFrameSize.height());
    bg.setColorAt(0, QColor(244, 249, 247));
    bg.setColorAt(1, QColor(222, 234, 230));
    p.fillRect(img.rect(), bg);

    const HandsPose pose(frame);
    drawMiniKeys(p, pose);
    drawHands(p, pose);
    drawMiniKeyLetters(p, pose);

    // captions beside the keyboard, on the side of the hand that works
    const QRectF leftArea(6, 8, 116, 170), rightArea(kHandsFrameSize.width() - 122, 8, 116, 170);
    if (pose.active) {
        drawCaption(p, isLeftHand(pose.finger) ? leftArea : rightArea, pose.letter, pose.finger);
    } else {
        drawRestCaption(p, leftArea, true);
        drawRestCaption(p, rightArea, false);
    }
    // The painter is ended before the image is scaled or returned, so all drawing is finished.
    p.end();
    if (size != kHandsFrameSize)
        return img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return img;
}

QImage drawHandsStrip(QSize frameSize)
{
    // The strip is 27 frame widths across. It is filled white first, so areas a frame leaves
    // transparent show white.
    QImage strip(frameSize.width() * kHandsFrames, frameSize.height(), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::white);
    QPainter p(&strip);
    for (int k = 0; k < kHandsFrames; ++k)
        p.drawImage(k * frameSize.width(), 0, drawHandsFrame(k, frameSize));
    return strip;
}

// ---- keyboard picture -----------------------------------------------------------------------

namespace {

// 1 twip = 1/15 px; letter keys are centred on their marks, 48 px apart
constexpr qreal kKeyPitch = 48, kKeySide = 44, kKeyGap = kKeyPitch - kKeySide;
const QColor kPlainKey(200, 204, 206);

// The mark's top-left corner in twips plus half its size gives its centre, and dividing by 15
// gives pixels. For example, a twip x of 1500 gives 100 px plus half the mark width over 15.
QPointF markCentre(int letter)
{
    const QPoint t = letterMarkTwips(letter);
    return QPointF((t.x() + kMarkWidthTwips / 2.0) / 15.0, (t.y() + kMarkHeightTwips / 2.0) / 15.0);
}

// One key of the big keyboard: its shadow, the cap in its finger's colour, the home-key frame and
// the caption.
void drawBigKey(QPainter &p, QRectF r, const QString &text, const QColor &fill, bool home, int textPx)
{
    p.setPen(QPen(QColor(40, 46, 50), 1));
    p.setBrush(QColor(40, 46, 50, 120));
    p.drawRoundedRect(r.translated(0, 2), 6, 6);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, fill.lighter(108));
    g.setColorAt(1, fill.darker(108));
    p.setPen(QPen(fill.darker(150), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 6, 6);
    if (home) {
        p.setPen(QPen(QColor(60, 70, 74), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 5, 5);
    }
    p.setPen(QColor(35, 40, 42));
    p.setFont(font(textPx, textPx >= 16));
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter, text);
}

// Letter row r (0 = Q row) centred on cy, with the wide keys at both of its ends.
void drawLetterRow(QPainter &p, int r, qreal cy, qreal rightEdge)
{
    const QString &row = kLetterRows[static_cast<size_t>(r)];
    const qreal top = cy - kKeySide / 2;
    // the first letter of the row fixes the column raster; letters use their own marks
    qreal lastRight = 0;
    qreal firstLeft = 0;
    for (int c = 0; c < row.size(); ++c) {
        const QChar k = row.at(c);
        qreal cx;
        if (k.isLetter())
            cx = markCentre(k.toUpper().unicode() - 'A').x();
        else
            cx = lastRight + kKeyGap + kKeySide / 2;
        const QRectF rect(cx - kKeySide / 2, top, kKeySide, kKeySide);
        if (c == 0)
            firstLeft = rect.left();
        lastRight = rect.right();
        const Finger f = fingerOfKey(k);
        drawBigKey(p, rect, keyCap(k), fingerColor(f), homeKey(f) == k && r == 1, 20);
        if (k == QLatin1Char('f') || k == QLatin1Char('j')) {
            // the little bumps the fingers feel on F and J
            p.setPen(QPen(QColor(40, 46, 50), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(cx - 6, top + kKeySide - 8), QPointF(cx + 6, top + kKeySide - 8));
        }
    }
    // the wide keys at both ends of the row
    static const char *leftNames[3] = {"Tab", "Caps Lock", "Shift"};
    static const char *rightNames[3] = {"\\", "Enter", "Shift"};
    drawBigKey(p, QRectF(4, top, firstLeft - kKeyGap - 4, kKeySide), QString::fromLatin1(leftNames[r]), kPlainKey, false, 12);
    const qreal rl = lastRight + kKeyGap;
    // The right wide key is drawn only if at least 10 px are left. On row 0 it is the backslash
    // key, shown in the right pinky's zone colour with 18 px text.
    if (rl < rightEdge - 10)
        drawBigKey(p, QRectF(rl, top, rightEdge - rl, kKeySide), QString::fromLatin1(rightNames[r]),
                   r == 0 ? fingerColor(Finger::RightPinky) : kPlainKey, false, r == 0 ? 18 : 12);
}

// The bottom row: the space bar under the thumbs, modifier keys beside it.
void drawBottomRow(QPainter &p, qreal top, qreal rightEdge)
{
    // The 300 px space bar is centred midway between the F and J marks. The left modifier keys
    // have fixed widths, with Alt stretching to 4 px before the space bar. On the right, Alt and
    // Win are fixed, and Ctrl stretches to the right edge.
    const qreal fCentre = markCentre('F' - 'A').x(), jCentre = markCentre('J' - 'A').x();
    const qreal mid = (fCentre + jCentre) / 2;
    const QRectF space(mid - 150, top, 300, kKeySide);
    drawBigKey(p, space, QString(), fingerColor(Finger::LeftThumb), false, 12);
    p.setPen(QColor(90, 96, 98));
    p.setFont(font(12, false));
    p.drawText(space, Qt::AlignCenter, QStringLiteral("空格键（拇指）"));
    drawBigKey(p, QRectF(4, top, 70, kKeySide), QStringLiteral("Ctrl"), kPlainKey, false, 12);
    drawBigKey(p, QRectF(78, top, 58, kKeySide), QStringLiteral("Win"), kPlainKey, false, 12);
    drawBigKey(p, QRectF(140, top, space.left() - kKeyGap - 140, kKeySide), QStringLiteral("Alt"), kPlainKey, false, 12);
    const qreal ar = space.right() + kKeyGap;
    drawBigKey(p, QRectF(ar, top, 62, kKeySide), QStringLiteral("Alt"), kPlainKey, false, 12);
    drawBigKey(p, QRectF(ar + 66, top, 58, kKeySide), QStringLiteral("Win"), kPlainKey, false, 12);
    drawBigKey(p, QRectF(ar + 128, top, rightEdge - ar - 128, kKeySide), QStringLiteral("Ctrl"), kPlainKey, false, 12);
}

} // namespace

QImage drawKeyboard(QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient bg(0, 0, 0, size.height());
    bg.setColorAt(0, QColor(92, 104, 110));
    bg.setColorAt(1, QColor(66, 76, 82));
    p.fillRect(img.rect(), bg);

    // Rows are centred on the Q, A (index 0) and Z marks.
    const qreal rowCentre[3] = {markCentre('Q' - 'A').y(), markCentre(0).y(), markCentre('Z' - 'A').y()};
    const qreal rightEdge = size.width() - 4;
    for (int r = 0; r < 3; ++r)
        drawLetterRow(p, r, rowCentre[r], rightEdge);
    // The bottom row's top is 48 − 22 = 26 px below the Z row centre. Since the Z keys end 22 px
    // below their centre, this leaves the same 4 px gap as between keys.
    drawBottomRow(p, rowCentre[2] + kKeyPitch - kKeySide / 2, rightEdge);
    return img;
}

// Six swatches are drawn. Pinky, ring, middle and thumb each get one, because both hands share
// those colours, and the two index fingers get one each. Each item advances x by the 16 px swatch
// and spacing, the label width and a 14 px gap. The reminder (look at the screen, not the
// keyboard; press the red letter, then return the finger to its home key) is right-aligned in the
// space left.
QImage drawLegendStrip(QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient bg(0, 0, 0, size.height());
    bg.setColorAt(0, QColor(20, 110, 104));
    bg.setColorAt(1, QColor(11, 80, 76));
    p.fillRect(img.rect(), bg);
    p.setFont(font(12, false));
    const struct {
        Finger f;
        const char *name;
    } items[] = {{Finger::LeftPinky, "小指"}, {Finger::LeftRing, "无名指"}, {Finger::LeftMiddle, "中指"},
                 {Finger::LeftIndex, "左食指"}, {Finger::RightIndex, "右食指"}, {Finger::LeftThumb, "拇指"}};
    qreal x = 10;
    const qreal h = size.height();
    for (const auto &it : items) {
        const QRectF sw(x, h / 2 - 6, 12, 12);
        p.setPen(QPen(QColor(255, 255, 255, 160), 1));
        p.setBrush(fingerColor(it.f));
        p.drawRoundedRect(sw, 2, 2);
        const QString name = QString::fromUtf8(it.name);
        p.setPen(Qt::white);
        const qreal w = p.fontMetrics().horizontalAdvance(name);
        p.drawText(QRectF(x + 16, 0, w + 2, h), Qt::AlignVCenter | Qt::AlignLeft, name);
        x += 16 + w + 14;
    }
    p.setPen(QColor(255, 240, 190));
    p.drawText(QRectF(x + 6, 0, size.width() - x - 12, h), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("看屏幕不看键盘：按下红色字母，按完手指回到基准键"));
    return img;
}

} // namespace kl::drills
