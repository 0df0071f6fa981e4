#pragma once
// A small mark that tells which input the tutor's text boxes get: "中" or "英" and the Wubi
// edition ("中86", "英98"), or "英" while the English layout is active. A click toggles between
// Chinese and English, as Shift does; from the English layout it brings back the Wubi layout last
// used.
#include <QLabel>

namespace kl {

class WubiStatusMark : public QLabel {
    Q_OBJECT
public:
    explicit WubiStatusMark(QWidget *parent = nullptr);

    // The text it shows for the current state.
    static QString stateText();

protected:
    void mousePressEvent(QMouseEvent *e) override;

private:
    void update();
};

} // namespace kl
