#include "TestClock.h"

namespace kl {

bool TestClock::wholeNumber(const QString &text, qint64 *value)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

void TestClock::onChange(bool inputEmpty)
{
    const int64_t now = clock_.nowMs();
    if (idleTicks_ > kPauseTicks - 1)
        clockStart_ += now - idleSince_;
    idleTicks_ = 0;
    if (!clockStarted_ && !inputEmpty) {
        clockStart_ = now;
        clockStarted_ = true;
        keyCount = QStringLiteral("0");
        timer1_ = true;
    }
}

void TestClock::showFigures(int totalChars, int rightChars)
{
    total = QString::number(totalChars);
    right = QString::number(rightChars);
    wrong = QString::number(totalChars - rightChars);
    // Whole numbers throughout: 29 of 100 is 29, not the 28 a binary fraction would give.
    accuracy = totalChars == 0 ? QStringLiteral("100")
                               : QString::number(static_cast<qint64>(rightChars) * 100 / totalChars);
    if (!minutes.isEmpty()) {
        qint64 m = 0, s = 0;
        wholeNumber(minutes, &m);
        wholeNumber(seconds, &s);
        const qint64 secs = m * 60 + s;
        if (secs > 0) // with no time gone the speed keeps its old text
            speed = QString::number((static_cast<qint64>(rightChars) * 120 + secs) / (2 * secs));
    }
}

TestClock::TickResult TestClock::tick()
{
    const int64_t now = clock_.nowMs();
    if (minutes.isEmpty()) {
        keyCount = QStringLiteral("0");
        minutes = QStringLiteral("0");
    }
    const int c = idleTicks_;
    idleTicks_ = c + 1;
    if (c == kPauseTicks - 1) {
        // About nine seconds without typing: the displayed time stops; the gap since about the
        // last keystroke is taken out when typing resumes.
        idleSince_ = now - 9500;
        banner = bannerText(BannerMoment::Pause, mode_ != TestMode::Quantity);
        return TickResult::Paused;
    }
    if (c + 1 > kPauseTicks)
        return TickResult::None;
    int64_t elapsed = now - clockStart_;
    if (elapsed < 0) // a pause taken right after the start can move the start past now
        elapsed = 0;
    minutes = QString::number(elapsed / 60000);
    seconds = QString::number((elapsed / 1000) % 60);
    banner = bannerText(BannerMoment::Tick, mode_ != TestMode::Quantity);
    if (mode_ == TestMode::Timed && minutes == target)
        return TickResult::TimedTestEnded;
    return TickResult::None;
}

bool TestClock::quantityReached() const
{
    if (mode_ != TestMode::Quantity)
        return false;
    qint64 n = 0, t = 0;
    if (!wholeNumber(total, &n) || !wholeNumber(target, &t))
        return false;
    return n >= t;
}

QString TestClock::resultText(bool quantity) const
{
    const QString br = quantity ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n");
    return QStringLiteral("时　间：") + minutes + QStringLiteral("分") + seconds + QStringLiteral("秒") + br +
           QStringLiteral("字　数：") + total + br + QStringLiteral("正　确：") + right + br +
           QStringLiteral("错　误：") + wrong + br + QStringLiteral("正确率：") + accuracy + QStringLiteral("%");
}

void TestClock::afterResult()
{
    minutes.clear();
    total = right = wrong = QStringLiteral("0");
    accuracy.clear();
    speed.clear();
    keyCount = QStringLiteral("0");
    timer4_ = true;
    timer1_ = false;
}

void TestClock::timer4Fired()
{
    timer4_ = false;
    clockStarted_ = false;
}

void TestClock::clearForNewTest()
{
    minutes.clear();
    accuracy.clear();
    total = right = wrong = QStringLiteral("0");
    speed.clear();
}

void TestClock::applyMode(int option)
{
    clockStarted_ = false;
    timer1_ = false;
    hidePaceBars();
    timer3_ = false;
    switch (option) {
    case 1:
        mode_ = TestMode::Pace;
        modeCaption = QStringLiteral("测试：　　　字/分");
        target = QStringLiteral("60");
        break;
    case 2:
        mode_ = TestMode::Timed;
        modeCaption = QStringLiteral("测试：　　　分钟");
        target = QStringLiteral("5");
        break;
    case 3:
        mode_ = TestMode::Quantity;
        modeCaption = QStringLiteral("测试：　　　个字");
        target = QStringLiteral("100");
        break;
    default:
        mode_ = TestMode::None;
        modeCaption = QStringLiteral("测试：");
        target.clear();
        break;
    }
    if (mode_ == TestMode::Pace) {
        timer3Interval_ = paceIntervalMs(target);
        timer3_ = timer3Interval_ > 0;
    }
}

QString TestClock::filterTarget(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && out.size() < kTargetDigits)
            out += c;
    return out;
}

