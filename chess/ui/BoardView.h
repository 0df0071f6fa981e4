#pragma once
// The painted board: the empty-board image, the pieces, a piece that is dragged or gliding.
// Only the regions that change are repainted.
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace bw {

class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(QWidget *parent = nullptr);

    // Kind (0..13) standing on (x, y), or -1.
    void setKindSource(std::function<int(int, int)> source) { kindAt_ = std::move(source); }

    // A piece drawn at a pixel position instead of on a square (dragging).
    void setFloating(int kind, QPoint pos);
    void clearFloating();
    bool hasFloating() const { return floatingKind_ >= 0; }
    QPoint floatingPos() const { return floatingPos_; }

    // Glides a piece from `from` (pixels) to square (x, y); the square's own piece is hidden
    // until the glide ends.
    void glide(int kind, QPoint from, int x, int y);
    void finishGlide();
    bool gliding() const { return glideTimer_.isActive(); }

    void repaintAll() { update(); }

signals:
    void boardPressed(QPoint pos, Qt::MouseButton button);
    void boardMoved(QPoint pos);
    void boardReleased(QPoint pos);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void stepGlide();
    void moveFloatingTo(QPoint pos);
    static QRect pieceRect(QPoint pos) { return QRect(pos, QSize(34, 34)); }

    std::function<int(int, int)> kindAt_;
    int floatingKind_ = -1;
    QPoint floatingPos_;
    int hiddenX_ = 0, hiddenY_ = 0;
    QTimer glideTimer_;
    QElapsedTimer glideClock_;
    QPoint glideFrom_, glideTo_;
    int glideMs_ = 0;
};

} // namespace bw
