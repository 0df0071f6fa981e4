#include "TestFigures.h"

namespace kl {

qint64 TestFigures::shownSeconds() const
{
    const qint64 secs = elapsedMs / 1000;
    switch (timeShown) {
    case TimeShown::MinutesAndSeconds:
        return secs;
    case TimeShown::SecondsOnly:
        return secs % 60;
    case TimeShown::Nothing:
        break;
    }
    return 0;
}

void TestFigures::clearCounts()
{
    total = right = 0;
    accuracy.reset();
    speed.reset();
    if (timeShown == TimeShown::MinutesAndSeconds)
        timeShown = TimeShown::SecondsOnly;
}

int accuracyPercent(int total, int right)
{
    return total == 0 ? 100 : static_cast<int>(static_cast<qint64>(right) * 100 / total);
}

std::optional<qint64> speedPerMinute(int right, qint64 seconds)
{
    if (seconds <= 0)
        return std::nullopt;
    return (static_cast<qint64>(right) * 120 + seconds) / (2 * seconds);
}

qint64 hundredths(qint64 value, qint64 divisor)
{
    if (divisor <= 0 || value < 0)
        return 0;
    return value * 100 / divisor;
}

QString hundredthsText(qint64 h)
{
    QString s = QString::number(h / 100);
    if (h % 100 != 0) {
        QString f = QStringLiteral("%1").arg(h % 100, 2, 10, QLatin1Char('0'));
        if (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return s;
}

qint64 codeLength(const TestFigures &f)
{
    return hundredths(f.keyDowns, f.total);
}

qint64 keysPerSecond(const TestFigures &f)
{
    return hundredths(f.keyDowns, f.shownSeconds());
}

FigureTexts figureTexts(const TestFigures &f)
{
    using TS = TestFigures::TimeShown;
    FigureTexts t;
    t.total = QString::number(f.total);
    t.right = QString::number(f.right);
    t.wrong = QString::number(f.wrong());
    t.accuracy = f.accuracy ? QString::number(*f.accuracy) : QString();
    t.minutes = f.timeShown == TS::MinutesAndSeconds ? QString::number(f.elapsedMs / 60000) : QString();
    t.seconds = f.timeShown == TS::Nothing ? QString() : QString::number((f.elapsedMs / 1000) % 60);
    t.speed = f.speed ? QString::number(*f.speed) : QString();
    return t;
}

} // namespace kl
