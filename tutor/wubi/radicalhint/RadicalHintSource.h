#pragma once
// The hand-over to the radical hint window. The window that looked a code up (the article window)
// implements this: the radical hint window asks for the hint and the order marks when it becomes
// active and at every blink of a mark, and clears the marks on both sides when it loses the focus.
#include <QString>

namespace kl {

class RadicalHintSource {
public:
    // The hint looked up: a hanzi and its code letters, or a word of 2–4 hanzi and its four
    // letters, perhaps with the selection digit after them.
    virtual QString radicalHintText() const = 0;
    // The order marks ("①②" …) of key i: a–z are 0–25, then ";" "," "." "/" (radicalhint::kMarks).
    virtual QString radicalHintMarks(int i) const = 0;
    // The radical hint window has put its marks away: the source drops its own.
    virtual void clearRadicalHintMarks() = 0;

protected:
    ~RadicalHintSource() = default;
};

} // namespace kl
