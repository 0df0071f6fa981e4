#pragma once
// The article page and the judging of typed text: 144 cells in 6 rows, the position of the next
// cell to judge, and the counts of typed and right characters that run on across pages. No
// widgets: the window shows what this says.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace kl {

enum class CellState : uint8_t { Untyped, Right, Wrong, Current };
enum class FeedbackSound : uint8_t { Right, Wrong };

// Colours of a cell as 0xRRGGBB. A wrong character keeps the untyped look on purpose.
struct CellColours {
    uint32_t background;
    uint32_t text;
};
CellColours cellColours(CellState state);

class ArticleJudge {
public:
    static constexpr int kCells = 144;
    static constexpr int kPerRow = 24;
    static constexpr int kRows = 6;
    static constexpr int kMaxInput = 145;     // the input box holds at most this many characters
    static constexpr int kLastPageIndex = 2001;

    void setArticle(const QString &text) { article_ = text; }
    const QString &articleText() const { return article_; }

    int pageIndex() const { return pageIndex_; }
    void setPageIndex(int page) { pageIndex_ = page < 0 ? 0 : page; }
    // Every cell shows its character of the current page and the untyped look.
    void fillPage();

    const QString &cellText(int k) const { return cells_[static_cast<size_t>(k)]; }
    CellState cellState(int k) const { return states_[static_cast<size_t>(k)]; }
    void setCellState(int k, CellState s);

    int typedPos() const { return typedPos_; }
    void setTypedPos(int pos) { typedPos_ = pos; }
    int finishedChars() const { return finishedChars_; }
    int rightCount() const { return rightCount_; }
    int lastLen() const { return lastLen_; }
    const QString &expectedText() const { return expectedText_; }
    // Characters of the input box the judge has seen last (the typed part of the page).
    const QString &judgedInput() const { return judged_; }

    // Counts back to zero (the reset mark of a new test).
    void resetCounts();

    struct Outcome {
        int length = 0;              // input length after the change (0 after a page turn)
        bool pageTurned = false;     // the input box must be emptied
        std::vector<FeedbackSound> sounds;
    };
    // Judges the input box after a change. Typing and deleting at the end follow the designed
    // rules exactly. An edit before the end (caret moved back) is judged from the first
    // character that differs from the text judged last: everything from there on is judged
    // again and the right count follows what is actually in the box, so it can never drift.
    Outcome judge(const QString &input, bool resetCountsFirst);

    // Marks the next character (or, with word hints on, the next word) as current.
    void markNext();
    // Word hints: lookup says whether a text of 2–4 characters is a word of the code tables.
    void setWordLookup(std::function<bool(const QString &)> lookup) { wordLookup_ = std::move(lookup); }
    void setWordHints(bool on) { wordHints_ = on; }
    int markedLength() const { return markedLength_; }
    // Goes up by one at every marking, so that the window can tell a new marking from a repaint.
    unsigned markSerial() const { return markSerial_; }

    // Forgets the typed part without changing the counts (the page was turned or changed).
    void forgetInput();

private:
    bool matches(int k, QChar typed) const;

    QString article_;
    int pageIndex_ = 0;
    std::array<QString, kCells> cells_{};
    std::array<CellState, kCells> states_{};
    // Whether input character k is counted in rightCount_ (it matched its cell).
    std::array<bool, kMaxInput> counted_{};
    QString judged_;
    int typedPos_ = 0;
    int finishedChars_ = 0;
    int rightCount_ = 0;
    int lastLen_ = 0;
    QString expectedText_;
    int markedLength_ = 0;
    unsigned markSerial_ = 0;
    bool wordHints_ = false;
    std::function<bool(const QString &)> wordLookup_;
};

} // namespace kl
