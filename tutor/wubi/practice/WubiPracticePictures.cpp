#include "WubiPracticePictures.h"

#include "FrameArt.h"
#include "FrameLogic.h"
#include "KeyChartLayout.h"
#include "Paths.h"
#include "RadicalChart.h"
#include "WubiLists.h"
#include "WubiPictures.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace kl {

using namespace lessons;

namespace {

constexpr int kCanvasWidthPx = 9700;  // 145500 twips
constexpr int kCanvasHeightPx = 110;  // 1650 twips

QFont stripFont()
{
    QFont f(QStringLiteral("AR PL UKai CN"));
    f.setPixelSize(96); // 72 pt
    f.setBold(true);
    f.setStyleHint(QFont::Serif);
    return f;
}

QFont bracketFont()
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(96);
    f.setBold(true);
    return f;
}

} // namespace

// --- picture cells --------------------------------------------------------------------------

QImage PictureCells::cell(int n) const
{
    if (sheet_.isNull() || n < 0)
        return {};
    const QRect r((n % columns_) * cell_.width(), (n / columns_) * cell_.height(), cell_.width(), cell_.height());
    if (!sheet_.rect().contains(r))
        return {};
    return sheet_.copy(r);
}

QImage PictureCells::inkCell(int n, const QColor &ink) const
{
    const QImage src = cell(n).convertToFormat(QImage::Format_Grayscale8);
    if (src.isNull())
        return {};
    QImage out(src.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < src.height(); ++y) {
        const uchar *in = src.constScanLine(y);
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = 255 - in[x];
            o[x] = qPremultiply(qRgba(ink.red(), ink.green(), ink.blue(), a));
        }
    }
    return out;
}

PictureCells radicalStripSheet(Edition e)
{
    QImage sheet(programFile(wubi::radicalStripFileName(e)));
    return PictureCells(sheet, QSize(wubi::kStripCellSize, wubi::kStripCellSize), wubi::kStripColumns);
}

PictureCells radicalIconSheet(Edition e)
{
    QImage sheet(programFile(wubi::radicalIconFileName(e)));
    return PictureCells(sheet, QSize(wubi::kIconCellSize, wubi::kIconCellSize), wubi::kIconColumns);
}

// --- strip ------------------------------------------------------------------------------------

StripView::StripView(QWidget *parent) : QWidget(parent)
{
    canvas_ = QImage(kCanvasWidthPx, kCanvasHeightPx, QImage::Format_ARGB32_Premultiplied);
    canvas_.fill(Qt::transparent);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StripView::clearCanvas()
{
    canvas_.fill(Qt::transparent);
    update();
}

void StripView::paintPictures(const QList<StripPicture> &pictures, const PictureCells &sheet)
{
    canvas_.fill(Qt::transparent);
    QPainter p(&canvas_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const StripPicture &pic : pictures) {
        // One radical picture fills one character cell, in the ink of the strip text.
        const QImage img = sheet.inkCell(pic.cell - 1, kStripInk);
        if (!img.isNull())
            p.drawImage(QRect(pic.x, pic.y, kCellPx - 1, kCellPx - 1), img);
    }
    update();
}

void StripView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Rice-paper ground with a faint practice grid, framed like a sunken picture box.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(255, 253, 246));
    g.setColorAt(1, QColor(250, 245, 232));
    p.fillRect(rect(), g);
    if (!engine_)
        return;
    const int left = px(engine_->canvasLeftTwips());
    p.translate(left, 0);

    const int first = std::max(0, -left / kCellPx - 1);
    const int last = (-left + width()) / kCellPx + 1;
    p.setPen(QPen(QColor(232, 222, 200), 1, Qt::DashLine));
    for (int i = first; i <= last; ++i)
        p.drawLine(i * kCellPx, 8, i * kCellPx, height() - 8);

    // The stored image: radical pictures now, glyph images of hollow mode later.
    const QRect visible = QRect(-left, 0, width(), height()).intersected(canvas_.rect());
    if (!visible.isEmpty())
        p.drawImage(visible.topLeft(), canvas_, visible);

    if (engine_->stripTextVisible()) {
        p.setFont(stripFont());
        p.setPen(kStripInk);
        const QString &s = engine_->stripText();
        for (int i = first; i <= last && i < s.size(); ++i) {
            if (s[i] == QChar(0x3000))
                continue;
            p.drawText(QRect(i * kCellPx, 0, kCellPx, height()), Qt::AlignCenter, QString(s[i]));
        }
    }

    // The bracket: "[" before the item, "]" after the caption's spaces.
    const QString cap = engine_->bracketCaption();
    const int bl = engine_->bracketLeftPx();
    const int bw = bracketWidthPx(cap);
    p.setFont(bracketFont());
    p.setPen(QColor(230, 0, 0));
    p.drawText(QRect(bl, 0, kCellPx / 2, height()), Qt::AlignCenter, QStringLiteral("["));
    // The closing bracket hugs the item; a word caption's trailing half space only widens it for the pager.
    const int fullCells = static_cast<int>(cap.count(QChar(0x3000)));
    const int closeLeft = fullCells > 0 ? bl + kCellPx / 2 + fullCells * kCellPx - 4 : bl + bw - kCellPx / 2;
    p.drawText(QRect(closeLeft, 0, kCellPx / 2, height()), Qt::AlignCenter, QStringLiteral("]"));
    p.resetTransform();
    p.setPen(QPen(QColor(176, 160, 128), 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(120, 100, 70), 1));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
}

