#include "Draw.h"

#include "WubiLists.h"
#include "WubiPictures.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRawFont>

namespace wubigen {

using namespace kl::wubi;

namespace {

// Draws one radical centred in rect: from stroke outlines when we have them (the drawing's own
// strokes, or a range of strokes of a character), otherwise from the font.
void drawRadical(QPainter &p, const QRectF &rect, const Radical &r, const QString &outlineDir, const QColor &colour)
{
    Outline o;
    int from = 0, to = -1;
    if (!r.drawChar.isEmpty()) {
        o = readOutlineFile(outlineDir + '/' + r.drawChar + QStringLiteral(".json"));
        from = r.drawFrom;
        to = r.drawTo;
    } else {
        o = readOutlineFile(outlineDir + '/' + r.shape + QStringLiteral(".json"));
    }
    if (o.valid()) {
        if (from < 0)
            from = 0;
        if (to < 0 || to >= o.strokes.size())
            to = int(o.strokes.size()) - 1;
        QPainterPath path;
        for (int i = from; i <= to && i < o.strokes.size(); ++i)
            path.addPath(o.strokes[i]);
        path.setFillRule(Qt::WindingFill);
        // Outlines are y-up in a 1024 box with the baseline at 900.
        QTransform flip(1, 0, 0, -1, 0, 900);
        path = flip.map(path);
        const QRectF box = path.boundingRect();
        const double full = std::min(rect.width(), rect.height()) * 0.86 / 1024.0;
        double scale = std::min(rect.width() * 0.82 / std::max(1.0, box.width()), rect.height() * 0.82 / std::max(1.0, box.height()));
        // A part of a character keeps close to the stroke weight of a whole one: a single stroke
        // or a small frame is not blown up into a block.
        scale = std::min(scale, full * 1.5);
        QTransform t;
        t.translate(rect.center().x(), rect.center().y());
        t.scale(scale, scale);
        t.translate(-box.center().x(), -box.center().y());
        p.fillPath(t.map(path), colour);
        return;
    }
    QFont f(QStringLiteral("AR PL UKai CN"));
    f.setPixelSize(int(rect.height() * 0.8));
    p.setFont(f);
    p.setPen(colour);
    p.drawText(rect, Qt::AlignCenter, r.shape);
}

void save(const QImage &img, const QString &path)
{
    // PNG without time stamps or gamma chunks from the environment: same input, same bytes.
    QImage copy = img;
    copy.setText(QString(), QString());
    if (!copy.save(path, "PNG"))
        qFatal("cannot write %s", qPrintable(path));
}

const QColor kInk(0, 0, 160);

// Icon sheet: row = key, column = digit.
void drawIconSheet(const QString &outDir, const QList<Radical> &chart, const QString &outlineDir, Edition ed)
{
    QImage img(kIconColumns * kIconCellSize, 25 * kIconCellSize, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Radical &r : chart)
        if (r.index < 10)
            drawRadical(p, radicalIconRect((r.key.unicode() - 'a') * 10 + r.index), r, outlineDir, kInk);
    p.end();
    save(img, outDir + '/' + radicalIconFileName(ed));
}

// Strip sheet: the keys' cells in the order of their ranges.
void drawStripSheet(const QString &outDir, const QList<Radical> &chart, const QString &outlineDir, Edition ed)
{
    const int n = radicalStripCellCount(ed);
    const int rows = (n + kStripColumns - 1) / kStripColumns;
    QImage img(kStripColumns * kStripCellSize, rows * kStripCellSize, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Radical &r : chart) {
        const CellRange range = keyRadicalRange(ed, r.key.unicode() - 'a');
        if (r.index < range.size())
            drawRadical(p, radicalStripRect(range.first + r.index), r, outlineDir, Qt::black);
    }
    p.end();
    save(img, outDir + '/' + radicalStripFileName(ed));
}

// One key of the keyboard chart: its letter, its key-name character and its radicals in a grid
// (those past the tenth cell in green: the charts print them, the icon sheet has no cell).
void drawChartKey(QPainter &p, const QRectF &box, QChar k, QChar name, const QList<Radical> &chart,
                  const QString &outlineDir)
{
    p.setPen(QPen(QColor(90, 100, 120), 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 8, 8);
    QFont lf(QStringLiteral("WenQuanYi Micro Hei"));
    lf.setPixelSize(22);
    lf.setBold(true);
    p.setFont(lf);
    p.setPen(QColor(40, 40, 40));
    p.drawText(box.adjusted(7, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString(k.toUpper()));
    QFont nf(QStringLiteral("AR PL UKai CN"));
    nf.setPixelSize(26);
    p.setFont(nf);
    p.setPen(QColor(190, 20, 20));
    p.drawText(box.adjusted(0, 2, -8, 0), Qt::AlignRight | Qt::AlignTop, QString(name));
    QList<const Radical *> rs;
    for (const Radical &r : chart)
        if (r.key == k)
            rs.append(&r);
    const int cols = rs.size() > 12 ? 5 : 4;
    const double cw = (box.width() - 8.0) / cols;
    const QRectF area = box.adjusted(4, 34, -4, -4);
    const double ch = std::min(cw, area.height() / ((rs.size() + cols - 1) / cols));
    for (int j = 0; j < rs.size(); ++j) {
        const QRectF cell(area.left() + (j % cols) * cw, area.top() + (j / cols) * ch, cw, ch);
        drawRadical(p, cell, *rs[j], outlineDir, j < 10 ? kInk : QColor(60, 110, 60));
    }
}

// Keyboard chart: the keys in their rows, each with its radicals.
void drawKeyChart(const QString &outDir, const QString &edition, const QList<Radical> &chart, const QString &outlineDir,
                  Edition ed)
{
    const int key = 136, gap = 8, margin = 12;
    const char *rows[3] = {"qwertyuiop", "asdfghjkl", "xcvbnm"};
    const int indent[3] = {0, key / 3, key * 2 / 3 + key / 2};
    QImage img(margin * 2 + 10 * (key + gap) - gap, margin * 2 + 3 * (key + gap) - gap, QImage::Format_RGB32);
    img.fill(QColor(236, 240, 246));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QString names = keyNameChars();
    for (int row = 0; row < 3; ++row) {
        const QByteArray keys(rows[row]);
        for (int i = 0; i < keys.size(); ++i) {
            const QChar k = QLatin1Char(keys[i]);
            const QRectF box(margin + indent[row] + i * (key + gap), margin + row * (key + gap), key, key);
            drawChartKey(p, box, k, names[k.unicode() - 'a'], chart, outlineDir);
        }
    }
    QFont tf(QStringLiteral("WenQuanYi Micro Hei"));
    tf.setPixelSize(20);
    p.setFont(tf);
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(img.width() - 260, img.height() - 40, 250, 30), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("五笔%1版字根").arg(edition));
    p.end();
    save(img, outDir + '/' + keyChartFileName(ed));
}

} // namespace

void drawPictures(const QString &outDir, const QString &edition, const QList<Radical> &chart, const QString &outlineDir,
                  Edition ed)
{
    drawIconSheet(outDir, chart, outlineDir, ed);
    drawStripSheet(outDir, chart, outlineDir, ed);
    drawKeyChart(outDir, edition, chart, outlineDir, ed);
}

} // namespace wubigen
