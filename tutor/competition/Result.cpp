/*
 * A modal dialog that loads the stored competition results and, when competitionMode is set,
 * appends the result just ended. It shows them either as a table or as a SpeedPlot, in one
 * QStackedWidget switched by the checkable plot button. table_ is the one source of rows: the list
 * items and the plot points are rebuilt from it, and a list row index is always the same index in
 * table_. Closing goes through done, which writes the table back to the record file. showRecords
 * keeps one dialog at a time, and closeRecordsWindow rejects any visible one.
 */
#include "Result.h"

#include "FileUtil.h"
#include "Fonts.h"
#include "FrameLogic.h"
#include "SettingsStore.h"
#include "SharedState.h"
#include "Shell.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace kl
{

using namespace competition;

namespace
{
// The designed client area: 11295 × 8055 twips with the border, and room below the table for
// the buttons.
constexpr int kClientWidthPx = (11295 - 120) / kTwipsPerPixel;
constexpr int kClientHeightPx = (7560 + 360 + 120) / kTwipsPerPixel;
// The gap below the table, the button height and the bottom margin are each converted separately,
// so integer division truncates each term on its own; resizeEvent subtracts this band from the
// stack's height.
constexpr int kBottomBandPx = (7560 - 120 - 7335) / kTwipsPerPixel + 360 / kTwipsPerPixel + 120 / kTwipsPerPixel;
} // namespace

// ---- plot ----

SpeedPlot::SpeedPlot(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SpeedPlot"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void SpeedPlot::setPoints(std::vector<PlotPoint> points)
{
    // The points are taken by value and moved in; update() only schedules a repaint, so paintEvent
    // sees the new points.
    points_ = std::move(points);
    update();
}

void SpeedPlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont small = songFont(9);
    p.setFont(small);
    const QFontMetrics fm(small);

    const QColor speedColour(0, 70, 190), accColour(200, 90, 0), gridColour(225, 225, 225);
    // The margins leave room for the speed labels on the left, the percent labels on the right,
    // the title and legend above, and the competition numbers and caption below.
    const QRect area = rect().adjusted(56, 34, -56, -40);
    p.setPen(QColor(0x80, 0, 0));
    p.drawText(QRect(0, 6, width(), 22), Qt::AlignCenter, QStringLiteral("打字竞赛成绩曲线"));

    // With no points, or a frame under 20 pixels, nothing meaningful fits, so only the message is
    // drawn.
    if (points_.empty() || area.width() < 20 || area.height() < 20) {
        p.setPen(Qt::darkGray);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("还没有可以画出的竞赛成绩。"));
        return;
    }

    // Left scale: speed, from 0 to a round number above the best; right scale: accuracy 0–100.
    double top = 10;
    for (const PlotPoint &pt : points_)
        top = std::max(top, pt.speed);
    // Example: a best speed of 137 gives step 50 and top 150 (3 ticks). A best of 730 gives step
    // 100 and top 800. Because top starts at 10, the smallest scale is 0–10 with one tick.
    const double step = top <= 50    ? 10
                        : top <= 100 ? 20
                        : top <= 250 ? 50
                        : top <= 500 ? 100
                                     : std::pow(10, std::floor(std::log10(top)));
    top = std::ceil(top / step) * step;
    // One set of grid lines serves both axes: the right labels are 100·t/ticks, so with 3 ticks
    // they read 0%, 33%, 67%, 100%.
    const int ticks = static_cast<int>(std::lround(top / step));

    // Maps v in 0..max to a pixel row, with 0 on the frame's bottom edge and max on its top.
    auto yFor = [&](double v, double max) { return area.bottom() - v / max * area.height(); };
    const int n = static_cast<int>(points_.size());
    // A single point is centred; this also keeps the n - 1 divisor from being zero.
    auto xFor = [&](int i) { return n == 1 ? area.center().x() : area.left() + static_cast<double>(i) * area.width() / (n - 1); };

    for (int t = 0; t <= ticks; ++t) {
        const double y = yFor(t * step, top);
        p.setPen(gridColour);
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(speedColour);
        p.drawText(QRectF(0, y - 8, area.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(t * step));
        p.setPen(accColour);
        const double acc = 100.0 * t / ticks;
        p.drawText(QRectF(area.right() + 6, y - 8, 50, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(std::lround(acc)) + QLatin1Char('%'));
    }
    p.setPen(Qt::black);
    p.drawRect(area);

    // Competition numbers along the bottom, thinned out so that they do not overlap.
    const int every =
        std::max(1, static_cast<int>(std::ceil(n * (fm.horizontalAdvance(QStringLiteral("000")) + 6.0) / area.width())));
    // `every` is how many labels would be needed across the width: 60 competitions with labels 30
    // pixels wide in a 600-pixel frame give 3, so every third number is shown.
    p.setPen(Qt::black);
    for (int i = 0; i < n; i += every)
        p.drawText(QRectF(xFor(i) - 20, area.bottom() + 4, 40, 16), Qt::AlignCenter, QString::number(i + 1));
    p.drawText(QRect(area.left(), area.bottom() + 20, area.width(), 16), Qt::AlignCenter,
               QStringLiteral("第几次竞赛（按测试日期）"));

    // The line is drawn first without a fill, then filled dots at each point on top of it; value
    // is a generic lambda choosing the field.
    auto drawSeries = [&](const QColor &colour, auto value, double max) {
        QPainterPath path;
        for (int i = 0; i < n; ++i) {
            const QPointF pt(xFor(i), yFor(value(points_[static_cast<size_t>(i)]), max));
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        p.setPen(QPen(colour, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setBrush(colour);
        for (int i = 0; i < n; ++i)
            p.drawEllipse(QPointF(xFor(i), yFor(value(points_[static_cast<size_t>(i)]), max)), 3, 3);
    };
    drawSeries(
        speedColour, [](const PlotPoint &pt) { return pt.speed; }, top);
    // Accuracy is clamped to 0–100 so that out-of-range values still land inside the frame.
    drawSeries(
        accColour, [](const PlotPoint &pt) { return std::clamp(pt.accuracy, 0.0, 100.0); }, 100.0);

    // Legend.
    p.setBrush(Qt::NoBrush);
    int lx = area.left() + 8;
    for (const auto &[colour, text] :
         {std::pair{speedColour, QStringLiteral("字/分（左）")}, std::pair{accColour, QStringLiteral("正确率%（右）")}}) {
        p.setPen(QPen(colour, 2));
        p.drawLine(lx, area.top() - 12, lx + 20, area.top() - 12);
        p.setPen(colour);
        p.drawText(lx + 24, area.top() - 7, text);
        // Each entry takes a 20-pixel line, a 4-pixel gap, the text and 10 pixels of space before
        // the next one.
        lx += 34 + fm.horizontalAdvance(text);
    }
}

// ---- window ----

Result::Result(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Result"));
    setWindowTitle(QStringLiteral("Keyloom——打字竞赛成绩纪录"));
    // Sizable, no maximise box.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::CustomizeWindowHint);
    setModal(true);
    setSizeGripEnabled(true);
    resize(kClientWidthPx, kClientHeightPx);
    setMinimumSize(kClientWidthPx / 2, kClientHeightPx / 2);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark)); // the system colour of button shadows
    setPalette(pal);

    stack_ = new QStackedWidget(this);
    listView_ = new QTreeWidget;
    listView_->setObjectName(QStringLiteral("ListView1"));
    listView_->setColumnCount(kColumns);
    listView_->setHeaderLabels(columnTitles());
    listView_->setRootIsDecorated(false);
    listView_->setUniformRowHeights(true);
    listView_->setAllColumnsShowFocus(true);
    listView_->setSelectionMode(QAbstractItemView::SingleSelection);
    listView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The view never reorders rows itself: headerClicked sorts table_ and rebuilds the list, which
    // keeps list indices equal to table_ indices, as deleteSelected needs.
    listView_->setSortingEnabled(false);
    listView_->setFont(songFont(9));
    QHeaderView *header = listView_->header();
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(false);
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    for (int c = 0; c < kColumns; ++c) {
        // Column widths are given in twips and converted by px.
        header->resizeSection(c, px(columnWidthTwips(c)));
        listView_->headerItem()->setTextAlignment(c, columnCentred(c) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    connect(header, &QHeaderView::sectionClicked, this, &Result::headerClicked);
    stack_->addWidget(listView_);

    plot_ = new SpeedPlot;
    stack_->addWidget(plot_);

    const QFont buttonFont = songFont(9, true);
    command1_ = new QPushButton(QStringLiteral("×删除本条记录"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setFont(buttonFont);
    // Not auto-default, so pressing Enter in the dialog does not delete a record.
    command1_->setAutoDefault(false);
    connect(command1_, &QPushButton::clicked, this, &Result::deleteSelected);
    // Releasing the button gives the keyboard back to the table.
    connect(command1_, &QPushButton::released, this, [this] { listView_->setFocus(); });

    label1_ = new QLabel(QStringLiteral("提示：可以点击列头进行排序。"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setStyleSheet(QStringLiteral("color: #000080; background: transparent;")); // &H00800000&

    command4_ = new QPushButton(QStringLiteral("∷导出文本"), this);
    command4_->setObjectName(QStringLiteral("Command4"));
    command4_->setFont(buttonFont);
    command4_->setAutoDefault(false);
    connect(command4_, &QPushButton::clicked, this, &Result::exportText);

    plotButton_ = new QPushButton(QStringLiteral("∽成绩曲线"), this);
    plotButton_->setObjectName(QStringLiteral("CommandPlot"));
    plotButton_->setFont(buttonFont);
    plotButton_->setAutoDefault(false);
    plotButton_->setCheckable(true);
    // toggled drives showPlot, which also swaps the button's caption.
    connect(plotButton_, &QPushButton::toggled, this, &Result::showPlot);

    // Opening: the file, then the result just ended.
    table_.load(readRecordFile(recordFilePath()));
    // competitionMode and testFigures are shared state holding the run that just ended; the name
    // falls back to "Tavi" when the setting is absent.
    if (competitionMode) {
        auto &s = settings();
        const QString name = s.readSetting(QStringLiteral("Startup"), QStringLiteral("loadinT1"), QStringLiteral("Tavi"));
        const QString mode =
            competitionModeText(s.readSetting(QStringLiteral("Startup"), QStringLiteral("Loadinoption1"), QStringLiteral("0")),
                                s.readSetting(QStringLiteral("Startup"), QStringLiteral("Loadincheck1"), QStringLiteral("0")));
        table_.appendResult(name, mode, testFigures, dateText(QDateTime::currentDateTime()));
    }
    fillTable();
    // The appended result is the last row, so it is selected and scrolled into view.
    if (competitionMode && table_.rowCount() > 0)
        selectRow(table_.rowCount() - 1);

    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void Result::fillTable()
{
    // clear() deletes the old items before the rows are rebuilt from table_.
    listView_->clear();
    QList<QTreeWidgetItem *> items;
    for (const TableRow &row : table_.rows()) {
        auto *item = new QTreeWidgetItem;
        for (int c = 0; c < kColumns; ++c) {
            item->setText(c, row.cells[static_cast<size_t>(c)]);
            item->setTextAlignment(c, columnCentred(c) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        }
        items << item;
    }
    listView_->addTopLevelItems(items);
    // The plot is refreshed from the same table, so both views show the same rows.
    plot_->setPoints(plotPoints(table_));
}

void Result::selectRow(int row)
{
    // An out-of-range row gives a null item and is ignored.
    if (QTreeWidgetItem *item = listView_->topLevelItem(row)) {
        listView_->setCurrentItem(item);
        item->setSelected(true);
        listView_->scrollToItem(item);
    }
}

int Result::selectedRow() const
{
    const QList<QTreeWidgetItem *> sel = listView_->selectedItems();
    if (sel.isEmpty())
        return -1;
    // With single selection this is the one selected row, or -1 when nothing is selected.
    return listView_->indexOfTopLevelItem(sel.first());
}

void Result::headerClicked(int column)
{
    // The list is rebuilt only when sortBy returns true.
    if (table_.sortBy(column, sortState()))
        fillTable();
}

void Result::deleteSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The record and its list item are removed at the same index, keeping the two aligned without
    // a full rebuild; the removed item is freed.
    table_.removeRow(row);
    delete listView_->takeTopLevelItem(row);
    plot_->setPoints(plotPoints(table_));
}

void Result::exportText()
{
    const QString path = exportFilePath();
    // The document is opened only when the export was written in full.
    if (writeFileAtomically(path, exportRtf(table_.exportText())))
        shell().openDocument(path);
}

void Result::showPlot(bool on)
{
    stack_->setCurrentWidget(on ? static_cast<QWidget *>(plot_) : listView_);
    // When called directly, setChecked emits toggled, which re-enters showPlot; the second call
    // finds the state already equal and stops.
    if (plotButton_->isChecked() != on)
        plotButton_->setChecked(on);
    plotButton_->setText(on ? QStringLiteral("▤成绩表格") : QStringLiteral("∽成绩曲线"));
}

void Result::done(int r)
{
    // done can be reached more than once (accept, reject, close); written_ limits the file write
    // to the first time.
    if (!written_) {
        written_ = true;
        // Written to a new file that replaces the old one only when complete: a failed write
        // leaves the earlier records as they were.
        writeRecordFile(recordFilePath(), table_.records());
    }
    QDialog::done(r);
}

void Result::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    const int w = width(), h = height();
    const int m = px(120);
    // The stack fills the client area inside a 120-twip margin, above the bottom band.
    stack_->setGeometry(m, m, w - 2 * m, h - m - kBottomBandPx);
    const int by = h - px(360) - px(120);
    command1_->setGeometry(m, by, px(1695), px(360));
    label1_->setGeometry(px(1920), by, px(3600), px(360));
    command4_->setGeometry(w - m - px(1455), by, px(1455), px(360));
    // The plot button sits to the left of the export button, separated by a 120-twip gap.
    plotButton_->setGeometry(command4_->x() - px(120) - px(1455), by, px(1455), px(360));
}

void showRecords(QWidget *parent)
{
    // One records window at a time: a second request while one is open (an end of test
    // reported again from inside its modal loop) would append the same result twice.
    static bool open = false;
    if (open)
        return;
    open = true;
    Result dlg(parent);
    dlg.exec();
    // exec has returned, so a later request may open a new dialog; dlg is destroyed when the
    // function returns.
    open = false;
}

void closeRecordsWindow()
{
    // reject goes through done, so a dialog closed this way still writes its table to the file.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<Result *>(w); r && r->isVisible())
            r->reject();
}

} // namespace kl
