#pragma once
// Figures the progress window shows, computed from the stored sessions and unit counts, and the
// pieces that turn what the windows saw into a session record.
#include "HistoryStore.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <functional>

namespace kl::progress {

// One point of the speed and accuracy curves.
struct TrendPoint {
    QDateTime when;     // the session's end, or noon of the day for a daily average
    double speed = 0;
    double accuracy = 0;
    int sessions = 1;
    friend bool operator==(const TrendPoint &, const TrendPoint &) = default;
};

// The curve of the sessions measured in speedUnit, oldest first: one point per session while
// there are at most maxPoints of them, else one point per day. A day's speed is the average of
// its sessions weighted by their time, its accuracy the share of right characters of the day.
QList<TrendPoint> trend(const QList<SessionRecord> &sessions, const QString &speedUnit, int maxPoints = 60);

// Error rate of a unit: errors / tries (0 without tries).
double errorRate(const UnitTally &t);

// The n units with the most errors (ties: higher rate first, then the unit); units without
// errors are left out.
QList<UnitTally> mostMissed(const QList<UnitTally> &units, int n);

// Error rate of each letter key with tries.
QHash<QChar, double> keyErrorRates(const QList<UnitTally> &keys);

// The history as CSV: UTF-8 with a byte-order mark (spreadsheet programs then read the Chinese
// headers), CR LF line ends, one line per session.
QByteArray sessionsCsv(const QList<SessionRecord> &sessions);

// Picks for "drill my mistakes": count hanzi drawn from the missed hanzi that have not since been
// typed right kDropAfter times in a row, weighted by error rate (with one extra error and try so
// that a single miss still counts), plus hanzi carrying the most-missed radicals
// (radicalExamples gives a few hanzi for a radical). random gives numbers in [0, 1).
constexpr int kDropAfter = 3;
QString drillPicks(const QList<UnitTally> &hanzi, const QList<UnitTally> &radicals,
                   const std::function<QString(const QString &radical)> &radicalExamples, int count,
                   const std::function<double()> &random);

// Counts answers of one practice run as they happen.
class SessionTally {
public:
    void answer(UnitKind kind, const QString &unit, bool right, qint64 ms);
    // Right / wrong answers (an answer of several hanzi counts once).
    void judged(bool right);
    int right() const { return right_; }
    int wrong() const { return wrong_; }
    bool empty() const { return right_ + wrong_ == 0; }
    QList<UnitTally> units() const;
    void clear();

private:
    QHash<QPair<int, QString>, UnitTally> units_;
    QList<QPair<int, QString>> order_;
    int right_ = 0;
    int wrong_ = 0;
};

// Adds to a session the radical and key counts of its hanzi: every element of a hanzi's code
// (letter with radical digit) and every code letter gets the hanzi's tries, errors and run.
// codeOf gives a hanzi's code text in the character table (letters and digits), empty if none.
void addCodeUnits(SessionRecord &session, const std::function<QString(QChar)> &codeOf);

} // namespace kl::progress