// --- keyboard -----------------------------------------------------------------------------------

KeyboardPicture::KeyboardPicture(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void KeyboardPicture::setEdition(Edition e)
{
    edition_ = e;
    keyboard_ = drawKeyboard(e, size());
    update();
}

QPixmap KeyboardPicture::drawKeyboard(Edition e, QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double sx = size.width() / double(kKeyboardTwips.width());
    const double sy = size.height() / double(kKeyboardTwips.height());
    auto toPx = [&](const QRect &t) {
        return QRectF(t.x() * sx, t.y() * sy, t.width() * sx, t.height() * sy);
    };

    // Case of the keyboard.
    QRectF body(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    QLinearGradient caseGrad(0, 0, 0, size.height());
    caseGrad.setColorAt(0, QColor(214, 224, 220));
    caseGrad.setColorAt(1, QColor(188, 202, 198));
    p.setPen(QPen(art::kJade, 1.2));
    p.setBrush(caseGrad);
    p.drawRoundedRect(body, 8, 8);

    const wubi::RadicalChartArt chartArt(e);
    const wubi::KeyFaceStyle style = keyboardKeyStyle();
    for (int key = 0; key < kKeyCount; ++key) {
        const wubi::KeyFace face =
            wubi::layoutKeyFace(keyFaceRect(key, size), wubi::keyRadicalRange(e, key).size(), wubi::keyMnemonic(e, key), style);
        chartArt.paintKey(p, key, face, style);
    }

    // Z is no Wubi key: drawn plain so that the rows look like a keyboard.
    const QRectF z = toPx(QRect(1065, 2400, 1095, 1200)).adjusted(1.5, 1.5, -1.5, -1.5);
    wubi::RadicalChartArt::paintPlainKey(p, z, QStringLiteral("Z"), style);

    // Zone legend in the free corner on the right of the bottom row.
    QFont legendFont(QStringLiteral("WenQuanYi Micro Hei"));
    legendFont.setPixelSize(11);
    p.setFont(legendFont);
    const double lx = 8900 * sx;
    double ly = 2480 * sy;
    for (int zone = 0; zone < 5; ++zone) {
        const QRectF sw(lx, ly + 2, 10, 10);
        p.setPen(QPen(wubi::zoneEdge(zone), 1));
        p.setBrush(wubi::zoneTint(zone));
        p.drawRect(sw);
        p.setPen(QColor(40, 60, 56));
        p.drawText(QRectF(lx + 14, ly, 60, 14), Qt::AlignLeft | Qt::AlignVCenter, zoneName(zone));
        ly += 14.5;
    }
    p.setPen(QColor(40, 60, 56));
    p.drawText(QRectF(lx + 50, 2480 * sy, 90, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("五笔%1版").arg(wubi::editionName(e)));
    return pm;
}

QPoint KeyboardPicture::toTwips(QPoint pt) const
{
    return QPoint(pt.x() * kKeyboardTwips.width() / std::max(1, width()),
                  pt.y() * kKeyboardTwips.height() / std::max(1, height()));
}

void KeyboardPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (keyboard_.size() != size())
        keyboard_ = drawKeyboard(edition_, size());
    p.drawPixmap(0, 0, keyboard_);
    if (!engine_)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const double sx = width() / double(kKeyboardTwips.width());
    const double sy = height() / double(kKeyboardTwips.height());
    auto toPx = [&](QPoint pos, QSize s) { return QRectF(pos.x() * sx, pos.y() * sy, s.width() * sx, s.height() * sy); };
    const KeyboardHighlights &hl = engine_->highlights();
    auto drawHighlight = [&](const QPainterPath &path, Highlight which) {
        p.setBrush(QColor(255, 150, 40, 70));
        p.setPen(QPen(QColor(230, 90, 0), 2.2));
        p.drawPath(path);
        if (pressed_ == which) { // a pressed highlight shows a single border
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::black, 1));
            p.drawPath(path);
        }
    };
    if (hl.zoneShown) {
        QPainterPath path;
        path.addRoundedRect(toPx(hl.zonePos, kZoneHighlightTwips).adjusted(2, 2, -2, -2), 7, 7);
        drawHighlight(path, Highlight::Zone);
    }
    if (hl.verticalZoneShown) {
        // H J K L, and M below them.
        QPainterPath path;
        path.addRoundedRect(toPx(QPoint(6060, 1185), QSize(4530, 1260)).adjusted(2, 2, -2, -2), 7, 7);
        QPainterPath m;
        m.addRoundedRect(toPx(QPoint(7715, 2385), QSize(1130, 1230)).adjusted(2, 2, -2, -2), 7, 7);
        drawHighlight(path.united(m), Highlight::VerticalZone);
    }
    if (hl.keyShown) {
        QPainterPath path;
        path.addRoundedRect(toPx(hl.keyPos, kKeyHighlightTwips).adjusted(2, 2, -2, -2), 7, 7);
        drawHighlight(path, Highlight::Key);
    }
}

