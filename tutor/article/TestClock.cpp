#include "TestClock.h"

#include <algorithm>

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
    idleTicks_ = 0;
    paused_ = false;
    if (clockStarted_) {
        // The clock counted up to kPauseMs after the last change; the rest of the gap goes.
        const int64_t gap = now - lastChange_;
        if (gap > kPauseMs)
            clockStart_ += gap - kPauseMs;
        lastChange_ = now;
        if (timer1_ && !minutes.isEmpty())
            showElapsed(now);
        return;
    }
    lastChange_ = now;
    if (!inputEmpty) {
        clockStart_ = now;
        clockStarted_ = true;
        timer1_ = true;
    }
}

void TestClock::showElapsed(int64_t now)
{
    // Never past the pause: a late tick must not show time that the next change takes back.
    const int64_t until = std::min(now, lastChange_ + kPauseMs);
    const int64_t elapsed = std::max<int64_t>(0, until - clockStart_);
    minutes = QString::number(elapsed / 60000);
    seconds = QString::number((elapsed / 1000) % 60);
}

int64_t TestClock::elapsedSeconds() const
{
    qint64 m = 0, s = 0;
    wholeNumber(minutes, &m);
    wholeNumber(seconds, &s);
    return m * 60 + s;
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
    if (minutes.isEmpty())
        minutes = QStringLiteral("0");
    ++idleTicks_;
    if (paused_)
        return TickResult::None; // the labels stay as they are
    showElapsed(now);
    if (mode_ == TestMode::Timed && minutes == target) {
        banner = bannerText(BannerMoment::Tick, true);
        return TickResult::TimedTestEnded;
    }
    // Pause by the time since the last change, not by counting ticks: ticks come late when
    // the machine is busy.
    if (now - lastChange_ >= kPauseMs) {
        paused_ = true;
        banner = bannerText(BannerMoment::Pause, mode_ != TestMode::Quantity);
        return TickResult::Paused;
    }
    banner = bannerText(BannerMoment::Tick, mode_ != TestMode::Quantity);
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

namespace {
// value ÷ divisor rounded down to two decimals, in the shortest form (1.5, 2, 0.33).
QString hundredths(qint64 value, qint64 divisor)
{
    if (divisor <= 0 || value < 0)
        return QStringLiteral("0");
    const qint64 h = value * 100 / divisor;
    QString s = QString::number(h / 100);
    if (h % 100 != 0) {
        QString f = QStringLiteral("%1").arg(h % 100, 2, 10, QLatin1Char('0'));
        if (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return s;
}
} // namespace

QString TestClock::codeLength() const
{
    qint64 n = 0;
    wholeNumber(total, &n);
    return hundredths(keystrokes, n);
}

QString TestClock::keysPerSecond() const
{
    return hundredths(keystrokes, elapsedSeconds());
}

QString TestClock::resultText() const
{
    const QString br = QStringLiteral("\r\n");
    const QString shownSpeed = speed.isEmpty() ? QStringLiteral("0") : speed;
    return QStringLiteral("时　间：") + minutes + QStringLiteral("分") + seconds + QStringLiteral("秒") + br +
           QStringLiteral("字　数：") + total + br + QStringLiteral("正　确：") + right + br +
           QStringLiteral("错　误：") + wrong + br + QStringLiteral("正确率：") + accuracy + QStringLiteral("%") + br +
           QStringLiteral("速　度：") + shownSpeed + QStringLiteral(" 字/分") + br +
           QStringLiteral("码　长：") + codeLength() + br +
           QStringLiteral("击　键：") + keysPerSecond() + QStringLiteral(" 次/秒") + br +
           QStringLiteral("回　改：") + QString::number(corrections);
}

QString TestClock::resultLine() const
{
    const QString shownSpeed = speed.isEmpty() ? QStringLiteral("0") : speed;
    return QStringLiteral("时间 %1分%2秒　字数 %3　正确 %4　错误 %5　正确率 %6%　速度 %7 字/分　码长 %8　击键 %9 次/秒　回改 %10")
        .arg(minutes, seconds, total, right, wrong, accuracy, shownSpeed, codeLength(), keysPerSecond())
        .arg(corrections);
}

void TestClock::afterResult()
{
    minutes.clear();
    total = right = wrong = QStringLiteral("0");
    accuracy.clear();
    speed.clear();
    keyCount = QStringLiteral("0");
    timer1_ = false;
    clockStarted_ = false;
    paused_ = false;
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
    paused_ = false;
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
    paused_ = false;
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
    paused_ = false;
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
    return {total, right, wrong, accuracy, speed, QString::number(elapsedSeconds())};
}

} // namespace kl
