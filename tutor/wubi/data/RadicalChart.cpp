#include "RadicalChart.h"

#include "Paths.h"
#include "WubiLists.h"
#include "WubiPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace kl::wubi {

namespace {

// The generator draws each radical into the middle 82 % of its cell; this much of the edge is empty.
constexpr int kStripMargin = 5;

const QColor kTint[5] = {QColor(253, 226, 222), QColor(222, 242, 222), QColor(220, 232, 250), QColor(252, 243, 205),
                         QColor(236, 226, 248)};
const QColor kEdge[5] = {QColor(196, 92, 82), QColor(70, 140, 80), QColor(70, 110, 180), QColor(186, 150, 40),
                         QColor(128, 92, 170)};

const QColor kRadicalInk(20, 36, 110);

void drawCap(QPainter &p, const QRectF &r, const QColor &fill, const QColor &edge, double edgeWidth)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(r.translated(1.2, 1.6), 5, 5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, fill.lighter(104));
    g.setColorAt(1, fill.darker(103));
    p.setBrush(g);
    p.setPen(QPen(edge, edgeWidth));
    p.drawRoundedRect(r, 5, 5);
}

QFont letterFont(double px)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(qRound(px));
    f.setBold(true);
    return f;
}

} // namespace

QColor zoneTint(int zone)
{
    return zone >= 0 && zone < 5 ? kTint[zone] : QColor(236, 236, 232);
}

QColor zoneEdge(int zone)
{
    return zone >= 0 && zone < 5 ? kEdge[zone] : QColor(160, 160, 150);
}

RadicalChartArt::RadicalChartArt(Edition e) : RadicalChartArt(e, QImage(programFile(radicalStripFileName(e)))) {}

RadicalChartArt::RadicalChartArt(Edition e, const QImage &stripSheet)
    : edition_(e), sheet_(stripSheet.convertToFormat(QImage::Format_Grayscale8))
{
}

QImage RadicalChartArt::radical(int n, int side, const QColor &ink) const
{
    const QRect r = radicalStripRect(n);
    if (sheet_.isNull() || r.isEmpty() || side <= 0 || !sheet_.rect().contains(r))
        return {};
    const QRect core = r.adjusted(kStripMargin, kStripMargin, -kStripMargin, -kStripMargin);
    const QImage cover = sheet_.copy(core);
    const QImage small = cover.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        const uchar *in = small.constScanLine(y);
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < side; ++x) {
            // a thin brush stroke fades when shrunk to a fifth: give the ink back its strength
            const int a = std::min(255, (255 - in[x]) * 17 / 10);
            o[x] = qPremultiply(qRgba(ink.red(), ink.green(), ink.blue(), a));
        }
    }
    return out;
}

void RadicalChartArt::paintKey(QPainter &p, int key, const KeyFace &f, const KeyFaceStyle &style, bool marked) const
{
    const int zone = keyZone(key);
    drawCap(p, f.face, zoneTint(zone), marked ? QColor(230, 0, 0) : zoneEdge(zone), marked ? 2.0 : 1.0);

    p.setFont(letterFont(style.letterPx));
    p.setPen(QColor(30, 30, 30));
    p.drawText(f.letter.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString(QChar(char16_t('A' + key))));
    if (!marked) {
        QFont nf(QStringLiteral("AR PL UKai CN"));
        nf.setPixelSize(qRound(style.headerPx - 1));
        nf.setBold(true);
        p.setFont(nf);
        p.setPen(QColor(190, 20, 20));
        p.drawText(f.name, Qt::AlignCenter, keyNameChars().mid(key, 1));
    }

    const CellRange range = keyRadicalRange(edition_, key);
    const int side = qFloor(f.cell);
    for (int i = 0; i < f.radicals.size() && i < range.size(); ++i) {
        const QImage img = radical(range.first + i, side, kRadicalInk);
        if (!img.isNull())
            p.drawImage(f.radicals[i].topLeft().toPoint(), img);
    }

    if (!f.mnemonicLines.isEmpty()) {
        QFont mf(QStringLiteral("WenQuanYi Micro Hei"));
        mf.setPixelSize(qRound(f.mnemonicPx));
        p.setFont(mf);
        p.setPen(QColor(70, 60, 50));
        const double lineH = f.mnemonic.height() / f.mnemonicLines.size();
        for (int i = 0; i < f.mnemonicLines.size(); ++i)
            p.drawText(QRectF(f.mnemonic.left(), f.mnemonic.top() + i * lineH, f.mnemonic.width(), lineH),
                       Qt::AlignCenter, f.mnemonicLines[i]);
    }
}

void RadicalChartArt::paintPlainKey(QPainter &p, const QRectF &face, const QString &letter, const KeyFaceStyle &style)
{
    drawCap(p, face, zoneTint(-1), zoneEdge(-1), 1.0);
    p.setFont(letterFont(style.letterPx));
    p.setPen(QColor(130, 130, 130));
    const QRectF inner = face.adjusted(style.inset, style.inset, -style.inset, -style.inset);
    p.drawText(QRectF(inner.left() + 2, inner.top(), inner.width(), style.headerPx), Qt::AlignLeft | Qt::AlignVCenter,
               letter);
}

} // namespace kl::wubi
