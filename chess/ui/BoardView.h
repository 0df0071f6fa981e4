#pragma once
// The painted board: board lines, file numbers, pieces, a piece that is dragged or gliding, and
// the marks of the last move and of a king in check. It scales to any size: everything is drawn
// as vectors, the empty board and the piece discs cached at the current pixel size.
//
// Positions given to and reported by the view are "board points": the designed 306 x 340
// pixels of the board as red sees it, whatever the view's size and whether it is turned.
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

namespace bw {

class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(QWidget *parent = nullptr);

    // Kind (0..13) standing on (x, y), or -1.
    void setKindSource(std::function<int(int, int)> source) { kindAt_ = std::move(source); }

    // File numbers along the top and bottom edges (the game window); the set-up dialog shows
    // the bare board.
    void setFileNumbers(bool on);
    // Black at the bottom.
    void setFlipped(bool flipped);
    bool flipped() const { return flipped_; }

    // Squares to mark: the last move's from and to (x = 0 for none) and kings in check.
    struct Marks {
        int fromX = 0, fromY = 0, toX = 0, toY = 0;
        int checkX[2] = {0, 0}, checkY[2] = {0, 0};
        bool operator==(const Marks &) const = default;
    };
    void setMarks(const Marks &m);
    const Marks &marks() const { return marks_; }

    // A piece drawn at a board point instead of on a square (dragging).
    void setFloating(int kind, QPoint pos);
    void clearFloating();
    bool hasFloating() const { return floatingKind_ >= 0; }
    QPoint floatingPos() const { return floatingPos_; }

    // Glides a piece from `from` (board point) to square (x, y); the square's own piece is
    // hidden until the glide ends.
    void glide(int kind, QPoint from, int x, int y);
    void finishGlide();
    bool gliding() const { return glideTimer_.isActive(); }

    void repaintAll() { update(); }

    // Between the view's own pixels and board points.
    QPointF toBoard(QPointF widgetPoint) const;
    QPoint toWidget(QPointF boardPoint) const;
    QRectF boardRectToWidget(const QRectF &r) const;
    qreal scale() const { return scale_; }

    QSize sizeHint() const override;

signals:
    // Board points under the pointer.
    void boardPressed(QPoint pos, Qt::MouseButton button);
    void boardMoved(QPoint pos);
    void boardReleased(QPoint pos);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void stepGlide();
    void moveFloatingTo(QPoint pos);
    void updateBoardRect(const QRect &boardRect);
    void relayout();
    void ensureCaches();
    void paintBackground(QPainter &p) const;
    void paintMark(QPainter &p, int x, int y, bool check) const;
    QRectF cellRect(int x, int y) const; // widget rectangle of a square's 34 x 34 cell
    const QPixmap &pieceAtSize(int kind);

    std::function<int(int, int)> kindAt_;
    bool fileNumbers_ = false;
    bool flipped_ = false;
    Marks marks_;
    int floatingKind_ = -1;
    QPoint floatingPos_;
    int hiddenX_ = 0, hiddenY_ = 0;
    QTimer glideTimer_;
    QElapsedTimer glideClock_;
    QPoint glideFrom_, glideTo_;
    int glideMs_ = 0;

    // Canvas: the board with a strip for the file numbers above and below it.
    QSizeF canvas_;
    QPointF boardOrigin_; // the board's place on the canvas
    qreal scale_ = 1;
    QPointF offset_; // the canvas's place in the widget

    QImage background_; // the whole widget without pieces, at device pixels
    std::array<QPixmap, 14> pieces_;
    int pieceDevicePixels_ = 0;
};

} // namespace bw
