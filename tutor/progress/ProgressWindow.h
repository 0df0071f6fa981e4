#pragma once
// The progress window: speed and accuracy over time, a heat map of the keys' error rates, the
// hanzi and radicals missed most, and the export of the history as CSV.
#include "HistoryStore.h"
#include "WubiCodes.h"

#include <QDialog>
#include <functional>

class QChartView;
class QComboBox;
class QLabel;
class QTableWidget;

namespace kl::progress {

class HistoryRecorder;
class KeyHeatMap;

class ProgressWindow : public QDialog {
public:
    ProgressWindow(const QString &historyPath, wubi::Edition edition, const QString &charCodes,
                   QWidget *parent = nullptr);

    // The window over recorder's history (queued sessions written first); without a recorder, over
    // the user folder's file.
    static void open(HistoryRecorder *recorder, QWidget *parent);
    // Tests and the bench answer the save dialog themselves (empty: cancelled).
    static void setSaveDialogForTesting(std::function<QString(QWidget *)> chooser);

    // Reads the history again and redraws everything.
    void reload();
    // Writes the CSV to path; false (and a message) when it cannot be written.
    bool exportCsv(const QString &path);
    int sessionCount() const { return static_cast<int>(sessions_.size()); }

    QTableWidget *hanziTable() const { return hanzi_; }
    QTableWidget *radicalTable() const { return radicals_; }

private:
    void buildUi();
    void drawTrend();
    void fillTables(const QList<UnitTally> &hanzi, const QList<UnitTally> &radicals);
    QPixmap radicalPicture(const wubi::CodeElement &e) const;
    void chooseExport();

    QString path_;
    wubi::Edition edition_;
    QString charCodes_;
    QPixmap iconSheet_;
    QList<SessionRecord> sessions_;

    QLabel *summary_ = nullptr;
    QComboBox *unitChoice_ = nullptr;
    QChartView *chart_ = nullptr;
    KeyHeatMap *heat_ = nullptr;
    QTableWidget *hanzi_ = nullptr;
    QTableWidget *radicals_ = nullptr;
};

} // namespace kl::progress
