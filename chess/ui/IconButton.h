#pragma once
// The program's push button: flat face, raised frame while hovered, sunken while pressed, an
// optional icon on the left and an embossed caption when disabled.
#include <QPixmap>
#include <QPushButton>
#include <functional>

namespace bw {

class IconButton : public QPushButton {
    Q_OBJECT
public:
    explicit IconButton(const QString &caption, QWidget *parent = nullptr);
    void setIcon(const QPixmap &icon, int iconWidth, int iconHeight);
    // An icon drawn as vectors into a square of the given side, sized with the button.
    void setVectorIcon(std::function<void(QPainter &, qreal side)> paint);
    bool isHot() const { return hot_; }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void focusOutEvent(QFocusEvent *) override;

private:
    QPixmap icon_;
    std::function<void(QPainter &, qreal)> vectorIcon_;
    int iconWidth_ = 0;
    int iconHeight_ = 0;
    bool hot_ = false;
};

} // namespace bw
