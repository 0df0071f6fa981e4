#include "KeyHeatMap.h"

#include <QPainter>
#include <algorithm>

namespace kl::progress {

namespace {
const char *const kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr double kRowIndent[] = {0.0, 0.25, 0.75}; // in key widths, as on a real keyboard
constexpr int kRowCount = 3;
constexpr int kLegendHeight = 26;
} // namespace

QColor heatColour(double rate, double maxRate)
{
    const double t = std::clamp(rate / maxRate, 0.0, 1.0);
    // white → amber → red
    const QColor from(255, 255, 255), mid(255, 196, 64), to(214, 40, 40);
    auto mix = [](const QColor &a, const QColor &b, double u) {
        return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * u),
                                static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * u),
                                static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * u));
    };
    return t < 0.5 ? mix(from, mid, t * 2) : mix(mid, to, (t - 0.5) * 2);
}

KeyHeatMap::KeyHeatMap(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(420, 170);
}

void KeyHeatMap::setRates(const QHash<QChar, double> &rates, const QHash<QChar, int> &tries)
{
    rates_ = rates;
    tries_ = tries;
    update();
}

QSize KeyHeatMap::sizeHint() const
{
    return {560, 220};
}

void KeyHeatMap::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double keyW = std::min((width() - 8) / 10.25, (height() - kLegendHeight - 8) / 3.0 * 1.1);
    const double keyH = keyW / 1.1;
    const double gap = keyW * 0.08;
    const double left = (width() - keyW * 10.25) / 2;
    QFont letterFont = font();
    letterFont.setPixelSize(std::max(10, static_cast<int>(keyH * 0.34)));
    letterFont.setBold(true);
    QFont rateFont = font();
    rateFont.setPixelSize(std::max(9, static_cast<int>(keyH * 0.22)));
    for (int r = 0; r < kRowCount; ++r) {
        const QByteArray row(kRows[r]);
        for (int i = 0; i < row.size(); ++i) {
            const QChar k = QLatin1Char(row[i]);
            const QRectF rect(left + (kRowIndent[r] + i) * keyW + gap / 2, 4 + r * keyH + gap / 2, keyW - gap, keyH - gap);
            const bool known = tries_.value(k, 0) > 0;
            p.setPen(QPen(QColor(120, 120, 120), 1));
            p.setBrush(known ? heatColour(rates_.value(k)) : QColor(235, 235, 235));
            p.drawRoundedRect(rect, 5, 5);
            p.setPen(Qt::black);
            p.setFont(letterFont);
            p.drawText(rect.adjusted(0, 2, 0, -rect.height() * 0.42), Qt::AlignCenter, QString(k.toUpper()));
            p.setFont(rateFont);
            p.setPen(QColor(60, 60, 60));
            p.drawText(rect.adjusted(0, rect.height() * 0.5, 0, -2), Qt::AlignCenter,
                       known ? QStringLiteral("%1%").arg(rates_.value(k) * 100, 0, 'f', 0) : QStringLiteral("—"));
        }
    }
    // Legend: the colour scale and what it means.
    const double ly = 4 + kRowCount * keyH + 6;
    const QRectF bar(left, ly, keyW * 4, 12);
    QLinearGradient g(bar.topLeft(), bar.topRight());
    for (int s = 0; s <= 10; ++s)
        g.setColorAt(s / 10.0, heatColour(0.3 * s / 10.0));
    p.setPen(QColor(120, 120, 120));
    p.setBrush(g);
    p.drawRect(bar);
    p.setFont(rateFont);
    p.setPen(Qt::black);
    p.drawText(QRectF(bar.right() + 6, ly - 4, width() - bar.right() - 6, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("错误率 0% → 30% 以上　（灰色：尚无记录）"));
}

} // namespace kl::progress
