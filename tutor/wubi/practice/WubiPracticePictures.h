#pragma once
// The drawn parts of the Wubi practice window: the practice strip, the keyboard picture with its
// highlights, the tab bar and the radical pictures cut from the sheets of the data files.
#include "LessonEngine.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

namespace kl {

// A picture cut into numbered cells of equal size (the radical sheets).
class PictureCells {
public:
    PictureCells() = default;
    PictureCells(const QImage &sheet, QSize cell, int columns) : sheet_(sheet), cell_(cell), columns_(columns) {}
    bool isNull() const { return sheet_.isNull(); }
    // Cell n (0-based); a null image outside the sheet.
    QImage cell(int n) const;
    // The same, with the dark ink turned into `ink` on a transparent ground.
    QImage inkCell(int n, const QColor &ink) const;

private:
    QImage sheet_;
    QSize cell_;
    int columns_ = 1;
};

// The radical strip sheet (cells 1-based as the lessons number them) and RadicalIconSheet.
PictureCells radicalStripSheet(lessons::Edition e);
PictureCells radicalIconSheet(lessons::Edition e);

// Picture20 with the canvas Picture4 inside: the strip text, the bracket and the canvas's stored
// image (radical pictures; in hollow mode the glyph images of the items).
class StripView : public QWidget {
    Q_OBJECT
public:
    explicit StripView(QWidget *parent = nullptr);
    void setEngine(const lessons::LessonEngine *engine) { engine_ = engine; }
    // The canvas's stored image, 9700 × 110 pixels; whoever paints the strip paints here.
    QImage &canvasImage() { return canvas_; }
    void clearCanvas();
    // Replaces the stored image by these radical pictures.
    void paintPictures(const QList<lessons::StripPicture> &pictures, const PictureCells &sheet);

    static inline const QColor kStripInk{0, 0, 192};

protected:
    void paintEvent(QPaintEvent *) override;

private:
    const lessons::LessonEngine *engine_ = nullptr;
    QImage canvas_;
};

// Picture7: the keyboard with the radicals of the edition on its keys and the three highlight
// images. Positions are twips of the designed picture.
class KeyboardPicture : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardPicture(QWidget *parent = nullptr);
    void setEngine(lessons::LessonEngine *engine) { engine_ = engine; }
    void setEdition(lessons::Edition e);
    // Called after every engine event the picture forwards.
    std::function<void()> changed;

    // Drawn keyboard without highlights (for tests and the data check).
    static QPixmap drawKeyboard(lessons::Edition e, QSize size);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QPoint toTwips(QPoint px) const;
    lessons::LessonEngine *engine_ = nullptr;
    QPixmap keyboard_;
    lessons::Edition edition_ = lessons::Edition::Wubi86;
    lessons::Highlight pressed_ = lessons::Highlight::None;
};

// Background of the tab bar Picture1 and the ring Image1.
QPixmap tabBarBackground(QSize size);
QPixmap tabRing(QSize size);

} // namespace kl
