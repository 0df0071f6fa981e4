#include "PieceArt.h"

#include "BoardGeometry.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace bw {

namespace {

const char16_t PieceChars[] = u"帅仕相马车炮兵将士象马车炮卒";

QFont pieceFont(qreal pixelSize)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(std::max(1, qRound(pixelSize)));
    f.setBold(true);
    return f;
}

// The outline of a piece's character, centred on (16, 16) of the 32-unit disc; made once.
const QPainterPath &pieceGlyph(int kind)
{
    static QPainterPath glyphs[14];
    QPainterPath &g = glyphs[kind];
    if (g.isEmpty()) {
        g.addText(0, 0, pieceFont(19), QString(QChar(PieceChars[kind])));
        const QRectF box = g.boundingRect();
        g.translate(16 - box.center().x(), 16 - box.center().y());
    }
    return g;
}

} // namespace

QPixmap drawPiece(int kind, int devicePixels, qreal dpr)
{
    QPixmap pm(devicePixels, devicePixels);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Drawn in the 32-unit square of the designed icon, scaled to the pixels asked for.
    const qreal k = devicePixels / 32.0;
    p.scale(k / dpr, k / dpr);
    const bool red = kind < 7;
    const QColor face = red ? QColor(196, 32, 28) : QColor(36, 36, 40);
    const QColor rim = red ? QColor(120, 12, 10) : QColor(0, 0, 0);
    const QRectF outer(1, 1, 30, 30);
    // A soft shade under the disc, then the disc with a light inner ring.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(outer.translated(0.8, 1.0));
    QRadialGradient g(outer.center() - QPointF(32 * 0.18, 32 * 0.22), 32 * 0.75);
    g.setColorAt(0, face.lighter(135));
    g.setColorAt(1, face);
    p.setBrush(g);
    p.setPen(QPen(rim, 1));
    p.drawEllipse(outer);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    p.drawEllipse(outer.adjusted(2.5, 2.5, -2.5, -2.5));
    // The character as an outline: exact at every size, not a scaled bitmap.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(pieceGlyph(kind));
    return pm;
}

void paintButtonIcon(QPainter &p, ButtonIcon which, qreal side)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 16, side / 16);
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
            p.setTransform(QTransform(-1, 0, 0, 1, 16, 0), true);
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
    p.restore();
}

QIcon gameIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(drawPiece(0, size, 1.0));
    icon.addPixmap(drawPiece(0, 256, 1.0));
    return icon;
}

void paintEmptyBoard(QPainter &p)
{
    p.save();
    p.fillRect(QRectF(0, 0, BoardWidth, BoardHeight), Qt::white);
    // Two passes, the second offset: the lines look engraved.
    const QColor passes[2] = {QColor(255, 255, 255), QColor(128, 128, 128)};
    const QPointF origins[2] = {QPointF(17.5, 17.5), QPointF(16.5, 15.5)};
    for (int pass = 0; pass < 2; ++pass) {
        QPen pen(passes[pass], 1);
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        const qreal x0 = origins[pass].x(), y0 = origins[pass].y();
        auto line = [&](qreal ax, qreal ay, qreal bx, qreal by) {
            p.drawLine(QPointF(x0 + ax, y0 + ay), QPointF(x0 + bx, y0 + by));
        };
        p.drawRect(QRectF(x0 - 3, y0 - 3, 278, 312));
        p.drawRect(QRectF(x0, y0, 272, 306));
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
    // The river, written across the middle band as seen from red's side.
    QFont f(QStringLiteral("AR PL UKai CN"));
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(QColor(110, 110, 110));
    const QRectF band(17, 17 + 136, 272, 34);
    p.drawText(QRectF(band.left(), band.top(), 136, band.height()), Qt::AlignCenter, QStringLiteral("楚  河"));
    p.drawText(QRectF(band.left() + 136, band.top(), 136, band.height()), Qt::AlignCenter,
               QStringLiteral("汉  界"));
    p.restore();
}

} // namespace bw
