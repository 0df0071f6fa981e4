#include "PracticeRecorder.h"


namespace kl::progress {

void PracticeRecorder::answer(const QString &lesson, const QString &item, int expectedKey, bool right)
{
    if (lesson != lesson_) {
        finish();
        lesson_ = lesson;
    }
    const qint64 ms = std::min(clock_.restart(), kMaxAnswerMs);
    busyMs_ += ms;
    tally_.judged(right);
    QList<QChar> hanzi;
    for (QChar c : item)
        if (c.script() == QChar::Script_Han)
            hanzi.append(c);
    for (QChar h : std::as_const(hanzi))
        tally_.answer(UnitKind::Hanzi, QString(h), right, ms / hanzi.size());
    if (right)
        hanziRight_ += static_cast<int>(hanzi.size());
    if (expectedKey >= 0 && expectedKey < 26) {
        tally_.answer(UnitKind::Key, QString(QChar(u'a' + expectedKey)), right, ms);
        ++keyAnswers_;
    }
    // A long run is recorded in parts, so that little is lost if the program is killed.
    if (tally_.right() + tally_.wrong() >= kMaxAnswers)
        finish();
}

void PracticeRecorder::finish()
{
    if (!tally_.empty()) {
        SessionRecord s;
        s.ended = QDateTime::currentDateTime();
        s.window = window_;
        s.lesson = lesson_;
        s.durationMs = busyMs_;
        s.right = tally_.right();
        s.wrong = tally_.wrong();
        s.chars = s.right + s.wrong;
        const double minutes = static_cast<double>(busyMs_) / 60000.0;
        // Hanzi lessons are measured in hanzi a minute, the key lessons in right keys a minute.
        const bool keys = keyAnswers_ > 0 && hanziRight_ == 0;
        s.speedUnit = keys ? speedUnitKeys() : speedUnitHanzi();
        s.speed = minutes > 0 ? (keys ? s.right : hanziRight_) / minutes : 0;
        s.units = tally_.units();
        if (sink_)
            sink_(std::move(s));
    }
    tally_.clear();
    busyMs_ = 0;
    hanziRight_ = 0;
    keyAnswers_ = 0;
    clock_.start(); // the next session counts from here
}

} // namespace kl::progress

namespace kl::progress {
void recordKeyPage(const SessionSink &sink, const QString &window, const QString &lesson,
                   const QList<QPair<QChar, bool>> &typed, int right, int total, qint64 ms)
{
    if (total <= 0 || !sink)
        return;
    SessionTally tally;
    const qint64 each = typed.isEmpty() ? 0 : ms / typed.size();
    for (const auto &[c, ok] : typed) {
        const QChar k = c.toLower();
        if (k >= u'a' && k <= u'z')
            tally.answer(UnitKind::Key, QString(k), ok, each);
    }
    SessionRecord s;
    s.ended = QDateTime::currentDateTime();
    s.window = window;
    s.lesson = lesson;
    s.durationMs = ms;
    s.chars = total;
    s.right = right;
    s.wrong = total - right;
    s.speedUnit = speedUnitKeys();
    s.speed = ms > 0 ? right * 60000.0 / static_cast<double>(ms) : 0;
    s.units = tally.units();
    sink(std::move(s));
}
} // namespace kl::progress
