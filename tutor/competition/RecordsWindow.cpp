/*
 * Shows the stored competition results in a modal dialog, as a table view or a speed and accuracy
 * plot, and writes them back when it closes. RecordModel only reads from and removes rows of the
 * window's RecordTable. After each whole-table change, fillTable resets the model and marks the
 * plot stale. SpeedPlot lays its points out evenly across a framed area, with a speed scale on the
 * left and a 0–100% accuracy scale on the right. Test hooks held in function-local statics replace
 * the delete question and the save dialog when they are set.
 */
#include "RecordsWindow.h"

#include "FileUtil.h"
#include "Messages.h"
#include "Fonts.h"
#include "FrameLogic.h"
#include "SettingsStore.h"
#include "Shell.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>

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
// resizeEvent takes this band, plus the result line when it shows, off the height of the stacked
// table or plot, leaving room for the button row and its margins below.
constexpr int kBottomBandPx = (7560 - 120 - 7335) / kTwipsPerPixel + 360 / kTwipsPerPixel + 120 / kTwipsPerPixel;
} // namespace

// ---- plot ----

SpeedPlot::SpeedPlot(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SpeedPlot"));
    // Without auto-fill the white Window colour set below would not be painted behind the plot.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

// update only schedules a repaint, so setting several point lists in a row paints once.
void SpeedPlot::setPoints(std::vector<PlotPoint> points)
{
    points_ = std::move(points);
    update();
}

namespace
{
const QColor kSpeedColour(0, 70, 190), kAccuracyColour(200, 90, 0), kGridColour(225, 225, 225);

// The speed scale: from 0 to a round number above the best speed, in steps of a round size.
struct SpeedScale {
    double top = 10;
    double step = 10;
    int ticks = 1;
};

// Top starts at 10, so an empty list or all-zero speeds still give a scale of 10 in one step.
// Example: best speed 73 takes step 20, top ceil(73/20)*20 = 80, and 4 ticks. Best speed 1234
// takes step 10^3, top 2000, and 2 ticks.
SpeedScale speedScale(const std::vector<PlotPoint> &points)
{
    SpeedScale sc;
    for (const PlotPoint &pt : points)
        sc.top = std::max(sc.top, pt.speed);
    sc.step = sc.top <= 50    ? 10
              : sc.top <= 100 ? 20
              : sc.top <= 250 ? 50
              : sc.top <= 500 ? 100
                              : std::pow(10, std::floor(std::log10(sc.top)));
    sc.top = std::ceil(sc.top / sc.step) * sc.step;
    // Rounds rather than truncates, so a quotient such as 3.9999 from floating division still
    // gives 4 ticks; top is at least one step, so ticks is at least 1.
    sc.ticks = static_cast<int>(std::lround(sc.top / sc.step));
    return sc;
}
} // namespace

void SpeedPlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(songFont(9));

    // The insets leave 56 px at each side for the two scales' labels, room above for the title and
    // legend, and room below for the competition numbers and their caption.
    const QRect area = rect().adjusted(56, 34, -56, -40);
    p.setPen(QColor(0x80, 0, 0));
    p.drawText(QRect(0, 6, width(), 22), Qt::AlignCenter, QStringLiteral("打字竞赛成绩曲线"));

    // A plot that is too small, or has nothing to draw, shows a message instead of a squeezed
    // frame.
    if (points_.empty() || area.width() < 20 || area.height() < 20) {
        p.setPen(Qt::darkGray);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("还没有可以画出的竞赛成绩。"));
        return;
    }

    // Left scale: speed; right scale: accuracy 0–100.
    const SpeedScale scale = speedScale(points_);
    // Grid and frame come first so that the two series are drawn over them.
    drawScales(p, area, scale.top, scale.step, scale.ticks);
    drawCompetitionNumbers(p, area);
    drawSeries(p, area, kSpeedColour, scale.top, [](const PlotPoint &pt) { return pt.speed; });
    // Accuracy is clamped so that an odd value stays inside the frame. Speed needs no clamp,
    // because the scale's top is at least every point's speed.
    drawSeries(p, area, kAccuracyColour, 100.0, [](const PlotPoint &pt) { return std::clamp(pt.accuracy, 0.0, 100.0); });
    drawLegend(p, area);
}

