#include "PieceArt.h"

#include "BoardGeometry.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QApplication>

namespace bw {

namespace {

const char16_t PieceChars[] = u"帅仕相马车炮兵将士象马车炮卒";

QFont pieceFont(int pixelSize)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixelSize);
    f.setBold(true);
    return f;
}

QPixmap drawPiece(int kind, int size, qreal dpr)
{
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const bool red = kind < 7;
    const QColor face = red ? QColor(196, 32, 28) : QColor(36, 36, 40);
    const QColor rim = red ? QColor(120, 12, 10) : QColor(0, 0, 0);
    const QRectF outer(1, 1, size - 2, size - 2);
    // A soft shade under the disc, then the disc with a light top edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(outer.translated(0.8, 1.0));
    QRadialGradient g(outer.center() - QPointF(size * 0.18, size * 0.22), size * 0.75);
    g.setColorAt(0, face.lighter(135));
    g.setColorAt(1, face);
    p.setBrush(g);
    p.setPen(QPen(rim, 1));
    p.drawEllipse(outer);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    p.drawEllipse(outer.adjusted(2.5, 2.5, -2.5, -2.5));
    p.setPen(Qt::white);
    p.setFont(pieceFont(size * 19 / 32));
    p.drawText(QRectF(0, -0.5, size, size), Qt::AlignCenter, QString(QChar(PieceChars[kind])));
    return pm;
}

} // namespace

const QPixmap &piecePixmap(int kind)
{
    static QPixmap cache[14];
    if (cache[kind].isNull())
        cache[kind] = drawPiece(kind, 32, qApp ? qApp->devicePixelRatio() : 1.0);
    return cache[kind];
}

QPixmap buttonIconPixmap(ButtonIcon which)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case ButtonIcon::LeftArrow:
    case ButtonIcon::RightArrow: {
        QPainterPath path;
        path.moveTo(2, 8);
        path.lineTo(8, 2);
        path.lineTo(8, 5.5);
        path.lineTo(14, 5.5);
        path.lineTo(14, 10.5);
        path.lineTo(8, 10.5);
        path.lineTo(8, 14);
        path.closeSubpath();
        if (which == ButtonIcon::RightArrow)
            p.setTransform(QTransform(-1, 0, 0, 1, 16, 0));
        p.setPen(QPen(QColor(20, 60, 120), 1));
        p.setBrush(QColor(60, 130, 210));
        p.drawPath(path);
        break;
    }
    case ButtonIcon::Computer:
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(QColor(200, 200, 200));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 9.5), 1.5, 1.5);
        p.setBrush(QColor(70, 140, 200));
        p.drawRect(QRectF(3.5, 3.5, 9, 5.5));
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(6, 11, 4, 2));
        p.drawRect(QRectF(3, 13, 10, 2));
        break;
    case ButtonIcon::Cross:
        p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    return pm;
}

QIcon gameIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(drawPiece(0, size, 1.0));
    return icon;
}

const QImage &emptyBoardImage()
{
    static QImage img;
    if (!img.isNull())
        return img;
    img = QImage(BoardWidth, BoardHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Two passes, the second offset: the lines look engraved.
    const QColor passes[2] = {QColor(255, 255, 255), QColor(128, 128, 128)};
    const QPoint origins[2] = {QPoint(17, 17), QPoint(16, 15)};
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(QPen(passes[pass], 1));
        const int x0 = origins[pass].x(), y0 = origins[pass].y();
        auto line = [&](int ax, int ay, int bx, int by) { p.drawLine(x0 + ax, y0 + ay, x0 + bx, y0 + by); };
        line(-3, -3, -3, 309);
        line(-3, 309, 275, 309);
        line(275, 309, 275, -3);
        line(275, -3, -3, -3);
        line(0, 0, 0, 306);
        line(0, 306, 272, 306);
        line(272, 306, 272, 0);
        line(272, 0, 0, 0);
        for (int k = 1; k <= 8; ++k)
            line(0, 34 * k, 272, 34 * k);
        for (int k = 1; k <= 7; ++k) {
            line(34 * k, 0, 34 * k, 136);
            line(34 * k, 170, 34 * k, 306);
        }
        line(102, 0, 170, 68);
        line(170, 0, 102, 68);
        line(102, 238, 170, 306);
        line(170, 238, 102, 306);
        static const int marks[14][2] = {{7, 2}, {1, 2}, {0, 3}, {2, 3}, {4, 3}, {6, 3}, {8, 3},
                                         {7, 7}, {1, 7}, {0, 6}, {2, 6}, {4, 6}, {6, 6}, {8, 6}};
        for (const auto &m : marks) {
            const int cx = 34 * m[0], cy = 34 * m[1];
            for (int side : {-1, 1}) {
                if ((side < 0 && m[0] == 0) || (side > 0 && m[0] == 8))
                    continue;
                line(cx + 3 * side, cy - 3, cx + 6 * side, cy - 3);
                line(cx + 3 * side, cy - 3, cx + 3 * side, cy - 6);
                line(cx + 3 * side, cy + 3, cx + 6 * side, cy + 3);
                line(cx + 3 * side, cy + 3, cx + 3 * side, cy + 6);
            }
        }
    }
    return img;
}

} // namespace bw
