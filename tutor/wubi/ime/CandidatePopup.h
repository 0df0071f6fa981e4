#pragma once
// The small window at the caret that shows the code being typed and the candidates of the current
// page: number, hanzi in a large CJK font, the code letters still to type in grey. It never takes
// the focus (a tool-tip window).
#include "WubiEngine.h"

#include <QTimer>
#include <QWidget>

namespace kl {

class CandidatePopup : public QWidget {
    Q_OBJECT
public:
    CandidatePopup();

    // Shows the engine's state below `caret` (global coordinates); hides when nothing is typed.
    void showFor(const wbime::WubiEngine &engine, const QRect &caret);
    // Shows "中" or "英" for a moment after the mode changed.
    void showMode(bool chinese, const QRect &caret);

    // What the popup shows, for tests.
    QString codeText() const { return code_; }
    QStringList rowTexts() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    struct Row {
        QString number, text, rest;
    };
    void place(const QRect &caret);
    QSize layoutSize() const;

    QString code_;
    QList<Row> rows_;
    bool previous_ = false, next_ = false;
    QString mode_;
    QFont hanziFont_, codeFont_;
    QTimer modeTimer_;
};

} // namespace kl
