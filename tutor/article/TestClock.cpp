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
        if (ticking_ && figures.timeShown == TestFigures::TimeShown::MinutesAndSeconds)
            showElapsed(now);
        return;
    }
    lastChange_ = now;
    if (!inputEmpty) {
        clockStart_ = now;
        clockStarted_ = true;
        ticking_ = true;
    }
}

void TestClock::showElapsed(int64_t now)
{
    // Never past the pause: a late tick must not show time that the next change takes back.
    const int64_t until = std::min(now, lastChange_ + kPauseMs);
    figures.elapsedMs = std::max<int64_t>(0, until - clockStart_);
    figures.timeShown = TestFigures::TimeShown::MinutesAndSeconds;
}

void TestClock::showFigures(int totalChars, int rightChars)
{
    figures.total = totalChars;
    figures.right = rightChars;
    figures.accuracy = accuracyPercent(totalChars, rightChars);
    // The speed needs the minutes running; with no time gone it keeps its old value.
    if (figures.timeShown == TestFigures::TimeShown::MinutesAndSeconds)
        if (const auto v = speedPerMinute(rightChars, figures.shownSeconds()))
            figures.speed = v;
}

TestClock::TickResult TestClock::tick()
{
    const int64_t now = clock_.nowMs();
    figures.timeShown = TestFigures::TimeShown::MinutesAndSeconds;
    ++idleTicks_;
    if (paused_)
        return TickResult::None; // the figures stay as they are
    showElapsed(now);
    // Compared as numbers: a target typed as "05" ends at five minutes like "5".
    qint64 targetMinutes = 0;
    if (mode_ == TestMode::Timed && wholeNumber(target, &targetMinutes)
        && figures.shownSeconds() / 60 == targetMinutes) {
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
    qint64 t = 0;
    if (!wholeNumber(target, &t))
        return false;
    return figures.total >= t;
}

QString TestClock::resultText() const
{
    const FigureTexts t = figureTexts(figures);
    const QString br = QStringLiteral("\r\n");
    const QString shownSpeed = t.speed.isEmpty() ? QStringLiteral("0") : t.speed;
    return QStringLiteral("时　间：") + t.minutes + QStringLiteral("分") + t.seconds + QStringLiteral("秒") + br +
           QStringLiteral("字　数：") + t.total + br + QStringLiteral("正　确：") + t.right + br +
           QStringLiteral("错　误：") + t.wrong + br + QStringLiteral("正确率：") + t.accuracy + QStringLiteral("%") + br +
           QStringLiteral("速　度：") + shownSpeed + QStringLiteral(" 字/分") + br +
           QStringLiteral("码　长：") + hundredthsText(codeLength(figures)) + br +
           QStringLiteral("击　键：") + hundredthsText(keysPerSecond(figures)) + QStringLiteral(" 次/秒") + br +
           QStringLiteral("回　改：") + QString::number(figures.corrections);
}

QString TestClock::resultLine() const
{
    const FigureTexts t = figureTexts(figures);
    const QString shownSpeed = t.speed.isEmpty() ? QStringLiteral("0") : t.speed;
    return QStringLiteral("时间 %1分%2秒　字数 %3　正确 %4　错误 %5　正确率 %6%　速度 %7 字/分　码长 %8　击键 %9 次/秒　回改 %10")
        .arg(t.minutes, t.seconds, t.total, t.right, t.wrong, t.accuracy, shownSpeed, hundredthsText(codeLength(figures)),
             hundredthsText(keysPerSecond(figures)))
        .arg(figures.corrections);
}

void TestClock::afterResult()
{
    figures.clearCounts();
    ticking_ = false;
    clockStarted_ = false;
    paused_ = false;
}

void TestClock::clearForNewTest()
{
    figures.clearCounts();
}

void TestClock::applyMode(int option)
{
    clockStarted_ = false;
    paused_ = false;
    ticking_ = false;
    hidePaceBars();
    pacing_ = false;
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
        paceInterval_ = paceIntervalFor(target);
        pacing_ = paceInterval_ > 0;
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

int TestClock::paceIntervalFor(const QString &t)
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
    ticking_ = false;
    if (mode_ == TestMode::Pace) {
        hidePaceBars();
        if (target.isEmpty()) {
            pacing_ = paceInterval_ > 0;
        } else {
            const int ms = paceIntervalFor(target);
            pacing_ = ms > 0;
            if (ms > 0)
                paceInterval_ = ms;
        }
    }
}

void TestClock::paceTick()
{
    if (resetMarked())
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
    figures.clearCounts();
    figures.timeShown = TestFigures::TimeShown::Nothing;
    ticking_ = false;
    clockStarted_ = false;
    paused_ = false;
}

QString TestClock::bannerText(BannerMoment moment, bool timed) const
{
    const FigureTexts t = figureTexts(figures);
    const QString &minutes = t.minutes, &seconds = t.seconds, &total = t.total;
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

} // namespace kl
