/*
 * ArticleHistory turns the article window's pages and tests into SessionRecord values handed to a
 * sink. typing() builds up busy time from the gaps between calls. pageLeft() judges each typed
 * character against its cell and tallies the results. Outside a test it sends one record per page
 * and resets the busy time. Inside a test the units and busy time keep adding up until testEnded()
 * builds a single record from the test's own figures. Key and correction counts arrive as running
 * totals, so each pageLeft() stores them as the baseline for the next page's differences.
 */
#include "ArticleHistory.h"


namespace kl::progress {

// The first call only starts the clock. After that, each call adds the gap since the previous
// call, but only if it is under kIdleMs. For example, calls at 0, 2000 and 15000 ms add 2000 ms;
// the 13000 ms gap counts as idle.
void ArticleHistory::typing()
{
    if (last_.isValid()) {
        const qint64 gap = last_.restart();
        if (gap < kIdleMs)
            busyMs_ += gap;
    } else {
        last_.start();
    }
}

void ArticleHistory::pageLeft(const QStringList &cells, const QString &typed, qint64 keystrokes,
                              qint64 corrections, const QString &lesson, bool inTest)
{
    // Only as many cells as were typed are judged. When nothing was typed, nothing is tallied, and
    // the key and correction baselines stay where they were.
    const int n = static_cast<int>(std::min<qsizetype>(typed.size(), cells.size()));
    if (n == 0)
        return;
    // This counts the time since the last input change before the busy time is shared out.
    typing();
    // The busy time is spread evenly over the judged cells with integer division. For example,
    // 12000 ms over 6 cells gives 2000 ms each.
    const qint64 each = busyMs_ / n;
    // A test's pages tally into testUnits_, which only testEnded() empties. Ordinary pages tally
    // into pageTally_, which is emptied below for each page.
    SessionTally &units = inTest ? testUnits_ : pageTally_;
    int right = 0;
    for (int k = 0; k < n; ++k) {
        const QString &want = cells[k];
        const bool ok = want == typed.mid(k, 1);
        right += ok;
        units.judged(ok);
        // Only cells holding a single Han character are recorded as hanzi units; every cell still
        // counts towards judged and right.
        if (want.size() == 1 && want.at(0).script() == QChar::Script_Han)
            units.answer(UnitKind::Hanzi, want, ok, each);
    }
    if (!inTest) {
        SessionRecord s;
        s.lesson = lesson;
        s.durationMs = busyMs_;
        s.chars = n;
        s.right = right;
        s.wrong = n - right;
        // Speed is right characters per minute of busy time. For example, 30 right in 60000 ms
        // gives 30.
        s.speed = busyMs_ > 0 ? right * 60000.0 / static_cast<double>(busyMs_) : 0;
        const qint64 keys = keystrokes - keysAtStart_;
        // Code length is keys pressed on this page per judged cell. For example, 90 keys over 30
        // cells gives 3.
        s.codeLength = keys > 0 ? static_cast<double>(keys) / n : 0;
        s.keysPerSecond = busyMs_ > 0 ? static_cast<double>(keys) * 1000.0 / static_cast<double>(busyMs_) : 0;
        s.corrections = static_cast<int>(corrections - correctionsAtStart_);
        s.units = pageTally_.units();
        pageTally_.clear();
        deliver(std::move(s));
        busyMs_ = 0;
    }
    // The baselines move forward even inside a test, so the next page counts its keys from here.
    keysAtStart_ = keystrokes;
    correctionsAtStart_ = corrections;
}

// The busy time and test units are cleared even when the record is dropped because it has no
// judged characters.
void ArticleHistory::testEnded(const FinishedTest &f, const QString &lesson)
{
    SessionRecord s;
    s.lesson = lesson;
    s.durationMs = f.durationMs;
    s.chars = f.total;
    s.right = f.right;
    s.wrong = f.wrong;
    s.speed = f.speed;
    s.codeLength = f.codeLength;
    s.keysPerSecond = f.keysPerSecond;
    s.corrections = f.corrections;
    s.units = testUnits_.units();
    testUnits_.clear();
    busyMs_ = 0;
    if (s.right + s.wrong > 0)
        deliver(std::move(s));
}

// The end time, window name and speed unit are stamped here for every record. Without a sink the
// record is dropped.
void ArticleHistory::deliver(SessionRecord s)
{
    s.ended = QDateTime::currentDateTime();
    s.window = QStringLiteral("文章");
    s.speedUnit = speedUnitHanzi();
    if (sink_)
        sink_(std::move(s));
}

} // namespace kl::progress
