#include "FrameArt.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace kl::art {

namespace {

// Pictures are cached by kind and size: six windows share them.
QPixmap cached(const QString &key, QSize size, const std::function<void(QPainter &, QRectF)> &draw)
{
    static QHash<QString, QPixmap> cache;
    const QString k = key + QStringLiteral("/%1x%2").arg(size.width()).arg(size.height());
    auto it = cache.find(k);
    if (it != cache.end())
        return *it;
    QPixmap pm(size.isEmpty() ? QSize(1, 1) : size);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        draw(p, QRectF(QPointF(0, 0), QSizeF(pm.size())));
    }
    cache.insert(k, pm);
    return pm;
}

QPainterPath roundedTop(const QRectF &r, qreal radius)
{
    QPainterPath path;
    path.moveTo(r.bottomLeft());
    path.lineTo(r.left(), r.top() + radius);
    path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
    path.lineTo(r.right() - radius, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
    path.lineTo(r.bottomRight());
    path.closeSubpath();
    return path;
}

} // namespace

QPixmap titleStrip(QSize size)
{
    return cached(QStringLiteral("title"), size, [](QPainter &p, QRectF r) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, kJade.lighter(112));
        g.setColorAt(0.55, kJade);
        g.setColorAt(1, kJadeDark);
        p.fillRect(r, g);
        // a faint lattice, as on a carved window
        p.setPen(QPen(QColor(255, 255, 255, 14), 1));
        for (qreal x = -r.height(); x < r.width(); x += 18) {
            p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
            p.drawLine(QPointF(x, r.top()), QPointF(x + r.height(), r.bottom()));
        }
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        p.drawLine(r.topLeft() + QPointF(0, 0.5), r.topRight() + QPointF(0, 0.5));
    });
}

QPixmap tab(TabPicture state, QSize size)
{
    return cached(QStringLiteral("tab%1").arg(int(state)), size, [state](QPainter &p, QRectF r) {
        const QRectF body = r.adjusted(1, 3, -1, 0);
        const QPainterPath path = roundedTop(body, 7);
        QLinearGradient g(body.topLeft(), body.bottomLeft());
        QColor edge;
        switch (state) {
        case TabPicture::Normal:
            g.setColorAt(0, QColor(38, 124, 116));
            g.setColorAt(1, QColor(17, 84, 79));
            edge = QColor(255, 255, 255, 60);
            break;
        case TabPicture::Hovered:
            g.setColorAt(0, QColor(86, 190, 178));
            g.setColorAt(1, QColor(32, 134, 124));
            edge = QColor(255, 236, 180, 200);
            break;
        case TabPicture::Own:
            g.setColorAt(0, QColor(255, 252, 244));
            g.setColorAt(1, kPaper);
            edge = kGold;
            break;
        }
        p.fillPath(path, g);
        p.setPen(QPen(edge, 1.2));
        p.drawPath(path);
        if (state == TabPicture::Own) {
            // the own entry opens into the window body
            p.setPen(QPen(kGold, 3));
            p.drawLine(QPointF(body.left() + 8, body.top() + 1.5), QPointF(body.right() - 8, body.top() + 1.5));
        }
    });
}

QPixmap launcher(LauncherPicture state, QSize size)
{
    return cached(QStringLiteral("launch%1").arg(int(state)), size, [state](QPainter &p, QRectF r) {
        const QRectF box = r.adjusted(2, 2, -2, -2);
        QColor fill = kPaper;
        if (state == LauncherPicture::Hovered)
            fill = QColor(255, 236, 190);
        else if (state == LauncherPicture::Pressed)
            fill = QColor(226, 205, 160);
        QRadialGradient g(box.center(), box.width() * 0.7);
        g.setColorAt(0, fill.lighter(104));
        g.setColorAt(1, fill.darker(state == LauncherPicture::Pressed ? 112 : 104));
        p.setBrush(g);
        p.setPen(QPen(state == LauncherPicture::Normal ? kSealRed.lighter(150) : kGold, state == LauncherPicture::Normal ? 1.5 : 2.2));
        p.drawRoundedRect(box, 5, 5);
        p.setPen(QPen(QColor(139, 0, 0, 70), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(3, 3, -3, -3), 3, 3);
    });
}

QPixmap link(bool hovered, QSize size)
{
    return cached(QStringLiteral("link%1").arg(hovered), size, [hovered](QPainter &p, QRectF r) {
        const QRectF pill = r.adjusted(1, 4, -1, -4);
        if (hovered) {
            QLinearGradient g(pill.topLeft(), pill.bottomLeft());
            g.setColorAt(0, kGold.lighter(130));
            g.setColorAt(1, kGold);
            p.setBrush(g);
            p.setPen(QPen(kGold.darker(130), 1));
        } else {
            p.setBrush(QColor(255, 255, 255, 22));
            p.setPen(QPen(kGold, 1));
        }
        p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        QFont f = p.font();
        f.setPixelSize(int(pill.height() * 0.5));
        f.setBold(true);
        p.setFont(f);
        p.setPen(hovered ? kJadeDark : QColor(250, 236, 200));
        p.drawText(pill, Qt::AlignCenter, QStringLiteral("访问主页 ›"));
    });
}

QPixmap hoverHighlight(QSize size)
{
    return cached(QStringLiteral("hover"), size, [](QPainter &p, QRectF r) {
        const QRectF pill = r.adjusted(1, 1, -1, -1);
        QLinearGradient g(pill.topLeft(), pill.bottomLeft());
        g.setColorAt(0, QColor(255, 255, 255, 90));
        g.setColorAt(1, QColor(255, 255, 255, 30));
        p.setBrush(g);
        p.setPen(QPen(QColor(255, 236, 180, 160), 1));
        p.drawRoundedRect(pill, 6, 6);
    });
}

QPixmap verticalStrip(QSize size)
{
    return cached(QStringLiteral("vstrip"), size, [](QPainter &p, QRectF r) {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, kJadeDark);
        g.setColorAt(0.5, kJade);
        g.setColorAt(1, kJadeDark);
        p.fillRect(r, g);
    });
}

QPixmap horizontalRule(QSize size, bool gold)
{
    return cached(QStringLiteral("rule%1").arg(gold), size, [gold](QPainter &p, QRectF r) {
        p.fillRect(r, gold ? kGold : kJadeDark);
        if (gold) {
            p.setPen(QColor(255, 240, 200, 120));
            p.drawLine(r.topLeft() + QPointF(0, 0.5), r.topRight() + QPointF(0, 0.5));
        }
    });
}

QPixmap corner(QSize size, bool top)
{
    return cached(QStringLiteral("corner%1").arg(top), size, [top](QPainter &p, QRectF r) {
        p.fillRect(r, kJadeDark);
        p.setPen(QPen(kGold, 1.5));
        const qreal y = top ? r.top() + 1 : r.bottom() - 1;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    });
}

} // namespace kl::art