double SpeedPlot::xFor(const QRect &area, int i) const
{
    const int n = static_cast<int>(points_.size());
    // A single point sits in the middle, which avoids dividing by n-1 = 0. Otherwise points run
    // evenly from edge to edge: with left 56, width 400 and n = 5, point 2 is at 56 + 2*400/4 =
    // 256.
    return n == 1 ? area.center().x() : area.left() + static_cast<double>(i) * area.width() / (n - 1);
}

void SpeedPlot::drawScales(QPainter &p, const QRect &area, double top, double step, int ticks) const
{
    for (int t = 0; t <= ticks; ++t) {
        // Tick t sits t*step/top of the height above the bottom. The accuracy labels use t/ticks
        // of 100 on the same lines, so 4 ticks read 0, 25, 50, 75 and 100%.
        const double y = area.bottom() - t * step / top * area.height();
        p.setPen(kGridColour);
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(kSpeedColour);
        p.drawText(QRectF(0, y - 8, area.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(t * step));
        p.setPen(kAccuracyColour);
        const double acc = 100.0 * t / ticks;
        p.drawText(QRectF(area.right() + 6, y - 8, 50, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(std::lround(acc)) + QLatin1Char('%'));
    }
    p.setPen(Qt::black);
    p.drawRect(area);
}

void SpeedPlot::drawCompetitionNumbers(QPainter &p, const QRect &area) const
{
    // Thinned out so that they do not overlap.
    const int n = static_cast<int>(points_.size());
    // Counts how many number labels, each as wide as "000" plus 6 px, would have to share the
    // width, and shows only every such one. Example: 100 points with an advance of 18 on 600 px
    // gives ceil(100*24/600) = 4, so the labels read 1, 5, 9, and so on.
    const int every = std::max(
        1, static_cast<int>(std::ceil(n * (QFontMetrics(p.font()).horizontalAdvance(QStringLiteral("000")) + 6.0) / area.width())));
    p.setPen(Qt::black);
    for (int i = 0; i < n; i += every)
        p.drawText(QRectF(xFor(area, i) - 20, area.bottom() + 4, 40, 16), Qt::AlignCenter, QString::number(i + 1));
    p.drawText(QRect(area.left(), area.bottom() + 20, area.width(), 16), Qt::AlignCenter,
               QStringLiteral("第几次竞赛（按测试日期）"));
}

void SpeedPlot::drawSeries(QPainter &p, const QRect &area, const QColor &colour, double max,
                           const std::function<double(const PlotPoint &)> &value) const
{
    const int n = static_cast<int>(points_.size());
    auto at = [&](int i) {
        // A value is scaled by max to a fraction of the height, measured up from the bottom edge.
        return QPointF(xFor(area, i), area.bottom() - value(points_[static_cast<size_t>(i)]) / max * area.height());
    };
    QPainterPath path;
    for (int i = 0; i < n; ++i) {
        if (i == 0)
            path.moveTo(at(i));
        else
            path.lineTo(at(i));
    }
    p.setPen(QPen(colour, 2));
    // The path is open, so a brush would fill it as a closed shape; the brush is set to the series
    // colour only afterwards, for the dots.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setBrush(colour);
    for (int i = 0; i < n; ++i)
        p.drawEllipse(at(i), 3, 3);
}

void SpeedPlot::drawLegend(QPainter &p, const QRect &area) const
{
    // drawSeries leaves the brush set to the last series colour.
    p.setBrush(Qt::NoBrush);
    int lx = area.left() + 8;
    for (const auto &[colour, text] : {std::pair{kSpeedColour, QStringLiteral("字/分（左）")},
                                       std::pair{kAccuracyColour, QStringLiteral("正确率%（右）")}}) {
        p.setPen(QPen(colour, 2));
        p.drawLine(lx, area.top() - 12, lx + 20, area.top() - 12);
        p.setPen(colour);
        p.drawText(lx + 24, area.top() - 7, text);
        // Moves on by the 24 px of line and gap before the text, plus the text's width, plus 10 px
        // before the next entry.
        lx += 34 + QFontMetrics(p.font()).horizontalAdvance(text);
    }
}

// ---- model ----

int RecordModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: a valid parent has no children.
    return parent.isValid() ? 0 : table_.rowCount();
}

int RecordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant RecordModel::data(const QModelIndex &index, int role) const
{
    // A view may still ask for a row that has just gone, so the bound is checked against the
    // table.
    if (!index.isValid() || index.row() >= table_.rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return table_.cell(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(columnCentred(index.column()) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return {};
    if (role == Qt::DisplayRole)
        return columnTitles().at(section);
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(columnCentred(section) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

void RecordModel::reload()
{
    // The table has already been changed in place through the shared reference; the reset makes
    // the view drop its selection and reread every row.
    beginResetModel();
    endResetModel();
}

void RecordModel::removeTableRow(int row)
{
    if (row < 0 || row >= table_.rowCount())
        return;
    // The begin/end pair lets the view move its selection and scroll position instead of reloading
    // everything.
    beginRemoveRows({}, row, row);
    table_.removeRow(row);
    endRemoveRows();
}

// ---- window ----

namespace
{
std::function<bool(const QString &)> &deleteConfirm()
{
    // One hook for the whole program; while it is empty the real dialog asks the question.
    static std::function<bool(const QString &)> f;
    return f;
}
std::function<QString(const QString &)> &exportChooser()
{
    static std::function<QString(const QString &)> f;
    return f;
}
const QString kTitle = QStringLiteral("Keyloom——打字竞赛成绩纪录");
} // namespace

void RecordsWindow::setDeleteConfirmForTesting(std::function<bool(const QString &)> confirm)
{
    deleteConfirm() = std::move(confirm);
}

void RecordsWindow::setExportPathChooserForTesting(std::function<QString(const QString &)> chooser)
{
    exportChooser() = std::move(chooser);
}

// The widgets are built before openRecords, which fills the model, the result line and the plot
// state. The window is centred only once its size is set.
RecordsWindow::RecordsWindow(QWidget *parent, const std::optional<CompetitionResult> &result) : QDialog(parent)
{
    setObjectName(QStringLiteral("Result"));
    setWindowTitle(kTitle);
    // Sizable, no maximise box.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::CustomizeWindowHint);
    setModal(true);
    setSizeGripEnabled(true);
    resize(kClientWidthPx, kClientHeightPx);
    setMinimumSize(kClientWidthPx / 2, kClientHeightPx / 2);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The dark palette colour fills the margins around the table and behind the button row.
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark)); // the system colour of button shadows
    setPalette(pal);

    buildTableAndPlot();
    buildBottomRow();
    openRecords(result);
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void RecordsWindow::buildTableAndPlot()
{
    stack_ = new QStackedWidget(this);
    // The model keeps a reference to table_, which is declared before model_, so the table exists
    // before the model and outlives it.
    model_ = new RecordModel(table_, this);
    listView_ = new QTreeView;
    listView_->setObjectName(QStringLiteral("ListView1"));
    listView_->setModel(model_);
    listView_->setRootIsDecorated(false);
    listView_->setItemsExpandable(false);
    listView_->setUniformRowHeights(true);
    listView_->setAllColumnsShowFocus(true);
    listView_->setSelectionMode(QAbstractItemView::SingleSelection);
    listView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The view itself never sorts; header clicks go to headerClicked, which reorders table_ by the
    // sort state shared across the program.
    listView_->setSortingEnabled(false);
    listView_->setFont(songFont(9));
    QHeaderView *header = listView_->header();
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(false);
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < kColumns; ++c)
        header->resizeSection(c, px(columnWidthTwips(c)));
    connect(header, &QHeaderView::sectionClicked, this, &RecordsWindow::headerClicked);
    stack_->addWidget(listView_);

    plot_ = new SpeedPlot;
    stack_->addWidget(plot_);
}

void RecordsWindow::buildBottomRow()
{
    resultLine_ = new QLabel(this);
    resultLine_->setObjectName(QStringLiteral("LabelResult"));
    resultLine_->setFont(songFont(9, true));
    resultLine_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    resultLine_->hide();

    const QFont buttonFont = songFont(9, true);
    command1_ = new QPushButton(QStringLiteral("×删除本条记录"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setFont(buttonFont);
    command1_->setAutoDefault(false);
    connect(command1_, &QPushButton::clicked, this, &RecordsWindow::deleteSelected);
    // Releasing the button gives the keyboard back to the table.
    connect(command1_, &QPushButton::released, this, [this] { listView_->setFocus(); });

    label1_ = new QLabel(QStringLiteral("提示：可以点击列头进行排序。"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setStyleSheet(QStringLiteral("color: #000080; background: transparent;")); // &H00800000&

    command4_ = new QPushButton(QStringLiteral("∷导出文本"), this);
    command4_->setObjectName(QStringLiteral("Command4"));
    command4_->setFont(buttonFont);
    command4_->setAutoDefault(false);
    connect(command4_, &QPushButton::clicked, this, &RecordsWindow::exportText);

    plotButton_ = new QPushButton(QStringLiteral("∽成绩曲线"), this);
    plotButton_->setObjectName(QStringLiteral("CommandPlot"));
    plotButton_->setFont(buttonFont);
    plotButton_->setAutoDefault(false);
    plotButton_->setCheckable(true);
    connect(plotButton_, &QPushButton::toggled, this, &RecordsWindow::showPlot);
}

void RecordsWindow::openRecords(const std::optional<CompetitionResult> &result)
{
    // The file, then the result just ended.
    RecordFile file = openRecordFile(recordFilePath());
    writable_ = file.writable;
    // Counted before the records are moved into the table, for the damage message.
    const auto readCount = file.records.size();
    table_.load(std::move(file.records));
    if (result) {
        auto &s = settings();
        const QString name = s.read(setting::kCompetitionPlayer, QStringLiteral("Tavi"));
        const QString mode =
            competitionModeText(s.read(setting::kCompetitionKind, QStringLiteral("0")),
                                s.read(setting::kCompetitionKeypad, QStringLiteral("0")));
        table_.appendResult(name, mode, result->figures, dateText(QDateTime::currentDateTime()));
        // Recorded the moment the test ended, not only when the window closes.
        if (writable_)
            writeRecordFile(recordFilePath(), table_.records());
        if (!result->summary.isEmpty()) {
            resultLine_->setText(QStringLiteral("本次成绩：") + result->summary);
            resultLine_->show();
        }
    }
    fillTable();
    // Selecting the new last row scrolls to it, so the result just ended is in view.
    if (result && table_.rowCount() > 0)
        selectRow(table_.rowCount() - 1);

    if (file.damaged) {
        QString text = QStringLiteral("成绩文件 TestResult.vwb 已损坏，没能完整读出；其中完整的 %1 条记录都已读出。\n").arg(readCount);
        if (writable_)
            text += QStringLiteral("原文件已原样保留为：\n%1\n新的成绩文件写在它旁边。").arg(QDir::toNativeSeparators(file.keptAs));
        else
            text += QStringLiteral("原文件无法移开，这次不会改写它：\n%1").arg(QDir::toNativeSeparators(recordFilePath()));
        // Told once the window stands, so that the message lies over it.
        QTimer::singleShot(0, this, [this, text] { showMessage(kTitle, text, MessageIcon::Warning, this); });
    }
}

void RecordsWindow::fillTable()
{
    model_->reload();
    // A hidden plot is only marked stale; showPlot rebuilds it when it is shown.
    plotStale_ = true;
    if (plot_->isVisible())
        refreshPlot();
}

void RecordsWindow::refreshPlot()
{
    // Reading every date is slow on a long table: the plot is made only when it is looked at.
    plot_->setPoints(plotPoints(table_));
    plotStale_ = false;
}

void RecordsWindow::selectRow(int row)
{
    const QModelIndex idx = model_->index(row, 0);
    if (!idx.isValid())
        return;
    // Rows is needed so that the whole row is selected, which is what selectedRow reads.
    listView_->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    listView_->scrollTo(idx);
}

int RecordsWindow::selectedRow() const
{
    const QModelIndexList sel = listView_->selectionModel()->selectedRows();
    // -1 when nothing is selected, which deleteSelected treats as nothing to do.
    return sel.isEmpty() ? -1 : sel.first().row();
}

void RecordsWindow::headerClicked(int column)
{
    // A click that changes nothing skips the model reset, so the selection is kept.
    if (table_.sortBy(column, sortState()))
        fillTable();
}

void RecordsWindow::deleteSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The question is built from the row's cells before it is removed.
    const QString question = QStringLiteral("删除第 %1 条记录（%2  %3  %4 字/分）？删除后不能恢复。")
                                 .arg(table_.cell(row, ColSeq), table_.cell(row, ColDate), table_.cell(row, ColMode),
                                      table_.cell(row, ColSpeed));
    bool yes = false;
    if (deleteConfirm())
        yes = deleteConfirm()(question);
    else
        yes = QMessageBox::question(this, kTitle, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
              QMessageBox::Yes;
    if (!yes)
        return;
    // Goes through the model so that the view drops just this row; the other rows keep their 序号.
    model_->removeTableRow(row);
    plotStale_ = true;
    if (plot_->isVisible())
        refreshPlot();
}

void RecordsWindow::exportText()
{
    const QString suggested = exportFilePath();
    QString path;
    if (exportChooser())
        path = exportChooser()(suggested);
    else
        path = QFileDialog::getSaveFileName(this, QStringLiteral("导出成绩"), suggested, QStringLiteral("RTF文件(*.rtf)"));
    // An empty path means the save was cancelled, in the dialog or by the test hook.
    if (path.isEmpty())
        return;
    // The RTF bytes are written through writeFileAtomically; on failure the file is not opened.
    if (!writeFileAtomically(path, exportRtf(table_.exportText()))) {
        showMessage(kTitle, QStringLiteral("无法写入导出文件：\n%1").arg(QDir::toNativeSeparators(path)), MessageIcon::Warning, this);
        return;
    }
    showMessage(kTitle, QStringLiteral("成绩已导出到：\n%1").arg(QDir::toNativeSeparators(path)), MessageIcon::Information, this);
    shell().openDocument(path);
}

void RecordsWindow::showPlot(bool on)
{
    if (on && plotStale_)
        refreshPlot();
    stack_->setCurrentWidget(on ? static_cast<QWidget *>(plot_) : listView_);
    // When the button's toggle calls this, the check state already matches. Only a call from code
    // sets it, and the toggled signal that follows finds nothing left to change.
    if (plotButton_->isChecked() != on)
        plotButton_->setChecked(on);
    plotButton_->setText(on ? QStringLiteral("▤成绩表格") : QStringLiteral("∽成绩曲线"));
}

void RecordsWindow::done(int r)
{
    // done can run more than once, through accept, reject or closeRecordsWindow; the guard writes
    // the file only once.
    if (!written_) {
        written_ = true;
        // Written to a new file that replaces the old one only when complete: a failed write
        // leaves the earlier records as they were. A damaged file that could not be moved aside
        // is never overwritten.
        if (writable_)
            writeRecordFile(recordFilePath(), table_.records());
    }
    QDialog::done(r);
}

void RecordsWindow::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    const int w = width(), h = height();
    const int m = px(120);
    // A hidden result line takes no height, so the table reaches down to the button band.
    const int lineH = resultLine_->isHidden() ? 0 : px(300);
    stack_->setGeometry(m, m, w - 2 * m, h - m - kBottomBandPx - lineH);
    resultLine_->setGeometry(m, stack_->geometry().bottom() + 2, w - 2 * m, lineH);
    // The buttons sit a 120-twip margin above the bottom edge, on one line.
    const int by = h - px(360) - px(120);
    command1_->setGeometry(m, by, px(1695), px(360));
    label1_->setGeometry(px(1920), by, px(3600), px(360));
    command4_->setGeometry(w - m - px(1455), by, px(1455), px(360));
    // The plot button sits left of the export button, with a 120-twip gap, so both follow the
    // right edge.
    plotButton_->setGeometry(command4_->x() - px(120) - px(1455), by, px(1455), px(360));
}

namespace
{
void showRecordsWindow(QWidget *parent, const std::optional<CompetitionResult> &result)
{
    // One records window at a time: a second request while one is open would stack another
    // window over it.
    static bool open = false;
    // exec blocks until the window closes, so the flag covers exactly the time the window is open.
    if (open)
        return;
    open = true;
    RecordsWindow dlg(parent, result);
    dlg.exec();
    open = false;
}
} // namespace

void showRecords(QWidget *parent)
{
    showRecordsWindow(parent, std::nullopt);
}

void showCompetitionResult(QWidget *parent, const CompetitionResult &result)
{
    showRecordsWindow(parent, result);
}

void closeRecordsWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<RecordsWindow *>(w); r && r->isVisible())
            r->reject();
}

} // namespace kl
