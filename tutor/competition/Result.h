#pragma once
// The records window ("Keyloom——打字竞赛成绩纪录"): the stored competition results as a table,
// the result just ended appended in competition mode, sorting by a header click, deleting,
// the text export, a plot of speed and accuracy, and the file written back on closing.
#include "RecordTable.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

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
    std::vector<competition::PlotPoint> points_;
};

class Result : public QDialog
{
    Q_OBJECT
public:
    // Reads the record file and, in competition mode, appends the result in testFigures.
    explicit Result(QWidget *parent = nullptr);

    const competition::RecordTable &table() const { return table_; }
    QTreeWidget *listView() const { return listView_; }
    int selectedRow() const;

    // Commands, public so that tests drive them like the mouse does.
    void headerClicked(int column);
    void deleteSelected();
    void exportText();
    void showPlot(bool on);

    // Writes the table back to the record file (once) and closes.
    void done(int r) override;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void fillTable();
    void selectRow(int row);

    competition::RecordTable table_;
    QTreeWidget *listView_ = nullptr;
    SpeedPlot *plot_ = nullptr;
    QStackedWidget *stack_ = nullptr;
    QPushButton *command1_ = nullptr, *command4_ = nullptr, *plotButton_ = nullptr;
    QLabel *label1_ = nullptr;
    bool written_ = false;
};

// Shows the records window modally over parent.
void showRecords(QWidget *parent);
// Closes a records window that is open (the competition start does).
void closeRecordsWindow();

} // namespace kl
