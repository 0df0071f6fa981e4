#include "BoardView.h"

#include "BoardGeometry.h"
#include "PieceArt.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace bw {

namespace {

constexpr qreal NumberStrip = 14; // canvas pixels above and below the board for the file numbers

} // namespace

BoardView::BoardView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    glideTimer_.setInterval(10);
    connect(&glideTimer_, &QTimer::timeout, this, &BoardView::stepGlide);
    canvas_ = QSizeF(BoardWidth, BoardHeight);
    resize(BoardWidth, BoardHeight);
    relayout();
}

QSize BoardView::sizeHint() const { return canvas_.toSize(); }

void BoardView::setFileNumbers(bool on)
{
    fileNumbers_ = on;
    const qreal side = on ? NumberStrip : 0;
    canvas_ = QSizeF(BoardWidth + 2 * side, BoardHeight + 2 * side);
    boardOrigin_ = QPointF(side, side);
    relayout();
    update();
}

void BoardView::setFlipped(bool flipped)
{
    if (flipped_ == flipped)
        return;
    flipped_ = flipped;
    background_ = QImage(); // the file numbers change sides
    update();
}

void BoardView::setMarks(const Marks &m)
{
    if (marks_ == m)
        return;
    marks_ = m;
    update();
}

void BoardView::resizeEvent(QResizeEvent *)
{
    relayout();
}

void BoardView::relayout()
{
    const qreal sx = width() / canvas_.width(), sy = height() / canvas_.height();
    scale_ = std::max(0.05, std::min(sx, sy));
    // Whole pixels for the canvas corner, so that the designed size draws exactly.
    offset_ = QPointF(std::floor((width() - canvas_.width() * scale_) / 2),
                      std::floor((height() - canvas_.height() * scale_) / 2));
    background_ = QImage();
}

QPoint BoardView::toWidget(QPointF b) const
{
    if (flipped_)
        b = QPointF(BoardWidth - b.x(), BoardHeight - b.y());
    return (offset_ + (boardOrigin_ + b) * scale_).toPoint();
}

QRectF BoardView::boardRectToWidget(const QRectF &r) const
{
    QRectF c = r;
    if (flipped_)
        c = QRectF(BoardWidth - r.right(), BoardHeight - r.bottom(), r.width(), r.height());
    return QRectF(offset_ + (boardOrigin_ + c.topLeft()) * scale_, c.size() * scale_);
}

QPointF BoardView::toBoard(QPointF w) const
{
    QPointF c = (w - offset_) / scale_ - boardOrigin_;
    if (flipped_)
        c = QPointF(BoardWidth - c.x(), BoardHeight - c.y());
    return c;
}

QRectF BoardView::cellRect(int x, int y) const
{
    return boardRectToWidget(QRectF((x - 1) * Cell, (y - 1) * Cell, Cell, Cell));
}

