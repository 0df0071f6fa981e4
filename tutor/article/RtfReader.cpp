#include "RtfReader.h"

#include "TextCodec.h"

#include <algorithm>
#include <vector>

namespace kl {

bool isRtf(const QByteArray &bytes)
{
    return bytes.startsWith("{\\rtf");
}

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool skippedDestination(const QByteArray &word)
{
    static const char *const names[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object",
                                        "header", "footer", "headerl", "headerr", "footerl", "footerr",
                                        "footnote", "listtable", "listoverridetable", "rsidtbl",
                                        "generator", "xmlnstbl", "themedata", "colorschememapping",
                                        "latentstyles", "datastore", "fldinst", "bkmkstart", "bkmkend"};
    for (const char *n : names)
        if (word == n)
            return true;
    return false;
}

struct Group {
    bool skip = false;
    int ucSkip = 1;   // characters that stand in for a \uN in readers that cannot read it
};

class Reader {
public:
    explicit Reader(const QByteArray &in) : in_(in) {}

    QString run()
    {
        stack_.push_back(Group{});
        const qsizetype n = in_.size();
        qsizetype i = 0;
        int pendingSkip = 0; // fallback characters still to drop after a \uN
        while (i < n) {
            const char c = in_.at(i);
            if (c == '{') {
                Group g = stack_.back();
                stack_.push_back(g);
                ++i;
                continue;
            }
            if (c == '}') {
                if (stack_.size() > 1)
                    stack_.pop_back();
                pendingSkip = 0;
                ++i;
                continue;
            }
            if (c == '\r' || c == '\n') {
                ++i;
                continue;
            }
            if (c != '\\') {
                if (pendingSkip > 0)
                    --pendingSkip;
                else
                    addByte(c);
                ++i;
                continue;
            }
            // A control word or symbol.
            ++i;
            if (i >= n)
                break;
            const char d = in_.at(i);
            if (d == '\'') {
                // \'xx: one byte of the document's code page
                if (i + 2 < n) {
                    bool ok = false;
                    const int v = QByteArray(in_.constData() + i + 1, 2).toInt(&ok, 16);
                    i += 3;
                    if (ok) {
                        if (pendingSkip > 0)
                            --pendingSkip;
                        else
                            addByte(static_cast<char>(v));
                    }
                } else {
                    i = n;
                }
                continue;
            }
            if (!isLetter(d)) {
                ++i;
                if (d == '*') {
                    stack_.back().skip = true;
                } else if (d == '\\' || d == '{' || d == '}') {
                    if (pendingSkip > 0)
                        --pendingSkip;
                    else
                        addByte(d);
                } else if (d == '~') {
                    addChar(QChar(0x00A0));
                } else if (d == '_') {
                    addChar(QChar(0x2011));
                } else if (d == '\r' || d == '\n') {
                    addLineBreak();
                }
                continue;
            }
            qsizetype s = i;
            while (i < n && isLetter(in_.at(i)) && i - s < 32)
                ++i;
            const QByteArray word = in_.mid(s, i - s);
            bool hasParam = false;
            long long param = 0;
            bool neg = false;
            if (i < n && in_.at(i) == '-') {
                neg = true;
                ++i;
            }
            int digits = 0;
            while (i < n && isDigit(in_.at(i))) {
                if (digits < 10)
                    param = param * 10 + (in_.at(i) - '0');
                ++digits;
                hasParam = true;
                ++i;
            }
            if (neg)
                param = -param;
            if (i < n && in_.at(i) == ' ')
                ++i; // the delimiting space belongs to the control word

            if (skippedDestination(word)) {
                stack_.back().skip = true;
            } else if (word == "par" || word == "line" || word == "row") {
                addLineBreak();
            } else if (word == "tab" || word == "cell") {
                addChar(QChar('\t'));
            } else if (word == "uc" && hasParam) {
                stack_.back().ucSkip = static_cast<int>(std::clamp<long long>(param, 0, 8));
            } else if (word == "u" && hasParam) {
                long long v = param < 0 ? param + 65536 : param;
                if (v >= 0 && v <= 0xFFFF)
                    addChar(QChar(static_cast<char16_t>(v)));
                pendingSkip = stack_.back().ucSkip;
            } else if (word == "emdash") {
                addChar(QChar(0x2014));
            } else if (word == "endash") {
                addChar(QChar(0x2013));
            } else if (word == "lquote") {
                addChar(QChar(0x2018));
            } else if (word == "rquote") {
                addChar(QChar(0x2019));
            } else if (word == "ldblquote") {
                addChar(QChar(0x201C));
            } else if (word == "rdblquote") {
                addChar(QChar(0x201D));
            } else if (word == "bullet") {
                addChar(QChar(0x2022));
            }
        }
        flush();
        // A document ends with a paragraph mark of its own; its plain text does not.
        while (out_.endsWith(QStringLiteral("\r\n")))
            out_.chop(2);
        return out_;
    }

private:
    bool skipping() const { return stack_.back().skip; }
    void addByte(char b)
    {
        if (!skipping())
            bytes_.append(b);
    }
    void addChar(QChar c)
    {
        if (skipping())
            return;
        flush();
        out_ += c;
    }
    void addLineBreak()
    {
        if (skipping())
            return;
        flush();
        out_ += QStringLiteral("\r\n");
    }
    void flush()
    {
        if (!bytes_.isEmpty()) {
            out_ += fromGbk(bytes_);
            bytes_.clear();
        }
    }

    const QByteArray &in_;
    std::vector<Group> stack_;
    QByteArray bytes_;
    QString out_;
};

} // namespace

QString rtfToPlainText(const QByteArray &rtf)
{
    return Reader(rtf).run();
}

} // namespace kl
