#include "ProgressWindow.h"

#include "FileUtil.h"
#include "HistoryRecorder.h"
#include "KeyHeatMap.h"
#include "Messages.h"
#include "Paths.h"
#include "ProgressStats.h"
#include "SettingsStore.h"
#include "WubiPictures.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <cmath>

namespace kl::progress {

namespace {

std::function<QString(QWidget *)> g_saveChooser;
constexpr int kTopCount = 20;
constexpr int kIconPx = 26;

QString durationText(qint64 ms)
{
    const qint64 minutes = ms / 60000;
    if (minutes >= 60)
        return QStringLiteral("%1小时%2分").arg(minutes / 60).arg(minutes % 60);
    return QStringLiteral("%1分%2秒").arg(minutes).arg((ms / 1000) % 60);
}

QTableWidgetItem *cell(const QString &text, Qt::Alignment align = Qt::AlignCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QTableWidget *makeTable(const QStringList &headers, QWidget *parent)
{
    auto *t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->setVisible(true);
    t->verticalHeader()->setDefaultSectionSize(kIconPx + 6);
    t->setIconSize(QSize(kIconPx * 4, kIconPx));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setAlternatingRowColors(true);
    return t;
}

// The two curves of the trend chart and the extremes their axes must show.
struct TrendCurves {
    QLineSeries *speed = nullptr;
    QLineSeries *accuracy = nullptr;
    double maxSpeed = 10, minAccuracy = 100;
};

QDateTime wallClock(const TrendPoint &p)
{
    // The axis shows local time; the points carry the wall-clock date and time.
    return QDateTime(p.when.date(), p.when.time());
}

TrendCurves addTrendCurves(QChart *chart, const QList<TrendPoint> &points, const QString &unit)
{
    // Dots help while there are few points; hundreds of them would only blur the lines.
    const bool dots = points.size() <= 60;
    TrendCurves c;
    c.speed = new QLineSeries(chart);
    c.speed->setName(QStringLiteral("速度（%1）").arg(unit));
    c.speed->setPointsVisible(dots);
    c.speed->setPen(QPen(QColor(30, 110, 200), 2.2));
    c.accuracy = new QLineSeries(chart);
    c.accuracy->setName(QStringLiteral("正确率（%）"));
    c.accuracy->setPointsVisible(dots);
    c.accuracy->setPen(QPen(QColor(40, 160, 70), 2.2, Qt::DashLine));
    for (const TrendPoint &p : points) {
        const qreal x = static_cast<qreal>(wallClock(p).toMSecsSinceEpoch());
        c.speed->append(x, p.speed);
        c.accuracy->append(x, p.accuracy);
        c.maxSpeed = std::max(c.maxSpeed, p.speed);
        c.minAccuracy = std::min(c.minAccuracy, p.accuracy);
    }
    chart->addSeries(c.speed);
    chart->addSeries(c.accuracy);
    return c;
}

QDateTimeAxis *addDateAxis(QChart *chart, const QList<TrendPoint> &points)
{
    auto *x = new QDateTimeAxis(chart);
    QDateTime first = points.isEmpty() ? QDateTime::currentDateTime().addDays(-1) : wallClock(points.first());
    QDateTime last = points.isEmpty() ? QDateTime::currentDateTime() : wallClock(points.last());
    const qint64 span = first.secsTo(last);
    // A little room either side, so the first and last points are not cut by the frame.
    const qint64 pad = std::max<qint64>(span / 20, 30);
    first = first.addSecs(-pad);
    last = last.addSecs(pad);
    x->setRange(first, last);
    const qint64 days = first.daysTo(last);
    x->setFormat(days < 2 ? QStringLiteral("M月d日 HH:mm") : days < 300 ? QStringLiteral("M月d日") : QStringLiteral("yyyy年M月"));
    x->setTickCount(std::clamp(static_cast<int>(points.size()) + 1, 3, 7));
    x->setTitleText(QStringLiteral("日期"));
    chart->addAxis(x, Qt::AlignBottom);
    return x;
}

QValueAxis *addSpeedAxis(QChart *chart, const TrendCurves &c, const QString &unit)
{
    auto *ySpeed = new QValueAxis(chart);
    ySpeed->setRange(0, std::ceil(c.maxSpeed * 1.15 / 10) * 10);
    ySpeed->applyNiceNumbers();
    ySpeed->setLabelFormat(QStringLiteral("%.0f"));
    ySpeed->setTitleText(QStringLiteral("速度（%1）").arg(unit));
    ySpeed->setLinePenColor(c.speed->pen().color());
    chart->addAxis(ySpeed, Qt::AlignLeft);
    return ySpeed;
}

QValueAxis *addAccuracyAxis(QChart *chart, const TrendCurves &c)
{
    auto *yAcc = new QValueAxis(chart);
    const double accFloor = std::max(0.0, std::floor((c.minAccuracy - 5) / 10) * 10);
    yAcc->setRange(accFloor, 100);
    yAcc->setTickCount(static_cast<int>((100 - accFloor) / 10) + 1); // a line every 10%
    if (accFloor < 50)
        yAcc->setTickCount(static_cast<int>((100 - accFloor) / 20) + 1);
    yAcc->setLabelFormat(QStringLiteral("%.0f%%"));
    yAcc->setTitleText(QStringLiteral("正确率（%）"));
    yAcc->setLinePenColor(c.accuracy->pen().color());
    chart->addAxis(yAcc, Qt::AlignRight);
    return yAcc;
}


} // namespace

ProgressWindow::ProgressWindow(const QString &historyPath, wubi::Edition edition, const QString &charCodes,
                               QWidget *parent)
    : QDialog(parent), path_(historyPath), edition_(edition), charCodes_(charCodes)
{
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(QStringLiteral("学习进度"));
    iconSheet_ = QPixmap(programFile(wubi::radicalIconFileName(edition)));
    buildUi();
    reload();
}

void ProgressWindow::setSaveDialogForTesting(std::function<QString(QWidget *)> chooser)
{
    g_saveChooser = std::move(chooser);
}

void ProgressWindow::open(HistoryRecorder *recorder, QWidget *parent)
{
    QString path = HistoryStore::defaultPath();
    if (recorder) {
        recorder->flush();
        path = recorder->path();
    }
    const auto edition = wubi::editionFromSetting(
        editionSetting());
    // The character table is read once per run; it only serves the codes and pictures shown.
    static QString codes[2];
    static bool loaded[2] = {false, false};
    const int e = static_cast<int>(edition);
    if (!loaded[e]) {
        codes[e] = wubi::loadCharCodeTable(edition);
        loaded[e] = true;
    }
    auto *w = new ProgressWindow(path, edition, codes[e], parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->raise();
    w->activateWindow();
}

void ProgressWindow::buildUi()
{
    resize(1180, 800);
    auto *grid = new QGridLayout(this);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    QFont big = summary_->font();
    big.setPointSizeF(big.pointSizeF() * 1.1);
    summary_->setFont(big);
    grid->addWidget(summary_, 0, 0, 1, 2);

    auto *trendBox = new QGroupBox(QStringLiteral("速度与正确率"), this);
    auto *trendLayout = new QVBoxLayout(trendBox);
    unitChoice_ = new QComboBox(trendBox);
    unitChoice_->setObjectName(QStringLiteral("unitChoice"));
    unitChoice_->addItem(QStringLiteral("汉字练习（五笔、文章）：字/分"), speedUnitHanzi());
    unitChoice_->addItem(QStringLiteral("键盘练习（英文、指法）：键/分"), speedUnitKeys());
    trendLayout->addWidget(unitChoice_, 0, Qt::AlignLeft);
    chart_ = new QChartView(trendBox);
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumSize(560, 330);
    trendLayout->addWidget(chart_);
    grid->addWidget(trendBox, 1, 0);
    connect(unitChoice_, &QComboBox::currentIndexChanged, this, [this] { drawTrend(); });

    auto *heatBox = new QGroupBox(QStringLiteral("按键错误率"), this);
    auto *heatLayout = new QVBoxLayout(heatBox);
    heat_ = new KeyHeatMap(heatBox);
    heatLayout->addWidget(heat_);
    grid->addWidget(heatBox, 2, 0);

    auto *hanziBox = new QGroupBox(QStringLiteral("最常错的汉字（前20）"), this);
    auto *hanziLayout = new QVBoxLayout(hanziBox);
    hanzi_ = makeTable({QStringLiteral("汉字"), QStringLiteral("编码"), QStringLiteral("字根"), QStringLiteral("练习"),
                        QStringLiteral("错误"), QStringLiteral("错误率"), QStringLiteral("平均用时")},
                       hanziBox);
    hanzi_->setObjectName(QStringLiteral("hanziTable"));
    hanziLayout->addWidget(hanzi_);
    grid->addWidget(hanziBox, 1, 1);

    auto *radicalBox = new QGroupBox(QStringLiteral("最常错的字根（前20）"), this);
    auto *radicalLayout = new QVBoxLayout(radicalBox);
    radicals_ = makeTable({QStringLiteral("字根"), QStringLiteral("键位"), QStringLiteral("练习"), QStringLiteral("错误"),
                           QStringLiteral("错误率"), QStringLiteral("平均用时")},
                          radicalBox);
    radicals_->setObjectName(QStringLiteral("radicalTable"));
    radicalLayout->addWidget(radicals_);
    grid->addWidget(radicalBox, 2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *exportButton = new QPushButton(QStringLiteral("导出 CSV…"), this);
    exportButton->setObjectName(QStringLiteral("exportCsv"));
    auto *closeButton = new QPushButton(QStringLiteral("关闭"), this);
    buttons->addWidget(exportButton);
    buttons->addWidget(closeButton);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(exportButton, &QPushButton::clicked, this, [this] { chooseExport(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    grid->setColumnStretch(0, 5);
    grid->setColumnStretch(1, 4);
    grid->setRowStretch(1, 3);
    grid->setRowStretch(2, 2);
}

void ProgressWindow::reload()
{
    HistoryStore store;
    QList<UnitTally> hanzi, radicals, keys;
    sessions_.clear();
    if (store.open(path_, true)) {
        sessions_ = store.sessions();
        hanzi = store.units(UnitKind::Hanzi);
        radicals = store.units(UnitKind::Radical);
        keys = store.units(UnitKind::Key);
    }
    qint64 ms = 0, right = 0, judged = 0;
    for (const SessionRecord &s : std::as_const(sessions_)) {
        ms += s.durationMs;
        right += s.right;
        judged += s.right + s.wrong;
    }
    summary_->setText(sessions_.isEmpty()
                          ? QStringLiteral("还没有练习记录。在五笔练习、文章、英文打字或指法练习中练一会儿，这里就会显示你的进步。")
                          : QStringLiteral("共练习 %1 次，累计 %2，总正确率 %3%")
                                .arg(sessions_.size())
                                .arg(durationText(ms))
                                .arg(judged ? 100.0 * static_cast<double>(right) / static_cast<double>(judged) : 0.0, 0, 'f', 1));
    // Show the kind of practice the learner did most.
    if (!sessions_.isEmpty()) {
        const auto keySessions = std::count_if(sessions_.cbegin(), sessions_.cend(),
                                               [](const SessionRecord &s) { return s.speedUnit == speedUnitKeys(); });
        const int i = unitChoice_->findData(2 * keySessions > sessions_.size() ? speedUnitKeys() : speedUnitHanzi());
        if (i >= 0 && i != unitChoice_->currentIndex()) {
            unitChoice_->setCurrentIndex(i); // redraws
        } else {
            drawTrend();
        }
    } else {
        drawTrend();
    }
    QHash<QChar, int> tries;
    for (const UnitTally &k : std::as_const(keys))
        if (k.unit.size() == 1)
            tries.insert(k.unit.at(0), k.tries);
    heat_->setRates(keyErrorRates(keys), tries);
    fillTables(mostMissed(hanzi, kTopCount), mostMissed(radicals, kTopCount));
}

void ProgressWindow::drawTrend()
{
    const QString unit = unitChoice_->currentData().toString();
    const QList<TrendPoint> points = trend(sessions_, unit);
    const auto measured = std::count_if(sessions_.cbegin(), sessions_.cend(), [&](const SessionRecord &s) {
        return s.speedUnit == unit && s.ended.isValid() && s.right + s.wrong > 0;
    });
    const bool daily = measured > points.size();

    auto *chart = new QChart;
    chart->setTitle(daily ? QStringLiteral("每日平均（%1天）").arg(points.size())
                          : QStringLiteral("每次练习（%1次）").arg(points.size()));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));

    const TrendCurves curves = addTrendCurves(chart, points, unit);
    QDateTimeAxis *x = addDateAxis(chart, points);
    QValueAxis *ySpeed = addSpeedAxis(chart, curves, unit);
    QValueAxis *yAcc = addAccuracyAxis(chart, curves);
    curves.speed->attachAxis(x);
    curves.speed->attachAxis(ySpeed);
    curves.accuracy->attachAxis(x);
    curves.accuracy->attachAxis(yAcc);

    QChart *old = chart_->chart();
    chart_->setChart(chart);
    delete old;
}

QPixmap ProgressWindow::radicalPicture(const wubi::CodeElement &e) const
{
    const int c = e.hasDigit() ? wubi::radicalIconCell(e.letter, e.digit) : wubi::identCodeCell(edition_, e.letter);
    const QRect r = wubi::radicalIconRect(c);
    if (iconSheet_.isNull() || r.isEmpty())
        return {};
    return iconSheet_.copy(r).scaled(kIconPx, kIconPx, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void ProgressWindow::fillTables(const QList<UnitTally> &hanzi, const QList<UnitTally> &radicals)
{
    auto rate = [](const UnitTally &t) { return QStringLiteral("%1%").arg(errorRate(t) * 100, 0, 'f', 0); };
    auto perTry = [](const UnitTally &t) {
        return t.tries ? QStringLiteral("%1秒").arg(static_cast<double>(t.ms) / t.tries / 1000.0, 0, 'f', 1) : QString();
    };
    hanzi_->setRowCount(static_cast<int>(hanzi.size()));
    QFont hanziFont = hanzi_->font();
    hanziFont.setPointSizeF(hanziFont.pointSizeF() * 1.4);
    for (int i = 0; i < hanzi.size(); ++i) {
        const UnitTally &t = hanzi[i];
        const QChar h = t.unit.isEmpty() ? QChar() : t.unit.at(0);
        auto *name = cell(t.unit);
        name->setFont(hanziFont);
        hanzi_->setItem(i, 0, name);
        hanzi_->setItem(i, 1, cell(wubi::taughtCode(charCodes_, h)));
        // The pictures of the code elements side by side.
        const QList<wubi::CodeElement> elements = wubi::readCodeElements(wubi::lookupCharCode(charCodes_, h));
        QPixmap strip(kIconPx * 4, kIconPx);
        strip.fill(Qt::transparent);
        {
            QPainter p(&strip);
            int x = 0;
            for (const wubi::CodeElement &e : elements) {
                const QPixmap pm = radicalPicture(e);
                if (!pm.isNull()) {
                    p.drawPixmap(x, 0, pm);
                    x += kIconPx;
                }
            }
        }
        auto *pictures = cell(QString());
        pictures->setData(Qt::DecorationRole, strip);
        hanzi_->setItem(i, 2, pictures);
        hanzi_->setItem(i, 3, cell(QString::number(t.tries)));
        hanzi_->setItem(i, 4, cell(QString::number(t.errors)));
        hanzi_->setItem(i, 5, cell(rate(t)));
        hanzi_->setItem(i, 6, cell(perTry(t)));
    }
    radicals_->setRowCount(static_cast<int>(radicals.size()));
    for (int i = 0; i < radicals.size(); ++i) {
        const UnitTally &t = radicals[i];
        const QList<wubi::CodeElement> e = wubi::readCodeElements(t.unit);
        auto *picture = cell(QString());
        if (!e.isEmpty())
            picture->setData(Qt::DecorationRole, radicalPicture(e.first()));
        picture->setToolTip(t.unit);
        radicals_->setItem(i, 0, picture);
        radicals_->setItem(i, 1, cell(t.unit.left(1).toUpper()));
        radicals_->setItem(i, 2, cell(QString::number(t.tries)));
        radicals_->setItem(i, 3, cell(QString::number(t.errors)));
        radicals_->setItem(i, 4, cell(rate(t)));
        radicals_->setItem(i, 5, cell(perTry(t)));
    }
}

bool ProgressWindow::exportCsv(const QString &path)
{
    if (!writeFileAtomically(path, sessionsCsv(sessions_))) {
        showMessage(QStringLiteral("导出"), QStringLiteral("无法写入文件：\n%1").arg(QDir::toNativeSeparators(path)),
                    MessageIcon::Warning);
        return false;
    }
    return true;
}

void ProgressWindow::chooseExport()
{
    const QString suggested = QDir(QDir::homePath()).filePath(
        QStringLiteral("练习记录-%1.csv").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    const QString path = g_saveChooser ? g_saveChooser(this)
                                       : QFileDialog::getSaveFileName(this, QStringLiteral("导出练习记录"), suggested,
                                                                      QStringLiteral("CSV 表格 (*.csv)"));
    if (path.isEmpty())
        return;
    if (exportCsv(path))
        summary_->setText(summary_->text() + QStringLiteral("　已导出：") + QDir::toNativeSeparators(path));
}

} // namespace kl::progress
