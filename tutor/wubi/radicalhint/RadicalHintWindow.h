#pragma once
// The radical hint window ("Keyloom（字根提示）："): the code of a character or word that the
// article window looked up, in large type, its coding rule and radical icons, and the keyboard
// chart with the order marks of the keys. It takes the hint and the marks from its source when it
// becomes active, and clears the marks on both sides when it loses the focus.
#include "RadicalHintLogic.h"
#include "RadicalHintSource.h"

#include <QPixmap>
#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace kl {

// Designed name "Form9", kept as its objectName.
class RadicalHintWindow : public QWidget {
    Q_OBJECT
public:
    // source: where the hint and the marks come from; it outlives the window (or deletes it).
    explicit RadicalHintWindow(RadicalHintSource *source);
    ~RadicalHintWindow() override;

    // The loaded window (nullptr before the first showing), and loading it on first use.
    static RadicalHintWindow *loaded();
    static RadicalHintWindow *instance(RadicalHintSource *source);

    // The mark timer of key i; the article window turns on those of the keys it marked.
    QTimer *markTimer(int i) const { return timers_[static_cast<size_t>(i)]; }
    void enableMarkTimer(int i);

    // Shows the window and gives it the focus.
    void showAndActivate();

    // Activation and deactivation (the window events call them; tests may too).
    void activated();
    void deactivated();
    void markTick(int i);

    const QString &charTable() const { return charTable_; }

protected:
    bool event(QEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void buildCodeAndClose(const QString &hei);
    void buildRuleLines();
    void buildChart(const QString &hei);
    void loadTables();
    void placeWindow();
    void placeChart();
    void showMark(int i, const QString &text);

    RadicalHintSource *source_;
    std::optional<wubi::Edition> edition_;
    QString charTable_;
    QPixmap sheets_[2];
    QLabel *label1_, *label2_, *label4_;
    QWidget *chart_;
    QPushButton *command1_;
    std::array<QLabel *, 4> image2_{};
    std::array<QLabel *, radicalhint::kMarks> label3_{};
    std::array<QTimer *, radicalhint::kMarks> timers_{};
    std::array<int, radicalhint::kMarks> toggles_{};
};

} // namespace kl
