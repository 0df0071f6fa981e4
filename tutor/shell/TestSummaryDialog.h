#pragma once
// The small modal summary of a finished test ("Keyloom——测试成绩"), shared by the article window
// and the English typing test: the caller sets the label to its multi-line summary and shows it
// modally; the user closes it with its button or the close box.
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace kl {

// Designed name "Resultsub", kept as its objectName.
class TestSummaryDialog : public QDialog {
    Q_OBJECT
public:
    explicit TestSummaryDialog(QWidget *parent = nullptr);
    // Label1's text; CR LF line breaks are taken as written.
    void setSummary(const QString &text);
    QString summary() const;
    QLabel *label() const { return label1_; }

    // Loads the window, shows text modally and returns when it is closed. Tests replace the
    // modal showing (setShowHook) to see the text without a running dialog.
    static void showSummary(const QString &text, QWidget *parent = nullptr);
    static void setShowHook(std::function<void(const QString &)> hook);

private:
    void placeButton();

    QLabel *label1_;
    QPushButton *ok_;
    QString text_;
};

} // namespace kl
