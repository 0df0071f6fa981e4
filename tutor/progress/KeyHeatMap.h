#pragma once
// The letter keys in their keyboard rows, each filled from white to red by its error rate.
#include <QHash>
#include <QWidget>

namespace kl::progress {

class KeyHeatMap : public QWidget {
public:
    explicit KeyHeatMap(QWidget *parent = nullptr);
    // Error rate (0–1) and tries of each key; keys absent are drawn grey.
    void setRates(const QHash<QChar, double> &rates, const QHash<QChar, int> &tries);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QHash<QChar, double> rates_;
    QHash<QChar, int> tries_;
};

// Fill colour of a key for an error rate: white at 0, full red at maxRate or more.
QColor heatColour(double rate, double maxRate = 0.3);

} // namespace kl::progress
