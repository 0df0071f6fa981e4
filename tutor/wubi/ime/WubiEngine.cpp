/*
 * Turns key presses into outcomes for the built-in Wubi input method, keeping the typed code, the
 * current page and its candidates. press() handles the mode key and the pass-through cases first,
 * then editing and page keys, and hands printable characters to typeChar, which sends letters to
 * typeLetter. Every change to the code, the page or a filter runs refresh(), which asks the table
 * again and fills candidates_ and more_. A commit clears the code, but the mode and the quote
 * pairing outlive clear().
 */
#include "WubiEngine.h"

#include <algorithm>

namespace kl::wbime {

// The page size is held to 1–9 so that each candidate on a page has a digit key: '1' to '9' choose
// indexes 0 to 8 in typeChar.
WubiEngine::WubiEngine(std::shared_ptr<const WubiTable> table, int pageSize)
    : table_(std::move(table)), pageSize_(std::clamp(pageSize, 1, 9))
{
}

void WubiEngine::clear()
{
    code_.clear();
    page_ = 0;
    more_ = false;
    candidates_.clear();
}

void WubiEngine::setFullCharacterSet(bool on)
{
    fullSet_ = on;
    refresh();
}

void WubiEngine::setDrawable(std::function<bool(const QString &text)> drawable)
{
    drawable_ = std::move(drawable);
    drawableEntry_ = nullptr;
    // The wrapper captures this and reads drawable_ at each call; with no function it stays null,
    // and refresh then passes no drawable check.
    if (drawable_)
        drawableEntry_ = [this](const WubiTable &t, uint32_t i) { return drawable_(t.text(i)); };
    refresh();
}

void WubiEngine::refresh()
{
    candidates_.clear();
    more_ = false;
    if (code_.empty() || !table_)
        return;
    // One entry past the page is requested so that more_ can tell a next page exists: page 1 of
    // size 9 gives first = 9 and a limit of 19.
    const size_t first = size_t(page_) * size_t(pageSize_);
    const WubiTable::Filter filter{fullSet_, drawableEntry_ ? &drawableEntry_ : nullptr};
    table_->lookup(code_, first + size_t(pageSize_) + 1, scratch_, filter);
    if (scratch_.size() <= first && page_ > 0) {
        // Paged past the end (the list got shorter): show the last page instead.
        page_ = int((scratch_.size() - 1) / size_t(pageSize_));
        refresh();
        return;
    }
    for (size_t i = first; i < scratch_.size() && i < first + size_t(pageSize_); ++i)
        candidates_.push_back(table_->candidate(scratch_[i], code_));
    more_ = scratch_.size() > first + size_t(pageSize_);
}

Outcome WubiEngine::commitCandidate(int indexOnPage, const QString &after)
{
    Outcome o{true, {}};
    if (indexOnPage < 0 || indexOnPage >= int(candidates_.size()))
        return o; // nothing to choose: keep the letters, say nothing
    o.commit = candidates_[size_t(indexOnPage)].text + after;
    clear();
    return o;
}

Outcome WubiEngine::setChinese(bool on)
{
    Outcome o;
    if (on == chinese_)
        return o;
    chinese_ = on;
    // Switching to Chinese never takes the key; only leaving Chinese mid-code hands the letters
    // over as typed.
    if (!on && composing()) {
        o.consumed = true;
        o.commit = QString::fromLatin1(code_.data(), qsizetype(code_.size()));
        clear();
    }
    return o;
}

QString WubiEngine::fullWidth(char ch)
{
    switch (ch) {
    case ',': return QStringLiteral("，");
    case '.': return QStringLiteral("。");
    case '?': return QStringLiteral("？");
    case '!': return QStringLiteral("！");
    case ';': return QStringLiteral("；");
    case ':': return QStringLiteral("：");
    case '(': return QStringLiteral("（");
    case ')': return QStringLiteral("）");
    case '\\': return QStringLiteral("、");
    case '_': return QStringLiteral("——");
    case '^': return QStringLiteral("……");
    case '<': return QStringLiteral("《");
    case '>': return QStringLiteral("》");
    case '"':
        // The first double quote gives the opening form; clear() does not reset the flag, so the
        // pairing runs on across codes.
        doubleOpen_ = !doubleOpen_;
        return doubleOpen_ ? QStringLiteral("“") : QStringLiteral("”");
    case '\'':
        singleOpen_ = !singleOpen_;
        return singleOpen_ ? QStringLiteral("‘") : QStringLiteral("’");
    default: return {};
    }
}

Outcome WubiEngine::press(Key key, char ch)
{
    // Without a table even Shift passes through, so the mode cannot change.
    if (!table_)
        return {};
    if (key == Key::ShiftAlone) {
        Outcome o = setChinese(!chinese_);
        o.consumed = true;
        return o;
    }
    if (!chinese_)
        return {};

    const bool busy = composing();
    switch (key) {
    case Key::Space:
        if (busy && candidates_.empty()) {
            // A code without candidates ends here, so that the next code starts clean.
            clear();
            return {true, {}};
        }
        // With nothing typed, Space is not taken, so the box gets a plain space.
        return busy ? commitCandidate(0) : Outcome{};
    case Key::Backspace:
        if (!busy)
            return {};
        code_.pop_back();
        page_ = 0;
        refresh();
        return {true, {}};
    case Key::Escape:
        if (!busy)
            return {};
        clear();
        return {true, {}};
    case Key::Enter: {
        if (!busy)
            return {};
        Outcome o{true, QString::fromLatin1(code_.data(), qsizetype(code_.size()))};
        clear();
        return o;
    }
    case Key::PageUp:
    case Key::PageDown:
        return turnPage(key == Key::PageUp);
    case Key::Other:
        return {busy, {}}; // while a code is typed, keys that would move the caret do nothing
    case Key::Char:
    case Key::ShiftAlone:
        break;
    }
    return typeChar(ch);
}

Outcome WubiEngine::turnPage(bool back)
{
    if (!composing())
        return {};
    if (back && page_ > 0) {
        --page_;
        refresh();
    } else if (!back && more_) {
        ++page_;
        refresh();
    }
    // The key is taken even when there is no page to turn to, so a page key never reaches the box
    // while composing.
    return {true, {}};
}

Outcome WubiEngine::typeChar(char ch)
{
    // With nothing typed, turnPage returns an empty outcome, so '-' and '=' then reach the box.
    if (ch == '-' || ch == '=')
        return turnPage(ch == '-');
    if (ch >= 'a' && ch <= 'z')
        return typeLetter(ch);
    const bool busy = composing();
    if (ch >= '0' && ch <= '9') {
        if (!busy)
            return {};
        // '0' is swallowed; '1' to '9' give indexes 0 to 8, and a digit past the page's last
        // candidate is swallowed without a commit.
        return ch == '0' ? Outcome{true, {}} : commitCandidate(ch - '1');
    }
    if (ch > ' ' && ch < 127) {
        // Punctuation and other printable keys end the code with its first candidate; a code
        // without candidates is dropped.
        if (busy && candidates_.empty()) {
            clear();
            return typeChar(ch);
        }
        QString text = fullWidth(ch);
        if (!busy)
            return text.isEmpty() ? Outcome{} : Outcome{true, text};
        // Example: "," after a code commits its first candidate followed by "，"; '@', having no
        // full-width form, follows the candidate as itself.
        return commitCandidate(0, text.isEmpty() ? QString(QLatin1Char(ch)) : text);
    }
    return {busy, {}};
}

Outcome WubiEngine::typeLetter(char ch)
{
    // z stands for any letter
    if (code_.size() >= size_t(kMaxCode)) {
        // A full code without candidates can only be mended by Backspace; a further letter
        // drops it and starts a new code, or a fast run of codes after one slip would all
        // be swallowed.
        Outcome o = candidates_.empty() ? Outcome{true, {}} : commitCandidate(0);
        code_ = std::string(1, ch);
        page_ = 0;
        refresh();
        return o;
    }
    code_.push_back(ch);
    page_ = 0;
    refresh();
    // A full-length code without wildcards whose whole list is one candidate commits at once; page
    // is 0 here, so one candidate and no next page mean the table offered only one.
    if (code_.size() == size_t(kMaxCode) && code_.find('z') == std::string::npos
        && candidates_.size() == 1 && !more_)
        return commitCandidate(0);
    return {true, {}};
}

} // namespace kl::wbime
