#pragma once
// Turns the answers of a lesson window into sessions of the learner's history: answers are
// counted as they come, and a session is recorded when the lesson ends (its strip was typed to
// the end, another lesson was chosen, the window was left).
#include "ProgressStats.h"

#include <QElapsedTimer>

namespace kl::progress {

class PracticeRecorder {
public:
    // Longest time one answer may count: a learner who walked away is not slow.
    static constexpr qint64 kMaxAnswerMs = 60000;
    static constexpr int kMaxAnswers = 100;

    explicit PracticeRecorder(QString window) : window_(std::move(window)) { clock_.start(); }
    ~PracticeRecorder() { finish(); }

    // An answer to item in lesson: its hanzi (if any) and the key expected (0–25 for a–z, -1
    // for none) are counted. Answers of another lesson first finish the current session.
    void answer(const QString &lesson, const QString &item, int expectedKey, bool right);
    // The lesson restarts its clock (a new strip shown; the time before the first answer counts
    // from here).
    void restartClock() { clock_.start(); }
    // Records the session if it holds answers; the next answer begins a new one.
    void finish();

    // Where finished sessions go (none: they are dropped).
    void setSink(SessionSink sink) { sink_ = std::move(sink); }

private:
    QString window_;
    QString lesson_;
    SessionTally tally_;
    QElapsedTimer clock_;
    qint64 busyMs_ = 0;
    int hanziRight_ = 0;
    int keyAnswers_ = 0;
    SessionSink sink_;
};

} // namespace kl::progress

namespace kl::progress {
// Records a finished page of a key drill into sink: each typed character and whether it was right
// (letters count per key), the right and total characters of the page and its time; speed in keys
// a minute.
void recordKeyPage(const SessionSink &sink, const QString &window, const QString &lesson,
                   const QList<QPair<QChar, bool>> &typed, int right, int total, qint64 ms);
} // namespace kl::progress
