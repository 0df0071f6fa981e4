#pragma once
// The records window ("Keyloom——打字竞赛成绩纪录"): the stored competition results as a table,
// the result just ended appended in competition mode, sorting by a header click, deleting,
// the text export, a plot of speed and accuracy, and the file written back on closing.
#include "RecordTable.h"
#include "TestFigures.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPainter;
class QPushButton;
class QStackedWidget;
class QTreeView;

namespace kl
{

// Speed and accuracy over the recorded competitions, drawn from the table's rows.
class SpeedPlot : public QWidget
{
    Q_OBJECT
public:
    explicit SpeedPlot(QWidget *parent = nullptr);
    void setPoints(std::vector<competition::PlotPoint> points);
    const std::vector<competition::PlotPoint> &points() const { return points_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double xFor(const QRect &area, int i) const;
    void drawScales(QPainter &p, const QRect &area, double top, double step, int ticks) const;
    void drawCompetitionNumbers(QPainter &p, const QRect &area) const;
    void drawSeries(QPainter &p, const QRect &area, const QColor &colour, double max,
                    const std::function<double(const competition::PlotPoint &)> &value) const;
    void drawLegend(QPainter &p, const QRect &area) const;

    std::vector<competition::PlotPoint> points_;
};

// The table's rows for the view: cells are made only for the rows on screen, so a hundred
// thousand records open and sort at once.
class RecordModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RecordModel(competition::RecordTable &table, QObject *parent = nullptr) : QAbstractTableModel(parent), table_(table) {}
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The table changed as a whole (loaded, sorted).
    void reload();
    void removeTableRow(int row);

private:
    competition::RecordTable &table_;
};

// The result of the competition test that has just ended.
struct CompetitionResult {
    TestFigures figures;
    // The whole result in one line, as the article window saw it (with 码长, 击键 and 回改,
    // which the record file has no room for).
    QString summary;
};

// Designed name "Result", kept as its objectName.
class RecordsWindow : public QDialog
{
    Q_OBJECT
public:
    // Reads the record file; a result given is appended as the last row, selected, and written
    // to the file at once. Opening the window without one never adds a row.
    explicit RecordsWindow(QWidget *parent = nullptr, const std::optional<CompetitionResult> &result = std::nullopt);

    const competition::RecordTable &table() const { return table_; }
    QTreeView *listView() const { return listView_; }
    const RecordModel &model() const { return *model_; }
    int selectedRow() const;
    QString cellText(int row, int column) const { return table_.cell(row, column); }

    // Commands, public so that tests drive them like the mouse does.
    void headerClicked(int column);
    void deleteSelected();
    void exportText();
    void showPlot(bool on);

    // Writes the table back to the record file (once) and closes.
    void done(int r) override;

    // Tests answer the questions the window asks: whether to delete a row, and where to save
    // the export (empty: cancelled).
    static void setDeleteConfirmForTesting(std::function<bool(const QString &question)> confirm);
    static void setExportPathChooserForTesting(std::function<QString(const QString &suggested)> chooser);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void buildTableAndPlot();
    void buildBottomRow();
    // Reads the record file and appends the result, if any; a damaged file is reported.
    void openRecords(const std::optional<CompetitionResult> &result);
    void fillTable();
    void selectRow(int row);
    void refreshPlot();

    competition::RecordTable table_;
    RecordModel *model_ = nullptr;
    QTreeView *listView_ = nullptr;
    QLabel *resultLine_ = nullptr;
    bool writable_ = true;
    bool plotStale_ = true;
    SpeedPlot *plot_ = nullptr;
    QStackedWidget *stack_ = nullptr;
    QPushButton *command1_ = nullptr, *command4_ = nullptr, *plotButton_ = nullptr;
    QLabel *label1_ = nullptr;
    bool written_ = false;
};

// Shows the records window modally over parent (from the menu: no row is added).
void showRecords(QWidget *parent);
// Shows the records window at the end of a competition test, with its result appended.
void showCompetitionResult(QWidget *parent, const CompetitionResult &result);
// Closes a records window that is open (the competition start does).
void closeRecordsWindow();

} // namespace kl
