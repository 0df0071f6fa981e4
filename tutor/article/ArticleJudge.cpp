#include "ArticleJudge.h"

#include <algorithm>

namespace kl {

CellColours cellColours(CellState state)
{
    switch (state) {
    case CellState::Right:
        return {0xC05102, 0xFFFFFF};
    case CellState::Current:
        return {0x0000FF, 0xFFFFFF};
    case CellState::Untyped:
    case CellState::Wrong:
        break;
    }
    return {0x006D69, 0xFFFFFF};
}

void ArticleJudge::fillPage()
{
    const qint64 base = static_cast<qint64>(pageIndex_) * kCells;
    for (int k = 0; k < kCells; ++k) {
        const qint64 at = base + k;
        cells_[static_cast<size_t>(k)] = at < article_.size() ? QString(article_.at(at)) : QString();
        states_[static_cast<size_t>(k)] = CellState::Untyped;
    }
}

void ArticleJudge::setCellState(int k, CellState s)
{
    if (k >= 0 && k < kCells)
        states_[static_cast<size_t>(k)] = s;
}

void ArticleJudge::resetCounts()
{
    finishedChars_ = 0;
    rightCount_ = 0;
    counted_.fill(false);
}

void ArticleJudge::forgetInput()
{
    judged_.clear();
    counted_.fill(false);
}

bool ArticleJudge::matches(int k, QChar typed) const
{
    const QString &cell = cells_[static_cast<size_t>(k)];
    if (cell.isEmpty())
        return false;
    return QString::compare(cell, QString(typed), Qt::CaseInsensitive) == 0;
}

ArticleJudge::Outcome ArticleJudge::judge(const QString &inputIn, bool resetCountsFirst)
{
    const QString input = inputIn.left(kMaxInput);
    Outcome out;
    int L = static_cast<int>(input.size());

    // First character that differs from what was judged last.
    int same = 0;
    const int common = std::min<int>(static_cast<int>(judged_.size()), L);
    while (same < common && judged_.at(same) == input.at(same))
        ++same;

    // Step back: after a deletion the last remaining character is judged again; after an edit
    // before the end, everything from the first changed character.
    const int before = std::min(typedPos_, kCells - 1);
    int pos = std::min(typedPos_, same);
    if (pos >= L)
        pos = L - 1;
    const int clearFrom = std::max(pos, 0);
    const int clearTo = std::min(std::max(before, pos) + 3, kCells - 1);
    for (int k = clearFrom; k <= clearTo; ++k)
        states_[static_cast<size_t>(k)] = CellState::Untyped;
    if (L == 0 || pos < 0)
        pos = 0;

    if (resetCountsFirst)
        resetCounts();

    // Characters no longer in the box give back what they counted.
    for (int k = L; k < static_cast<int>(judged_.size()) && k < kMaxInput; ++k) {
        if (counted_[static_cast<size_t>(k)]) {
            counted_[static_cast<size_t>(k)] = false;
            --rightCount_;
        }
    }

    // Judge forward.
    while (pos < L && pos < kCells) {
        const bool ok = matches(pos, input.at(pos));
        states_[static_cast<size_t>(pos)] = ok ? CellState::Right : CellState::Wrong;
        // An unchanged character keeps its count; a new or changed one is counted afresh.
        if (pos >= same) {
            bool &c = counted_[static_cast<size_t>(pos)];
            if (ok && !c) {
                c = true;
                ++rightCount_;
            } else if (!ok && c) {
                c = false;
                --rightCount_;
            }
        }
        out.sounds.push_back(ok ? FeedbackSound::Right : FeedbackSound::Wrong);
        ++pos;
    }
    typedPos_ = pos;
    lastLen_ = L;
    for (int k = L; k < kMaxInput; ++k)
        counted_[static_cast<size_t>(k)] = false;

    if (L > kCells - 1) {
        // The page is complete: the next one replaces it; its right characters stay counted and
        // anything typed after the 144th character goes with the page.
        ++pageIndex_;
        fillPage();
        typedPos_ = 0;
        finishedChars_ += kCells;
        forgetInput();
        out.pageTurned = true;
        L = 0;
    } else {
        judged_ = input;
    }
    if (rightCount_ < 0)
        rightCount_ = 0;
    out.length = L;
    return out;
}

void ArticleJudge::markNext()
{
    ++markSerial_;
    markedLength_ = 0;
    expectedText_.clear();
    if (typedPos_ < 0 || typedPos_ >= kCells)
        return;
    const int longest = typedPos_ <= 140 ? 4 : typedPos_ == 141 ? 3 : typedPos_ == 142 ? 2 : 0;
    if (wordHints_ && wordLookup_) {
        for (int n = longest; n >= 2; --n) {
            QString word;
            for (int k = 0; k < n; ++k)
                word += cells_[static_cast<size_t>(typedPos_ + k)];
            if (word.size() != n || !wordLookup_(word))
                continue;
            for (int k = 0; k < n; ++k)
                states_[static_cast<size_t>(typedPos_ + k)] = CellState::Current;
            for (int k = typedPos_ + n; k <= std::min(typedPos_ + 4, kCells - 1); ++k)
                states_[static_cast<size_t>(k)] = CellState::Untyped;
            expectedText_ = word;
            markedLength_ = n;
            return;
        }
    }
    states_[static_cast<size_t>(typedPos_)] = CellState::Current;
    expectedText_ = cells_[static_cast<size_t>(typedPos_)];
    markedLength_ = 1;
    for (int k = typedPos_ + 1; k <= std::min(typedPos_ + 4, kCells - 1); ++k)
        states_[static_cast<size_t>(k)] = CellState::Untyped;
}

} // namespace kl
