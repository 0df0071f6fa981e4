#include "EnglishPage.h"

#include <Qt>

namespace kl::drills {

EnglishPage::EnglishPage(QString passage) : passage_(std::move(passage)) {}

void EnglishPage::open(double r)
{
    readOut_ = QStringLiteral(" ");
    currentLine_ = 0;
    correct_ = 0;
    afterBackspace_ = false;
    position_ = static_cast<int>(5000 * r + 10);
    fillPage(false);
}

void EnglishPage::fillPage(bool refill)
{
    for (int i = 0; i < kLines; ++i) {
        const int start = position_ - 1;
        lines_[static_cast<size_t>(i)] = start >= 0 && start < passage_.size() ? passage_.mid(start, kLineChars) : QString();
        marks_[static_cast<size_t>(i)].assign(static_cast<size_t>(lines_[static_cast<size_t>(i)].size()), Mark::Untyped);
        // the check follows the line it was taken for, so a line may start up to 15046
        if (refill && position_ > kWrapLimit)
            position_ = kRestartPosition;
        position_ += kLineChars;
    }
}

EnglishPage::Mark EnglishPage::mark(int line, int col) const
{
    if (line < 0 || line >= kLines)
        return Mark::Untyped;
    const auto &m = marks_[static_cast<size_t>(line)];
    return col >= 0 && static_cast<size_t>(col) < m.size() ? m[static_cast<size_t>(col)] : Mark::Untyped;
}

QChar EnglishPage::modelChar(int line, int pos1) const
{
    const QString &l = lines_[static_cast<size_t>(line)];
    return pos1 >= 1 && pos1 <= l.size() ? l.at(pos1 - 1) : QChar();
}

void EnglishPage::setMark(int line, int pos1, Mark m)
{
    auto &marks = marks_[static_cast<size_t>(line)];
    if (pos1 >= 1 && static_cast<size_t>(pos1) <= marks.size())
        marks[static_cast<size_t>(pos1 - 1)] = m;
}

void EnglishPage::resetCounters()
{
    clockRunning_ = false;
    minutes_ = 0;
    seconds_ = 0;
    correct_ = 0;
}

EnglishPage::KeyResult EnglishPage::keyDown(int line, int key, const QString &lineText)
{
    KeyResult r;
    if (line < 0 || line >= kLines)
        return r;
    if (!clockRunning_) {
        clockRunning_ = true;
        r.clockStarted = true;
    }
    if (key == Qt::Key_Down) {
        fillPage(true);
        r.newPage = true;
        r.focusLine = 0;
        r.clockStopped = true;
        resetCounters();
    } else if (key == Qt::Key_Backspace) {
        if (lineText.isEmpty()) {
            if (line > 0)
                r.focusLine = line - 1;
        } else {
            const int L = static_cast<int>(lineText.size());
            setMark(line, L, Mark::Untyped);
            if (lineText.at(L - 1) == modelChar(line, L))
                --correct_;
            afterBackspace_ = true;
        }
    }
    return r;
}

EnglishPage::ChangeResult EnglishPage::change(int line, const QString &text, bool sounds, bool readAloud)
{
    ChangeResult r;
    if (line < 0 || line >= kLines)
        return r;
    currentLine_ = line;
    if (text.isEmpty()) {
        afterBackspace_ = false;
        return r;
    }
    const int L = static_cast<int>(text.size());
    const QChar model = modelChar(line, L);
    if (!model.isNull() && text.at(L - 1) == model) {
        if (sounds)
            r.sound = QStringLiteral("\\zfcsright.WAV");
        setMark(line, L, Mark::Right);
        if (!afterBackspace_)
            ++correct_;
    } else {
        if (sounds)
            r.sound = QStringLiteral("\\zfcswrong.WAV");
        setMark(line, L, Mark::Wrong);
    }
    if (readAloud) {
        readOut_ = model.isNull() ? QString() : QString(model);
        r.readOut = true;
    }
    if (L < kLineChars) {
        afterBackspace_ = false;
        return r;
    }
    if (line < kLines - 1)
        r.focusLine = line + 1;
    else {
        r.summary = summaryText(minutes_, seconds_, correct_);
        r.pageDone = true;
        r.clockStopped = true;
        clockRunning_ = false;
    }
    afterBackspace_ = false;
    return r;
}

void EnglishPage::finishPage()
{
    resetCounters();
    fillPage(true);
    currentLine_ = 0;
    afterBackspace_ = false;
}

void EnglishPage::tick()
{
    if (++seconds_ >= 60) {
        seconds_ = 0;
        ++minutes_;
    }
}

QString EnglishPage::clockText(int minutes, int seconds)
{
    return QStringLiteral("▲已用测试时间：%1 分  %2 秒    按↓下一页").arg(minutes).arg(seconds);
}

QString EnglishPage::clockText() const
{
    return clockText(minutes_, seconds_);
}

QString EnglishPage::summaryText(int minutes, int seconds, int correctCount)
{
    // whole part of correct ÷ 368 × 100, in integers so that 368 of 368 reads exactly 100
    const int percent = correctCount * 100 / kPageChars;
    return QStringLiteral("总用时：%1分%2秒\r\n\r\n正确率：%3%").arg(minutes).arg(seconds).arg(percent);
}

} // namespace kl::drills
