#pragma once
// The program's push button: flat face, raised frame while hovered, sunken while pressed, an
// optional icon on the left and an embossed caption when disabled.
#include <QPixmap>
#include <QPushButton>

namespace bw {

class IconButton : public QPushButton {
    Q_OBJECT
public:
    explicit IconButton(const QString &caption, QWidget *parent = nullptr);
    void setIcon(const QPixmap &icon, int iconWidth, int iconHeight);
    bool isHot() const { return hot_; }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void focusOutEvent(QFocusEvent *) override;

private:
    QPixmap icon_;
    int iconWidth_ = 0;
    int iconHeight_ = 0;
    bool hot_ = false;
};

} // namespace bw