void BoardView::updateBoardRect(const QRect &boardRect)
{
    update(boardRectToWidget(boardRect).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void BoardView::paintBackground(QPainter &p) const
{
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.save();
    p.translate(offset_);
    p.scale(scale_, scale_);
    const QRectF canvas(QPointF(0, 0), canvas_);
    p.fillRect(canvas, Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(boardOrigin_);
    paintEmptyBoard(p);
    p.translate(-boardOrigin_);
    if (fileNumbers_) {
        // Each side's numbers on its own edge: red counts its files 一 to 九 from its right,
        // black 1 to 9 from its right.
        static const char16_t Numerals[] = u"零一二三四五六七八九";
        QFont f(QStringLiteral("WenQuanYi Micro Hei"));
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(QColor(90, 90, 90));
        const bool blackOnTop = !flipped_;
        for (int c = 0; c < 9; ++c) {
            const qreal cx = boardOrigin_.x() + 17 + Cell * c;
            const int top = c + 1, bottom = 9 - c;
            const QString topText = blackOnTop ? QString::number(top) : QString(QChar(Numerals[top]));
            const QString bottomText = blackOnTop ? QString(QChar(Numerals[bottom])) : QString::number(bottom);
            p.drawText(QRectF(cx - 10, 0, 20, boardOrigin_.y() + 1), Qt::AlignCenter, topText);
            p.drawText(QRectF(cx - 10, boardOrigin_.y() + BoardHeight - 1, 20, NumberStrip + 1), Qt::AlignCenter,
                       bottomText);
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(canvas.adjusted(0, 0, -1.0 / scale_, -1.0 / scale_));
    p.restore();
}

void BoardView::ensureCaches()
{
    const qreal dpr = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * dpr).toSize();
    if (background_.isNull() || background_.size() != device) {
        background_ = QImage(device, QImage::Format_RGB32);
        background_.setDevicePixelRatio(dpr);
        QPainter p(&background_);
        paintBackground(p);
    }
    const int piecePixels = std::max(4, qRound(32 * scale_ * dpr));
    if (piecePixels != pieceDevicePixels_) {
        pieceDevicePixels_ = piecePixels;
        for (auto &pm : pieces_)
            pm = QPixmap();
    }
}

const QPixmap &BoardView::pieceAtSize(int kind)
{
    QPixmap &pm = pieces_[kind];
    if (pm.isNull())
        pm = drawPiece(kind, pieceDevicePixels_, devicePixelRatioF());
    return pm;
}

void BoardView::paintMark(QPainter &p, int x, int y, bool check) const
{
    const QRectF cell = cellRect(x, y);
    const qreal s = scale_;
    if (check) {
        // A red ring around the king that is attacked.
        p.setPen(QPen(QColor(230, 20, 20, 220), std::max(1.5, 3 * s)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(cell.center(), 16.5 * s, 16.5 * s);
        return;
    }
    // Corner brackets around the squares the last move left and reached.
    p.setPen(QPen(QColor(30, 110, 220), std::max(1.0, 2 * s), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF r = cell.adjusted(1.5 * s, 1.5 * s, -1.5 * s, -1.5 * s);
    const qreal l = 8 * s;
    const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    for (int i = 0; i < 4; ++i) {
        const QPointF c = corners[i];
        const qreal dx = (i % 2 == 0) ? l : -l, dy = (i < 2) ? l : -l;
        QPainterPath path;
        path.moveTo(c + QPointF(dx, 0));
        path.lineTo(c);
        path.lineTo(c + QPointF(0, dy));
        p.drawPath(path);
    }
}

void BoardView::paintEvent(QPaintEvent *e)
{
    ensureCaches();
    QPainter p(this);
    const QRect r = e->rect();
    const qreal dpr = background_.devicePixelRatio();
    p.drawImage(QRectF(r), background_, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
    p.setRenderHint(QPainter::Antialiasing);
    // Pieces are drawn at whole device pixels: a plain copy of the disc, not a resampled one.
    auto snapped = [dpr](QPointF at) {
        return QPointF(std::round(at.x() * dpr) / dpr, std::round(at.y() * dpr) / dpr);
    };
    if (marks_.fromX > 0) {
        for (const auto &[x, y] : {std::pair{marks_.fromX, marks_.fromY}, std::pair{marks_.toX, marks_.toY}})
            if (cellRect(x, y).toAlignedRect().intersects(r))
                paintMark(p, x, y, false);
    }
    if (kindAt_) {
        for (int x = 1; x <= 9; ++x)
            for (int y = 1; y <= 10; ++y) {
                if (x == hiddenX_ && y == hiddenY_)
                    continue;
                const QRectF icon = boardRectToWidget(QRectF(iconPosition(x, y), QSizeF(32, 32)));
                if (!icon.toAlignedRect().intersects(r))
                    continue;
                const int k = kindAt_(x, y);
                if (k >= 0)
                    p.drawPixmap(snapped(icon.topLeft()), pieceAtSize(k));
            }
    }
    for (int side = 0; side < 2; ++side)
        if (marks_.checkX[side] > 0)
            paintMark(p, marks_.checkX[side], marks_.checkY[side], true);
    if (floatingKind_ >= 0)
        p.drawPixmap(snapped(boardRectToWidget(QRectF(floatingPos_, QSizeF(32, 32))).topLeft()),
                     pieceAtSize(floatingKind_));
}

void BoardView::setFloating(int kind, QPoint pos)
{
    floatingKind_ = kind;
    moveFloatingTo(pos);
}

void BoardView::moveFloatingTo(QPoint pos)
{
    const QRect old(floatingPos_, QSize(34, 34));
    floatingPos_ = pos;
    updateBoardRect(old.united(QRect(pos, QSize(34, 34))));
}

void BoardView::clearFloating()
{
    if (floatingKind_ < 0)
        return;
    floatingKind_ = -1;
    updateBoardRect(QRect(floatingPos_, QSize(34, 34)));
}

void BoardView::glide(int kind, QPoint from, int x, int y)
{
    finishGlide();
    glideFrom_ = from;
    glideTo_ = iconPosition(x, y);
    hiddenX_ = x;
    hiddenY_ = y;
    const int n = std::max(std::abs(glideTo_.x() - from.x()), std::abs(glideTo_.y() - from.y()));
    // About 2.5 ms a board pixel: one square takes a short moment, a long move does not drag on.
    glideMs_ = std::clamp(n * 5 / 2, n == 0 ? 0 : 60, 420);
    floatingKind_ = kind;
    floatingPos_ = from;
    updateBoardRect(QRect(from, QSize(34, 34)).united(QRect(glideTo_, QSize(34, 34))));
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
    const QRect last(floatingPos_, QSize(34, 34));
    floatingKind_ = -1;
    const QRect target(iconPosition(hiddenX_, hiddenY_), QSize(34, 34));
    hiddenX_ = hiddenY_ = 0;
    updateBoardRect(last.united(target));
}

namespace {
QPoint boardPointOf(const BoardView &v, QMouseEvent *e)
{
    const QPointF b = v.toBoard(e->position());
    return QPoint(static_cast<int>(std::floor(b.x())), static_cast<int>(std::floor(b.y())));
}
} // namespace

void BoardView::mousePressEvent(QMouseEvent *e)
{
    emit boardPressed(boardPointOf(*this, e), e->button());
}

void BoardView::mouseMoveEvent(QMouseEvent *e)
{
    emit boardMoved(boardPointOf(*this, e));
}

void BoardView::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        emit boardReleased(boardPointOf(*this, e));
}

} // namespace bw
