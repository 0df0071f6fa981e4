#include "IconButton.h"

#include <QPainter>

#include <cmath>

namespace bw {

IconButton::IconButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

void IconButton::setIcon(const QPixmap &icon, int iconWidth, int iconHeight)
{
    icon_ = icon;
    iconWidth_ = iconWidth;
    iconHeight_ = iconHeight;
    update();
}

void IconButton::setVectorIcon(std::function<void(QPainter &, qreal)> paint)
{
    vectorIcon_ = std::move(paint);
    update();
}

void IconButton::enterEvent(QEnterEvent *e)
{
    // Only the active window's buttons light up.
    if (window()->isActiveWindow() && isEnabled()) {
        hot_ = true;
        update();
    }
    QPushButton::enterEvent(e);
}

void IconButton::leaveEvent(QEvent *e)
{
    if (hot_) {
        hot_ = false;
        update();
    }
    QPushButton::leaveEvent(e);
}

void IconButton::focusOutEvent(QFocusEvent *e)
{
    if (hot_ && !underMouse()) {
        hot_ = false;
        update();
    }
    QPushButton::focusOutEvent(e);
}

void IconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    const QColor face = pal.color(QPalette::Button);
    const QColor light = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);
    const QRect r = rect();
    p.fillRect(r, face);
    const bool pressed = isDown();
    const int left = r.left(), top = r.top(), right = r.right() + 1, bottom = r.bottom() + 1;
    auto frame = [&](const QColor &first, const QColor &second) {
        p.setPen(first);
        p.drawLine(left, bottom - 1, left, top);
        p.drawLine(left, top, right, top);
        p.setPen(second);
        p.drawLine(left, bottom - 1, right - 1, bottom - 1);
        p.drawLine(right - 1, bottom - 1, right - 1, top - 1);
    };
    if (pressed)
        frame(shadow, light);
    else if (hot_ && isEnabled())
        frame(light, shadow);
    const QPoint shift = pressed ? QPoint(1, 1) : QPoint(0, 0);
    const QString caption = text();
    int captionLeft = left;
    if (vectorIcon_) {
        // Designed as 16 pixels on a 21-pixel button, six pixels from its left edge.
        const qreal k = r.height() / 21.0;
        const qreal side = std::round(16 * k);
        const qreal ix = caption.isEmpty() ? left + (r.width() - side) / 2 : left + std::round(6 * k);
        const qreal iy = top + std::round((r.height() - side) / 2);
        p.save();
        p.translate(QPointF(ix, iy) + shift);
        vectorIcon_(p, side);
        p.restore();
        captionLeft = static_cast<int>(ix + side - 2 * k);
    } else if (!icon_.isNull()) {
        const QSize is = icon_.size() / icon_.devicePixelRatio();
        const int ix = caption.isEmpty() ? left + (r.width() - is.width()) / 2 : left + 6;
        const int iy = top + (r.height() - is.height()) / 2;
        p.drawPixmap(QPoint(ix, iy) + shift, icon_);
        captionLeft = ix + is.width() - 2;
    } else {
        captionLeft = left + iconWidth_;
    }
    if (!caption.isEmpty()) {
        QRect cr(captionLeft, top - 1, right - captionLeft, r.height());
        cr.translate(shift);
        p.setFont(font());
        if (!isEnabled()) {
            p.setPen(light);
            p.drawText(cr.translated(1, 1), Qt::AlignCenter | Qt::TextSingleLine, caption);
            p.setPen(shadow);
            p.drawText(cr, Qt::AlignCenter | Qt::TextSingleLine, caption);
        } else {
            p.setPen(pal.color(QPalette::ButtonText));
            p.drawText(cr, Qt::AlignCenter | Qt::TextSingleLine, caption);
        }
    }
    if (hasFocus() && !hot_ && isEnabled()) {
        p.setPen(QPen(shadow, 1, Qt::DotLine));
        p.drawRect(r.adjusted(2, 2, -3, -3));
    }
}

} // namespace bw
