#pragma once
// One sprite of the explosion effect: a 30 × 31 picture over a cell of the article grid, showing
// one frame of the explosion strip on the grid's colour.
#include <QPixmap>
#include <QWidget>

namespace kl::hints {

class ExplosionSprite : public QWidget {
public:
    explicit ExplosionSprite(QWidget *parent = nullptr);
    // The frame strip shared by the four sprites (loaded once by the window).
    void setStrip(const QPixmap &strip) { strip_ = strip; }
    void showFrame(int frame);
    int frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap strip_;
    int frame_ = -1;
};

} // namespace kl::hints
