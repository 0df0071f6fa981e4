#pragma once
// The key handling of the built-in Wubi input method, without widgets: the code being typed,
// the candidates of the current page and what a key commits. The box that owns it turns its key
// events into press() calls and inserts each commit as one change.
#include "WubiTable.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kl::wbime {

enum class Key {
    Char,       // a printable ASCII character, given in `ch` (letters, digits, punctuation)
    Space,
    Backspace,
    Escape,
    Enter,
    PageUp,
    PageDown,
    ShiftAlone, // Shift pressed and released with no other key between
    Other,      // any other key (arrows, Tab, keys with Ctrl or Alt ...)
};

struct Outcome {
    bool consumed = false; // the input method took the key; otherwise the box handles it as usual
    QString commit;        // text for the box, inserted as one change
};

class WubiEngine {
public:
    // `table` may be null: then every key passes through.
    explicit WubiEngine(std::shared_ptr<const WubiTable> table, int pageSize = 9);

    Outcome press(Key key, char ch = 0);
    Outcome pressChar(char ch) { return press(Key::Char, ch); }

    bool chinese() const { return chinese_; }
    // Switching to English while a code is typed commits the letters as typed.
    Outcome setChinese(bool on);

    bool composing() const { return !code_.empty(); }
    const std::string &code() const { return code_; }
    int pageSize() const { return pageSize_; }
    int page() const { return page_; }
    bool hasPreviousPage() const { return page_ > 0; }
    bool hasNextPage() const { return more_; }
    // Candidates of the current page, at most pageSize().
    const std::vector<Candidate> &candidates() const { return candidates_; }
    // Forgets the code (the box lost the focus, the layout changed).
    void clear();

    const WubiTable *table() const { return table_.get(); }

    // Characters outside GB2312 (traditional and rarer hanzi) are offered only with the full set,
    // after every GB2312 candidate. Off at first.
    void setFullCharacterSet(bool on);
    bool fullCharacterSet() const { return fullSet_; }
    // Candidates `drawable` refuses (no installed font has their characters) are left out.
    void setDrawable(std::function<bool(const QString &text)> drawable);

    // Full-width form of a punctuation key in Chinese mode, or an empty text. Quotes alternate
    // between opening and closing forms.
    QString fullWidth(char ch);

private:
    void refresh();
    // Steps of press(): a page back or on, a printable character, a code letter.
    Outcome turnPage(bool back);
    Outcome typeChar(char ch);
    Outcome typeLetter(char ch);
    Outcome commitCandidate(int indexOnPage, const QString &after = {});

    std::shared_ptr<const WubiTable> table_;
    int pageSize_;
    bool chinese_ = true;
    std::string code_;
    int page_ = 0;
    bool more_ = false;
    std::vector<Candidate> candidates_;
    std::vector<uint32_t> scratch_;
    bool fullSet_ = false;
    std::function<bool(const QString &)> drawable_;
    std::function<bool(const WubiTable &, uint32_t)> drawableEntry_;
    bool doubleOpen_ = false, singleOpen_ = false;
};

} // namespace kl::wbime
