#include "ExplosionSprite.h"

#include "Explosion.h"

#include <QPainter>

namespace kl::hints {

ExplosionSprite::ExplosionSprite(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void ExplosionSprite::showFrame(int frame)
{
    frame_ = frame;
    show();
    raise();
    update();
}

void ExplosionSprite::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 109, 105));
    if (frame_ < 0 || frame_ >= kExplosionFrames || strip_.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect src(frame_ * kExplosionFrameWidth, 0, kExplosionFrameWidth, kExplosionFrameHeight);
    p.drawPixmap(rect(), strip_, src);
}

} // namespace kl::hints
