#include "BoardView.h"

#include "BoardGeometry.h"
#include "PieceArt.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace bw {

BoardView::BoardView(QWidget *parent) : QWidget(parent)
{
    setFixedSize(BoardWidth, BoardHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    glideTimer_.setInterval(10);
    connect(&glideTimer_, &QTimer::timeout, this, &BoardView::stepGlide);
}

void BoardView::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QRect r = e->rect().intersected(QRect(0, 0, BoardWidth, BoardHeight));
    p.drawImage(r.topLeft(), emptyBoardImage(), r);
    if (kindAt_) {
        for (int c = r.left() / Cell; c <= r.right() / Cell && c <= 8; ++c)
            for (int row = r.top() / Cell; row <= r.bottom() / Cell && row <= 9; ++row) {
                const int x = c + 1, y = row + 1;
                if (x == hiddenX_ && y == hiddenY_)
                    continue;
                const int k = kindAt_(x, y);
                if (k >= 0)
                    p.drawPixmap(iconPosition(x, y), piecePixmap(k));
            }
    }
    if (floatingKind_ >= 0)
        p.drawPixmap(floatingPos_, piecePixmap(floatingKind_));
}

void BoardView::setFloating(int kind, QPoint pos)
{
    floatingKind_ = kind;
    moveFloatingTo(pos);
}

void BoardView::moveFloatingTo(QPoint pos)
{
    const QRect old = pieceRect(floatingPos_);
    floatingPos_ = pos;
    update(old.united(pieceRect(pos)));
}

void BoardView::clearFloating()
{
    if (floatingKind_ < 0)
        return;
    floatingKind_ = -1;
    update(pieceRect(floatingPos_));
}

void BoardView::glide(int kind, QPoint from, int x, int y)
{
    finishGlide();
    glideFrom_ = from;
    glideTo_ = iconPosition(x, y);
    hiddenX_ = x;
    hiddenY_ = y;
    const int n = std::max(std::abs(glideTo_.x() - from.x()), std::abs(glideTo_.y() - from.y()));
    // About 2.5 ms a pixel: one square takes a short moment, a long move does not drag on.
    glideMs_ = std::clamp(n * 5 / 2, n == 0 ? 0 : 60, 420);
    floatingKind_ = kind;
    floatingPos_ = from;
    update(pieceRect(from).united(pieceRect(glideTo_)));
    if (glideMs_ == 0) {
        finishGlide();
        return;
    }
    glideClock_.start();
    glideTimer_.start();
}

void BoardView::stepGlide()
{
    const qint64 t = glideClock_.elapsed();
    if (t >= glideMs_) {
        finishGlide();
        return;
    }
    const double f = static_cast<double>(t) / glideMs_;
    const QPoint pos(glideFrom_.x() + static_cast<int>((glideTo_.x() - glideFrom_.x()) * f),
                     glideFrom_.y() + static_cast<int>((glideTo_.y() - glideFrom_.y()) * f));
    moveFloatingTo(pos);
}

void BoardView::finishGlide()
{
    if (hiddenX_ == 0 && !glideTimer_.isActive())
        return;
    glideTimer_.stop();
    const QRect last = pieceRect(floatingPos_);
    floatingKind_ = -1;
    const QRect target = pieceRect(iconPosition(hiddenX_, hiddenY_));
    hiddenX_ = hiddenY_ = 0;
    update(last.united(target));
}

void BoardView::mousePressEvent(QMouseEvent *e)
{
    emit boardPressed(e->position().toPoint(), e->button());
}

void BoardView::mouseMoveEvent(QMouseEvent *e)
{
    emit boardMoved(e->position().toPoint());
}

void BoardView::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        emit boardReleased(e->position().toPoint());
}

} // namespace bw
