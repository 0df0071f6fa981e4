#pragma once
// The article window's sessions for the learner's history: each page typed to its end is a
// session, except in a timed or fixed-length test, whose pages make one session at its end
// with the test's own figures.
#include "PracticeRecorder.h"

#include <QStringList>

namespace kl::progress {

// A timed or fixed-length test as the history keeps it.
struct FinishedTest {
    qint64 durationMs = 0;
    int total = 0, right = 0, wrong = 0;
    double speed = 0, codeLength = 0, keysPerSecond = 0;
    int corrections = 0;
};

class ArticleHistory {
public:
    // Gaps longer than this between changes of the input box are not typing time.
    static constexpr qint64 kIdleMs = 9000;

    ArticleHistory() = default;

    // Any change of the input box (keeps the page clock).
    void typing();
    // A page left (turned, or a test ended on it): its cells and what was typed over them, and
    // the key and correction counts of the window so far. inTest: the page belongs to a test.
    void pageLeft(const QStringList &cells, const QString &typed, qint64 keystrokes, qint64 corrections,
                  const QString &lesson, bool inTest);
    // A timed or fixed-length test ended with these figures.
    void testEnded(const FinishedTest &f, const QString &lesson);

    // Where finished sessions go (none: they are dropped).
    void setSink(SessionSink sink) { sink_ = std::move(sink); }

private:
    void deliver(SessionRecord s);

    SessionTally pageTally_;
    SessionTally testUnits_;
    QElapsedTimer last_;
    qint64 busyMs_ = 0;
    qint64 keysAtStart_ = 0, correctionsAtStart_ = 0;
    SessionSink sink_;
};

} // namespace kl::progress