int TestClock::paceIntervalMs(const QString &t)
{
    qint64 v = 0;
    if (!wholeNumber(t, &v) || v <= 0)
        return 0; // "0" gives no pace at all rather than a division by zero
    const qint64 ms = 60000 / v;
    return ms < 1 ? 1 : static_cast<int>(ms);
}

void TestClock::targetChanged(const QString &text)
{
    target = filterTarget(text);
    clockStarted_ = false;
    timer1_ = false;
    if (mode_ == TestMode::Pace) {
        hidePaceBars();
        if (target.isEmpty()) {
            timer3_ = timer3Interval_ > 0;
        } else {
            const int ms = paceIntervalMs(target);
            timer3_ = ms > 0;
            if (ms > 0)
                timer3Interval_ = ms;
        }
    }
}

void TestClock::paceTick()
{
    if (accuracy.isEmpty())
        return;
    const int row = paceCount_ / 24;
    paceVisible_[static_cast<size_t>(row)] = true;
    paceWidth_[static_cast<size_t>(row)] = (paceCount_ % 24) * 450 + 450;
    if (paceCount_ < kPaceCells - 1)
        ++paceCount_;
}

void TestClock::hidePaceBars()
{
    paceVisible_.fill(false);
    paceWidth_.fill(0);
    paceCount_ = 0;
}

void TestClock::stopForPageKey()
{
    hidePaceBars();
    minutes.clear();
    seconds.clear();
    accuracy.clear();
    speed.clear();
    total = right = wrong = QStringLiteral("0");
    timer1_ = false;
    clockStarted_ = false;
}

QString TestClock::bannerText(BannerMoment moment, bool timed) const
{
    if (timed) {
        const QString head = moment == BannerMoment::EndedByChange ? QStringLiteral(" 测试方式：定时") : QStringLiteral(" 定时测试：");
        const QString tail = moment == BannerMoment::Pause ? QStringLiteral(" 秒（暂停）") : QStringLiteral(" 秒　");
        return head + target + QStringLiteral("分钟　已用时间：") + minutes + QStringLiteral("分 ") + seconds + tail;
    }
    switch (moment) {
    case BannerMoment::Load:
        return QStringLiteral(" 定量测试：") + target + QStringLiteral(" 汉字　已经输入：") + total + QStringLiteral(" 汉字　");
    case BannerMoment::Tick:
        return QStringLiteral(" 定量测试：") + target + QStringLiteral("汉字　已经输入：") + total + QStringLiteral(" 汉字　");
    case BannerMoment::Pause:
        return QStringLiteral(" 定量测试：") + target + QStringLiteral("汉字　已经输入：") + total + QStringLiteral(" 汉字（暂停）");
    case BannerMoment::EndedByChange:
        break;
    }
    return QStringLiteral(" 测试方式：定量") + target + QStringLiteral("汉字　已经输入：") + total + QStringLiteral(" 汉字　");
}

std::array<QString, 6> TestClock::competitionFigures() const
{
    qint64 m = 0, s = 0;
    wholeNumber(minutes, &m);
    wholeNumber(seconds, &s);
    return {total, right, wrong, accuracy, speed, QString::number(m * 60 + s)};
}

} // namespace kl