void KeyboardPicture::mouseMoveEvent(QMouseEvent *e)
{
    if (!engine_)
        return;
    const QPoint t = toTwips(e->position().toPoint());
    engine_->keyboardPointerMoved(t.x(), t.y());
    setCursor(engine_->highlightAt(t.x(), t.y()) != Highlight::None ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
    if (changed)
        changed();
}

void KeyboardPicture::mousePressEvent(QMouseEvent *e)
{
    if (!engine_ || e->button() != Qt::LeftButton)
        return;
    const QPoint t = toTwips(e->position().toPoint());
    pressed_ = engine_->highlightAt(t.x(), t.y());
    update();
}

void KeyboardPicture::mouseReleaseEvent(QMouseEvent *e)
{
    if (!engine_ || e->button() != Qt::LeftButton)
        return;
    const Highlight was = pressed_;
    pressed_ = Highlight::None;
    const QPoint t = toTwips(e->position().toPoint());
    if (was != Highlight::None && engine_->highlightAt(t.x(), t.y()) == was)
        engine_->highlightClicked(was);
    update();
    if (changed)
        changed();
}

// --- tab bar ---------------------------------------------------------------------------------

QPixmap tabBarBackground(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, art::kJade);
    g.setColorAt(0.55, art::kJadeDark);
    g.setColorAt(1, QColor(8, 52, 50));
    p.setBrush(g);
    p.setPen(QPen(art::kGold, 1.5));
    p.drawRoundedRect(r, 10, 10);
    // A thin gold rule under the tabs, above the sub-option bars.
    p.setPen(QPen(QColor(201, 164, 76, 150), 1));
    p.drawLine(QPointF(14, 78.5), QPointF(size.width() - 14, 78.5));
    // Faint cloud-scroll pattern.
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    for (int x = -20; x < size.width(); x += 46) {
        QPainterPath path;
        path.moveTo(x, 70);
        path.cubicTo(x + 10, 56, x + 26, 56, x + 30, 66);
        path.cubicTo(x + 33, 74, x + 22, 76, x + 20, 68);
        p.drawPath(path);
    }
    return pm;
}

QPixmap tabRing(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(2.5, 2.5, size.width() - 5.0, size.height() - 5.0);
    QRadialGradient glow(r.center(), r.width() / 2);
    glow.setColorAt(0, QColor(0, 0, 0, 40));
    glow.setColorAt(0.8, QColor(201, 164, 76, 25));
    glow.setColorAt(1, QColor(255, 230, 150, 90));
    p.setBrush(glow);
    p.setPen(QPen(art::kGold, 2.5));
    p.drawEllipse(r);
    p.setPen(QPen(QColor(255, 236, 170, 140), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(4, 4, -4, -4));
    return pm;
}

} // namespace kl
